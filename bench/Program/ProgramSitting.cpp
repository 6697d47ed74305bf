/*
 * Runs the editor and a simulated instrument on a private X desktop and times, from outside, when
 * the editor's window appears, shows its preset name and goes away. Start must come first: it
 * fills the environment, brings up the desktop and then the instrument, and StartEditor launches
 * the editor with that same environment. The window StartEditor finds is kept in m_window, which
 * the captures, the round trip and CloseEditor all work on. Waiting is done by polling through
 * LookUntil, so a measured time is as fine as one look plus the pause between two looks.
 */
#include "ProgramSitting.h"

#include "EditorRoundTrip.h"
#include "ShippedLayout.h"
#include "tests/support/BuildPaths.h"

#include <cstdlib>
#include <sys/stat.h>
#include <thread>

namespace KXBench {

namespace {

// Generous: the benchmark runs beside other work on a loaded machine.
constexpr auto kWindowWait = std::chrono::seconds(30);
// The first watched start spends this limit up to twice, once on the instrument's counter and once
// on the still window.
constexpr auto kPresetWait = std::chrono::seconds(30);
constexpr auto kCloseWait = std::chrono::seconds(30);
// Between two looks at the screen: fine enough for figures of tens of milliseconds, coarse
// enough that the watching takes little of the machine from the editor.
constexpr auto kLookPeriod = std::chrono::milliseconds(2);
const char* const kNameButton = "mainControl/viewDevice/topPanel/showLibraryButton";
const char* const kKeptVariables[] = {"PATH", "LANG", "LC_ALL", "TZ"};

// A file of the build folder KX_BENCH_PROGRAMS names, or the default this build has.
std::string BuildFile(const char* relative, const char* fallback)
{
    // A variable that is set but empty counts as unset. With /b as its value, velmora/velmora
    // becomes /b/velmora/velmora.
    const char* programs = std::getenv("KX_BENCH_PROGRAMS");
    return programs != nullptr && *programs != 0 ? (std::filesystem::path(programs) / relative).string() : std::string(fallback);
}

const KXAcceptance::ShippedLayout& Layout()
{
    // Loaded once, at the first call: a later change of KX_BENCH_PROGRAMS no longer reaches the
    // layout, though Program reads the variable anew at each call.
    static const KXAcceptance::ShippedLayout layout(
        BuildFile("tools/dscgen/descriptor/Application.dsc", KXTest::BuildPaths::applicationDescriptor));
    return layout;
}

// A pixel that lies outside either image counts as changed, so a capture smaller than the area
// can't pass as equal.
size_t ChangedPixels(const KXTest::RgbImage& before, const KXTest::RgbImage& after, const KXAcceptance::WindowRect& area)
{
    size_t changed = 0;
    for (int y = area.y; y < area.Bottom(); ++y)
        for (int x = area.x; x < area.Right(); ++x)
            if (!before.Contains(x, y) || !after.Contains(x, y) || before.At(x, y) != after.At(x, y))
                ++changed;
    return changed;
}

// The condition is tried before the clock is read, so it runs at least once even with a zero
// timeout, and a success in a late look still counts. The limit is checked only between looks: a
// slow condition can overrun it.
template <class Condition>
bool LookUntil(Condition condition, std::chrono::milliseconds timeout)
{
    const auto end = Clock::now() + timeout;
    while (!condition()) {
        if (Clock::now() >= end)
            return false;
        std::this_thread::sleep_for(kLookPeriod);
    }
    return true;
}

} // namespace

ProgramSitting::ProgramSitting() = default;

ProgramSitting::~ProgramSitting()
{
    StopEditor();
    // The console talks through the simulator's pipe descriptors, so it is replaced by an
    // unconnected one before the simulator stops.
    m_console = KXAcceptance::SimulatorConsole();
    m_simulator.Stop();
    std::error_code ignored;
    if (!m_work.empty())
        std::filesystem::remove_all(m_work, ignored);
}

std::string ProgramSitting::Program(const std::string& name) const
{
    // Any other name yields the simulator.
    if (name == "velmora")
        return BuildFile("velmora/velmora", KXTest::BuildPaths::velmoraProgram);
    return BuildFile("tools/brevandel-sim/brevandel-sim", KXTest::BuildPaths::simulatorProgram);
}

bool ProgramSitting::Start(std::string& error)
{
    // mkdtemp writes the real name over the X's in place, hence a writable string that holds the
    // folder's path afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        error = "no temporary folder";
        return false;
    }
    m_work = pattern;
    m_home = m_work / "home";
    const std::filesystem::path run = m_work / "run";
    for (const auto& folder : {m_home / "Documents", m_home / ".config", m_home / ".local/share", m_home / ".cache", run})
        std::filesystem::create_directories(folder);
    // The XDG rules want the runtime folder open to its owner alone.
    chmod(run.c_str(), 0700);
    const auto current = KXAcceptance::CurrentEnvironment();
    // The environment is built up from nothing, so the caller's own HOME, DISPLAY and desktop
    // settings don't reach the programs.
    for (const char* name : kKeptVariables)
        if (const auto found = current.find(name); found != current.end())
            m_environment[name] = found->second;
    m_environment["HOME"] = m_home.string();
    m_environment["XDG_RUNTIME_DIR"] = run.string();
    m_environment["XDG_CONFIG_HOME"] = (m_home / ".config").string();
    m_environment["XDG_DATA_HOME"] = (m_home / ".local/share").string();
    m_environment["XDG_CACHE_HOME"] = (m_home / ".cache").string();
    m_environment["XDG_DOCUMENTS_DIR"] = (m_home / "Documents").string();
    m_environment["VELMORA_LOOPBACK_SOCKET"] = (run / "velmora/midi-loopback").string();
    // Checked before a process is started. NameMatchesReference dereferences this rectangle
    // without a test and relies on the check here.
    if (!Layout().IsLoaded() || !Layout().Rect(kNameButton)) {
        error = "the shipped layout has no preset name";
        return false;
    }
    std::filesystem::create_directories(m_work / "logs");
    if (!m_desktop.Start((m_work / "logs").string(), m_environment, "1600x1000x24", true, error))
        return false;
    // The display's name is known only once the desktop runs; the simulator and the editor copy
    // the environment after this line.
    m_environment["DISPLAY"] = m_desktop.GetDisplayName();
    KXAcceptance::ChildProcessOptions simulator;
    simulator.arguments = {Program("brevandel-sim"), "--socket", m_environment["VELMORA_LOOPBACK_SOCKET"]};
    simulator.environment = m_environment;
    simulator.logPath = (m_work / "logs/simulator.log").string();
    simulator.pipeInput = simulator.pipeOutput = true;
    if (!m_simulator.Start(simulator, error))
        return false;
    m_console = KXAcceptance::SimulatorConsole(m_simulator.GetInputFd(), m_simulator.GetOutputFd());
    return m_console.Execute("status").has_value() || (error = "the instrument does not answer", false);
}

std::optional<KXAcceptance::WindowRect> ProgramSitting::ControlRect(const std::string& path) const { return Layout().Rect(path); }

bool ProgramSitting::NameMatchesReference()
{
    // A capture without width, as when no image came back, is no match. Otherwise every pixel of
    // the name's rectangle must equal the reference.
    const KXTest::RgbImage now = KXTest::CaptureWindow(Display(), m_window);
    return now.width > 0 && ChangedPixels(*m_nameReference, now, *Layout().Rect(kNameButton)) == 0;
}

ProgramStart ProgramSitting::StartEditor(bool watchPreset)
{
    ProgramStart result;
    KXAcceptance::ChildProcessOptions editor;
    editor.arguments = {Program("velmora")};
    editor.environment = m_environment;
    editor.logPath = (m_work / "logs/velmora.log").string();
    std::string error;
    const Clock::time_point start = Clock::now();
    if (!m_editor.Start(editor, error))
        return result;
    const unsigned long pid = static_cast<unsigned long>(m_editor.GetPid());
    // The condition itself stores the window, so m_window is 0 after a wait that ran out.
    if (!LookUntil([&] { return (m_window = KXTest::FindWindowOfProcess(Display(), pid).window) != 0; }, kWindowWait))
        return result;
    result.windowShown = SecondsSince(start);
    if (!watchPreset)
        return result;
    if (!m_nameReference) {
        // The first start: what the name looks like once the instrument has told it and the editor
        // drew it is what later starts wait for.
        const bool told = LookUntil([&] {
            // A missing answer or a missing counter reads as 0 and simply leads to another look.
            const std::string status = m_console.Execute("status").value_or("");
            return KXAcceptance::StatusCounter(status, "requests").value_or(0) >= 2;
        }, kPresetWait);
        if (!told || !WaitForStillWindow(kPresetWait))
            return result;
        // Kept for the rest of the sitting; every later watched start is compared with this image.
        m_nameReference = KXTest::CaptureWindow(Display(), m_window);
        // This figure includes the wait for a still window, while later starts stop at the first
        // matching look, so the two are not measured alike.
        result.presetOnScreen = SecondsSince(start);
        return result;
    }
    if (LookUntil([&] { return NameMatchesReference(); }, kPresetWait))
        result.presetOnScreen = SecondsSince(start);
    return result;
}

bool ProgramSitting::RoundTrip() { return KXAcceptance::WaitForEditorRoundTrip(Display(), m_window, std::chrono::seconds(10)); }

bool ProgramSitting::WaitForStillWindow(std::chrono::milliseconds timeout)
{
    // Two captures in a row must be equal: A, B, B ends the wait at the third. The round trip
    // before each new capture lets the editor take its pending events first, and a failed one
    // counts as not still. Since a round trip may last ten seconds, the wait can exceed its
    // timeout.
    KXTest::RgbImage last = KXTest::CaptureWindow(Display(), m_window);
    return LookUntil([&] {
        if (!RoundTrip())
            return false;
        KXTest::RgbImage now = KXTest::CaptureWindow(Display(), m_window);
        const bool still = now.width > 0 && now.pixels == last.pixels;
        last = std::move(now);
        return still;
    }, timeout);
}

ProgramClose ProgramSitting::CloseEditor()
{
    ProgramClose result;
    const unsigned long pid = static_cast<unsigned long>(m_editor.GetPid());
    const Clock::time_point start = Clock::now();
    if (!KXTest::SendCloseRequest(Display(), m_window))
        return result;
    const bool gone = LookUntil([&] {
        // Recorded at the first look that finds no window; the process may live on for a while
        // after it.
        if (!result.windowGone && KXTest::FindWindowOfProcess(Display(), pid).window == 0)
            result.windowGone = SecondsSince(start);
        if (const std::optional<int> status = m_editor.WaitForExit(std::chrono::milliseconds(0))) {
            result.processEnded = SecondsSince(start);
            result.exitStatus = *status;
        }
        return result.processEnded.has_value();
    }, kCloseWait);
    // The process can end between the window check and the exit check of one look. The window went
    // with it at the latest, so it gets the same time.
    if (gone && !result.windowGone)
        result.windowGone = result.processEnded;
    m_window = 0;
    return result;
}

void ProgramSitting::StopEditor()
{
    m_editor.Stop(std::chrono::seconds(2));
    m_window = 0;
}

} // namespace KXBench
