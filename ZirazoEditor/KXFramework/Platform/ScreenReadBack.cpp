/*
 * Copies a rectangle of the X root window into 0x00RRGGBB values, rows top to bottom; the window
 * passed in only supplies the display connection, so the coordinates are the root window's.
 */
#include "KXFramework/Platform/ScreenReadBack.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace KX::Platform {
namespace {

uint32_t Scaled(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0)
        ++shift;
    // Moves the channel down to bit 0 and stretches it to 0..255: mask 0xF800 gives shift 11 and a
    // top value of 31, so a field of 16 becomes 16 * 255 / 31 = 131.
    return static_cast<uint32_t>(((pixel & mask) >> shift) * 255 / (mask >> shift));
}

} // namespace

std::vector<uint32_t> ReadScreenPixels(void* anyWindow, int32_t x, int32_t y, int32_t width, int32_t height)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (anyWindow == nullptr || width <= 0 || height <= 0 || !SDL_GetWindowWMInfo(static_cast<SDL_Window*>(anyWindow), &info) ||
        info.subsystem != SDL_SYSWM_X11)
        return {};
    Display* display = info.info.x11.display;
    SDL_PumpEvents();
    XSync(display, False);
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return {};
    std::vector<uint32_t> pixels;
    pixels.reserve(size_t(width) * size_t(height));
    for (int32_t r = 0; r < height; ++r)
        for (int32_t c = 0; c < width; ++c) {
            const unsigned long pixel = XGetPixel(image, c, r);
            pixels.push_back(Scaled(pixel, image->red_mask) << 16 | Scaled(pixel, image->green_mask) << 8 | Scaled(pixel, image->blue_mask));
        }
    XDestroyImage(image);
    return pixels;
}

} // namespace KX::Platform
