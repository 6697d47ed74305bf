/*
 * Keeps certain X11 errors from reaching the previous error handler, whose default in Xlib ends
 * the program. The installed handler counts and logs failed sends to missing windows, failed focus
 * requests and any error on one chosen display; other errors go on to the handler found at
 * installation. ForgetDroppedFiles stands apart and clears a property on a window.
 */
#include "KXFramework/Platform/Windows/X11VanishedWindows.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <atomic>
#include <cstring>
#include <iostream>

namespace KX::Platform {
namespace {

// The handler that was installed before OnX11Error; it receives the errors not tolerated here.
XErrorHandler g_next = nullptr;
std::atomic<uint32_t> g_tolerated{0};
std::atomic<Display*> g_toleratedDisplay{nullptr};

int OnX11Error(Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) {
        ++g_tolerated;
        std::cerr << "X11: a message to window 0x" << std::hex << error->resourceid << std::dec
                  << " was not sent: the window is gone" << std::endl;
        return 0;
    }
    // The keyboard focus asked for a window the window manager has out of sight by then (on
    // another desktop, minimised) or that is gone: the window takes no focus, and that is all.
    if (error->request_code == X_SetInputFocus && (error->error_code == BadMatch || error->error_code == BadWindow)) {
        ++g_tolerated;
        std::cerr << "X11: window 0x" << std::hex << error->resourceid << std::dec
                  << " could not take the keyboard focus: it is out of sight or gone" << std::endl;
        return 0;
    }
    // On this display any kind of request may fail, so the error code is not looked at.
    if (display != nullptr && display == g_toleratedDisplay.load()) {
        ++g_tolerated;
        std::cerr << "X11: request " << int(error->request_code) << " about window 0x" << std::hex << error->resourceid
                  << std::dec << " failed (error " << int(error->error_code) << "): its drag source is gone" << std::endl;
        return 0;
    }
    return g_next != nullptr ? g_next(display, error) : 0;
}

} // namespace

void TolerateSendsToVanishedX11Windows()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0)
        return;
    const XErrorHandler previous = XSetErrorHandler(&OnX11Error);
    // Installing again returns OnX11Error itself. Keeping that as the next handler would make it
    // call itself without end.
    if (previous != &OnX11Error)
        g_next = previous;
}

void TolerateErrorsOfX11Display(Display* display)
{
    // There is one such display at a time: a later call replaces it, and null ends the tolerance.
    g_toleratedDisplay = display;
    const XErrorHandler previous = XSetErrorHandler(&OnX11Error);
    if (previous != &OnX11Error)
        g_next = previous;
}

void ForgetDroppedFiles(uint32_t windowId)
{
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    // The property SDL has the drag source write the files into.
    XDeleteProperty(info.info.x11.display, info.info.x11.window, XInternAtom(info.info.x11.display, "PRIMARY", False));
    // Sends the deletion off now instead of leaving it in Xlib's buffer.
    XFlush(info.info.x11.display);
}

// Counts all three kinds of tolerated errors, not sends alone.
uint32_t GetToleratedX11SendCount() { return g_tolerated.load(); }

} // namespace KX::Platform
