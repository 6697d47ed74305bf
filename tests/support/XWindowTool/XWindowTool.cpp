// x11-window-tool: what the scripted tests do to a running program's window from outside, as a
// user and a window manager would, on the display DISPLAY names.
//   x11-window-tool find PID          the largest mapped window of process PID:
//                                     "ID X Y WIDTH HEIGHT" (exit 1 when it has none)
//   x11-window-tool close ID          the window manager's close request (WM_DELETE_WINDOW), as
//                                     the title bar's close button sends it
//   x11-window-tool shot ID FILE.png  the window's pixels as the screen shows them; prints
//                                     "colours N", the number of different colours in them
// Exit 2 for bad arguments or no display.

#include "XWindowQueries.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int Find(Display* display, unsigned long pid)
{
    const KXTest::FoundWindow found = KXTest::FindWindowOfProcess(display, pid);
    if (found.window == 0)
        return 1;
    std::printf("%lu %d %d %u %u\n", found.window, found.x, found.y, found.width, found.height);
    return 0;
}

int Shot(Display* display, Window window, const char* path)
{
    const KXTest::RgbImage image = KXTest::CaptureWindow(display, window);
    if (!KXTest::WritePng(image, path))
        return 1;
    std::printf("colours %zu\n", image.ColourCount());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    const bool known = (command == "find" && argc == 3) || (command == "close" && argc == 3) || (command == "shot" && argc == 4);
    if (!known) {
        std::fputs("usage: x11-window-tool find PID | close ID | shot ID FILE.png\n", stderr);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fputs("x11-window-tool: no display\n", stderr);
        return 2;
    }
    const unsigned long value = std::strtoul(argv[2], nullptr, 10);
    int result = 1;
    if (command == "find")
        result = Find(display, value);
    else if (command == "close")
        result = KXTest::SendCloseRequest(display, Window(value)) ? 0 : 1;
    else
        result = Shot(display, Window(value), argv[3]);
    XCloseDisplay(display);
    return result;
}
