// A player who sets his desktop's scale to 200 % while the editor runs (his settings write
// Xft.dpi 192 into the desktop's resources, as xrdb does): the editor grows to twice its size with
// letters twice as high, as it opens at that scale, without a restart.

#include "DisplayScaleJudge.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace KXAcceptance {
namespace {

class DpiChangeScenarios : public PlayerTest {
public:
    static void SetUpTestSuite()
    {
        UseScreen(kDenseScreenWidth, kDenseScreenHeight);
        UseResources("Xft.dpi:\t96\n");
        UseAnyWindowSize();
        PlayerTest::SetUpTestSuite();
    }

protected:
    // What the desktop's settings do: the root window's resources replaced.
    static void SetDesktopResources(const std::string& resources)
    {
        Display* display = Session().GetDisplay();
        XChangeProperty(display, DefaultRootWindow(display), XInternAtom(display, "RESOURCE_MANAGER", False), XA_STRING, 8,
            PropModeReplace, reinterpret_cast<const unsigned char*>(resources.data()), int(resources.size()));
        XSync(display, False);
    }
};

TEST_F(DpiChangeScenarios, TheDesktopSetTo200PercentRescalesTheRunningEditor)
{
    ASSERT_TRUE(WaitForStillScreen());
    ASSERT_EQ(GetClientSize(Session().GetDisplay(), Session().GetWindow()).width, 1280);
    SetDesktopResources("Xft.dpi:\t192\n");
    EXPECT_TRUE(WaitUntil([] { return GetClientSize(Session().GetDisplay(), Session().GetWindow()).width == 2560; }))
        << "the window stayed " << GetClientSize(Session().GetDisplay(), Session().GetWindow()).width << " wide";
    JudgeTheEditorAtScale(2, "dpi-changed-to-192");
}

} // namespace
} // namespace KXAcceptance
