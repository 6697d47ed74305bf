#pragma once
// The screen's pixels as the X server shows them, for screenshots of several windows at once
// (a dialog over its owner): read from the root window of the display of one of our windows.

#include <cstdint>
#include <vector>

namespace KX::Platform {

// The rectangle of the screen as 0x00RRGGBB, rows top to bottom; empty without an X11 display or
// when the rectangle is not wholly on the screen.
std::vector<uint32_t> ReadScreenPixels(void* anyWindow, int32_t x, int32_t y, int32_t width, int32_t height);

} // namespace KX::Platform
