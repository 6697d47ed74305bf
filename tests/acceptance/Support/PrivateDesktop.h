#pragma once
// The player's desk: an X server of its own (Xvfb, so no other test's window covers the editor or
// takes its focus) with a window manager that reparents and focuses as desktops do (openbox), or
// none at all, where each window takes whatever size and place it or another program asks for,
// and the suite's own connection to it.

#include "ChildProcess.h"

#include "XWindowQueries.h"

#include <map>
#include <string>

namespace KXAcceptance {

class PrivateDesktop
{
public:
    PrivateDesktop() = default;
    ~PrivateDesktop();
    PrivateDesktop(const PrivateDesktop&) = delete;
    PrivateDesktop& operator=(const PrivateDesktop&) = delete;

    // Starts the server and the window manager, logs under logFolder; false with the reason in error.
    // environment is what the window manager runs with (a private HOME and XDG folders).
    // screen is the server's screen as Xvfb names it ("1600x1000x24"); without windowManager the
    // server runs bare.
    bool Start(const std::string& logFolder, std::map<std::string, std::string> environment, const std::string& screen,
               bool windowManager, std::string& error);

    const std::string& GetDisplayName() const noexcept { return m_displayName; }
    KXTest::XDisplay* GetDisplay() const noexcept { return m_display; }

private:
    bool StartServer(const std::string& logFolder, const std::map<std::string, std::string>& environment,
                     const std::string& screen, std::string& error);
    bool StartWindowManager(const std::string& logFolder, std::map<std::string, std::string> environment, std::string& error);
    bool WindowManagerRuns() const;

    ChildProcess m_server;
    ChildProcess m_windowManager;
    std::string m_displayName;
    KXTest::XDisplay* m_display = nullptr;
};

} // namespace KXAcceptance
