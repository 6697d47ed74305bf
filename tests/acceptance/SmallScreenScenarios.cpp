// A player at a 1280 x 800 screen: the editor's window, frame and all, lies inside the screen on
// a first start, and a placement left on a monitor that is no longer there comes back whole on the
// screen that is. Judged by the geometry of the window manager's frame on the X server.

#include "PlayerTest.h"
#include "WindowManagerRequests.h"

#include <X11/Xlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

namespace KXAcceptance {
namespace {

constexpr int kScreenWidth = 1280, kScreenHeight = 800;

struct FrameRect
{
    int x = 0, y = 0, width = 0, height = 0;
    bool Inside(int screenWidth, int screenHeight) const
    {
        return width > 0 && height > 0 && x >= 0 && y >= 0 && x + width <= screenWidth && y + height <= screenHeight;
    }
};

std::ostream& operator<<(std::ostream& out, const FrameRect& rect)
{
    return out << rect.width << "x" << rect.height << " at " << rect.x << "," << rect.y;
}

// A stored window placement (44 bytes: length, flags, show command, two points, the normal
// rectangle as left, top, right, bottom) as the profile writes it: bytes in hex, comma-separated.
std::string PlacementBytes(int left, int top, int width, int height)
{
    const int32_t fields[] = {44, 0, 1, -1, -1, -1, -1, left, top, left + width, top + height};
    std::string hex;
    char byte[4];
    for (const int32_t field : fields)
        for (int shift = 0; shift < 32; shift += 8) {
            std::snprintf(byte, sizeof byte, "%02x", unsigned(uint32_t(field) >> shift) & 0xFFu);
            hex += (hex.empty() ? "" : ",") + std::string(byte);
        }
    return hex;
}

class SmallScreenScenarios : public PlayerTest {
public:
    static void SetUpTestSuite()
    {
        UseScreen(kScreenWidth, kScreenHeight);
        UseAnyWindowSize();
        PlayerTest::SetUpTestSuite();
    }

protected:
    // The window manager's frame around the editor's window: its ancestor just below the root.
    static FrameRect Frame()
    {
        Display* display = Session().GetDisplay();
        Window window = Window(Session().GetWindow());
        for (;;) {
            Window root = 0, parent = 0, *children = nullptr;
            unsigned count = 0;
            if (XQueryTree(display, window, &root, &parent, &children, &count) == 0)
                break;
            if (children != nullptr)
                XFree(children);
            if (parent == root || parent == 0)
                break;
            window = parent;
        }
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, window, &attributes);
        return {attributes.x, attributes.y, attributes.width + 2 * attributes.border_width,
                attributes.height + 2 * attributes.border_width};
    }
    static bool FrameInside() { return Frame().Inside(kScreenWidth, kScreenHeight); }
};

TEST_F(SmallScreenScenarios, TheFirstWindowLiesInsideTheScreen)
{
    ASSERT_TRUE(WaitForStillScreen());
    EXPECT_TRUE(WaitUntil(&SmallScreenScenarios::FrameInside, std::chrono::seconds(5)))
        << "the frame is " << Frame() << " on a screen of " << kScreenWidth << "x" << kScreenHeight;
    EXPECT_TRUE(WaitUntil(&PlayerTest::WindowDrawnToItsEdges)) << "the editor did not draw its window to the edges";
    ScreenScreenshot("small-screen-first-start");
}

// The placement the editor stored, moved onto a second monitor right of this screen that the
// player has since unplugged: the next start finds only this screen.
TEST_F(SmallScreenScenarios, APlacementOnAMonitorThatIsGoneComesBackWhole)
{
    ASSERT_TRUE(WaitForStillScreen());
    ASSERT_TRUE(Session().CloseEditor()) << "the editor did not end on the close request";
    const std::filesystem::path profile = Home() / ".config/KXProfile.reg";
    std::string text = ReadFile(profile);
    const size_t value = text.find("\"WP\"=hex:");
    ASSERT_NE(value, std::string::npos) << "no stored placement in " << profile;
    const size_t end = text.find('\n', value);
    text.replace(value, end - value, "\"WP\"=hex:" + PlacementBytes(kScreenWidth + 320, 120, 1280, 800));
    std::ofstream(profile, std::ios::trunc) << text;
    RestartEditor();
    ASSERT_TRUE(WaitForStillScreen());
    EXPECT_TRUE(WaitUntil(&SmallScreenScenarios::FrameInside, std::chrono::seconds(5)))
        << "the frame is " << Frame() << " on a screen of " << kScreenWidth << "x" << kScreenHeight;
    EXPECT_TRUE(WaitUntil(&PlayerTest::WindowDrawnToItsEdges)) << "the editor did not draw its window to the edges";
    ScreenScreenshot("small-screen-placement-from-a-gone-monitor");
}

// The first paint and a repaint draw the window alike: minimised and restored, it shows every
// pixel as it did (captions' top rows had come back only after such a repaint).
TEST_F(SmallScreenScenarios, TheWindowIsDrawnAlikeBeforeAndAfterAMinimiseAndRestore)
{
    ASSERT_TRUE(WaitForStillScreen());
    const KXTest::RgbImage first = Capture();
    KXTest::XDisplay* display = Session().GetDisplay();
    const Window window = Window(Session().GetWindow());
    XIconifyWindow(display, window, DefaultScreen(display));
    XSync(display, False);
    ASSERT_TRUE(WaitUntil([&] { return KXTest::FindWindowOfProcess(display, Session().GetEditorPid()).window == 0; }))
        << "the window manager did not minimise the editor";
    XMapRaised(display, window);
    XSync(display, False);
    ASSERT_TRUE(WaitUntil([&] { return KXTest::FindWindowOfProcess(display, Session().GetEditorPid()).window != 0; }))
        << "the window manager did not restore the editor";
    ASSERT_TRUE(WaitForStillScreen());
    const KXTest::RgbImage repainted = Screenshot("small-screen-repainted");
    EXPECT_EQ(ChangedPixels(first, repainted, WindowRect{0, 0, first.width, first.height}), 0u)
        << "the repaint differs from the first paint";
}

} // namespace
} // namespace KXAcceptance
