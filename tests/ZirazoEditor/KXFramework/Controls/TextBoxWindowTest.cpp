// A text box in a real window under Xvfb: typed characters and keys arrive as the window's
// messages, Ctrl+C and Ctrl+V go through the hot keys and the clipboard service to SDL's clipboard.

#include "TextBoxTestSupport.h"

#include "KXFramework/Application/ApplicationWindows.h"
#include "KXFramework/ControlBase/Windowing/GlobalHotKeyManager.h"
#include "KXFramework/ControlBase/Windowing/OSWindow.h"
#include "KXFramework/ControlBase/Windowing/OSWindowRegistry.h"
#include "KXFramework/Platform/Windows/Clipboard.h"
#include "KXFramework/Platform/Windows/WindowMessages.h"
#include "KXFramework/System/ClipBoard.h"
#include "KXFramework/System/ShellOpen.h"

namespace KX::Testing {
namespace {

using Platform::WindowMessage;
using Platform::WindowMessageKind;

// Takes typed characters and keys along their whole way, from window messages through the hot keys
// to two text boxes and out to the system clipboard. Open builds the window, its renderer, a panel
// and the boxes, and has to succeed before a test touches any of them. Send, TypeText and PressKey
// then feed messages to the window through the registry, addressed by its id. Copy and paste are
// requests posted by the hot keys, so PressKey also drains the application's notification center,
// and a test can check the outcome right after the key.
constexpr uint32_t kCtrlDown = KeyModifiers::kCtrl | KeyModifiers::kLeftCtrl;

class TextBoxWindowTest : public ::testing::Test {
protected:
    // A shown window whose panel holds two boxes; false without a display.
    bool Open()
    {
        // MakeBox's descriptors name this class, so the factory has to know it before the boxes
        // are created.
        app->GetControlFactory()->RegisterControlClass(WideString(LTextBox::kSkinClassName), &LControl::Create<LTextBox>);
        OSWindow::CreateParams params;
        params.title = u"text box";
        params.style = MainWindowStyle(ConstRCPtr<LLayoutDescriptor>());
        params.rect = {60, 60, 320, 120};
        window = OSWindow::New();
        if (!window->CreateEx(params)) {
            // A window that was not created is given up at once and the pointer cleared; the test
            // then skips.
            window->DestroyWindow();
            window = nullptr;
            return false;
        }
        // The window exists by now and is left to TearDown, which also runs after a skipped test.
        if (Failed(window->InitRenderer(1)))
            return false;
        RCPtr<LControlDescriptor> panel = Descriptor(kPanelClassName, u"panel", u"Test.Owner", u"Plain");
        panel->SetLayout(PlacedLayout({0, 0, 320, 120}));
        top = app->GetControlFactory()->CreateControl(panel, {});
        top->SetRect({0, 0, 320, 120});
        window->GetRootWindow()->SetRootControl(top);
        // Both boxes become children of top, which must exist first. Each is 24 high, so they
        // cover 10 to 34 and 50 to 74 and do not overlap.
        first = MakeBox(u"first", 10);
        second = MakeBox(u"second", 50);
        window->Show(ShowCommands::kShowNormal);
        // Sent by hand, so that the test does not wait for the display to give the window the
        // focus.
        Send(WindowMessageKind::SetFocus);
        // The edit requests of the application's center reach the clipboard service through the keys.
        EXPECT_EQ(app->GetClipboard()->Initialize(), S_OK);
        HotKeyMap& keys = app->GetGlobalHotKeyManager()->GetHotKeyMap();
        keys.AddKeyCode(KeyCode::FromHotKey('C', KeyModifiers::kCtrl), WideString(NID_EDIT_COPY_REQ));
        keys.AddKeyCode(KeyCode::FromHotKey('V', KeyModifiers::kCtrl), WideString(NID_EDIT_PASTE_REQ));
        keys.AddKeyCode(KeyCode::FromHotKey('X', KeyModifiers::kCtrl), WideString(NID_EDIT_CUT_REQ));
        return true;
    }
    void TearDown() override
    {
        // The windows are destroyed while the fixture still holds the controls; its own references
        // go afterwards.
        OSWindowRegistry::Get().DestroyAll();
        first = second = nullptr;
        top = nullptr;
    }
    RCPtr<LTextBox> MakeBox(const char16_t* name, double y)
    {
        RCPtr<LControlDescriptor> descriptor = Descriptor(LTextBox::kSkinClassName, name, u"Test.Owner", u"Plain");
        descriptor->SetLayout(PlacedLayout({10, y, 300, 24}, 1));
        descriptor->GetSkinDescriptor()->SetLookList(TextBoxLooks());
        return RCPtr<LTextBox>(dynamic_cast<LTextBox*>(app->GetControlFactory()->CreateControl(descriptor, top).Get()));
    }
    void Send(WindowMessageKind kind, std::function<void(WindowMessage&)> more = {})
    {
        // The kind and the window id are set first; the callback adds only the fields its message
        // needs.
        WindowMessage message;
        message.kind = kind;
        message.windowId = window->GetWindowId();
        if (more)
            more(message);
        OSWindowRegistry::Get().DispatchMessage(message);
    }
    void TypeText(const std::u16string& text)
    {
        // One message goes out for each 16-bit unit, so a character beyond that range would arrive
        // as two.
        for (const char16_t character : text)
            Send(WindowMessageKind::Char, [=](WindowMessage& m) { m.character = character; });
    }
    void PressKey(uint32_t virtualKey, uint32_t modifiers = 0)
    {
        // No Char message is sent, so a key pressed this way types nothing by itself. The
        // modifiers travel inside both messages instead of as key presses of their own.
        Send(WindowMessageKind::KeyDown, [=](WindowMessage& m) {
            m.virtualKey = virtualKey;
            m.modifiers = modifiers;
        });
        Send(WindowMessageKind::KeyUp, [=](WindowMessage& m) {
            m.virtualKey = virtualKey;
            m.modifiers = modifiers;
        });
        // Hot keys post to the application's center; the idle pass drains it.
        LFrameworkApp::GetApplicationNotificationCenter()->ProcessQueue(false);
    }

    // Declared first, so the application exists before the other members and is destroyed after
    // them.
    RCPtr<ClockedApp> app{new ClockedApp()};
    KXTest::ScopedApplicationRenderer renderer;
    // A plain pointer that owns nothing; DestroyAll in TearDown ends the window.
    OSWindow* window = nullptr;
    RCPtr<LControl> top;
    RCPtr<LTextBox> first, second;
};

TEST_F(TextBoxWindowTest, TypingCopyAndPasteOverTheSystemClipboard)
{
    if (!Open())
        GTEST_SKIP() << "no display for windows";
    first->SetFocus(true);
    ASSERT_TRUE(first->HasFocus());
    TypeText(u"Velvet Pad");
    EXPECT_EQ(Narrow(first->GetText()), "Velvet Pad");
    PressKey(0x08);
    // Backspace has removed the "d" and left the caret at 9; the left arrow takes it to 8.
    PressKey(0x25);
    EXPECT_EQ(Narrow(first->GetText()), "Velvet Pa");
    EXPECT_EQ(first->GetCaretPosition(), 8);

    PressKey('A', kCtrlDown);
    EXPECT_EQ(first->GetSelectionLength(), 9);
    ASSERT_TRUE(app->GetActiveRootWindow());
    PressKey('C', kCtrlDown);
    // The text went to SDL's clipboard, which the platform layer reads back.
    Platform::IClipboard& system = Platform::GetClipboard();
    std::string onClipboard;
    ASSERT_TRUE(system.Open());
    system.GetText(onClipboard);
    system.Close();
    EXPECT_EQ(onClipboard, "Velvet Pa");

    second->SetFocus(true);
    ASSERT_TRUE(second->HasFocus());
    TypeText(u"> ");
    // The caret stands at 2 after "> ", so the nine pasted characters take it to 11.
    PressKey('V', kCtrlDown);
    EXPECT_EQ(Narrow(second->GetText()), "> Velvet Pa");
    EXPECT_EQ(second->GetCaretPosition(), 11);
    // Enter validates and goes on; the text stays.
    PressKey(0x0D);
    EXPECT_EQ(Narrow(second->GetValidatedText()), "> Velvet Pa");
}

} // namespace
} // namespace KX::Testing
