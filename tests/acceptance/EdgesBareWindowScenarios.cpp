// The editor's window on a large screen (2560 x 1600) with no window manager to hold it to the
// largest size it lays out, or one that reads no size hints: another program or the window
// manager sizes it past that size, and whatever size the window then has, the editor draws all of
// it, nothing black, nothing left over from another frame.

#include "HintBlindWindowManager.h"
#include "PlayerTest.h"
#include "WindowManagerRequests.h"

#include <algorithm>
#include <string>

namespace KXAcceptance {
namespace {

const char* const kEditorButton = "mainControl/viewDevice/topPanel/editorViewModePanel/editorButton";
constexpr int kScreenWidth = 2560, kScreenHeight = 1600;
constexpr ClientSize kUsualSize{1280, 800};

class EdgesBareWindowScenarios : public PlayerTest {
public:
    static void SetUpTestSuite()
    {
        UseScreen(kScreenWidth, kScreenHeight);
        UseNoWindowManager();
        PlayerTest::SetUpTestSuite();
    }

protected:
    static ClientSize Size() { return GetClientSize(Session().GetDisplay(), Session().GetWindow()); }
    static void ShowEditorPage()
    {
        const WindowRect button = ControlRect(kEditorButton);
        Click(button.CentreX(), button.CentreY());
        ASSERT_TRUE(WaitForStillScreen());
    }
};

// Until every row and every column of the window shows drawn pixels; the picture written.
void ExpectDrawnToItsEdges(const std::string& shot)
{
    const bool drawn = PlayerTest::WaitUntil(&PlayerTest::WindowDrawnToItsEdges);
    const KXTest::RgbImage image = PlayerTest::Screenshot(shot);
    EXPECT_TRUE(drawn) << PlayerTest::UndrawnLines(image, false) << " rows and " << PlayerTest::UndrawnLines(image, true)
                       << " columns of the " << image.width << "x" << image.height << " window are black";
}

// Sized past the largest size by another program, to a size short of the screen and to the whole
// screen, and back: at each size the window settles at (the one asked, or the largest the editor
// takes it back to), every row and every column of it is drawn.
TEST_F(EdgesBareWindowScenarios, AWindowSizedPastTheLargestSizeIsDrawnToItsEdges)
{
    ShowEditorPage();
    for (const ClientSize asked : {ClientSize{2400, 1500}, ClientSize{kScreenWidth, kScreenHeight}, kUsualSize}) {
        const std::string name = std::to_string(asked.width) + "x" + std::to_string(asked.height);
        SCOPED_TRACE(name);
        const ClientSize before = Size();
        // At the screen's corner, so that all of the window lies on the screen to be seen.
        RequestClientRect(Session().GetDisplay(), Session().GetWindow(), 0, 0, asked.width, asked.height);
        // The window takes the size, or the editor takes it back to a size it lays out.
        ASSERT_TRUE(WaitUntil([&] { return Size().width != before.width || Size().height != before.height; }))
            << "the window kept " << before.width << "x" << before.height;
        ASSERT_TRUE(WaitForStillScreen());
        ExpectDrawnToItsEdges("bare-window-sized-" + name);
    }
}

// A window manager that reads no size hints maximises the window and tiles it at a size of its
// own, both past the largest size, and keeps it there whatever the editor asks: the editor draws
// the whole window it was given. Given back to itself, the window takes its usual size again.
TEST_F(EdgesBareWindowScenarios, AWindowManagerThatReadsNoHintsGetsItsWholeWindowDrawn)
{
    ShowEditorPage();
    HintBlindWindowManager manager;
    std::string error;
    ASSERT_TRUE(manager.Start(Session().GetEnvironment()["DISPLAY"], error)) << error;
    const KXTest::XWindowId window = Session().GetWindow();
    for (const ClientSize given : {ClientSize{kScreenWidth, kScreenHeight}, ClientSize{2400, 1500}}) {
        const std::string name = std::to_string(given.width) + "x" + std::to_string(given.height);
        SCOPED_TRACE(name);
        manager.GiveRect(window, 0, 0, given.width, given.height);
        ASSERT_TRUE(WaitUntil([&] { return Size().width == given.width && Size().height == given.height; }))
            << "the window is " << Size().width << "x" << Size().height;
        ASSERT_TRUE(WaitForStillScreen());
        ExpectDrawnToItsEdges("window-given-" + name + "-by-a-manager-blind-to-hints");
    }
    manager.Release(window);
    RequestClientRect(Session().GetDisplay(), window, 0, 0, kUsualSize.width, kUsualSize.height);
    EXPECT_TRUE(WaitUntil([&] { return Size().width == kUsualSize.width && Size().height == kUsualSize.height; }))
        << "released, the window stays " << Size().width << "x" << Size().height;
    ASSERT_TRUE(WaitForStillScreen());
    manager.Stop();
}

} // namespace
} // namespace KXAcceptance
