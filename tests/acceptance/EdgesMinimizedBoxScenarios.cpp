// A box that comes while the editor's window is out of sight (minimised, or on another virtual
// desktop) when the instrument sends a damaged dump: the box shows where the player is and the
// editor keeps answering; it never waits for a box the window manager will not show.

#include "EditorRoundTrip.h"
#include "PlayerTest.h"

#include <X11/Xlib.h>

#include <functional>
#include <string>

namespace KXAcceptance {
namespace {

using namespace std::chrono_literals;

constexpr char kReceiveZirazo[] = "Receive Zirazo";

// The window manager shows the virtual desktop of that number, as a pager or the wheel on the
// desktop asks it to.
void ShowDesktop(KXTest::XDisplay* display, long desktop)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = DefaultRootWindow(display);
    event.xclient.message_type = XInternAtom(display, "_NET_CURRENT_DESKTOP", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = desktop;
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display, False);
}

class EdgesMinimizedBoxScenarios : public PlayerTest {
protected:
    // The cable pulled while the window shows (the editor tells it over the page), the window
    // then put out of sight, and the instrument back with a damaged current patch.
    static void DamagedDumpWhileHidden(const std::function<void()>& hide)
    {
        ASSERT_TRUE(WaitForStillScreen());
        const KXTest::RgbImage plugged = Capture();
        SimCommand("unplug");
        ASSERT_TRUE(WaitUntil([&] { return ChangedPixels(plugged, Capture(), WindowRect{0, 0, 1280, 800}) > 500; }))
            << "the editor did not notice the cable pulled out";
        KXTest::XDisplay* display = Session().GetDisplay();
        hide();
        ASSERT_TRUE(WaitUntil([&] { return KXTest::FindWindowOfProcess(display, Session().GetEditorPid()).window == 0; }))
            << "the window manager still shows the editor";
        SimCommand("fault short 1 current");
        SimCommand("replug");
        const std::optional<ShownWindow> box = WaitForWindowTitled(kReceiveZirazo, 30s);
        EXPECT_TRUE(box) << "no box for the damaged dump";
        EXPECT_TRUE(WaitForEditorRoundTrip(display, Session().GetWindow(), 10s)) << "the editor stopped answering";
        if (box) {
            ScreenScreenshot("edges-hidden-owner-box");
            Key("Return");
            EXPECT_TRUE(WaitUntilClosed(*box));
        }
    }
};

TEST_F(EdgesMinimizedBoxScenarios, ABoxWhileTheWindowIsOnAnotherDesktopShowsAndTheEditorAnswers)
{
    DamagedDumpWhileHidden([] { ShowDesktop(Session().GetDisplay(), 1); });
    ShowDesktop(Session().GetDisplay(), 0);
    EXPECT_TRUE(WaitUntil([] { return KXTest::FindWindowOfProcess(Session().GetDisplay(), Session().GetEditorPid()).window != 0; }));
}

TEST_F(EdgesMinimizedBoxScenarios, ABoxWhileTheWindowIsMinimisedShowsAndTheEditorAnswers)
{
    DamagedDumpWhileHidden([] {
        KXTest::XDisplay* display = Session().GetDisplay();
        XIconifyWindow(display, Window(Session().GetWindow()), DefaultScreen(display));
        XSync(display, False);
    });
}

} // namespace
} // namespace KXAcceptance
