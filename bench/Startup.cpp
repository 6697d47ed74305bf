// The editor's start-up with its window on the display: from the program entry to the first frame
// the main window presents, the first start (folders made, factory presets and pack installed)
// against a later one, and the process's CPU time with the window shown and nothing happening
// over 10 s, with the program's own main control. Needs a display (scripts/with-display.sh);
// without one each figure is skipped.

#include "Application/MFCFrameworkApp.h"
#include "KXFramework/Platform/MessageBox.h"
#include "KXFramework/Platform/MidiPlatform.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>

using namespace KX;

namespace {

using Clock = std::chrono::steady_clock;

class BenchApplication;
std::function<void(BenchApplication&)>& DrainHook()
{
    static std::function<void(BenchApplication&)> hook;
    return hook;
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
    for (auto _ : state) {
        Home home;
        const double seconds = RunUntilFirstFrame([](BenchApplication&) { return true; });
        state.SetIterationTime(seconds);
    }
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
    for (auto _ : state) {
        const double seconds = RunUntilFirstFrame([](BenchApplication&) { return true; });
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_EntryToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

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
