// A word typed into the presets' search box of the built editor over a library of 10,000 presets,
// as a player types it (a key every 150 ms), watched from outside: each keystroke's character
// drawn in the box, and the list settled on the word's presets after the last key. Figures, each
// a counter: the mean and the longest time from a key to its character on screen, and the mean
// time from the last key to the last change of the list.

#include "LargeLibrary.h"
#include "ProgramSitting.h"
#include "XInputDriver.h"
#include "ChildProcess.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

using namespace KXBench;
using KXAcceptance::WindowRect;

const std::string kBrowser = "mainControl/viewDevice/libarian/tabControl/pageHolder/presets/presetsBrowserPanel";
const char* const kLibraryButton = "mainControl/viewDevice/topPanel/showLibraryButton";
constexpr int kPresetsTabX = 70, kLibrarianTabsY = 91;
constexpr int kTextLevel = 150;
constexpr auto kKeyPace = std::chrono::milliseconds(150);
// The list counts as settled once it has not changed for this long.
constexpr auto kSettledFor = std::chrono::milliseconds(1500);
const std::string kWord = "preset 99";

size_t BrightPixels(const KXTest::RgbImage& image, const WindowRect& area)
{
    size_t bright = 0;
    for (int y = area.y; y < area.Bottom(); ++y)
        for (int x = area.x; x < area.Right(); ++x)
            if (image.Contains(x, y)) {
                const uint32_t pixel = image.At(x, y);
                if (int(std::max({pixel >> 16 & 0xff, pixel >> 8 & 0xff, pixel & 0xff})) > kTextLevel)
                    ++bright;
            }
    return bright;
}

// Whether the browser's pixels outside the search box (the list, its count) differ.
bool ListDiffers(const KXTest::RgbImage& a, const KXTest::RgbImage& b, const WindowRect& browser, const WindowRect& box)
{
    for (int y = browser.y; y < browser.Bottom(); ++y)
        for (int x = browser.x; x < browser.Right(); ++x) {
            if (x >= box.x && x < box.Right() && y >= box.y && y < box.Bottom())
                continue;
            if (!a.Contains(x, y) || !b.Contains(x, y) || a.At(x, y) != b.At(x, y))
                return true;
        }
    return false;
}

struct SearchScene {
    ProgramSitting sitting;
    std::unique_ptr<KXAcceptance::XInputDriver> hands;
    WindowRect browser, box;

    bool Open(std::string& error)
    {
        const auto layoutBrowser = sitting.ControlRect(kBrowser);
        const auto frame = sitting.ControlRect(kBrowser + "/searchTextBox");
        const auto button = sitting.ControlRect(kLibraryButton);
        if (!layoutBrowser || !frame || !button) {
            error = "the shipped layout has no presets browser";
            return false;
        }
        browser = *layoutBrowser;
        // The text box inside the search frame, as the player's suite finds it.
        box = {frame->x + 30, frame->y + 3, frame->width - 40, 18};
        if (!sitting.StartEditor(false).windowShown || !sitting.WaitForStillWindow(std::chrono::seconds(60))) {
            error = "the editor did not come up";
            return false;
        }
        hands = std::make_unique<KXAcceptance::XInputDriver>(sitting.Display(), sitting.Window());
        hands->Click(button->CentreX(), button->CentreY());
        sitting.WaitForStillWindow(std::chrono::seconds(60));
        hands->Click(kPresetsTabX, kLibrarianTabsY);
        sitting.WaitForStillWindow(std::chrono::seconds(60));
        hands->Click(box.CentreX(), box.CentreY());
        return sitting.WaitForStillWindow(std::chrono::seconds(60)) || (error = "the librarian did not settle", false);
    }
    KXTest::RgbImage Capture() const { return KXTest::CaptureWindow(sitting.Display(), sitting.Window()); }
};

struct WordFigures {
    double shownTotal = 0, shownLongest = 0, settled = 0;
    int shownKeys = 0;
    bool complete = true;
};

// The word typed at the pace; each key's character watched for until the next key is due.
WordFigures TypeWord(SearchScene& scene)
{
    WordFigures figures;
    Clock::time_point lastKey{};
    KXTest::RgbImage list = scene.Capture();
    Clock::time_point listChanged = Clock::now();
    for (const char character : kWord) {
        const size_t before = BrightPixels(scene.Capture(), scene.box);
        lastKey = Clock::now();
        scene.hands->Type(std::string(1, character));
        bool shown = character == ' '; // a space draws nothing to see but the caret
        while (Clock::now() - lastKey < kKeyPace || !shown) {
            const KXTest::RgbImage now = scene.Capture();
            if (!shown && BrightPixels(now, scene.box) >= before + 8) {
                const double seconds = SecondsSince(lastKey);
                figures.shownTotal += seconds;
                figures.shownLongest = std::max(figures.shownLongest, seconds);
                ++figures.shownKeys;
                shown = true;
            }
            if (ListDiffers(list, now, scene.browser, scene.box)) {
                list = now;
                listChanged = Clock::now();
            }
            if (!shown && SecondsSince(lastKey) > 10) {
                figures.complete = false;
                break;
            }
        }
    }
    // The list after the last key, until it has stayed the same for a while.
    while (Clock::now() - listChanged < kSettledFor) {
        const KXTest::RgbImage now = scene.Capture();
        if (ListDiffers(list, now, scene.browser, scene.box)) {
            list = now;
            listChanged = Clock::now();
        }
    }
    figures.settled = std::max(0.0, std::chrono::duration<double>(listChanged - lastKey).count());
    return figures;
}

void EmptyTheBox(SearchScene& scene)
{
    scene.hands->Key("ctrl+a");
    scene.hands->Key("BackSpace");
    scene.sitting.WaitForStillWindow(std::chrono::seconds(60));
}

void BM_ProgramSearchKeystroke10000Presets(benchmark::State& state)
{
    SearchScene scene;
    std::string error;
    if (!scene.sitting.Start(error) || !scene.sitting.StartEditor(false).windowShown) {
        state.SkipWithError(error.empty() ? "the editor did not come up" : error.c_str());
        return;
    }
    scene.sitting.WaitForStillWindow(std::chrono::seconds(60));
    scene.sitting.CloseEditor();
    if (!WriteLargeLibrary(scene.sitting.Home(), 10000) || !scene.Open(error)) {
        state.SkipWithError(error.empty() ? "the library could not be written" : error.c_str());
        return;
    }
    double shownTotal = 0, shownLongest = 0, settledTotal = 0;
    int shownKeys = 0;
    // KX_BENCH_PERF_OUT names a file for a profile of the editor while it takes the words.
    KXAcceptance::ChildProcess profiler;
    if (const char* out = std::getenv("KX_BENCH_PERF_OUT")) {
        KXAcceptance::ChildProcessOptions perf;
        perf.arguments = {"/usr/bin/perf", "record", "--call-graph", "dwarf,32768", "-F", "400", "-o", out, "-p", std::to_string(scene.sitting.EditorPid())};
        perf.environment = KXAcceptance::CurrentEnvironment();
        profiler.Start(perf, error);
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    for (auto _ : state) {
        const WordFigures figures = TypeWord(scene);
        state.PauseTiming();
        EmptyTheBox(scene);
        state.ResumeTiming();
        if (!figures.complete) {
            state.SkipWithError("a keystroke never showed");
            return;
        }
        state.SetIterationTime(figures.settled);
        shownTotal += figures.shownTotal;
        shownKeys += figures.shownKeys;
        shownLongest = std::max(shownLongest, figures.shownLongest);
        settledTotal += figures.settled;
    }
    profiler.Stop();
    state.counters["keystroke_shown_ms"] = shownKeys > 0 ? 1000.0 * shownTotal / shownKeys : 0.0;
    state.counters["keystroke_shown_max_ms"] = 1000.0 * shownLongest;
    state.counters["word_settled_ms"] = 1000.0 * settledTotal / double(state.iterations());
    scene.sitting.CloseEditor();
}
BENCHMARK(BM_ProgramSearchKeystroke10000Presets)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
