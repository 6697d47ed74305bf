#pragma once
// A plain SDL window that shows a software surface: what the GDI renderer's window contexts present
// into (an OpenGL window is GLContext's). Reading back asks the X server, so it sees what the window
// shows, not what was written into SDL's copy of it.

#include <cstdint>
#include <vector>

namespace KX::Platform {

// A shown window of the size at (x, y) on the screen, as an SDL_Window*; starts SDL's video when it
// is not running. Null when there is no display or the window cannot be made.
void* CreateSurfaceWindow(int32_t x, int32_t y, int32_t width, int32_t height);
// Destroys the window and stops the video CreateSurfaceWindow started.
void DestroySurfaceWindow(void* window);

// The shown pixels of the rectangle (in the window's own coordinates) as 0x00RRGGBB, rows top to
// bottom, also where another window lies over it. Empty when the window is not an X11 window, is
// not shown, or the rectangle is not wholly inside GetShownRect.
std::vector<uint32_t> ReadShownPixels(void* window, int32_t x, int32_t y, int32_t width, int32_t height);

struct ShownRect {
    int32_t x = 0, y = 0, width = 0, height = 0;
    int32_t screenX = 0, screenY = 0; // the window's origin on the screen
};
// The part of the window whose pixels can be read back, in its own coordinates: inside the window
// and on the screen (the server keeps what another window covers, never what lies off the screen).
// Empty (width 0) when the window is not shown or wholly off the screen.
ShownRect GetShownRect(void* window);

} // namespace KX::Platform
