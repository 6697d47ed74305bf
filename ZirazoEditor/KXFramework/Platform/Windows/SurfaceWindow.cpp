/*
 * Makes a borderless SDL window and reads its pixels back from the X server. Both read functions
 * take the same path: X11Of finds the X11 handles, WaitUntilViewable holds until the server can
 * answer, and ReadableRect clips the window to the screen. They may therefore block for about
 * three seconds on a window that stays hidden, and they pump SDL's events while waiting.
 */
#include "KXFramework/Platform/Windows/SurfaceWindow.h"
#include "KXFramework/Platform/Drawing/GLContext.h"
#include "KXFramework/Platform/Windows/NativeWindow.h"
#include "KXFramework/Platform/Drawing/X11PixelRead.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace KX::Platform {
namespace {

// A null display marks a window that is null or not an X11 window; callers test it before using
// the handles.
struct X11Window {
    Display* display = nullptr;
    Window window = 0;
};

X11Window X11Of(void* window)
{
    SDL_SysWMinfo info;
    // SDL reads the version to learn which layout of the structure the caller was built with, so
    // it must be filled in before the query.
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(static_cast<SDL_Window*>(window), &info) ||
        info.subsystem != SDL_SYSWM_X11)
        return {};
    return {info.info.x11.display, info.info.x11.window};
}

// The server refuses to read a window that is not viewable; a window just shown is not yet.
bool WaitUntilViewable(const X11Window& x11)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    for (;;) {
        // Lets SDL handle its pending events on each round, and XSync then makes sure that earlier
        // requests have been processed before the state is asked for.
        SDL_PumpEvents();
        XSync(x11.display, False);
        XWindowAttributes attributes;
        if (XGetWindowAttributes(x11.display, x11.window, &attributes) && attributes.map_state == IsViewable)
            return true;
        // Tested after the state, so a window that is already viewable returns at once and the
        // state is checked at least once.
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Where the window's pixels can be read, in its own coordinates: inside its bounds and on the
// screen (the server keeps a covered part, never a part off the screen).
X11Rect ReadableRect(const X11Window& x11, int& screenX, int& screenY)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(x11.display, x11.window, &attributes))
        return {};
    Window child = 0;
    if (!XTranslateCoordinates(x11.display, x11.window, attributes.root, 0, 0, &screenX, &screenY, &child))
        return {};
    const X11Rect window{0, 0, attributes.width, attributes.height};
    // The screen expressed in window coordinates. A 400 x 300 window at (-50, 20) on a 1920 x 1080
    // screen sees it at (50, -20), and the readable part becomes x 50, y 0, 350 x 300.
    const X11Rect screen{-screenX, -screenY, WidthOfScreen(attributes.screen), HeightOfScreen(attributes.screen)};
    const int32_t left = std::max(window.x, screen.x), top = std::max(window.y, screen.y);
    const int32_t right = std::min(window.x + window.width, screen.x + screen.width);
    const int32_t bottom = std::min(window.y + window.height, screen.y + screen.height);
    if (right <= left || bottom <= top)
        return {};
    return {left, top, right - left, bottom - top};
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
    // The result is not used: the window is returned even if it did not become viewable in time.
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
    const X11Rect rect{x, y, width, height};
    int screenX = 0, screenY = 0;
    // The cheap tests come first, so a bad size does not cost the wait. The rectangle is compared
    // after the wait, with the window's current position.
    if (x11.display == nullptr || width <= 0 || height <= 0 || !WaitUntilViewable(x11) ||
        !X11RectInside(rect, ReadableRect(x11, screenX, screenY)))
        return {};
    return ReadX11Pixels(x11.display, x11.window, rect);
}

ShownRect GetShownRect(void* window)
{
    const X11Window x11 = X11Of(window);
    if (x11.display == nullptr || !WaitUntilViewable(x11))
        return {};
    int screenX = 0, screenY = 0;
    const X11Rect rect = ReadableRect(x11, screenX, screenY);
    // For a window wholly off the screen the rectangle is empty, but screenX and screenY still
    // give its origin.
    return {rect.x, rect.y, rect.width, rect.height, screenX, screenY};
}

} // namespace KX::Platform
