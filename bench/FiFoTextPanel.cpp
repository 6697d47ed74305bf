// The log view with a full ring of 10,000 lines over 40 rows: a refresh after a new line at the
// end, a refresh after a one-line scroll, and one step of a drag selection across 25 lines.

#include "tests/ZirazoEditor/KXFramework/Controls/FiFoTextPanelTestSupport.h"

#include <benchmark/benchmark.h>

namespace {

using namespace KX;
using namespace KX::Testing;

constexpr int32_t kLines = 10000;
constexpr int32_t kRows = 40;

struct LogScene {
    LogScene()
    {
        top = app->GetControlFactory()->CreateControl(Part(kPanelClassName, u"top", PlacedLayout({0, 0, 600, 900})), {});
        top->SetRect({0, 0, 600, 900});
        LControl::SetRootWindow(top, window);
        panel = RCPtr<LFiFoTextPanel>(dynamic_cast<LFiFoTextPanel*>(
            app->GetControlFactory()->CreateControl(FiFoPanelDescriptor(500, kRows * kFifoRowHeight), top).Get()));
        if (!panel)
            return;
        // One slot more than the lines: the ring is full.
        panel->SetCapacity(kLines + 1);
        for (int32_t line = 0; line < kLines; ++line)
            panel->AddLine(WideString(u"12:00:00  Received parameter ") + WideString::FromInt(line));
        Refresh();
    }
    ~LogScene()
    {
        if (panel)
            panel->Close();
        LControl::SetRootWindow(top, {});
    }
    void Refresh()
    {
        app->AdvanceMs(1000);
        panel->OnIdle();
    }

    KXTest::ScopedApplicationRenderer renderer;
    RCPtr<FiFoApp> app{new FiFoApp()};
    KX::ControlTesting::FakeWindowOSServices services;
    RCPtr<TextBoxWindow> window{new TextBoxWindow(&services)};
    RCPtr<LControl> top;
    RCPtr<LFiFoTextPanel> panel;
};

// A new line drops the oldest; every row then shows another line.
void BM_FiFo_RefreshAfterNewLine(benchmark::State& state)
{
    LogScene scene;
    if (!scene.panel || scene.panel->GetRows().GetCount() != uint32_t(kRows)) {
        state.SkipWithError("the log was not built");
        return;
    }
    int32_t next = kLines;
    for (auto _ : state) {
        scene.panel->AddLine(WideString(u"12:00:01  Received parameter ") + WideString::FromInt(next++));
        scene.panel->RefreshLines();
    }
    state.counters["rows"] = double(scene.panel->GetRows().GetCount());
    state.counters["lines"] = double(scene.panel->GetLineCount());
}
BENCHMARK(BM_FiFo_RefreshAfterNewLine)->Unit(benchmark::kMicrosecond);

// One line down, then one back, and the rows refreshed.
void BM_FiFo_RefreshAfterScroll(benchmark::State& state)
{
    LogScene scene;
    if (!scene.panel) {
        state.SkipWithError("the log was not built");
        return;
    }
    scene.panel->SetFollowNewest(false);
    int32_t line = 5000;
    for (auto _ : state) {
        line = line == 5000 ? 5001 : 5000;
        scene.panel->ScrollToLine(line);
        scene.panel->RefreshLines();
    }
}
BENCHMARK(BM_FiFo_RefreshAfterScroll)->Unit(benchmark::kMicrosecond);

// The pointer moves between two rows 25 lines apart with the button down: each step clears the
// selection and selects the range from the anchor again.
void BM_FiFo_DragSelectionStep(benchmark::State& state)
{
    LogScene scene;
    if (!scene.panel) {
        state.SkipWithError("the log was not built");
        return;
    }
    scene.panel->SetFollowNewest(false);
    scene.panel->ScrollToLine(5000);
    scene.Refresh();
    const auto pointAt = [&](int32_t y) {
        const PointT<double> origin = scene.panel->GetRootPosition();
        scene.window->mouse = {int32_t(origin.x) + 30, int32_t(origin.y) + y};
    };
    pointAt(10);
    scene.services.mouseButtons = MouseButtons::kLeft;
    scene.panel->OnMouseDown(LMouseButtonParam::Create(MouseButtons::kLeft, {30, 10}, 0, 0, MouseButtons::kLeft, 0));
    int32_t y = 10;
    for (auto _ : state) {
        y = y == 10 ? 510 : 10;
        pointAt(y);
        scene.panel->OnMouseMove(LPointWithModifiersParam::Create({30, y}, 0, 0));
    }
    scene.services.mouseButtons = 0;
    scene.panel->OnMouseUp(LMouseButtonParam::Create(MouseButtons::kLeft, {30, y}, 0, 0, 0, 0));
}
BENCHMARK(BM_FiFo_DragSelectionStep)->Unit(benchmark::kMicrosecond);

} // namespace
