// The list box with 10,000 items, as the preset browser fills it: filling it, one scroll step,
// paging through all items, sorting them and measuring the widest.

#include "tests/ZirazoEditor/KXFramework/Controls/ListBoxTestSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

namespace {

using namespace KX;
using namespace KX::Testing;

// Times a list box of 10,000 shuffled texts that stands in a panel built from a small skin made in
// code. Each benchmark builds its own ListScene before its timed loop, so the setup cost stays out
// of the result, and works on scene.list from then on. A scene whose list could not be built
// leaves that pointer null, and the benchmark then ends with an error instead of a time. Where a
// counter is set, it is read after the loop.
constexpr int32_t kItems = 10000;
constexpr int32_t kVisibleRows = 30;

struct ListScene {
    ListScene()
    {
        renderer.renderer->lineHeight = int32_t(kRowHeight) - 1;
        // The control classes and the application descriptor must be in the factory before
        // CreateRootControl asks for "main" by name.
        RegisterListClasses(*app->GetControlFactory());
        RCPtr<LControlDescriptor> main =
            Described(kPanelClassName, u"main", FixedLayout(0, 0, 400, 600), TextLooks(0xFF15171Au, 0));
        // kVisibleRows sets the list's size here and the page step in BM_ListBox_PageThrough10000,
        // so the two change together.
        WithChildren(main, {ListDescriptor(u"list", {10, 10, 300, kVisibleRows * kRowHeight})});
        app->GetControlFactory()->SetApplicationDescriptor(Application({AppSkin(u"Velmora", {main})}));
        app->GetControlFactory()->SetCurrentSkin(0);
        services.client = {0, 0, 400, 600};
        window->CreateRootControl(WideString(u"main"));
        window->GetRootControl()->SetRect({0, 0, 400, 600});
        // The cast gives null both when there is no such child and when it is of another class.
        list = RCPtr<LListBox>(dynamic_cast<LListBox*>(window->GetRootControl()->GetChildControl(WideString(u"list")).Get()));
        // The fixed seed of the shuffle gives every scene the same order, so the benchmarks work
        // on equal data.
        texts = NumberedTexts(kItems, u"Preset ");
        // Names in no order, as a librarian's presets come.
        std::shuffle(texts.begin(), texts.end(), std::mt19937(7));
        if (list)
            list->SetItems(texts);
    }
    // Lets go of the control tree while the window, the services, the app and the renderer still
    // exist.
    ~ListScene() { window->SetRootControl(RCPtr<LControl>()); }

    KXTest::ScopedApplicationRenderer renderer;
    RCPtr<ClockedApp> app{new ClockedApp()};
    // Declared before the window, which is given its address, and so destroyed after it.
    KX::ControlTesting::FakeWindowOSServices services;
    RCPtr<LRootWindow> window{new LRootWindow(RCPtr<LRenderer>(), &services)};
    RCPtr<LListBox> list;
    std::vector<WideString> texts;
};

void BM_ListBox_Fill10000(benchmark::State& state)
{
    ListScene scene;
    if (!scene.list) {
        state.SkipWithError("the list was not built");
        return;
    }
    for (auto _ : state) {
        // The scene has already filled the list, so each round hands the texts to a full list, not
        // to an empty one.
        scene.list->SetItems(scene.texts);
        benchmark::DoNotOptimize(scene.list->GetItemCount());
    }
    state.counters["rows"] = scene.list->GetRowCount();
}
BENCHMARK(BM_ListBox_Fill10000)->Unit(benchmark::kMillisecond);

// One row down, then one row back, alternating: every step moves the rows' items.
void BM_ListBox_ScrollStep(benchmark::State& state)
{
    ListScene scene;
    if (!scene.list) {
        state.SkipWithError("the list was not built");
        return;
    }
    scene.list->SetScrollOffset({0, 5000 * kRowHeight});
    double offset = 5000 * kRowHeight;
    for (auto _ : state) {
        // From row 5000 the offset goes to 5001, then back to 5000, and so on; the first round
        // already moves.
        offset += offset > 5000 * kRowHeight ? -kRowHeight : kRowHeight;
        scene.list->SetScrollOffset({0, offset});
    }
    state.counters["firstShown"] = scene.list->GetFirstShownItem();
}
BENCHMARK(BM_ListBox_ScrollStep)->Unit(benchmark::kMicrosecond);

// Page Down from the top to the last page, by ScrollToItem as the keys do it.
void BM_ListBox_PageThrough10000(benchmark::State& state)
{
    ListScene scene;
    if (!scene.list) {
        state.SkipWithError("the list was not built");
        return;
    }
    int32_t pages = 0;
    for (auto _ : state) {
        scene.list->ScrollToItem(0);
        pages = 0;
        // The targets are the bottom rows of the pages: 29, 59 and so on up to 9989, which makes
        // 333 calls a round.
        for (int32_t item = kVisibleRows - 1; item < kItems; item += kVisibleRows, ++pages)
            scene.list->ScrollToItem(item);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_ListBox_PageThrough10000)->Unit(benchmark::kMillisecond);

void BM_ListBox_Sort10000(benchmark::State& state)
{
    ListScene scene;
    if (!scene.list) {
        state.SkipWithError("the list was not built");
        return;
    }
    for (auto _ : state) {
        // Without the untimed refill, each round after the first would sort items already in
        // order.
        state.PauseTiming();
        scene.list->SetItems(scene.texts);
        scene.list->SetSelectedIndex(1234, -1, true);
        state.ResumeTiming();
        scene.list->SortItems(0, kItems);
    }
}
BENCHMARK(BM_ListBox_Sort10000)->Unit(benchmark::kMillisecond);

void BM_ListBox_UpdateListWidth10000(benchmark::State& state)
{
    ListScene scene;
    if (!scene.list) {
        state.SkipWithError("the list was not built");
        return;
    }
    for (auto _ : state) {
        scene.list->UpdateListWidth();
        benchmark::DoNotOptimize(scene.list->GetListWidth());
    }
    state.counters["listWidth"] = scene.list->GetListWidth();
}
BENCHMARK(BM_ListBox_UpdateListWidth10000)->Unit(benchmark::kMillisecond);

} // namespace
