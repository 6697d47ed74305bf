// The root window's per-event work at the sizes a skinned window reaches: a mouse move over a tree
// of a thousand controls, a key passed up through eight levels, an idle step with a hundred
// layouts queued.
#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Windowing/KeyCode.h"
#include "KXFramework/ControlBase/Windowing/KeyParam.h"
#include "KXFramework/ControlBase/Descriptors/LayoutDescriptor.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "tests/support/FakeWindowOSServices.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using KX::RCPtr;

class BenchControl : public KX::LControl {
public:
    BenchControl(KX::LControl* parent, const KX::WideString& name) : KX::LControl(parent, name) {}
    bool IsTransparentAt(KX::PointT<double>) override { return false; }
};

KX::WideString NameOf(const char* prefix, int index)
{
    return KX::WideString((std::string(prefix) + std::to_string(index)).c_str());
}

RCPtr<KX::LControl> Add(KX::LControl* parent, const KX::WideString& name, KX::RectT<double> rect, int32_t tabStop = 0)
{
    RCPtr<KX::LControl> control(new BenchControl(parent, name));
    RCPtr<KX::LLayoutDescriptor> layout(new KX::LLayoutDescriptor());
    layout->xPosition = {0.0f, KX::kPositionClient, {}, 0.0f, rect.x};
    layout->yPosition = {0.0f, KX::kPositionClient, {}, 0.0f, rect.y};
    layout->xSize = {KX::kSizeSelf, {}, 0.0f, rect.width};
    layout->ySize = {KX::kSizeSelf, {}, 0.0f, rect.height};
    layout->tabStop = tabStop;
    control->SetLayout(layout);
    control->SetRect(rect);
    control->SetNotFocusable(false);
    control->UpdateConditions();
    return control;
}

// A window whose root control is the given one, over fake services.
struct BenchWindow {
    explicit BenchWindow(const RCPtr<KX::LControl>& root)
    {
        services.client = {0, 0, 1000, 1000};
        window->SetRootControl(root);
    }
    ~BenchWindow()
    {
        window->SetRootControl(RCPtr<KX::LControl>());
        window->ReleaseInternalReferences();
    }
    KX::ControlTesting::FakeWindowOSServices services;
    RCPtr<KX::LRootWindow> window{new KX::LRootWindow(RCPtr<KX::LRenderer>(), &services)};
};

// Ten rows of a hundred cells: 1,011 controls. Each move lands on another cell, so the hit test,
// the hover change (leave and enter) and the move's dispatch all run.
void MouseMoveOverAThousandControls(benchmark::State& state)
{
    const RCPtr<KX::LControl> top = Add(nullptr, KX::WideString(u"top"), {0, 0, 1000, 1000});
    BenchWindow bench(top);
    for (int row = 0; row < 10; ++row) {
        const RCPtr<KX::LControl> panel = Add(top.Get(), NameOf("row", row), {0, row * 100.0, 1000, 100});
        for (int cell = 0; cell < 100; ++cell)
            Add(panel.Get(), NameOf("cell", cell), {cell * 10.0, 0, 10, 100});
    }
    int step = 0;
    for (auto _ : state) {
        step = (step + 37) % 1000;
        const KX::PointT<int32_t> point{(step % 100) * 10 + 5, (step / 100) * 100 + 50};
        bench.window->OnMouseMove(point, 0);
        benchmark::DoNotOptimize(bench.window->GetHoverControl().Get());
    }
}
BENCHMARK(MouseMoveOverAThousandControls)->Unit(benchmark::kMicrosecond);

// A chain of eight single children under the root control, the focus on the innermost.
struct Chain {
    Chain()
    {
        RCPtr<KX::LControl> parent = top;
        for (int level = 1; level <= 8; ++level)
            parent = Add(parent.Get(), NameOf("level", level), {1, 1, 900.0 - level * 10, 900.0 - level * 10}, 1);
        innermost = parent;
    }
    RCPtr<KX::LControl> top = Add(nullptr, KX::WideString(u"top"), {0, 0, 1000, 1000});
    RCPtr<KX::LControl> innermost;
};

RCPtr<KX::LKeyParam> KeyDown(uint32_t virtualKey, uint32_t extraBits)
{
    KX::KeyCode code = KX::KeyCode::FromKey(virtualKey, true, false, 0);
    code.code |= extraBits;
    return RCPtr<KX::LKeyParam>(new KX::LKeyParam(code, 1));
}

// Ctrl+TAB from the innermost control: no level has another stop, so the key climbs all eight
// levels to the window, which wraps round to the same control.
void CtrlTabThroughEightLevels(benchmark::State& state)
{
    Chain chain;
    BenchWindow bench(chain.top);
    chain.innermost->SetFocus(true);
    for (auto _ : state) {
        bench.window->DispatchKey(KeyDown(9, KX::KeyCode::kCtrlBit));
        benchmark::DoNotOptimize(bench.window->GetFocusControl().Get());
    }
    state.counters["focus kept"] = bench.window->GetFocusControl() == chain.innermost ? 1 : 0;
}
BENCHMARK(CtrlTabThroughEightLevels)->Unit(benchmark::kMicrosecond);

// A key nothing binds, from the innermost control: its parent's sibling keys and the hot-key
// managers are asked.
void UnboundKeyAtDepthEight(benchmark::State& state)
{
    Chain chain;
    BenchWindow bench(chain.top);
    chain.innermost->SetFocus(true);
    for (auto _ : state)
        bench.window->DispatchKey(KeyDown(118, 0));
}
BENCHMARK(UnboundKeyAtDepthEight)->Unit(benchmark::kMicrosecond);

// One idle step of the window with a hundred different controls' layouts queued.
void IdleStepWithAHundredLayouts(benchmark::State& state)
{
    const RCPtr<KX::LControl> top = Add(nullptr, KX::WideString(u"top"), {0, 0, 1000, 1000});
    BenchWindow bench(top);
    std::vector<RCPtr<KX::LControl>> children;
    for (int index = 0; index < 100; ++index)
        children.push_back(Add(top.Get(), NameOf("c", index), {(index % 10) * 100.0, (index / 10) * 100.0, 90, 90}));
    for (auto _ : state) {
        state.PauseTiming();
        for (const RCPtr<KX::LControl>& child : children)
            bench.window->QueueLayout(child.Get());
        state.ResumeTiming();
        bench.window->ProcessKeyQueue(true);
    }
}
BENCHMARK(IdleStepWithAHundredLayouts)->Unit(benchmark::kMicrosecond);

} // namespace
