/*
 * Acts as the source in an XDND drop and records how far the target went along. Drop finds the
 * target under the pointer and hands over to DropOnto, which claims the selection, sends enter and
 * position, waits for the status, then sends drop or leave and waits for the finish. The target
 * may ask for the files during either wait, so WaitForMessage also serves selection requests from
 * m_uriList and feeds long lists piece by piece. Everything runs on the caller's connection, and
 * the calls block until an answer or the timeout.
 */
#include "XdndDragSource.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace KXAcceptance {

namespace {

constexpr long kVersion = 5;
// GTK hands a selection over by INCR above this many bytes, in pieces of this size.
constexpr size_t kLargestWholeSelection = 262144;
constexpr size_t kSelectionPiece = 65536;

} // namespace

std::string FileUri(const std::string& path)
{
    std::string uri = "file://";
    for (const char c : path) {
        // std::isalnum is undefined for negative values, which bytes above 0x7F would be as signed
        // char.
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += c;
        } else {
            // Room for the percent sign, two hex digits and the terminator. A space becomes %20,
            // and a two-byte UTF-8 character becomes two such groups.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", u);
            uri += escaped;
        }
    }
    return uri;
}

namespace {

Window ProxyNamedBy(Display* display, Window window)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window proxy = 0;
    // Gives 0 unless the property is exactly one window. Xlib returns 32-bit items as an array of
    // long, which is why the data can be read as a Window even where that is 64 bits wide.
    if (XGetWindowProperty(display, window, XInternAtom(display, "XdndProxy", False), 0, 1, False, XA_WINDOW, &type,
                           &format, &count, &after, &data) == Success && data != nullptr && format == 32 && count == 1)
        proxy = *reinterpret_cast<Window*>(data);
    if (data != nullptr)
        XFree(data);
    return proxy;
}

} // namespace

Window XdndMessageWindow(Display* display, Window target)
{
    const Window proxy = ProxyNamedBy(display, target);
    // A leftover property can name a window that no longer acts as a proxy; one that also names
    // itself is a live proxy.
    return proxy != 0 && ProxyNamedBy(display, proxy) == proxy ? proxy : target;
}

XdndDragSource::XdndDragSource(Display* display) : m_display(display)
{
    m_source = XCreateSimpleWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, 0, 0);
    // ServerTime waits for a property event on this window and would block for good without this
    // mask.
    XSelectInput(display, m_source, PropertyChangeMask);
    m_aware = XInternAtom(display, "XdndAware", False);
    m_enter = XInternAtom(display, "XdndEnter", False);
    m_position = XInternAtom(display, "XdndPosition", False);
    m_status = XInternAtom(display, "XdndStatus", False);
    m_drop = XInternAtom(display, "XdndDrop", False);
    m_finished = XInternAtom(display, "XdndFinished", False);
    m_leave = XInternAtom(display, "XdndLeave", False);
    m_selection = XInternAtom(display, "XdndSelection", False);
    m_copy = XInternAtom(display, "XdndActionCopy", False);
    m_uriListType = XInternAtom(display, "text/uri-list", False);
    m_incr = XInternAtom(display, "INCR", False);
}

XdndDragSource::~XdndDragSource()
{
    XDestroyWindow(m_display, m_source);
    XSync(m_display, False);
}

// The outermost window under the point that says it takes drops, as a source looks for it.
Window XdndDragSource::AwareWindowAt(int screenX, int screenY) const
{
    Window current = DefaultRootWindow(m_display);
    // Each round goes one level down to the child under the point, past a window manager's frame
    // for example, and gives up after eight levels or where no child lies there.
    for (int depth = 0; depth < 8; ++depth) {
        int x = 0, y = 0;
        Window child = 0;
        if (!XTranslateCoordinates(m_display, DefaultRootWindow(m_display), current, screenX, screenY, &x, &y, &child) || child == 0)
            return 0;
        if (KXTest::HasWindowProperty(m_display, child, m_aware))
            return child;
        current = child;
    }
    return 0;
}

void XdndDragSource::SendMessage(Window target, Window to, Atom type, long l1, long l2, long l3, long l4)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.display = m_display;
    // Names the real target even when the event is sent to its proxy, so the proxy can tell which
    // window is meant.
    event.xclient.window = target;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(m_source);
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(m_display, to, False, NoEventMask, &event);
    XFlush(m_display);
}

// A server timestamp, from a property change of the source's own window.
unsigned long XdndDragSource::ServerTime()
{
    const Atom stamp = XInternAtom(m_display, "VELMORA_TEST_TIMESTAMP", False);
    // Appending nothing leaves the property's content as it was, yet the server still reports a
    // change, stamped with its own time.
    XChangeProperty(m_display, m_source, stamp, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent event{};
    // Takes only a property event of this window and leaves other events in the queue.
    XWindowEvent(m_display, m_source, PropertyChangeMask, &event);
    return event.xproperty.time;
}

void XdndDragSource::AnswerSelectionRequest(const XEvent& event, XdndDropResult& result)
{
    const XSelectionRequestEvent& request = event.xselectionrequest;
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = m_display;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    // None tells the requestor it was refused; it is replaced below only when the data or the
    // start of a transfer has been put in place.
    reply.xselection.property = None;
    if (request.selection == m_selection && request.target == m_uriListType && request.property != None) {
        if (m_uriList.size() > kLargestWholeSelection) {
            // Asked for before the reply goes out, so the requestor's first deletion, which calls
            // for the first piece, is not missed.
            XSelectInput(m_display, request.requestor, PropertyChangeMask);
            // An INCR transfer opens with the total size, held in a long because Xlib expects that
            // type for format 32.
            const long size = long(m_uriList.size());
            XChangeProperty(m_display, request.requestor, request.property, m_incr, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&size), 1);
            m_piecesRequestor = request.requestor;
            m_piecesProperty = request.property;
            m_piecesSent = 0;
            m_sendingPieces = true;
        } else {
            XChangeProperty(m_display, request.requestor, request.property, m_uriListType, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(m_uriList.data()), int(m_uriList.size()));
            result.dataSent = true;
        }
        reply.xselection.property = request.property;
    }
    XSendEvent(m_display, request.requestor, False, NoEventMask, &reply);
    XFlush(m_display);
}

void XdndDragSource::SendNextPiece(const XEvent& event, XdndDropResult& result)
{
    const XPropertyEvent& change = event.xproperty;
    // Putting a piece in place raises a property event too, as does ServerTime; only a deletion of
    // the transfer's own property means the requestor is ready for more.
    if (!m_sendingPieces || change.window != m_piecesRequestor || change.atom != m_piecesProperty
        || change.state != PropertyDelete)
        return;
    // A list of 300000 bytes goes as four pieces of 65536, one of 37856 and then one of 0. The
    // empty one tells the requestor that the list is complete, and only then does dataSent become
    // true.
    const size_t size = std::min(kSelectionPiece, m_uriList.size() - m_piecesSent);
    XChangeProperty(m_display, m_piecesRequestor, m_piecesProperty, m_uriListType, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(m_uriList.data() + m_piecesSent), int(size));
    XFlush(m_display);
    m_piecesSent += size;
    if (size == 0) {
        m_sendingPieces = false;
        result.dataSent = true;
    }
}

bool XdndDragSource::WaitForMessage(Atom type, XEvent& message, std::chrono::milliseconds timeout, XdndDropResult& result)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        // Empties the queue without blocking. Events that are neither served nor awaited are
        // dropped, whichever window of this connection they were for.
        while (XPending(m_display) > 0) {
            XEvent event{};
            XNextEvent(m_display, &event);
            if (event.type == SelectionRequest)
                AnswerSelectionRequest(event, result);
            else if (event.type == PropertyNotify)
                SendNextPiece(event, result);
            else if (event.type == ClientMessage && event.xclient.message_type == type) {
                message = event;
                return true;
            }
        }
        // Rests 5 ms between looks at the queue, so the deadline is still checked when no event
        // comes.
        struct timespec pause{0, 5'000'000};
        nanosleep(&pause, nullptr);
    }
    return false;
}

XdndDropResult XdndDragSource::Drop(const std::vector<std::string>& paths, int screenX, int screenY,
                                    std::chrono::milliseconds timeout)
{
    // The pointer goes where the files are dropped, as a hand dragging them takes it.
    XTestFakeMotionEvent(m_display, DefaultScreen(m_display), screenX, screenY, CurrentTime);
    XSync(m_display, False);
    const Window target = AwareWindowAt(screenX, screenY);
    // With no target under the point all fields of the result stay false and no message is sent.
    if (target == 0)
        return XdndDropResult{};
    return DropOnto(target, paths, screenX, screenY, timeout);
}

XdndDropResult XdndDragSource::DropOnto(Window target, const std::vector<std::string>& paths, int screenX, int screenY,
                                        std::chrono::milliseconds timeout)
{
    XdndDropResult result;
    result.targetFound = true;
    // The list has to be complete before the selection is claimed, since requests are answered
    // from it.
    m_uriList.clear();
    for (const std::string& path : paths)
        m_uriList += FileUri(path) + "\r\n";
    const Window to = XdndMessageWindow(m_display, target);
    const Time time = ServerTime();
    // Claimed before the first message, because the target may ask for the data as soon as it
    // hears of the drag. The same server time goes into the position and drop messages.
    XSetSelectionOwner(m_display, m_selection, m_source, time);
    SendMessage(target, to, m_enter, kVersion << 24, long(m_uriListType), None, None);
    SendMessage(target, to, m_position, 0, (long(screenX) << 16) | long(screenY), long(time), long(m_copy));
    XEvent status{};
    if (!WaitForMessage(m_status, status, timeout, result))
        return result;
    // Bit 0 of the status says whether the target would take a drop at this point.
    result.accepted = (status.xclient.data.l[1] & 1) != 0;
    if (!result.accepted && !m_dropWhenRefused) {
        // Leaving ends the drag for the target, so no finish is waited for.
        SendMessage(target, to, m_leave, 0, 0, 0, 0);
        return result;
    }
    SendMessage(target, to, m_drop, 0, long(time), 0, 0);
    XEvent finished{};
    // The files are usually asked for during this wait, which is when dataSent gets set.
    result.finished = WaitForMessage(m_finished, finished, timeout, result);
    // In version 5 bit 0 of the finish says whether the drop was accepted, so a target can finish
    // without having taken the files.
    result.taken = result.finished && (finished.xclient.data.l[1] & 1) != 0;
    return result;
}

} // namespace KXAcceptance
