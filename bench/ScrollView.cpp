// The scroll view's layout pass with the automatic extent over 256 content children, and one
// wheel step with both bars shown.

#include "tests/ZirazoEditor/KXFramework/Controls/ScrollViewTestSupport.h"

#include <benchmark/benchmark.h>

namespace {

using namespace KX;
using namespace KX::Testing;

// Builds a scroll view under a top control for both benchmarks. A constructor can't return a
// failure, so view stays null when the control is missing or of another class, and each benchmark
// must test it before use.
struct ScrollScene {
    ScrollScene()
    {
        const RCPtr<LControlFactory>& factory = app->GetControlFactory();
        factory->RegisterControlClass(WideString(LScrollView::kSkinClassName), &LControl::Create<LScrollView>);
        ControlSpec spec;
        spec.name = u"top";
        spec.place = {0, 0, 640, 480};
        top = Create(*app, spec);
        top->SetRect({0, 0, 640, 480});
        const RCPtr<LControl> control =
            app->GetControlFactory()->CreateControl(ScrollViewDescriptor(LScrollView::kSkinClassName, 400, 300), top);
        view = RCPtr<LScrollView>(dynamic_cast<LScrollView*>(control.Get()));
        if (!view)
            return;
        // A grid of 16 x 16 tiles, 48 x 32 each: 768 x 512 of content in a 400 x 300 view.
        for (int32_t index = 0; index < 256; ++index) {
            const WideString name = WideString(u"tile") + WideString::Format(u"%d", index);
            // Tile 17 sits in column 1, row 1, at 48, 32. Each tile is 4 smaller than its cell
            // both ways, so the last one ends at 764, 508.
            app->GetControlFactory()->CreateControl(
                ContentChild(name.GetConstBuffer(), {double(index % 16) * 48, double(index / 16) * 32, 44, 28}, index + 1), control);
        }
        view->SetAutoClientExtent(LScrollView::kAutoExtentX | LScrollView::kAutoExtentY, 0, 0);
    }

    // Declared first, so it exists before the constructor's body needs it and its reference is
    // released last, after those to the controls.
    RCPtr<ClockedApp> app{new ClockedApp()};
    RCPtr<LControl> top;
    RCPtr<LScrollView> view;
};

void BM_ScrollView_LayoutScrollBars_AutoExtent256(benchmark::State& state)
{
    ScrollScene scene;
    if (!scene.view) {
        state.SkipWithError("the scroll view was not built");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.view->LayoutScrollBars());
    // Reported so that a run can be checked against the area the tiles cover.
    state.counters["extentX"] = scene.view->GetClientExtent().x;
    state.counters["extentY"] = scene.view->GetClientExtent().y;
}
BENCHMARK(BM_ScrollView_LayoutScrollBars_AutoExtent256);

// Down and back up, so that every step moves the offset.
void BM_ScrollView_WheelStep(benchmark::State& state)
{
    ScrollScene scene;
    if (!scene.view) {
        state.SkipWithError("the scroll view was not built");
        return;
    }
    // Both parameters are made once, outside the loop, so that creating them isn't timed.
    const RCPtr<LMouseWheelParam> down = LMouseWheelParam::Create({10, 10}, 0, WheelDirections::kTowardUser);
    const RCPtr<LMouseWheelParam> up = LMouseWheelParam::Create({10, 10}, 0, WheelDirections::kAwayFromUser);
    bool towardUser = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.view->OnMouseWheelHook(towardUser ? down : up));
        // Steps in one direction alone would reach the end of the content, after which the offset
        // could no longer move.
        towardUser = !towardUser;
    }
}
BENCHMARK(BM_ScrollView_WheelStep);

} // namespace
