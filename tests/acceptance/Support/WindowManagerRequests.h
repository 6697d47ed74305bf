#pragma once
// What a player asks of the window manager about the editor's window, as its title bar, its frame
// and other programs ask: maximise and restore (the EWMH state request a title bar's button
// sends), a new client size (the configure request a resize tool such as xdotool sends), the
// client size the window has now, and whether the program still answers (the manager's ping).

#include "XWindowQueries.h"

#include <chrono>
#include <string>

namespace KXAcceptance {

struct ClientSize
{
    int width = 0, height = 0;
};

// The maximised state asked for (true) or taken back (false).
bool RequestMaximised(KXTest::XDisplay* display, KXTest::XWindowId window, bool maximised);
// The window asked to take this client size; the window manager decides what it gets.
bool RequestClientSize(KXTest::XDisplay* display, KXTest::XWindowId window, int width, int height);
// The same with the place on the screen where the window's client area is to start.
bool RequestClientRect(KXTest::XDisplay* display, KXTest::XWindowId window, int x, int y, int width, int height);
ClientSize GetClientSize(KXTest::XDisplay* display, KXTest::XWindowId window);
// The largest size the window tells the window manager it takes (its WM_NORMAL_HINTS); 0 x 0
// when it tells none.
ClientSize GetLargestSizeHint(KXTest::XDisplay* display, KXTest::XWindowId window);

} // namespace KXAcceptance
