/*
 * Puts a second program's window over a part of the editor's and gives it the focus. It has an X
 * connection of its own, so its events stay out of the suite's queue. When that connection fails,
 * ComeToTheFront returns false.
 */
#include "ForeignWindow.h"

#include <X11/Xlib.h>

#include <thread>

namespace KXAcceptance {

ForeignWindow::ForeignWindow(KXTest::XDisplay* server, KXTest::XWindowId over, const WindowRect& place)
    : m_display(XOpenDisplay(DisplayString(server)))
{
    if (m_display == nullptr)
        return;
    int screenX = 0, screenY = 0;
    Window child = 0;
    // Turns a place inside the other window into screen coordinates: (10, 20) in a window whose
    // corner is at (100, 50) becomes (110, 70).
    XTranslateCoordinates(m_display, Window(over), DefaultRootWindow(m_display), place.x, place.y, &screenX, &screenY, &child);
    m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), screenX, screenY, unsigned(place.width),
                                   unsigned(place.height), 0, 0, WhitePixel(m_display, DefaultScreen(m_display)));
    XStoreName(m_display, m_window, "Another Program");
    // Selected before the window is mapped, or the MapNotify that ComeToTheFront waits for would
    // not arrive.
    XSelectInput(m_display, m_window, StructureNotifyMask | FocusChangeMask);
}

ForeignWindow::~ForeignWindow()
{
    if (m_display == nullptr)
        return;
    if (m_window != 0)
        XDestroyWindow(m_display, m_window);
    XCloseDisplay(m_display);
}

bool ForeignWindow::ComeToTheFront(std::chrono::milliseconds timeout)
{
    if (m_display == nullptr || m_window == 0)
        return false;
    XMapRaised(m_display, m_window);
    XSync(m_display, False);
    const auto end = std::chrono::steady_clock::now() + timeout;
    bool mapped = false;
    while (std::chrono::steady_clock::now() < end) {
        while (XPending(m_display) > 0) {
            XEvent event{};
            XNextEvent(m_display, &event);
            mapped = mapped || event.type == MapNotify;
        }
        // X refuses the focus to a window that is not viewable, so the request waits for the map
        // event.
        if (mapped) {
            // The window manager may hand the focus on its own; the program asks for it as well.
            XSetInputFocus(m_display, m_window, RevertToPointerRoot, CurrentTime);
            XSync(m_display, False);
            Window focus = 0;
            int revert = 0;
            // Asks the server who really has the focus; if another window took it, the next round
            // requests it again.
            XGetInputFocus(m_display, &focus, &revert);
            if (focus == m_window)
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

} // namespace KXAcceptance
