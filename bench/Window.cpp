// The OS window's paint cycle under an X display (run it under scripts/with-display.sh): a full
// 1280 x 800 repaint of a panel-sized tree through the software renderer, presented; a 64 x 64
// partial repaint; and a mouse move that changes a hover look, until it is presented. Presented
// means the X server has taken the pixels (SDL waits for it); the CPU column counts only this
// thread, so work handed to other threads or to the server shows as wall time alone. Each also
// reports its mean wall time per iteration as a counter, for comparing runs.
#include "KXFramework/ControlBase/Windowing/WindowStyle.h"
#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Control/ControlConditions.h"
#include "KXFramework/ControlBase/Descriptors/LayoutDescriptor.h"
#include "KXFramework/ControlBase/Windowing/OSWindow.h"
#include "KXFramework/ControlBase/Windowing/OSWindowRegistry.h"
#include "KXFramework/Renderer/Renderer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

using namespace KX;

constexpr int32_t kWidth = 1280, kHeight = 800;
using Clock = std::chrono::steady_clock;

// The wall time per iteration since start, in the unit (std::milli, std::micro) as a counter.
template <class Unit>
void WallPerIteration(benchmark::State& state, const char* name, Clock::time_point start)
{
    const double total = std::chrono::duration<double, Unit>(Clock::now() - start).count();
    state.counters[name] = state.iterations() > 0 ? total / double(state.iterations()) : 0.0;
}

// A box of one colour, lighter while the mouse is over it.
class BenchBox : public LControl {
public:
    BenchBox(const std::string& name, uint32_t rgb) : LControl(nullptr, StringT<char16_t, char>(name.c_str())), color(rgb) {}
    HRESULT DrawContent(LRenderer& renderer) override
    {
        const PointT<double> size = GetSize();
        const uint32_t shown = IsHovered() ? color | 0x404040 : color;
        renderer.FillRect({0, 0, int32_t(size.x), int32_t(size.y)}, ColorF().SetARGB(0xFF000000 | shown), true);
        return S_OK;
    }
    bool IsTransparentAt(PointT<double>) override { return false; }
    void OnConditionsChanged(const RCPtr<LConditionsParam>& record) override
    {
        // The hover look: the box is drawn again when the hover bit changes.
        if (record && ((record->m_previousConditions ^ record->m_currentConditions) & int32_t(ControlConditions::kHover)) != 0)
            Invalidate({0.0, 0.0, GetSize().x, GetSize().y}, true);
        LControl::OnConditionsChanged(record);
    }
    uint32_t color;
};

RCPtr<LControl> Placed(LControl* parent, const std::string& name, RectT<double> rect, uint32_t rgb)
{
    RCPtr<LControl> control(new BenchBox(name, rgb));
    RCPtr<LLayoutDescriptor> layout(new LLayoutDescriptor());
    layout->xPosition = {0.0f, kPositionClient, {}, 0.0f, rect.x};
    layout->yPosition = {0.0f, kPositionClient, {}, 0.0f, rect.y};
    layout->xSize = {kSizeSelf, {}, 0.0f, rect.width};
    layout->ySize = {kSizeSelf, {}, 0.0f, rect.height};
    control->SetLayout(layout);
    if (parent)
        control->AttachToParent(RCPtr<LControl>(parent));
    control->SetRect(rect);
    return control;
}

// 10 sections of 10 rows of 10 knob-sized boxes: 1,111 controls over the whole window.
RCPtr<LControl> PanelTree()
{
    RCPtr<LControl> top = Placed(nullptr, "top", {0, 0, kWidth, kHeight}, 0x404448);
    for (int s = 0; s < 10; ++s) {
        RCPtr<LControl> section = Placed(top.Get(), "s" + std::to_string(s), {double(s % 5) * 256, double(s / 5) * 400, 256, 400}, 0x505458);
        for (int r = 0; r < 10; ++r) {
            RCPtr<LControl> row = Placed(section.Get(), "r" + std::to_string(r), {0, double(r) * 40, 256, 40}, 0x303438 + uint32_t(r) * 4);
            for (int k = 0; k < 10; ++k)
                Placed(row.Get(), "k" + std::to_string(k), {double(k) * 25, 2, 24, 36}, 0x2060A0 + uint32_t(k) * 0x0C0600);
        }
    }
    return top;
}

// A shown 1280 x 800 window with the tree, painted once; null without a display.
class BenchWindow {
public:
    BenchWindow()
    {
        OSWindow::CreateParams params;
        params.title = u"window benchmark";
        params.style = MainWindowStyle(ConstRCPtr<LLayoutDescriptor>());
        params.rect = {0, 0, kWidth, kHeight};
        window = OSWindow::New();
        if (!window->CreateEx(params) || Failed(window->InitRenderer(1))) {
            OSWindowRegistry::Get().DestroyAll();
            window = nullptr;
            return;
        }
        tree = PanelTree();
        window->GetRootWindow()->SetRootControl(tree);
        window->Show(ShowCommands::kShowNormal);
        window->PaintIfInvalid();
    }
    ~BenchWindow()
    {
        tree = nullptr;
        OSWindowRegistry::Get().DestroyAll();
    }
    void MoveMouse(int32_t x, int32_t y)
    {
        Platform::WindowMessage message;
        message.kind = Platform::WindowMessageKind::MouseMove;
        message.windowId = window->GetWindowId();
        message.x = x;
        message.y = y;
        OSWindowRegistry::Get().DispatchMessage(message);
    }
    OSWindow* window = nullptr;
    RCPtr<LControl> tree;
};

void FullRepaintPresented(benchmark::State& state)
{
    BenchWindow bench;
    if (!bench.window) {
        state.SkipWithError("no display for windows");
        return;
    }
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        bench.window->GetRootWindow()->InvalidateAll();
        benchmark::DoNotOptimize(bench.window->PaintIfInvalid());
    }
    WallPerIteration<std::milli>(state, "full_repaint_ms", start);
}
BENCHMARK(FullRepaintPresented)->Unit(benchmark::kMillisecond);

void PartialRepaint64Presented(benchmark::State& state)
{
    BenchWindow bench;
    if (!bench.window) {
        state.SkipWithError("no display for windows");
        return;
    }
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        bench.window->GetRootWindow()->Invalidate({600, 400, 64, 64});
        benchmark::DoNotOptimize(bench.window->PaintIfInvalid());
    }
    WallPerIteration<std::micro>(state, "partial_repaint_us", start);
}
BENCHMARK(PartialRepaint64Presented)->Unit(benchmark::kMicrosecond);

// Each move goes to the other of two knobs: one loses its hover look, the other gains it.
void HoverMoveUntilPresented(benchmark::State& state)
{
    BenchWindow bench;
    if (!bench.window) {
        state.SkipWithError("no display for windows");
        return;
    }
    bool left = false;
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        left = !left;
        bench.MoveMouse(left ? 12 : 37, 20);
        benchmark::DoNotOptimize(bench.window->PaintIfInvalid());
    }
    WallPerIteration<std::micro>(state, "hover_move_us", start);
}
BENCHMARK(HoverMoveUntilPresented)->Unit(benchmark::kMicrosecond);

} // namespace
