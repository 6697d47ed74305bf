// The file chooser over a real main window under Xvfb: while it is open the window takes no input
// but keeps painting; afterwards it takes input again and the chosen path is there.

#include "DialogWindowTestSupport.h"

#include "KXFramework/Controls/FileDialog.h"
#include "KXFramework/Platform/Windows/NativeWindow.h"
#include "tests/support/FileChooserStandIn.h"

namespace KX::Testing {
namespace {

using FileDialogWindowTest = MainWindowTest;

TEST_F(FileDialogWindowTest, TheWindowPaintsButTakesNoInputWhileTheChooserIsOpen)
{
    OPEN_OR_SKIP(500, 40);
    KXTest::FileChooserStandIn chooser;
    // Long enough for the loop to paint even on a loaded machine.
    chooser.Delay("1.5");
    chooser.Answer("/data/presets/Warm Pad.syx\n");
    int paintsWhileOpen = 0;
    bool enabledWhileOpen = true;
    Platform::MessageLoop::SetPaintHandler([&] {
        OSWindowRegistry::Get().PaintInvalidWindows();
        ++paintsWhileOpen;
        enabledWhileOpen = enabledWhileOpen && window->IsWindowEnabled();
    });
    // The first present may give the window a new X11 window; the chooser is opened after it.
    OSWindowRegistry::Get().PaintInvalidWindows();
    const uint64_t owner = Platform::GetNativeX11Window(window->GetNativeHandle());
    const RCPtr<LFileDialog> dialog(new LFileDialog(WideString(u"/data")));
    EXPECT_EQ(dialog->ShowOpenDialog(WideString(u"Presets (*.syx)|*.syx"), WideString(u"syx"), WideString(u"Open"), false), S_OK);
    EXPECT_GT(paintsWhileOpen, 0) << "the message loop went on";
    EXPECT_FALSE(enabledWhileOpen);
    EXPECT_TRUE(window->IsWindowEnabled());
    EXPECT_EQ(ToUtf8(dialog->GetFilePath()), "/data/presets/Warm Pad.syx");
    // The chooser was the main window's dialog.
    ASSERT_NE(owner, 0u);
    const std::vector<std::string> arguments = chooser.Arguments();
    EXPECT_EQ(arguments.back(), "--attach=" + std::to_string(owner));
}

} // namespace
} // namespace KX::Testing
