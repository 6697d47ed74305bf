#include "EditorRoundTrip.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <atomic>

#include <poll.h>

namespace KXAcceptance {

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<unsigned> g_pingsSent{0};

// A connection of the test's own, so that the root window's substructure events the answer comes
// with are never queued on the connection the rest of the suite reads.
class OwnConnection {
public:
    explicit OwnConnection(const char* name) : m_display(XOpenDisplay(name)) {}
    ~OwnConnection()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    OwnConnection(const OwnConnection&) = delete;
    OwnConnection& operator=(const OwnConnection&) = delete;
    Display* Get() const { return m_display; }

private:
    Display* m_display;
};

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

bool IsAnswer(const XEvent& event, Atom protocols, Atom ping, long stamp, Window window)
{
    return event.type == ClientMessage && event.xclient.message_type == protocols && event.xclient.format == 32
        && Atom(event.xclient.data.l[0]) == ping && event.xclient.data.l[1] == stamp
        && Window(event.xclient.data.l[2]) == window;
}

// One ping to the window, and its answer, which the window sends to the root window.
bool Ping(Display* display, Window window, long stamp, Clock::time_point end)
{
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(ping);
    event.xclient.data.l[1] = stamp;
    event.xclient.data.l[2] = long(window);
    // A window gone meanwhile is no error of the suite's: it just never answers.
    const XErrorHandler previous = XSetErrorHandler(IgnoreErrors);
    const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    XSetErrorHandler(previous);
    if (sent == 0)
        return false;
    ++g_pingsSent;
    while (Clock::now() < end) {
        while (XPending(display) > 0) {
            XEvent answer{};
            XNextEvent(display, &answer);
            if (IsAnswer(answer, protocols, ping, stamp, window))
                return true;
        }
        // Until the server sends something more, or the time is up.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        pollfd readable{ConnectionNumber(display), POLLIN, 0};
        poll(&readable, 1, int(std::max<long long>(left, 0)));
    }
    return false;
}

} // namespace

unsigned EditorPingsSent() { return g_pingsSent.load(); }

bool WaitForEditorRoundTrip(KXTest::XDisplay* display, KXTest::XWindowId window, std::chrono::milliseconds timeout)
{
    if (!display || !window)
        return false;
    // What the suite sent on its own connection reaches the server before the ping does.
    XSync(display, False);
    const OwnConnection own(XDisplayString(display));
    if (!own.Get())
        return false;
    XSelectInput(own.Get(), DefaultRootWindow(own.Get()), SubstructureNotifyMask);
    XSync(own.Get(), False);
    const Clock::time_point end = Clock::now() + timeout;
    return Ping(own.Get(), Window(window), 1, end) && Ping(own.Get(), Window(window), 2, end);
}

} // namespace KXAcceptance
