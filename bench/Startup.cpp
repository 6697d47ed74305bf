// The editor's start-up with its window on the display: from the program entry to the first frame
// the main window presents, the first start (folders made, factory presets and pack installed)
// against a later one, the time from the window's first frame to the instrument's current preset
// on screen (the identity request and the dump requests of the start included, the simulated
// instrument plugged in over the loopback), and the same from the moment the main window was made
// (it shows itself when it is made), and the process's CPU time with the window shown and
// nothing happening over 10 s, with the program's own main control. Needs a display
// (scripts/with-display.sh); without one each figure is skipped. The mean of each figure is also
// a counter, for comparing runs.

#include "Application/MFCFrameworkApp.h"
#include "KXFramework/Controls/Button.h"
#include "Panel/UI/DeviceView.h"
#include "Panel/UI/DriverCommon/MainControl.h"
#include "SimInstrumentState.h"
#include "SimLoopbackLink.h"
#include "SimulatedInstrument.h"
#include "KXFramework/Platform/Windows/MessageBox.h"
#include "KXFramework/Platform/Midi/MidiPlatform.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

using namespace KX;

namespace {

using Clock = std::chrono::steady_clock;

class BenchApplication;
std::function<void(BenchApplication&)>& DrainHook()
{
    static std::function<void(BenchApplication&)> hook;
    return hook;
}

// When the last start's main window was made, and with it shown.
Clock::time_point& MainWindowShownAt()
{
    static Clock::time_point shownAt;
    return shownAt;
}

class BenchApplication : public LApplication {
public:
    using LApplication::LApplication;
    bool ProcessQueuedEvents(bool sendIdle) override
    {
        const bool more = LApplication::ProcessQueuedEvents(sendIdle);
        if (DrainHook())
            DrainHook()(*this);
        return more;
    }
    HRESULT CreateMainWindow(int32_t rendererType) override
    {
        const HRESULT result = LApplication::CreateMainWindow(rendererType);
        MainWindowShownAt() = Clock::now();
        return result;
    }

protected:
    ~BenchApplication() override = default;
};

// A home of its own for each first start; no message boxes, no socket, no system MIDI.
struct Home {
    Home()
    {
        const auto home = folder.Path() / "home";
        std::filesystem::create_directories(home / "Documents");
        std::filesystem::create_directories(folder.Path() / "run");
        std::filesystem::permissions(folder.Path() / "run", std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
        environment.Set("HOME", home.string());
        environment.Set("XDG_DOCUMENTS_DIR", (home / "Documents").string());
        environment.Set("XDG_CONFIG_HOME", (home / ".config").string());
        environment.Set("XDG_DATA_HOME", (home / ".local/share").string());
        environment.Set("XDG_RUNTIME_DIR", (folder.Path() / "run").string());
        environment.Unset("VELMORA_LOOPBACK_SOCKET");
        Platform::MidiUseSystemDevices(false);
    }
    KXTest::TempFolder folder;
    KXTest::ScopedEnvironment environment;
    Platform::ScopedMessageBoxSink boxes{[](const Platform::MessageBoxRequest&) { return 0; }};
};

double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Runs the program until the main window has presented a frame and the hook says stop; the
// seconds from the entry to that frame.
double RunUntilFirstFrame(const std::function<bool(BenchApplication&)>& whenShown)
{
    const Clock::time_point entry = Clock::now();
    double firstFrame = -1;
    bool exiting = false;
    DrainHook() = [&](BenchApplication& app) {
        if (exiting || app.GetMainWindow() == nullptr || app.GetRootWindowCount() == 0)
            return;
        // The idle pass after the window's first paint: the frame is on the screen.
        if (firstFrame < 0)
            firstFrame = std::chrono::duration<double>(Clock::now() - entry).count();
        if (!whenShown(app))
            return;
        exiting = true;
        LApplicationBase<LApplication>::PostExitRequest();
    };
    MFCFrameworkApp<BenchApplication> program;
    const char* arguments[] = {"velmora"};
    program.RunProgram(1, arguments);
    DrainHook() = nullptr;
    return firstFrame;
}

bool HaveDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != 0;
}

void BM_FirstStartWithFactoryInstall(benchmark::State& state)
{
    if (!HaveDisplay()) {
        state.SkipWithError("needs a display");
        return;
    }
    double total = 0;
    for (auto _ : state) {
        Home home;
        const double seconds = RunUntilFirstFrame([](BenchApplication&) { return true; });
        state.SetIterationTime(seconds);
        total += seconds;
    }
    state.counters["first_start_ms"] = 1000.0 * total / double(state.iterations());
}
BENCHMARK(BM_FirstStartWithFactoryInstall)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_EntryToFirstFrame(benchmark::State& state)
{
    if (!HaveDisplay()) {
        state.SkipWithError("needs a display");
        return;
    }
    Home home;
    RunUntilFirstFrame([](BenchApplication&) { return true; }); // the first start installs
    double total = 0;
    for (auto _ : state) {
        const double seconds = RunUntilFirstFrame([](BenchApplication&) { return true; });
        state.SetIterationTime(seconds);
        total += seconds;
    }
    state.counters["entry_to_first_frame_ms"] = 1000.0 * total / double(state.iterations());
}
BENCHMARK(BM_EntryToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The preset name the device view shows; empty before the main control is there.
std::string ShownPresetName(BenchApplication& app)
{
    const RCPtr<LRootWindow>& window = app.GetRootWindowAt(0);
    LMainControl* main = window ? dynamic_cast<LMainControl*>(window->GetRootControl().Get()) : nullptr;
    LDeviceView* view = main ? main->GetDeviceView().Get() : nullptr;
    return view && view->GetShowLibraryButton() ? std::string(view->GetShowLibraryButton()->GetText().ToNarrow().GetConstBuffer())
                                                : std::string();
}

void BM_InstrumentPresetOnScreenAfterTheWindowShows(benchmark::State& state)
{
    if (!HaveDisplay()) {
        state.SkipWithError("needs a display");
        return;
    }
    Home home;
    RunUntilFirstFrame([](BenchApplication&) { return true; }); // the first start installs
    BrevandelSim::LSimulatedInstrument instrument;
    const std::unique_ptr<BrevandelSim::LSimLoopbackLink> cable = BrevandelSim::LSimLoopbackLink::Attach(instrument, "Varn Brevandel");
    double total = 0, totalSinceShown = 0;
    int64_t timeouts = 0;
    int run = 0;
    for (auto _ : state) {
        // A name of each run's own, so that nothing a start remembers can pass for it.
        const std::string name = "Start " + std::to_string(++run);
        instrument.Modify([&](BrevandelSim::LSimInstrumentState& held) { BrevandelSim::LSimInstrumentState::SetName(held.Current(), name); });
        Clock::time_point shown{};
        double seconds = 0, sinceShown = 0;
        RunUntilFirstFrame([&](BenchApplication& app) {
            const Clock::time_point now = Clock::now();
            if (shown == Clock::time_point{})
                shown = now;
            const bool onScreen = ShownPresetName(app) == name;
            if (!onScreen && now - shown < std::chrono::seconds(10))
                return false;
            seconds = std::chrono::duration<double>(now - shown).count();
            sinceShown = std::chrono::duration<double>(now - MainWindowShownAt()).count();
            timeouts += onScreen ? 0 : 1;
            return true;
        });
        state.SetIterationTime(seconds);
        total += seconds;
        totalSinceShown += sinceShown;
    }
    state.counters["preset_on_screen_after_window_ms"] = 1000.0 * total / double(state.iterations());
    state.counters["preset_after_window_shows_ms"] = 1000.0 * totalSinceShown / double(state.iterations());
    state.counters["timeouts"] = double(timeouts);
}
BENCHMARK(BM_InstrumentPresetOnScreenAfterTheWindowShows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CpuAtRestWithTheWindowShown(benchmark::State& state)
{
    if (!HaveDisplay()) {
        state.SkipWithError("needs a display");
        return;
    }
    Home home;
    RunUntilFirstFrame([](BenchApplication&) { return true; });
    for (auto _ : state) {
        double cpuStart = -1;
        Clock::time_point restStart{};
        double cpu = 0;
        RunUntilFirstFrame([&](BenchApplication&) {
            if (cpuStart < 0) {
                cpuStart = ProcessCpuSeconds();
                restStart = Clock::now();
                return false;
            }
            if (Clock::now() - restStart < std::chrono::seconds(10))
                return false;
            cpu = ProcessCpuSeconds() - cpuStart;
            return true;
        });
        state.SetIterationTime(cpu);
        state.counters["cpu_percent_of_one_core"] = 100.0 * cpu / 10.0;
    }
}
BENCHMARK(BM_CpuAtRestWithTheWindowShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
