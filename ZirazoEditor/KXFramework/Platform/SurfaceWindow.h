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

// The shown pixels of the rectangle as 0x00RRGGBB, rows top to bottom; empty when the window is
// not an X11 window or is not on the screen.
std::vector<uint32_t> ReadShownPixels(void* window, int32_t x, int32_t y, int32_t width, int32_t height);

} // namespace KX::Platform
