// The log view in a real window under Xvfb: with the focus it is the edit target, so Ctrl+C goes
// through the hot keys and the clipboard service to SDL's clipboard; the other edits do nothing.

#include "FiFoTextPanelTestSupport.h"

#include "KXFramework/Application/ApplicationWindows.h"
#include "KXFramework/ControlBase/GlobalHotKeyManager.h"
#include "KXFramework/ControlBase/OSWindow.h"
#include "KXFramework/ControlBase/OSWindowRegistry.h"
#include "KXFramework/Platform/Clipboard.h"
#include "KXFramework/Platform/WindowMessages.h"

namespace KX::Testing {
namespace {

using Platform::WindowMessage;
using Platform::WindowMessageKind;

constexpr uint32_t kCtrlDown = KeyModifiers::kCtrl | KeyModifiers::kLeftCtrl;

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

class FiFoTextPanelWindowTest : public ::testing::Test {
protected:
    // A shown window holding a log of five lines; false without a display.
    bool Open()
    {
        OSWindow::CreateParams params;
        params.title = u"log";
        params.style = MainWindowStyle(ConstRCPtr<LLayoutDescriptor>());
        params.rect = {60, 60, 320, 120};
        window = OSWindow::New();
        if (!window->CreateEx(params)) {
            window->DestroyWindow();
            window = nullptr;
            return false;
        }
        if (Failed(window->InitRenderer(1)))
            return false;
        top = app->GetControlFactory()->CreateControl(Part(kPanelClassName, u"top", PlacedLayout({0, 0, 320, 120})), {});
        top->SetRect({0, 0, 320, 120});
        window->GetRootWindow()->SetRootControl(top);
        panel = RCPtr<LFiFoTextPanel>(
            dynamic_cast<LFiFoTextPanel*>(app->GetControlFactory()->CreateControl(FiFoPanelDescriptor(300, 100), top).Get()));
        window->Show(ShowCommands::kShowNormal);
        Send(WindowMessageKind::SetFocus);
        EXPECT_EQ(app->GetClipboard()->Initialize(), S_OK);
        HotKeyMap& keys = app->GetGlobalHotKeyManager()->GetHotKeyMap();
        keys.AddKeyCode(KeyCode::FromHotKey('C', KeyModifiers::kCtrl), WideString(NID_EDIT_COPY_REQ));
        keys.AddKeyCode(KeyCode::FromHotKey('X', KeyModifiers::kCtrl), WideString(NID_EDIT_CUT_REQ));
        return static_cast<bool>(panel);
    }
    void TearDown() override
    {
        OSWindowRegistry::Get().DestroyAll();
        panel = nullptr;
        top = nullptr;
    }
    void Send(WindowMessageKind kind, std::function<void(WindowMessage&)> more = {})
    {
        WindowMessage message;
        message.kind = kind;
        message.windowId = window->GetWindowId();
        if (more)
            more(message);
        OSWindowRegistry::Get().DispatchMessage(message);
    }
    void PressKey(uint32_t virtualKey, uint32_t modifiers)
    {
        for (const WindowMessageKind kind : {WindowMessageKind::KeyDown, WindowMessageKind::KeyUp})
            Send(kind, [=](WindowMessage& m) {
                m.virtualKey = virtualKey;
                m.modifiers = modifiers;
            });
        LFrameworkApp::GetApplicationNotificationCenter()->ProcessQueue(false);
    }

    RCPtr<FiFoApp> app{new FiFoApp()};
    KXTest::ScopedApplicationRenderer renderer;
    OSWindow* window = nullptr;
    RCPtr<LControl> top;
    RCPtr<LFiFoTextPanel> panel;
};

TEST_F(FiFoTextPanelWindowTest, CtrlCCopiesTheSelectedLinesToTheSystemClipboard)
{
    if (!Open())
        GTEST_SKIP() << "no display for windows";
    panel->SetCapacity(16);
    for (int32_t line = 0; line < 5; ++line)
        panel->AddLine(WideString(u"line ") + WideString::FromInt(line));
    panel->SelectRange(1, 2);
    panel->SetFocus(true);
    ASSERT_TRUE(panel->HasFocus());
    ASSERT_TRUE(app->GetActiveRootWindow());
    PressKey('C', kCtrlDown);
    EXPECT_EQ(SystemClipboardText(), "line 1\nline 2\n");

    // A cut is refused: the log and the clipboard stay as they were.
    PressKey('X', kCtrlDown);
    EXPECT_EQ(SystemClipboardText(), "line 1\nline 2\n");
    EXPECT_EQ(panel->GetLineCount(), 5);
}

} // namespace
} // namespace KX::Testing
