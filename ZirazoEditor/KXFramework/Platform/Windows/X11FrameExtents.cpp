/*
 * Finds out how wide the window manager's frame around an SDL window is, by way of window
 * properties on the X server. RequestX11FrameExtents sends the request and polls until the answer
 * can be read, but reports just success; ReadX11FrameExtents then fetches the numbers without
 * waiting. Both first get the X11 handles from SDL and give false under another video driver.
 */
#include "KXFramework/Platform/Windows/X11FrameExtents.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <thread>

namespace KX::Platform {

namespace {

bool X11Of(void* window, Display*& display, Window& xwindow)
{
    // SDL compares the version in the structure with its own, so it has to be set before the call.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(static_cast<SDL_Window*>(window), &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    display = info.info.x11.display;
    xwindow = info.info.x11.window;
    return display != nullptr && xwindow != 0;
}

bool ReadExtents(Display* display, Window window, ScreenRect& frame)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    if (XGetWindowProperty(display, window, extents, 0, 4, False, XA_CARDINAL, &type, &format, &count, &after, &data) != Success)
        return false;
    // Anything but four 32-bit values counts as no answer, and frame is left untouched.
    const bool read = data != nullptr && format == 32 && count == 4;
    if (read) {
        // Xlib hands over 32-bit items as longs, also where a long has 64 bits. The property's
        // order is left, right, top, bottom, so 4, 4, 30, 5 becomes x 4, y 30, width 4, height 5.
        const long* edges = reinterpret_cast<const long*>(data);
        frame = {int32_t(edges[0]), int32_t(edges[2]), int32_t(edges[1]), int32_t(edges[3])};
    }
    if (data != nullptr)
        XFree(data);
    return read;
}

// Whether a window manager runs that answers frame requests: it lists them in _NET_SUPPORTED. Without
// one nobody would answer, and the start would wait for nothing.
bool WindowManagerAnswers(Display* display)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
    const Atom request = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    if (XGetWindowProperty(display, DefaultRootWindow(display), supported, 0, 4096, False, XA_ATOM, &type, &format, &count,
                           &after, &data) != Success)
        return false;
    // A missing property gives no data and so counts as not listed.
    bool listed = false;
    if (data != nullptr && format == 32) {
        const Atom* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count && !listed; ++i)
            listed = atoms[i] == request;
    }
    if (data != nullptr)
        XFree(data);
    return listed;
}

} // namespace

bool RequestX11FrameExtents(void* window, int timeoutMs)
{
    Display* display = nullptr;
    Window xwindow = 0;
    if (!X11Of(window, display, xwindow) || !WindowManagerAnswers(display))
        return false;
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = xwindow;
    request.xclient.message_type = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    request.xclient.format = 32;
    // EWMH has such requests sent to the root window with these masks, where the window manager
    // listens.
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XFlush(display);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    ScreenRect frame;
    // The property is read before the clock is checked, so a frame already written succeeds even
    // with a timeout of 0.
    while (!ReadExtents(display, xwindow, frame)) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

bool ReadX11FrameExtents(void* window, ScreenRect& frame)
{
    Display* display = nullptr;
    Window xwindow = 0;
    return X11Of(window, display, xwindow) && ReadExtents(display, xwindow, frame);
}

} // namespace KX::Platform
