#pragma once
// One player's sitting: a private desktop (X server and window manager), a private HOME with its
// XDG folders, the simulated instrument on the editor's loopback socket with its console on pipes,
// and the built editor, started as a user starts it and found by its window.

#include "ChildProcess.h"
#include "PrivateDesktop.h"
#include "SimulatorConsole.h"
#include "SmallDisk.h"
#include "XWindowQueries.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace KXAcceptance {

struct EditorSessionPaths
{
    std::string editorProgram;
    std::string simulatorProgram;
    std::filesystem::path logFolder;    // the programs' output, kept after the run for a look
    std::string screen = "1600x1000x24";   // the private X server's screen
    bool windowManager = true;             // false: the server runs without one
    // When not 0, HOME/Documents is a disk of its own with room for this many kilobytes.
    size_t documentsDiskKilobytes = 0;
    // The player's own desktop: variables the editor gets besides the sitting's (LANG), the
    // keyboard layout the server takes before anything starts (setxkbmap's "de"), the X resources
    // the desktop sets (Xft.dpi), and the size the editor's first window must have (0: any).
    std::map<std::string, std::string> environment;
    std::string keyboardLayout;
    std::string resources;
    unsigned windowWidth = 1280, windowHeight = 800;
};

class EditorSession
{
public:
    explicit EditorSession(EditorSessionPaths paths);
    ~EditorSession();
    EditorSession(const EditorSession&) = delete;
    EditorSession& operator=(const EditorSession&) = delete;

    // The desktop, the instrument and the editor, up and talking; false with the reason in error.
    bool Start(std::string& error);
    // The editor (and the instrument) again, on the same desktop and HOME, after it ended or hung.
    bool RestartEditor(std::string& error);
    // The window manager's close request; true when the editor ended by itself with exit code 0.
    bool CloseEditor(std::chrono::milliseconds timeout = std::chrono::seconds(30));
    // The instrument and the editor again, not waiting for anything: the editor is starting.
    bool StartEditorOnly(std::string& error);
    // A signal to the editor, as a desktop's log-out or a terminal sends it.
    bool SignalEditor(int signal);
    // The editor's exit status (or 128 + signal) once it ended within the time; nullopt while it runs.
    std::optional<int> WaitForEditorExit(std::chrono::milliseconds timeout) { return m_editor.WaitForExit(timeout); }

    bool EditorRuns() { return m_editor.IsRunning(); }
    // How many times the editor was started in this sitting: a scenario that left the editor in
    // a state (a page shown) knows by it whether that state still holds.
    int GetEditorStarts() const noexcept { return m_editorStarts; }
    unsigned long GetEditorPid() const noexcept { return static_cast<unsigned long>(m_editor.GetPid()); }
    // The simulated instrument's process, for a scenario that freezes it as a hung instrument.
    pid_t GetSimulatorPid() const noexcept { return m_simulator.GetPid(); }
    KXTest::XDisplay* GetDisplay() const noexcept { return m_desktop.GetDisplay(); }
    KXTest::XWindowId GetWindow() const noexcept { return m_window; }
    SimulatorConsole& GetConsole() noexcept { return m_console; }
    const std::filesystem::path& GetHome() const noexcept { return m_home; }
    const std::filesystem::path& GetLogFolder() const noexcept { return m_paths.logFolder; }
    std::map<std::string, std::string> GetEnvironment() const { return m_environment; }
    // The small disk under HOME/Documents the paths asked for; null when none was asked for or
    // this machine lets no one mount it.
    SmallDisk* GetDocumentsDisk() noexcept { return m_documentsDisk && m_documentsDisk->IsMounted() ? m_documentsDisk.get() : nullptr; }
    // The last lines of a program's log (velmora, simulator, openbox, xvfb), for failure messages.
    std::string LogTail(const std::string& program, size_t lines = 30) const;

private:
    bool MakeHome(std::string& error);
    bool SetUpPlayersDesktop(std::string& error);
    bool StartSimulator(std::string& error);
    bool StartEditor(std::string& error);
    bool WaitForWindow(std::string& error);
    bool WaitForInstrument(std::string& error);
    void StopPrograms();

    EditorSessionPaths m_paths;
    std::filesystem::path m_work;
    std::filesystem::path m_home;
    std::map<std::string, std::string> m_environment;
    PrivateDesktop m_desktop;
    ChildProcess m_simulator;
    ChildProcess m_editor;
    SimulatorConsole m_console;
    KXTest::XWindowId m_window = 0;
    int m_editorStarts = 0;
    std::unique_ptr<SmallDisk> m_documentsDisk;
};

} // namespace KXAcceptance
