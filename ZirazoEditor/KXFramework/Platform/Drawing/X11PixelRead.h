#pragma once
// Reading pixels back from the X server, shared by the window and the screen readers. A request
// the server refuses (a rectangle outside the drawable, a window unmapped meanwhile) is a protocol
// error, whose default handler ends the process; here it gives no pixels instead.

#include <X11/Xlib.h>

#include <cstdint>
#include <vector>

namespace KX::Platform {

struct X11Rect {
    int32_t x = 0, y = 0, width = 0, height = 0;
};

// True when the rectangle is not empty and lies wholly inside bounds.
bool X11RectInside(const X11Rect& rect, const X11Rect& bounds);

// The rectangle of the drawable as 0x00RRGGBB, rows top to bottom; empty when the server refuses.
std::vector<uint32_t> ReadX11Pixels(Display* display, Drawable drawable, const X11Rect& rect);

} // namespace KX::Platform
