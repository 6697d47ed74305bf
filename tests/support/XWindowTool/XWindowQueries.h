#pragma once
// What tests do to a running program's window from outside, as a user and a window manager would:
// find it by its process, read its pixels from the screen, ask it to close. Shared by the
// x11-window-tool command and the player's suite.

#include <cstdint>
#include <string>
#include <vector>

// Xlib's Display and Window, named without Xlib.h, whose macros (None, Bool, Status) would break
// the test frameworks' headers in files that include both.
struct _XDisplay;

namespace KXTest {

using XDisplay = ::_XDisplay;
using XWindowId = unsigned long;

struct FoundWindow
{
    XWindowId window = 0;
    int x = 0, y = 0;   // on the screen, whatever frame a window manager put around it
    unsigned width = 0, height = 0;
    std::string title;   // _NET_WM_NAME, or WM_NAME without it
};

// The largest viewable window carrying _NET_WM_PID == pid, searched through the whole tree (a
// reparenting window manager puts the program's window inside its frame). window == 0 when none.
FoundWindow FindWindowOfProcess(XDisplay* display, unsigned long pid);
// Every viewable window of the process (its main window, dialogs, message boxes), largest first.
std::vector<FoundWindow> FindWindowsOfProcess(XDisplay* display, unsigned long pid);
// Every viewable window whose title contains the text, whichever program shows it (a file chooser).
std::vector<FoundWindow> FindWindowsTitled(XDisplay* display, const std::string& text);

// Pixels as 0xRRGGBB, row by row.
struct RgbImage
{
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;

    uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    size_t ColourCount() const;
};

// The window's area as the screen shows it (read from the root, so whatever covers the window
// shows as the user sees it). Empty when the window is gone.
RgbImage CaptureWindow(XDisplay* display, XWindowId window);
// The whole screen.
RgbImage CaptureScreen(XDisplay* display);

bool WritePng(const RgbImage& image, const std::string& path);

// The window manager's close request (WM_DELETE_WINDOW), as the title bar's close button sends it.
bool SendCloseRequest(XDisplay* display, XWindowId window);

} // namespace KXTest
