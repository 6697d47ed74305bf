/*
 * Plays a whole drop on an X connection of its own, from claiming the selection to closing the
 * connection, without reading an event. The messages carry the id of a source window that may be
 * gone by the time the target acts on them.
 */
#include "VanishingDragSource.h"
#include "XdndDragSource.h"

#include <X11/Xlib.h>

namespace KXAcceptance {

namespace {

void Send(Display* display, Window target, const char* type, long l0, long l1, long l2, long l3, long l4)
{
    const Window to = XdndMessageWindow(display, target);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.display = display;
    event.xclient.window = target;
    event.xclient.message_type = XInternAtom(display, type, False);
    event.xclient.format = 32;
    const long data[5] = {l0, l1, l2, l3, l4};
    for (int i = 0; i < 5; ++i)
        event.xclient.data.l[i] = data[i];
    XSendEvent(display, to, False, NoEventMask, &event);
}

} // namespace

void DropFromAVanishingSource(KXTest::XDisplay* server, KXTest::XWindowId target, int screenX, int screenY)
{
    Display* display = XOpenDisplay(DisplayString(server));
    if (display == nullptr)
        return;
    const Window source = XCreateSimpleWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display, XInternAtom(display, "XdndSelection", False), source, CurrentTime);
    const long uriList = long(XInternAtom(display, "text/uri-list", False));
    const long copy = long(XInternAtom(display, "XdndActionCopy", False));
    const Window window = Window(target);
    // The top byte carries the protocol version, 5. The lowest bit stays clear because the one
    // offered type fits in the message itself.
    Send(display, window, "XdndEnter", long(source), 5L << 24, uriList, 0, 0);
    // The point is packed with x in the upper 16 bits: 100, 50 becomes 0x640032.
    Send(display, window, "XdndPosition", long(source), 0, (long(screenX) << 16) | long(screenY), CurrentTime, copy);
    Send(display, window, "XdndDrop", long(source), 0, CurrentTime, 0, 0);
    // The server has taken all the messages once this returns, so they are on their way before
    // their source is destroyed.
    XSync(display, False);
    XDestroyWindow(display, source);
    XCloseDisplay(display);
}

} // namespace KXAcceptance
