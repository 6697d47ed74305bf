/*
 * Creates a borderless SDL window, waits for the X server to show it, and reads its pixels back
 * from the server. X11Of turns the opaque pointer into a display and a window id for the Xlib
 * calls. Creation and read-back both go through WaitUntilViewable: creation ignores a time-out and
 * still returns the window, while read-back gives up with an empty result. The pixels read are
 * then scaled channel by channel.
 */
#include "KXFramework/Platform/SurfaceWindow.h"
#include "KXFramework/Platform/GLContext.h"
#include "KXFramework/Platform/NativeWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <thread>

namespace KX::Platform {
namespace {

// A null display means that no X11 window was found; callers test it before they make an Xlib
// call.
struct X11Window {
    Display* display = nullptr;
    Window window = 0;
};

X11Window X11Of(void* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(static_cast<SDL_Window*>(window), &info) ||
        info.subsystem != SDL_SYSWM_X11)
        return {};
    return {info.info.x11.display, info.info.x11.window};
}

// XGetImage of a window that is not viewable is a protocol error, which ends the process.
bool WaitUntilViewable(const X11Window& x11)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    for (;;) {
        SDL_PumpEvents();
        // Sends the queued requests and waits until the server has handled them, so the map state
        // asked for next takes them into account.
        XSync(x11.display, False);
        XWindowAttributes attributes;
        if (XGetWindowAttributes(x11.display, x11.window, &attributes) && attributes.map_state == IsViewable)
            return true;
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

uint32_t Channel(unsigned long pixel, unsigned long mask)
{
    // Without a set bit the loop below would find nothing to stop at.
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0)
        ++shift;
    // The largest value the channel can hold: mask 0x07E0 gives shift 5 and top 63, so a field of
    // 32 becomes 32 * 255 / 63 = 129.
    const unsigned long top = mask >> shift;
    return static_cast<uint32_t>(((pixel & mask) >> shift) * 255 / top);
}

} // namespace

void* CreateSurfaceWindow(int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (!StartSdlVideoForProcess())
        return nullptr;
    SDL_Window* window = SDL_CreateWindow("surface", x, y, width, height, SDL_WINDOW_SHOWN | SDL_WINDOW_BORDERLESS);
    if (window == nullptr)
        return nullptr;
    KeepNativeWindowContentsWhileCovered(window);
    SDL_RaiseWindow(window);
    const X11Window x11 = X11Of(window);
    if (x11.display != nullptr)
        WaitUntilViewable(x11);
    return window;
}

void DestroySurfaceWindow(void* window)
{
    if (window == nullptr)
        return;
    SDL_DestroyWindow(static_cast<SDL_Window*>(window));
}

std::vector<uint32_t> ReadShownPixels(void* window, int32_t x, int32_t y, int32_t width, int32_t height)
{
    const X11Window x11 = X11Of(window);
    if (x11.display == nullptr || width <= 0 || height <= 0 || !WaitUntilViewable(x11))
        return {};
    XImage* image = XGetImage(x11.display, x11.window, x, y, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return {};
    std::vector<uint32_t> pixels;
    pixels.reserve(size_t(width) * size_t(height));
    for (int32_t r = 0; r < height; ++r) {
        for (int32_t c = 0; c < width; ++c) {
            const unsigned long pixel = XGetPixel(image, c, r);
            pixels.push_back(Channel(pixel, image->red_mask) << 16 | Channel(pixel, image->green_mask) << 8 |
                             Channel(pixel, image->blue_mask));
        }
    }
    XDestroyImage(image);
    return pixels;
}

} // namespace KX::Platform
