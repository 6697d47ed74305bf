// The log view in a real window under Xvfb: with the focus it is the edit target, so Ctrl+C goes
// through the hot keys and the clipboard service to SDL's clipboard; the other edits do nothing.

#include "DialogWindowTestSupport.h"
#include "FiFoTextPanelTestSupport.h"

#include "KXFramework/ControlBase/Windowing/GlobalHotKeyManager.h"
#include "KXFramework/Platform/Windows/Clipboard.h"
#include "KXFramework/Platform/Windows/WindowMessages.h"

namespace KX::Testing {
namespace {

constexpr uint32_t kFifoCtrlDown = KeyModifiers::kCtrl | KeyModifiers::kLeftCtrl;

std::string SystemClipboardText()
{
    Platform::IClipboard& system = Platform::GetClipboard();
    std::string text;
    if (system.Open()) {
        system.GetText(text);
        system.Close();
    }
    return text;
}

class FiFoTextPanelWindowTest : public MainWindowTest {
protected:
    // The main window holding a log, the edit keys bound; false without a display.
    bool OpenLog()
    {
        if (!Open(60, 60))
            return false;
        app->GetControlFactory()->RegisterControlClass(WideString(kFiFoTextPanelClassName), &LControl::Create<LFiFoTextPanel>);
        const RCPtr<LControl>& root = window->GetRootWindow()->GetRootControl();
        panel = RCPtr<LFiFoTextPanel>(
            dynamic_cast<LFiFoTextPanel*>(app->GetControlFactory()->CreateControl(FiFoPanelDescriptor(300, 100), root).Get()));
        Platform::WindowMessage focus;
        focus.kind = Platform::WindowMessageKind::SetFocus;
        focus.windowId = window->GetWindowId();
        OSWindowRegistry::Get().DispatchMessage(focus);
        EXPECT_EQ(app->GetClipboard()->Initialize(), S_OK);
        HotKeyMap& keys = app->GetGlobalHotKeyManager()->GetHotKeyMap();
        keys.AddKeyCode(KeyCode::FromHotKey('C', KeyModifiers::kCtrl), WideString(NID_EDIT_COPY_REQ));
        keys.AddKeyCode(KeyCode::FromHotKey('X', KeyModifiers::kCtrl), WideString(NID_EDIT_CUT_REQ));
        return static_cast<bool>(panel);
    }
    void PressKey(uint32_t virtualKey, uint32_t modifiers)
    {
        for (const Platform::WindowMessageKind kind : {Platform::WindowMessageKind::KeyDown, Platform::WindowMessageKind::KeyUp}) {
            Platform::WindowMessage message;
            message.kind = kind;
            message.windowId = window->GetWindowId();
            message.virtualKey = virtualKey;
            message.modifiers = modifiers;
            OSWindowRegistry::Get().DispatchMessage(message);
        }
        LFrameworkApp::GetApplicationNotificationCenter()->ProcessQueue(false);
    }

    RCPtr<LFiFoTextPanel> panel;
};

TEST_F(FiFoTextPanelWindowTest, CtrlCCopiesTheSelectedLinesToTheSystemClipboard)
{
    if (!OpenLog())
        GTEST_SKIP() << "no display for windows";
    panel->SetCapacity(16);
    for (int32_t line = 0; line < 5; ++line)
        panel->AddLine(WideString(u"line ") + WideString::FromInt(line));
    panel->SelectRange(1, 2);
    panel->SetFocus(true);
    ASSERT_TRUE(panel->HasFocus());
    ASSERT_TRUE(app->GetActiveRootWindow());
    PressKey('C', kFifoCtrlDown);
    EXPECT_EQ(SystemClipboardText(), "line 1\nline 2\n");

    // A cut is refused: the log and the clipboard stay as they were.
    PressKey('X', kFifoCtrlDown);
    EXPECT_EQ(SystemClipboardText(), "line 1\nline 2\n");
    EXPECT_EQ(panel->GetLineCount(), 5);
}

} // namespace
} // namespace KX::Testing
