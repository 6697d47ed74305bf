// The built editor started, used and closed as a player does, timed from outside through its
// window (ProgramSitting): from the program's start to its window shown and to the instrument's
// preset drawn, and from the window manager's close request to the window gone and the process
// ended, with every document written; with the factory library and with 10,000 presets. Needs
// Xvfb and openbox (scripts/install-deps.sh); each figure is the mean of the iterations, also a
// counter.

#include "LargeLibrary.h"
#include "ProgramSitting.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace {

using namespace KXBench;

// Every document the editor keeps, as the close left it.
bool DocumentsWritten(const ProgramSitting& sitting)
{
    const auto documents = sitting.Documents();
    for (const char* name : {"ZirazoLibrary.xml", "PacksLibrary.xml"})
        if (!std::filesystem::is_regular_file(documents / name) || std::filesystem::file_size(documents / name) == 0)
            return false;
    return true;
}

struct Totals {
    double windowShown = 0, presetOnScreen = 0, windowGone = 0, processEnded = 0;
    std::optional<double> lastClose;
    int64_t failures = 0;
};

using Session = std::function<void(ProgramSitting&)>;

// One start watched to the preset (when asked), what the player does meanwhile, and the close;
// false when something did not come.
bool StartAndClose(ProgramSitting& sitting, bool watchPreset, Totals& totals, double& timed, const Session& session = {})
{
    const ProgramStart start = sitting.StartEditor(watchPreset);
    if (!start.windowShown || (watchPreset && !start.presetOnScreen)) {
        sitting.StopEditor();
        return false;
    }
    if (session)
        session(sitting);
    // The close of an editor that has settled, as a player's is.
    sitting.WaitForStillWindow(std::chrono::seconds(20));
    const ProgramClose close = sitting.CloseEditor();
    if (!close.processEnded || close.exitStatus != 0 || !DocumentsWritten(sitting))
        return false;
    totals.windowShown += *start.windowShown;
    totals.presetOnScreen += start.presetOnScreen.value_or(0);
    totals.windowGone += *close.windowGone;
    totals.processEnded += *close.processEnded;
    totals.lastClose = close.processEnded;
    timed = watchPreset ? *start.presetOnScreen : *start.windowShown;
    return true;
}

void Report(benchmark::State& state, const Totals& totals, bool watchPreset)
{
    const double runs = double(state.iterations());
    state.counters["window_shown_ms"] = 1000.0 * totals.windowShown / runs;
    if (watchPreset)
        state.counters["preset_on_screen_ms"] = 1000.0 * totals.presetOnScreen / runs;
    state.counters["close_window_gone_ms"] = 1000.0 * totals.windowGone / runs;
    state.counters["close_process_ended_ms"] = 1000.0 * totals.processEnded / runs;
}

// A sitting whose editor has made its first start (the folders, the factory presets and pack).
bool Installed(benchmark::State& state, ProgramSitting& sitting, bool reference)
{
    std::string error;
    if (!sitting.Start(error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    Totals ignored;
    double timed = 0;
    if (!StartAndClose(sitting, reference, ignored, timed)) {
        state.SkipWithError("the first start did not come up or close");
        return false;
    }
    return true;
}

void Measure(benchmark::State& state, ProgramSitting& sitting, bool watchPreset, const Session& session = {})
{
    Totals totals;
    for (auto _ : state) {
        double timed = 0;
        if (!StartAndClose(sitting, watchPreset, totals, timed, session)) {
            state.SkipWithError("a start did not come up or close");
            return;
        }
        state.SetIterationTime(timed);
    }
    Report(state, totals, watchPreset);
}

// The factory library: the start to the instrument's preset on screen, and the close.
void BM_ProgramStartToPresetAndClose(benchmark::State& state)
{
    ProgramSitting sitting;
    if (Installed(state, sitting, true))
        Measure(state, sitting, true);
}
BENCHMARK(BM_ProgramStartToPresetAndClose)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The same without the instrument's preset watched, with the factory library and with 10,000
// presets, for the difference the library makes to the window's showing and to the close.
void BM_ProgramStartAndCloseFactoryLibrary(benchmark::State& state)
{
    ProgramSitting sitting;
    if (Installed(state, sitting, false))
        Measure(state, sitting, false);
}
BENCHMARK(BM_ProgramStartAndCloseFactoryLibrary)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ProgramStartAndClose10000Presets(benchmark::State& state)
{
    ProgramSitting sitting;
    if (!Installed(state, sitting, false))
        return;
    if (!WriteLargeLibrary(sitting.Home(), 10000)) {
        state.SkipWithError("the library could not be written");
        return;
    }
    Measure(state, sitting, false);
}
BENCHMARK(BM_ProgramStartAndClose10000Presets)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// A long session before the close: the instrument's knobs turned for a while, 20,000 changes the
// editor takes and shows, as a player's evening of playing sends them. Timed: the close.
void BM_ProgramCloseAfterLongSession(benchmark::State& state)
{
    ProgramSitting sitting;
    if (!Installed(state, sitting, false))
        return;
    Totals totals;
    for (auto _ : state) {
        double timed = 0;
        const bool closed = StartAndClose(sitting, false, totals, timed, [](ProgramSitting& played) {
            for (int burst = 0; burst < 20; ++burst)
                played.Console().Execute("burst 6 1000");
        });
        if (!closed) {
            state.SkipWithError("a start did not come up or close");
            return;
        }
        state.SetIterationTime(*totals.lastClose);
    }
    Report(state, totals, false);
}
BENCHMARK(BM_ProgramCloseAfterLongSession)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
