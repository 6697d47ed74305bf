/*
 * Copies a rectangle of the screen by way of the X11 root window: the SDL window serves only to
 * find the display, the rectangle is checked against the default screen, and ReadX11Pixels does
 * the reading.
 */
#include "KXFramework/Platform/Drawing/ScreenReadBack.h"
#include "KXFramework/Platform/Drawing/X11PixelRead.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace KX::Platform {

std::vector<uint32_t> ReadScreenPixels(void* anyWindow, int32_t x, int32_t y, int32_t width, int32_t height)
{
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo needs the version filled in first.
    SDL_VERSION(&info.version);
    if (anyWindow == nullptr || width <= 0 || height <= 0 || !SDL_GetWindowWMInfo(static_cast<SDL_Window*>(anyWindow), &info) ||
        info.subsystem != SDL_SYSWM_X11)
        return {};
    Display* display = info.info.x11.display;
    SDL_PumpEvents();
    const X11Rect rect{x, y, width, height};
    const X11Rect screen{0, 0, DisplayWidth(display, DefaultScreen(display)), DisplayHeight(display, DefaultScreen(display))};
    if (!X11RectInside(rect, screen))
        return {};
    return ReadX11Pixels(display, DefaultRootWindow(display), rect);
}

} // namespace KX::Platform
