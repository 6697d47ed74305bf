// The table as the preset browser fills it: 5,000 rows of four columns inserted row by row, and
// a header sort of them (which must stay under 100 ms).

#include "tests/ZirazoEditor/KXFramework/Controls/MultiColumnListBoxTestSupport.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using namespace KX;
using namespace KX::Testing;

// Measures filling a four-column table row by row and sorting it by one column after another.
// TableScene builds the window, finds the table in it and prepares the row texts once, so text
// creation stays out of the timings. Both benchmarks check the table for null first, and the sort
// benchmark fills it before its loop.
constexpr int32_t kRows = 5000;

struct TableScene {
    TableScene()
    {
        renderer.renderer->lineHeight = int32_t(kRowHeight) - 1;
        RegisterListClasses(*app->GetControlFactory());
        // One factory function serves all the skin class names, so whichever of them a descriptor
        // uses, a multi-column list box is created.
        for (const char16_t* name : LMultiColumnListBox::kSkinClassNames)
            app->GetControlFactory()->RegisterControlClass(WideString(name), &LControl::Create<LMultiColumnListBox>);
        RCPtr<LControlDescriptor> main =
            Described(kPanelClassName, u"main", FixedLayout(0, 0, 400, 600), TextLooks(0xFF15171Au, 0));
        // The height leaves room for the header and 30 rows, so most of the 5,000 rows lie outside
        // the view.
        WithChildren(main, {TableDescriptor({{1}, {2}, {3}, {4}}, 4, {10, 10, 336, kHeaderHeight + 30 * kRowHeight})});
        app->GetControlFactory()->SetApplicationDescriptor(Application({AppSkin(u"Velmora", {main})}));
        app->GetControlFactory()->SetCurrentSkin(0);
        services.client = {0, 0, 400, 600};
        window->CreateRootControl(WideString(u"main"));
        window->GetRootControl()->SetRect({0, 0, 400, 600});
        table = RCPtr<LMultiColumnListBox>(
            dynamic_cast<LMultiColumnListBox*>(window->GetRootControl()->GetChildControl(WideString(u"table")).Get()));
        // A fixed seed repeats the same number sequence on each run, which keeps results
        // comparable.
        std::mt19937 random(7);
        const char16_t* categories[] = {u"Bass", u"Lead", u"Pad", u"Keys", u"Arp", u"FX", u"Sequence", u"Drone"};
        for (int32_t row = 0; row < kRows; ++row) {
            RCPtrArray<LRefCountedObject> texts;
            texts.Add(CreateStringable(WideString::Format(u"Preset %d", int32_t(random() % 100000))));
            // Eight categories over 5,000 rows give about 625 rows each, so sorting this column
            // meets long runs of equal texts.
            texts.Add(CreateStringable(WideString(categories[random() % 8])));
            texts.Add(CreateStringable(WideString::Format(u"Author %d", int32_t(random() % 40))));
            texts.Add(CreateStringable(WideString::Format(u"tag%d, tag%d", int32_t(random() % 30), int32_t(random() % 30))));
            rows.push_back(texts);
        }
    }
    // Releases the control tree while the services, app and renderer it was built with are still
    // alive.
    ~TableScene() { window->SetRootControl(RCPtr<LControl>()); }

    // Clearing first makes each insert an append, since row then equals the current item count.
    // From the second pass on, the time includes removing the previous 5,000 rows.
    void Fill()
    {
        table->RemoveAllItems();
        for (int32_t row = 0; row < kRows; ++row)
            table->InsertRow(row, rows[size_t(row)]);
    }

    KXTest::ScopedApplicationRenderer renderer;
    RCPtr<ClockedApp> app{new ClockedApp()};
    KX::ControlTesting::FakeWindowOSServices services;
    RCPtr<LRootWindow> window{new LRootWindow(RCPtr<LRenderer>(), &services)};
    RCPtr<LMultiColumnListBox> table;
    std::vector<RCPtrArray<LRefCountedObject>> rows;
};

void BM_MultiColumnListBox_InsertRow5000(benchmark::State& state)
{
    TableScene scene;
    if (!scene.table) {
        state.SkipWithError("the table was not built");
        return;
    }
    for (auto _ : state)
        scene.Fill();
    state.counters["rows"] = scene.table->GetItemCount();
}
BENCHMARK(BM_MultiColumnListBox_InsertRow5000)->Unit(benchmark::kMillisecond);

// Each pass sorts by the next column, with three rows selected, as header clicks do.
void BM_MultiColumnListBox_PerformSort5000x4(benchmark::State& state)
{
    TableScene scene;
    if (!scene.table) {
        state.SkipWithError("the table was not built");
        return;
    }
    scene.Fill();
    // Must come before the selections below, so that three rows can be selected together.
    scene.table->SetMultiSelect(true);
    for (int32_t row : {17, 2500, 4990})
        scene.table->GetColumn(0)->SetSelectedIndex(row, -1, false);
    int32_t column = 0;
    for (auto _ : state) {
        scene.table->PerformSort(column);
        // Cycles through 0, 1, 2, 3 and back to 0. After the first pass the rows arrive ordered by
        // a different column, so the sort doesn't just meet its own last result.
        column = (column + 1) % 4;
    }
    state.counters["selected"] = double(scene.table->GetSelectedIndexes().size());
}
BENCHMARK(BM_MultiColumnListBox_PerformSort5000x4)->Unit(benchmark::kMillisecond);

} // namespace
