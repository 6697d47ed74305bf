#pragma once
// The built editor as a player meets it, timed from outside: a private desktop (Xvfb and a window
// manager), a private HOME, the simulated instrument on the editor's loopback socket, and the
// editor started as a program and watched through its window. The programs are the build's own,
// or those of the build folder KX_BENCH_PROGRAMS names (scripts/bench-compare.sh runs this
// benchmark against another commit's editor so).

#include "ChildProcess.h"
#include "PrivateDesktop.h"
#include "SimulatorConsole.h"
#include "WindowRect.h"
#include "XWindowQueries.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace KXBench {

using Clock = std::chrono::steady_clock;

// What one start of the editor gave, each in seconds from the program's start; nullopt when it
// did not come within the wait.
struct ProgramStart {
    std::optional<double> windowShown;
    std::optional<double> presetOnScreen;
};

// What one close gave, in seconds from the close request.
struct ProgramClose {
    std::optional<double> windowGone;
    std::optional<double> processEnded;
    int exitStatus = -1;
};

class ProgramSitting {
public:
    ProgramSitting();
    ~ProgramSitting();
    ProgramSitting(const ProgramSitting&) = delete;
    ProgramSitting& operator=(const ProgramSitting&) = delete;

    // The desktop and the instrument up; false with the reason in error.
    bool Start(std::string& error);
    // The editor started and watched until its window shows, and (when watchPreset) until the
    // instrument's preset name is drawn as the first start drew it.
    ProgramStart StartEditor(bool watchPreset);
    // The window manager's close request, and the editor watched until it has ended.
    ProgramClose CloseEditor();
    void StopEditor();

    const std::filesystem::path& Home() const noexcept { return m_home; }
    std::filesystem::path Documents() const { return m_home / "Documents/Varn/Velmora"; }
    KXTest::XDisplay* Display() const noexcept { return m_desktop.GetDisplay(); }
    KXTest::XWindowId Window() const noexcept { return m_window; }
    unsigned long EditorPid() const noexcept { return static_cast<unsigned long>(m_editor.GetPid()); }
    KXAcceptance::SimulatorConsole& Console() noexcept { return m_console; }
    // Where the shipped layout puts a control, in the window; nullopt when the descriptor lacks it.
    std::optional<KXAcceptance::WindowRect> ControlRect(const std::string& path) const;
    // The editor answered the window manager's pings twice: it took every event sent before.
    bool RoundTrip();
    // The screen has stopped changing (the editor drew what it had to).
    bool WaitForStillWindow(std::chrono::milliseconds timeout);

private:
    std::string Program(const std::string& name) const;
    bool NameMatchesReference();

    std::filesystem::path m_work;
    std::filesystem::path m_home;
    std::map<std::string, std::string> m_environment;
    KXAcceptance::PrivateDesktop m_desktop;
    KXAcceptance::ChildProcess m_simulator;
    KXAcceptance::ChildProcess m_editor;
    KXAcceptance::SimulatorConsole m_console;
    KXTest::XWindowId m_window = 0;
    std::optional<KXTest::RgbImage> m_nameReference;
};

// The seconds since a moment.
inline double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

} // namespace KXBench
