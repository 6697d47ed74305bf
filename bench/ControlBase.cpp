// Regions, child lookup and layout at the sizes a skinned window reaches.
#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Descriptors/LayoutDescriptor.h"
#include "KXFramework/ControlBase/Regions/RectList.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Times building and sorting a region of rectangles, finding a child by name and laying out a tree
// of controls. RandomRects feeds both region benchmarks, and NameOf names the children for the
// lookup and for the tree. Controls get their parent through the constructor, and only the root of
// each tree is held here in a counted pointer.
std::vector<KX::PixelRect> RandomRects(int count)
{
    // The fixed seed gives the same rectangles on each call, so both region benchmarks work on
    // equal input for equal counts.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> x(0, 1800), y(0, 1000), extent(4, 120);
    std::vector<KX::PixelRect> rects;
    for (int i = 0; i < count; ++i) {
        const int left = x(random), top = y(random);
        // The right edge is at most 1800 + 120 = 1920 and the bottom at most 1000 + 120 = 1120; no
        // rectangle is empty, as an extent is at least 4.
        rects.push_back({left, top, left + extent(random), top + extent(random)});
    }
    return rects;
}

void AddRectThenSortByTop(benchmark::State& state)
{
    const std::vector<KX::PixelRect> rects = RandomRects(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        KX::RectList region;
        for (const KX::PixelRect& rect : rects)
            region.AddRect(rect);
        // Each pass overwrites the counter, so the report shows the last pass; all passes add the
        // same rectangles to a new region.
        state.counters["rects"] = region.GetCount();
        region.SortByTop();
        state.counters["sorted"] = region.GetCount();
    }
}
BENCHMARK(AddRectThenSortByTop)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The adding alone.
void AddRect(benchmark::State& state)
{
    const std::vector<KX::PixelRect> rects = RandomRects(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        KX::RectList region;
        for (const KX::PixelRect& rect : rects)
            region.AddRect(rect);
        benchmark::DoNotOptimize(region.GetFirst());
    }
}
BENCHMARK(AddRect)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

class BenchControl : public KX::LControl {
public:
    BenchControl(KX::LControl* parent, const KX::WideString& name) : KX::LControl(parent, name) {}
};

KX::WideString NameOf(const char* prefix, int index)
{
    return KX::WideString((std::string(prefix) + std::to_string(index)).c_str());
}

void ChildLookupAmong256(benchmark::State& state)
{
    const KX::RCPtr<KX::LControl> parent(new BenchControl(nullptr, KX::WideString(u"parent")));
    std::vector<KX::WideString> names;
    for (int i = 0; i < 256; ++i) {
        names.push_back(NameOf("child", i));
        // The raw pointer is dropped, so from here on the child is reached only through its
        // parent.
        new BenchControl(parent.Get(), names.back());
    }
    // Steps of 97 visit the names as 0, 97, 194, 35 and so on. As 97 and 256 share no factor, all
    // 256 names are asked for once before the order repeats.
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(parent->GetChildControl(names[(i++ * 97) % names.size()]).Get());
}
BENCHMARK(ChildLookupAmong256);

// Fills its parent's client area; rows of ten along x.
KX::RCPtr<KX::LLayoutDescriptor> FillingLayout(int index)
{
    const KX::RCPtr<KX::LLayoutDescriptor> layout(new KX::LLayoutDescriptor());
    // The modulus keeps the position fraction within 0.0 to 0.9 and the size fraction within 0.1
    // to 1.0: index 3 gets 0.3 and 0.4.
    layout->xPosition = {0.0f, KX::kPositionClient, {}, static_cast<float>(index % 10) / 10.0f, 1.0};
    layout->xSize = {KX::kSizeClient, {}, static_cast<float>(index % 10 + 1) / 10.0f, -1.0};
    layout->yPosition = {0.0f, KX::kPositionClient, {}, 0.0f, 2.0};
    layout->ySize = {KX::kSizeClient, {}, 1.0f, -2.0};
    return layout;
}

// Recurses before moving on to the next sibling, and stops at depth 1, which adds a single level
// of ten.
void AddLevel(KX::LControl* parent, int depth)
{
    for (int i = 0; i < 10; ++i) {
        auto* child = new BenchControl(parent, NameOf("c", i));
        child->SetLayout(FillingLayout(i));
        if (depth > 1)
            AddLevel(child, depth - 1);
    }
}

// Resizing the top re-lays out every control below it: 10 + 100 + 1000 of them.
void UpdateLayoutOfAThousandControls(benchmark::State& state)
{
    const KX::RCPtr<KX::LControl> top(new BenchControl(nullptr, KX::WideString(u"top")));
    AddLevel(top.Get(), 3);
    double width = 1280;
    for (auto _ : state) {
        // The width has to change on each pass, or SetRect would get the rectangle it already has;
        // the first pass sets 960.
        width = width == 1280 ? 960 : 1280;
        top->SetRect({0, 0, width, 800});
    }
}
BENCHMARK(UpdateLayoutOfAThousandControls)->Unit(benchmark::kMicrosecond);

} // namespace
