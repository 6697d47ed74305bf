/*
 * Runs an Xvfb process, reads the display number it picked from its output pipe, opens the suite's
 * own X connection to that display and then, if asked, runs openbox there. The order is fixed: the
 * window manager needs the display name, and the check that it runs needs the open connection.
 * After a failed start, whatever already runs stays up until the destructor.
 */
#include "PrivateDesktop.h"

#include <X11/Xlib.h>

#include "WaitUntil.h"

#include <X11/Xatom.h>

#include <poll.h>
#include <unistd.h>

namespace KXAcceptance {

namespace {

constexpr auto kServerStartTime = std::chrono::seconds(30);
constexpr auto kWindowManagerStartTime = std::chrono::seconds(30);

// Xvfb writes its display number once it accepts clients.
std::string ReadDisplayNumber(int fd, std::chrono::seconds timeout)
{
    // A read may bring only part of the number, so characters gather here until the newline: "1"
    // and then "2\n" give "12".
    std::string number;
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        pollfd ready{fd, POLLIN, 0};
        // Short waits let the loop look at the deadline again about every 100 ms.
        if (poll(&ready, 1, 100) <= 0)
            continue;
        char buffer[32];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        // The pipe closed or failed: the empty result reports this at once instead of after the
        // full timeout.
        if (got <= 0)
            break;
        for (ssize_t i = 0; i < got; ++i) {
            if (buffer[i] == '\n')
                return number;
            number += buffer[i];
        }
    }
    return {};
}

} // namespace

// Clients go before the server: Xlib's default handler for a lost connection ends the whole
// process.
PrivateDesktop::~PrivateDesktop()
{
    m_windowManager.Stop();
    if (m_display != nullptr)
        XCloseDisplay(m_display);
    m_server.Stop();
}

bool PrivateDesktop::Start(const std::string& logFolder, std::map<std::string, std::string> environment,
                           const std::string& screen, bool windowManager, std::string& error)
{
    if (!StartServer(logFolder, environment, screen, error))
        return false;
    return !windowManager || StartWindowManager(logFolder, std::move(environment), error);
}

bool PrivateDesktop::StartServer(const std::string& logFolder, const std::map<std::string, std::string>& environment,
                                 const std::string& screen, std::string& error)
{
    ChildProcessOptions server;
    // With -displayfd 1 the server picks a free display itself and writes its number to standard
    // output, the pipe read below. -noreset keeps it from resetting when its last client leaves.
    server.arguments = {"/usr/bin/Xvfb", "-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
    server.environment = environment;
    server.logPath = logFolder + "/xvfb.log";
    server.pipeOutput = true;
    if (!m_server.Start(server, error))
        return false;
    const std::string number = ReadDisplayNumber(m_server.GetOutputFd(), kServerStartTime);
    if (number.empty()) {
        error = "the private X server did not start (see " + server.logPath + ")";
        return false;
    }
    m_displayName = ":" + number;
    m_display = XOpenDisplay(m_displayName.c_str());
    if (m_display == nullptr) {
        error = "cannot connect to the private X server " + m_displayName;
        return false;
    }
    return true;
}

bool PrivateDesktop::StartWindowManager(const std::string& logFolder, std::map<std::string, std::string> environment, std::string& error)
{
    environment["DISPLAY"] = m_displayName;
    ChildProcessOptions manager;
    manager.arguments = {"/usr/bin/openbox", "--sm-disable"};
    manager.environment = std::move(environment);
    manager.logPath = logFolder + "/openbox.log";
    if (!m_windowManager.Start(manager, error))
        return false;
    // The wait also ends when openbox exits, so a failed launch does not use up the 30 seconds;
    // the second IsRunning tells that case from success.
    if (!KXTest::WaitUntil([this] { return WindowManagerRuns() || !m_windowManager.IsRunning(); },
                           int(std::chrono::milliseconds(kWindowManagerStartTime).count()))
        || !m_windowManager.IsRunning()) {
        error = "the window manager did not start (see " + manager.logPath + ")";
        return false;
    }
    return true;
}

// An EWMH window manager names its check window on the root once it manages the screen.
bool PrivateDesktop::WindowManagerRuns() const
{
    const Atom check = XInternAtom(m_display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // A property that is not there also returns Success, with no data, hence the tests of data and
    // count.
    const bool named = XGetWindowProperty(m_display, DefaultRootWindow(m_display), check, 0, 1, False, XA_WINDOW,
                                          &type, &format, &count, &after, &data) == Success
        && data != nullptr && count == 1;
    if (data != nullptr)
        XFree(data);
    return named;
}

} // namespace KXAcceptance
