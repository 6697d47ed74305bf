// Painting, invalidating and creating from descriptors a control tree of the size of a full
// panel, with a renderer that draws nothing, so only the tree's own work is measured.
#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Descriptors/SkinDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/LayoutDescriptor.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "KXFramework/Renderer/D3D9Renderer.h"
#include "tests/ZirazoEditor/KXFramework/ControlBase/DescriptorTestSupport.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace KX;

// Builds the same panel in two forms, as live controls and as descriptors, and times painting,
// invalidating and creating. The two paint benchmarks share PaintTree and differ only in the dirty
// rectangle. Invalidation uses a separate chain of nested controls tied to a window. Creation goes
// through the application's control factory, which must know the bench class by name before the
// descriptors are handed to it.
class BenchControl : public LControl {
public:
    BenchControl(LControl* parent, const char* name) : LControl(parent, StringT<char16_t, char>(name)) {}
};

// The control starts without a parent, gets its layout, is attached and only then receives its
// rectangle. PanelTree drops the returned pointer for the knobs and relies on the parent to keep
// them.
RCPtr<LControl> Placed(LControl* parent, const std::string& name, RectT<double> rect)
{
    RCPtr<LControl> control(new BenchControl(nullptr, name.c_str()));
    RCPtr<LLayoutDescriptor> layout(new LLayoutDescriptor());
    // The fraction is zero and the last value carries the coordinate, so the layout states the
    // same place as the SetRect call below.
    layout->xPosition = {0.0f, kPositionClient, {}, 0.0f, rect.x};
    layout->yPosition = {0.0f, kPositionClient, {}, 0.0f, rect.y};
    layout->xSize = {kSizeSelf, {}, 0.0f, rect.width};
    layout->ySize = {kSizeSelf, {}, 0.0f, rect.height};
    control->SetLayout(layout);
    // A null parent leaves the control unattached, as the top of a tree.
    if (parent)
        control->AttachToParent(RCPtr<LControl>(parent));
    control->SetRect(rect);
    return control;
}

// 10 sections of 10 rows of 10 knobs: 1,111 controls in a 1280 x 800 window.
RCPtr<LControl> PanelTree()
{
    RCPtr<LControl> top = Placed(nullptr, "top", {0, 0, 1280, 800});
    for (int s = 0; s < 10; ++s) {
        // Five sections to a line: section 7 lands at x = 2 * 256 = 512 and y = 1 * 400 = 400. The
        // division must stay in integers, before the conversion to double, to give whole lines.
        RCPtr<LControl> section = Placed(top.Get(), "s" + std::to_string(s), {double(s % 5) * 256, double(s / 5) * 400, 256, 400});
        for (int r = 0; r < 10; ++r) {
            // Ten rows of 40 fill the section's height of 400. Knobs start every 25 and are 24
            // wide, so the last one ends at 249, inside the 256 of the row.
            RCPtr<LControl> row = Placed(section.Get(), "r" + std::to_string(r), {0, double(r) * 40, 256, 40});
            for (int k = 0; k < 10; ++k)
                Placed(row.Get(), "k" + std::to_string(k), {double(k) * 25, 2, 24, 36});
        }
    }
    return top;
}

void PaintTree(benchmark::State& state, PixelRect dirtyRect)
{
    const RCPtr<LControl> top = PanelTree();
    RCPtr<LRenderer> renderer(new LD3D9Renderer());
    RCPtr<LRenderContextInfo> context;
    // The context starts empty and is set up here for RenderStart and RenderFinish, which enclose
    // the whole loop and so stay out of the timing.
    renderer->InitRenderContextInfo({0, 0, 1280, 800}, nullptr, true, context);
    RectList dirty;
    dirty.AddRect(dirtyRect);
    renderer->RenderStart(context);
    for (auto _ : state) {
        // A new list for each pass, so nothing gathered by one Paint carries over to the next.
        RCPtrArray<LControl> unclipped;
        benchmark::DoNotOptimize(top->Paint(*renderer, dirty, &unclipped, false));
    }
    renderer->RenderFinish(context);
}

void PaintWhole(benchmark::State& state)
{
    PaintTree(state, {0, 0, 1280, 800});
}
BENCHMARK(PaintWhole)->Unit(benchmark::kMicrosecond);

void PaintOneKnob(benchmark::State& state)
{
    // The rectangle falls in section 6, whose corner is at 256, 400, and spans x 44 to 64 and y
    // 100 to 130 inside it. That meets knobs 1 and 2 in rows 2 and 3; the other sections lie
    // outside.
    PaintTree(state, {300, 500, 320, 530});
}
BENCHMARK(PaintOneKnob)->Unit(benchmark::kMicrosecond);

class BenchWindow : public LRootWindow {};

// A leaf eight levels below the top-level control.
void InvalidateDeepLeaf(benchmark::State& state)
{
    const RCPtr<LControl> top = Placed(nullptr, "top", {0, 0, 1280, 800});
    const RCPtr<LRootWindow> window(new BenchWindow());
    // Ties the tree to the window whose dirty region the loop reads; the call with an empty
    // pointer at the end undoes this before either is released.
    LControl::SetRootWindow(top, window);
    RCPtr<LControl> leaf = top;
    // Each level hangs under the one before and shrinks by 50 by 30, from 950 x 570 at level 1 to
    // 600 x 360 at level 8, so it fits inside its parent at offset 4, 4.
    for (int level = 1; level <= 8; ++level)
        leaf = Placed(leaf.Get(), "l" + std::to_string(level), {4, 4, 1000.0 - level * 50, 600.0 - level * 30});
    RectList region;
    for (auto _ : state) {
        benchmark::DoNotOptimize(leaf->Invalidate({0, 0, 20, 20}, true));
        // Taking the region on each pass keeps dirty areas from piling up over the run.
        window->TakeDirtyRegion(region);
    }
    // Runs the outstanding layouts while the tree still belongs to the window.
    window->RunPendingLayouts();
    LControl::SetRootWindow(top, {});
}
BENCHMARK(InvalidateDeepLeaf)->Unit(benchmark::kNanosecond);

// Takes its name as a WideString, where BenchControl takes a char string; this is the class
// registered with the factory.
class FactoryControl : public LControl {
public:
    FactoryControl(LControl* parent, const WideString& name) : LControl(parent, name) {}
};

// A descriptor of the bench class placed at the rectangle of its parent's client area, with its children.
RCPtr<LControlDescriptor> PlacedDescriptor(const std::string& name, RectT<double> rect,
    const RCPtrArray<LControlDescriptor>& children = RCPtrArray<LControlDescriptor>())
{
    // The buffer belongs to a temporary string that lives until the end of this statement, so the
    // pointer is good for this call only. The class name must match the one registered in
    // CreateTreeFromDescriptors.
    RCPtr<LControlDescriptor> descriptor = Testing::Descriptor(u"Bench.Control",
        StringT<char16_t, char>(name.c_str()).GetConstBuffer(), u"Bench.Owner", u"Plain");
    RCPtr<LLayoutDescriptor> layout(new LLayoutDescriptor());
    layout->xPosition = {0.0f, kPositionClient, {}, 0.0f, rect.x};
    layout->yPosition = {0.0f, kPositionClient, {}, 0.0f, rect.y};
    layout->xSize = {kSizeSelf, {}, 0.0f, rect.width};
    layout->ySize = {kSizeSelf, {}, 0.0f, rect.height};
    descriptor->SetLayout(layout);
    descriptor->GetSkinDescriptor()->SetSubControls(children);
    return descriptor;
}

// The same 1,111 controls as PanelTree, as one descriptor tree.
RCPtr<LControlDescriptor> PanelDescriptor()
{
    // Built from the inside out, since each descriptor takes its finished list of children.
    RCPtrArray<LControlDescriptor> sections;
    for (int s = 0; s < 10; ++s) {
        RCPtrArray<LControlDescriptor> rows;
        for (int r = 0; r < 10; ++r) {
            RCPtrArray<LControlDescriptor> knobs;
            for (int k = 0; k < 10; ++k)
                knobs.Add(PlacedDescriptor("k" + std::to_string(k), {double(k) * 25, 2, 24, 36}));
            rows.Add(PlacedDescriptor("r" + std::to_string(r), {0, double(r) * 40, 256, 40}, knobs));
        }
        sections.Add(PlacedDescriptor("s" + std::to_string(s), {double(s % 5) * 256, double(s / 5) * 400, 256, 400}, rows));
    }
    return PlacedDescriptor("top", {0, 0, 1280, 800}, sections);
}

// Counts the control itself and everything below it: a leaf gives 1, the full panel 1 + 10 + 100 +
// 1000 = 1111.
uint32_t CountControls(const LControl& control)
{
    uint32_t count = 1;
    for (uint32_t index = 0; index < control.GetChildCount(); ++index)
        count += CountControls(*control.GetChildAt(index));
    return count;
}

// Creation through the factory, every control applying its descriptor; the release is not timed.
void CreateTreeFromDescriptors(benchmark::State& state)
{
    const RCPtr<Testing::TestApp> app(new Testing::TestApp());
    app->GetControlFactory()->RegisterControlClass(WideString(u"Bench.Control"), &CreateControlInstance<FactoryControl>);
    const RCPtr<LControlDescriptor> descriptor = PanelDescriptor();
    for (auto _ : state) {
        RCPtr<LControl> top = app->GetControlFactory()->CreateControl(descriptor, {});
        benchmark::DoNotOptimize(top.Get());
        state.PauseTiming();
        // A failed creation shows as 0 controls. Counting walks the whole tree, so it is done with
        // the clock stopped.
        state.counters["controls"] = top ? CountControls(*top) : 0;
        top = RCPtr<LControl>();
        state.ResumeTiming();
    }
}
BENCHMARK(CreateTreeFromDescriptors)->Unit(benchmark::kMillisecond);

} // namespace
