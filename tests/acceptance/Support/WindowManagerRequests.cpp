/*
 * Turns wishes about a window into Xlib requests and reads back what came of them. Maximising is a
 * client message to the root window, where a window manager listens, while sizes go as ordinary
 * configure requests, which a manager may intercept. The requests end with XSync, so the server
 * has handled them on return, but the manager may act later; GetClientSize shows the size the
 * window really has.
 */
#include "WindowManagerRequests.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>


namespace KXAcceptance {

namespace {

constexpr long kStateRemove = 0, kStateAdd = 1;
constexpr long kSourceIsPager = 2;   // a request of the player's, as a task bar sends it


} // namespace

bool RequestMaximised(KXTest::XDisplay* display, KXTest::XWindowId window, bool maximised)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = Window(window);
    event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = maximised ? kStateAdd : kStateRemove;
    // One message names both directions, so the window manager can change height and width in a
    // single step.
    event.xclient.data.l[1] = long(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False));
    event.xclient.data.l[2] = long(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    event.xclient.data.l[3] = kSourceIsPager;
    // The mask chooses who receives the event: the window manager is the client that holds
    // SubstructureRedirect on the root window.
    const Status sent = XSendEvent(display, DefaultRootWindow(display), False,
                                   SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display, False);
    // True means the event went out, not that the window changed its state.
    return sent != 0;
}

bool RequestClientSize(KXTest::XDisplay* display, KXTest::XWindowId window, int width, int height)
{
    // Xlib takes sizes as unsigned, so a negative one would turn into a huge number, and the
    // server answers zero with an error.
    if (width <= 0 || height <= 0)
        return false;
    XResizeWindow(display, Window(window), unsigned(width), unsigned(height));
    XSync(display, False);
    return true;
}

bool RequestClientRect(KXTest::XDisplay* display, KXTest::XWindowId window, int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0)
        return false;
    XMoveResizeWindow(display, Window(window), x, y, unsigned(width), unsigned(height));
    XSync(display, False);
    return true;
}

ClientSize GetClientSize(KXTest::XDisplay* display, KXTest::XWindowId window)
{
    Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (XGetGeometry(display, Window(window), &root, &x, &y, &width, &height, &border, &depth) == 0)
        return {};
    return {int(width), int(height)};
}

ClientSize GetLargestSizeHint(KXTest::XDisplay* display, KXTest::XWindowId window)
{
    XSizeHints hints{};
    long supplied = 0;
    // The maximum fields mean something only when PMaxSize is set, so hints without that flag
    // count as none.
    if (XGetWMNormalHints(display, Window(window), &hints, &supplied) == 0 || (hints.flags & PMaxSize) == 0)
        return {};
    return {hints.max_width, hints.max_height};
}

} // namespace KXAcceptance
