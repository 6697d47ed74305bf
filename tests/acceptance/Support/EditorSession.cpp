/*
 * Builds a sitting step by step and takes it down again. Start makes the folders and the
 * environment, then the desktop that runs in them, then the simulator and the editor, and last
 * polls the X server and the simulator's console until both programs show life. The first step to
 * return false ends the chain. m_environment grows on the way, so a step must come after whatever
 * sets the variables it hands to a program. A restart keeps desktop, HOME and environment and
 * replaces just the two programs.
 */
#include "EditorSession.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>

#include "WaitUntil.h"

#include <csignal>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <sys/stat.h>

namespace KXAcceptance {

namespace {

// Generous: the suite runs beside every other test on a loaded machine.
constexpr int kWindowTime = 60'000;
constexpr int kInstrumentTime = 60'000;
constexpr int kFirstFrameTime = 30'000;

// What the programs inherit of the suite's environment; everything else is set for the sitting.
const char* const kKeptVariables[] = {"PATH", "LANG", "LC_ALL", "TZ", "ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS"};

} // namespace

EditorSession::EditorSession(EditorSessionPaths paths) : m_paths(std::move(paths)) {}

// The programs end first because they may still use files in HOME, then the disk under Documents
// goes, and only then the folder tree around it. The desktop outlives this body, as members are
// destroyed after it.
EditorSession::~EditorSession()
{
    StopPrograms();
    m_documentsDisk.reset();
    std::error_code ignored;
    if (!m_work.empty())
        std::filesystem::remove_all(m_work, ignored);
}

bool EditorSession::Start(std::string& error)
{
    std::signal(SIGPIPE, SIG_IGN);   // a console that ended must fail a command, not the suite
    // The logs of the last sitting go, the folder stays: a second run of the suite beside this one
    // (a soak) writes into it too, and a folder taken away under it would fail its every start.
    std::error_code made;
    std::filesystem::create_directories(m_paths.logFolder, made);
    for (const auto& entry : std::filesystem::directory_iterator(m_paths.logFolder, made))
        if (entry.is_regular_file(made))
            std::filesystem::remove(entry.path(), made);
    if (!MakeHome(error) || !m_desktop.Start(m_paths.logFolder.string(), m_environment, m_paths.screen, m_paths.windowManager, error))
        return false;
    // The display's name is known only once the server is up, and every program started from here
    // on needs it.
    m_environment["DISPLAY"] = m_desktop.GetDisplayName();
    if (!SetUpPlayersDesktop(error))
        return false;
    // Set last, so a variable of the player's wins over the sitting's own of the same name. The
    // window manager and setxkbmap have started without them; a restarted editor gets them again.
    for (const auto& [name, value] : m_paths.environment)
        m_environment[name] = value;
    return StartSimulator(error) && StartEditor(error) && WaitForWindow(error) && WaitForInstrument(error);
}

bool EditorSession::RestartEditor(std::string& error)
{
    StopPrograms();
    return StartSimulator(error) && StartEditor(error) && WaitForWindow(error) && WaitForInstrument(error);
}

// Without WaitForWindow nothing sets m_window again, so GetWindow gives 0 after this call.
bool EditorSession::StartEditorOnly(std::string& error)
{
    StopPrograms();
    return StartSimulator(error) && StartEditor(error);
}

// The running check must come first: m_pid starts as -1, and kill takes -1 as every process the
// user may signal.
bool EditorSession::SignalEditor(int signal) { return m_editor.IsRunning() && ::kill(m_editor.GetPid(), signal) == 0; }

bool EditorSession::MakeHome(std::string& error)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-player-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        error = "no temporary folder for the player's HOME";
        return false;
    }
    // mkdtemp wrote the chosen letters over the X's in place, so pattern now names the folder it
    // made.
    m_work = pattern;
    m_home = m_work / "home";
    const std::filesystem::path run = m_work / "run";
    for (const auto& folder : {m_home / "Documents", m_home / ".config", m_home / ".local/share", m_home / ".cache", run})
        std::filesystem::create_directories(folder);
    // The XDG rules want the runtime folder open to its owner alone, whatever the umask left.
    chmod(run.c_str(), 0700);
    if (m_paths.documentsDiskKilobytes > 0)
        m_documentsDisk = std::make_unique<SmallDisk>(m_home / "Documents", m_paths.documentsDiskKilobytes);
    const auto current = CurrentEnvironment();
    // A variable the suite itself lacks stays unset for the programs, rather than set to an empty
    // text.
    for (const char* name : kKeptVariables)
        if (const auto found = current.find(name); found != current.end())
            m_environment[name] = found->second;
    m_environment["HOME"] = m_home.string();
    m_environment["XDG_RUNTIME_DIR"] = run.string();
    m_environment["XDG_CONFIG_HOME"] = (m_home / ".config").string();
    m_environment["XDG_DATA_HOME"] = (m_home / ".local/share").string();
    m_environment["XDG_CACHE_HOME"] = (m_home / ".cache").string();
    m_environment["XDG_DOCUMENTS_DIR"] = (m_home / "Documents").string();
    // One path for both ends: the simulator gets it as its --socket argument, the editor through
    // the environment.
    m_environment["VELMORA_LOOPBACK_SOCKET"] = (run / "velmora/midi-loopback").string();
    return true;
}

bool EditorSession::SetUpPlayersDesktop(std::string& error)
{
    if (!m_paths.resources.empty()) {
        Display* display = GetDisplay();
        // Format 8 counts in bytes, so the text's size is the length. The sync below makes sure
        // the server holds the property before the editor connects.
        XChangeProperty(display, DefaultRootWindow(display), XInternAtom(display, "RESOURCE_MANAGER", False), XA_STRING, 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(m_paths.resources.data()),
                        int(m_paths.resources.size()));
        XSync(display, False);
    }
    if (m_paths.keyboardLayout.empty())
        return true;
    ChildProcessOptions layout;
    layout.arguments = {"/usr/bin/setxkbmap", m_paths.keyboardLayout};
    layout.environment = m_environment;
    layout.logPath = (m_paths.logFolder / "setxkbmap.log").string();
    ChildProcess setter;
    if (!setter.Start(layout, error))
        return false;
    // A setxkbmap still running at the end of the time has no status; the -1 makes that a failure
    // like any exit code but 0.
    if (setter.WaitForExit(std::chrono::milliseconds(kWindowTime)).value_or(-1) != 0) {
        error = "setxkbmap " + m_paths.keyboardLayout + " failed\n" + LogTail("setxkbmap");
        return false;
    }
    return true;
}

bool EditorSession::StartSimulator(std::string& error)
{
    ChildProcessOptions simulator;
    simulator.arguments = {m_paths.simulatorProgram, "--socket", m_environment["VELMORA_LOOPBACK_SOCKET"]};
    simulator.environment = m_environment;
    simulator.logPath = (m_paths.logFolder / "simulator.log").string();
    simulator.pipeInput = true;
    simulator.pipeOutput = true;
    if (!m_simulator.Start(simulator, error))
        return false;
    // Every start makes new pipes, so the console is built anew on their descriptors.
    m_console = SimulatorConsole(m_simulator.GetInputFd(), m_simulator.GetOutputFd());
    return true;
}

bool EditorSession::StartEditor(std::string& error)
{
    ChildProcessOptions editor;
    editor.arguments = {m_paths.editorProgram};
    editor.environment = m_environment;
    editor.logPath = (m_paths.logFolder / "velmora.log").string();
    // Counted before the attempt, so a start that fails changes the number too.
    ++m_editorStarts;
    return m_editor.Start(editor, error);
}

bool EditorSession::WaitForWindow(std::string& error)
{
    KXTest::FoundWindow found;
    // An editor that ended also stops the wait, so a crash at start does not cost the full minute.
    // That is why shown alone proves no window and found.window is looked at again below.
    const bool shown = KXTest::WaitUntil([&] {
        found = KXTest::FindWindowOfProcess(GetDisplay(), static_cast<unsigned long>(m_editor.GetPid()));
        return found.window != 0 || !m_editor.IsRunning();
    }, kWindowTime);
    if (!shown || found.window == 0) {
        error = m_editor.IsRunning() ? "the editor showed no window" : "the editor ended before its window showed";
        error += "\n" + LogTail("velmora");
        return false;
    }
    // One side given as 0 lifts the check for both: 1280 x 0 takes a window of any size.
    const bool anySize = m_paths.windowWidth == 0 || m_paths.windowHeight == 0;
    if (!anySize && (found.width != m_paths.windowWidth || found.height != m_paths.windowHeight)) {
        error = "the editor's window is " + std::to_string(found.width) + "x" + std::to_string(found.height);
        return false;
    }
    m_window = found.window;
    // The main control drawn: many colours, not one plain panel.
    if (!KXTest::WaitUntil([this] { return KXTest::CaptureWindow(GetDisplay(), m_window).ColourCount() >= 64; }, kFirstFrameTime)) {
        error = "the editor's window shows no main control";
        return false;
    }
    return true;
}

bool EditorSession::WaitForInstrument(std::string& error)
{
    std::string status;
    const bool talked = KXTest::WaitUntil([&] {
        // A command without an answer leaves an empty status, whose counters read as 0, so the
        // wait just asks again. The last status is kept for the failure message.
        status = m_console.Execute("status").value_or("");
        return StatusCounter(status, "identity").value_or(0) >= 1 && StatusCounter(status, "requests").value_or(0) >= 2;
    }, kInstrumentTime);
    if (!talked) {
        error = "the editor and the instrument did not talk (" + status + ")\n" + LogTail("simulator");
        return false;
    }
    return true;
}

bool EditorSession::CloseEditor(std::chrono::milliseconds timeout)
{
    if (!KXTest::SendCloseRequest(GetDisplay(), m_window))
        return false;
    // Three ends count as failure: no exit in time, an exit code other than 0, and a signal, which
    // reads as 128 plus its number (SIGSEGV, 11, gives 139).
    const std::optional<int> status = m_editor.WaitForExit(timeout);
    return status && *status == 0;
}

// The editor goes first, so it never runs on without its instrument. The console is replaced
// before the simulator whose pipes it uses is stopped.
void EditorSession::StopPrograms()
{
    m_editor.Stop();
    m_console = SimulatorConsole();
    m_simulator.Stop();
    m_window = 0;
}

std::string EditorSession::LogTail(const std::string& program, size_t lines) const
{
    std::ifstream log(m_paths.logFolder / (program + ".log"));
    std::deque<std::string> last;
    for (std::string line; std::getline(log, line);) {
        last.push_back(line);
        if (last.size() > lines)
            last.pop_front();
    }
    std::string text = "--- " + program + ".log\n";
    for (const std::string& line : last)
        text += line + "\n";
    return text;
}

} // namespace KXAcceptance
