// The main window over several starts: it comes back where and as large as the player left it,
// whatever frame the window manager puts around it. Judged by the window's geometry on the X
// server and the screenshots.

#include "PlayerTest.h"

#include <X11/Xlib.h>

namespace KXAcceptance {
namespace {

struct ClientPlace
{
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ClientPlace&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ClientPlace& place)
{
    return out << place.width << "x" << place.height << " at " << place.x << "," << place.y;
}

class WindowPlacementScenarios : public PlayerTest {
protected:
    static ClientPlace WindowPlace()
    {
        Display* display = Session().GetDisplay();
        const Window window = Window(Session().GetWindow());
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, window, &attributes);
        ClientPlace place;
        Window child = 0;
        XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &place.x, &place.y, &child);
        place.width = attributes.width;
        place.height = attributes.height;
        return place;
    }
};

TEST_F(WindowPlacementScenarios, ThreeStartsKeepTheWindowsSizeAndPlace)
{
    ASSERT_TRUE(WaitForStillScreen());
    const ClientPlace first = WindowPlace();
    EXPECT_EQ(first.width, 1280);
    EXPECT_EQ(first.height, 800);
    for (int start = 2; start <= 3; ++start) {
        ASSERT_TRUE(Session().CloseEditor()) << "the editor did not end on the close request";
        RestartEditor();
        ASSERT_TRUE(WaitForStillScreen());
        EXPECT_EQ(WindowPlace(), first) << "start " << start;
    }
    Screenshot("edges-window-third-start");
}

} // namespace
} // namespace KXAcceptance
