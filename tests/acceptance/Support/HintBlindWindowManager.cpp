/*
 * Runs a small window manager inside the test process, on a thread and X connection of its own.
 * Start claims the root window's redirect and launches the loop in Run; GiveRect and Release queue
 * an order under the lock and write a byte to a pipe that wakes the loop. The thread then updates
 * its set of kept windows, which decides whether a later ConfigureRequest is granted or refused.
 * Stop, also called by the destructor, ends the loop before it closes the pipe and the connection.
 */
#include "HintBlindWindowManager.h"

#include <X11/Xlib.h>

#include <poll.h>
#include <unistd.h>

namespace KXAcceptance {

namespace {

// Set by the error handler while Start checks that no other client redirects the root's children.
bool g_redirectRefused = false;

int NoteRedirectRefused(Display*, XErrorEvent* error)
{
    // X lets one client at a time select the redirect on a window and answers a second one with
    // BadAccess, so that code means another manager is there.
    if (error->error_code == BadAccess)
        g_redirectRefused = true;
    return 0;
}

// A window that vanished between its request and the manager's answer is no error of the suite's.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// The window's request granted as it stands.
void Grant(Display* display, const XConfigureRequestEvent& request)
{
    XWindowChanges changes{};
    changes.x = request.x;
    changes.y = request.y;
    changes.width = request.width;
    changes.height = request.height;
    changes.border_width = request.border_width;
    changes.sibling = request.above;
    changes.stack_mode = request.detail;
    // The mask names the fields the client set, so the rest of the copied values are ignored: a
    // request for a width alone leaves the place as it is.
    XConfigureWindow(display, request.window, unsigned(request.value_mask), &changes);
}

// A refused request is answered with the window's geometry as it stays, as the conventions
// between clients and window managers ask.
void Refuse(Display* display, const XConfigureRequestEvent& request)
{
    Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    // A window already gone yields 0 and gets no answer. The manager adds no frames, so a
    // top-level window's place in its parent is also its place on the root, which the notice has
    // to carry.
    if (XGetGeometry(display, request.window, &root, &x, &y, &width, &height, &border, &depth) == 0)
        return;
    XEvent notice{};
    notice.xconfigure.type = ConfigureNotify;
    notice.xconfigure.display = display;
    notice.xconfigure.event = request.window;
    notice.xconfigure.window = request.window;
    notice.xconfigure.x = x;
    notice.xconfigure.y = y;
    notice.xconfigure.width = int(width);
    notice.xconfigure.height = int(height);
    notice.xconfigure.border_width = int(border);
    notice.xconfigure.above = 0;
    notice.xconfigure.override_redirect = False;
    XSendEvent(display, request.window, False, StructureNotifyMask, &notice);
}

} // namespace

HintBlindWindowManager::~HintBlindWindowManager() { Stop(); }

bool HintBlindWindowManager::Start(const std::string& displayName, std::string& error)
{
    m_display = XOpenDisplay(displayName.c_str());
    if (m_display == nullptr) {
        error = "cannot connect to " + displayName;
        return false;
    }
    g_redirectRefused = false;
    XErrorHandler previous = XSetErrorHandler(NoteRedirectRefused);
    XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureRedirectMask | SubstructureNotifyMask);
    // The refusal arrives as an asynchronous error, so this round trip has to end before
    // g_redirectRefused is read.
    XSync(m_display, False);
    // From here on the manager's thread may meet windows that are gone: Xlib's own handler would
    // end the suite. The one handler serves every connection, so it is not given back.
    XSetErrorHandler(g_redirectRefused ? previous : IgnoreErrors);
    if (g_redirectRefused || pipe(m_wake) != 0) {
        error = g_redirectRefused ? "another window manager runs on " + displayName : "no pipe to wake the window manager";
        XCloseDisplay(m_display);
        m_display = nullptr;
        return false;
    }
    m_stop = false;
    m_thread = std::thread([this] { Run(); });
    return true;
}

void HintBlindWindowManager::Stop()
{
    if (m_thread.joinable()) {
        m_stop = true;
        Wake();
        // The thread polls the pipe and uses the connection until it returns, so both are closed
        // after the join.
        m_thread.join();
    }
    for (int& end : m_wake) {
        if (end >= 0)
            close(end);
        end = -1;
    }
    if (m_display != nullptr)
        XCloseDisplay(m_display);
    m_display = nullptr;
}

void HintBlindWindowManager::GiveRect(KXTest::XWindowId window, int x, int y, int width, int height)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_given.push_back({window, x, y, width, height, false});
    }
    Wake();
}

void HintBlindWindowManager::Release(KXTest::XWindowId window)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_given.push_back({window, 0, 0, 0, 0, true});
    }
    Wake();
}

void HintBlindWindowManager::Wake()
{
    const char byte = 1;
    if (m_wake[1] >= 0 && write(m_wake[1], &byte, 1) != 1)
        return;
}

void HintBlindWindowManager::Run()
{
    while (!m_stop) {
        CarryOutGiven();
        TakeEvents();
        XFlush(m_display);
        pollfd ready[2] = {{ConnectionNumber(m_display), POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        // XPending comes first because events Xlib has already queued no longer make the socket
        // readable, and poll would sleep on them. A wake byte not drained in this round stays in
        // the pipe and ends the next poll at once, so an order or a stop given just before the
        // poll is not missed.
        if (XPending(m_display) == 0 && poll(ready, 2, -1) > 0 && (ready[1].revents & POLLIN) != 0) {
            char drained[64];
            if (read(m_wake[0], drained, sizeof drained) < 0)
                continue;
        }
    }
}

void HintBlindWindowManager::CarryOutGiven()
{
    std::vector<Given> given;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        given.swap(m_given);
    }
    for (const Given& one : given) {
        if (one.release) {
            m_kept.erase(one.window);
            continue;
        }
        // Noted before TakeEvents runs, so that a size request already waiting in the queue is
        // refused too.
        m_kept.insert(one.window);
        XMoveResizeWindow(m_display, Window(one.window), one.x, one.y, unsigned(one.width), unsigned(one.height));
    }
}

void HintBlindWindowManager::TakeEvents()
{
    while (XPending(m_display) > 0) {
        XEvent event;
        XNextEvent(m_display, &event);
        if (event.type == MapRequest)
            XMapWindow(m_display, event.xmaprequest.window);
        else if (event.type == ConfigureRequest) {
            const XConfigureRequestEvent& request = event.xconfigurerequest;
            if (m_kept.count(request.window) != 0)
                Refuse(m_display, request);
            else
                Grant(m_display, request);
        }
    }
}

} // namespace KXAcceptance
