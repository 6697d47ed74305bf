// The tree view with 5,000 nodes, 4,000 of them hidden below 1,000 collapsed groups: a scroll
// step, expanding and collapsing one group, and removing a group with its subtree.

#include "tests/ZirazoEditor/KXFramework/Controls/TreeViewTestSupport.h"

#include <benchmark/benchmark.h>

namespace {

using namespace KX;
using namespace KX::Testing;

// With kChildren these give 1000 * (1 + 4) = 5,000 nodes. The benchmarks use group 500, so kGroups
// has to stay above that.
constexpr int32_t kGroups = 1000;
constexpr int32_t kChildren = 4;

// Builds a window from an application descriptor whose main panel holds the tree, then fills the
// tree. The renderer and app members exist before the constructor body needs them. A benchmark
// must check tree before using it.
struct TreeScene {
    TreeScene()
    {
        renderer.renderer->lineHeight = int32_t(kRowHeight) - 1;
        RegisterTreeClasses(*app->GetControlFactory());
        RCPtr<LControlDescriptor> main =
            Described(kPanelClassName, u"main", FixedLayout(0, 0, 400, 600), TextLooks(0xFF15171Au, 0));
        // The tree is 30 rows high, so a small part of the 1,000 groups fits in view at a time.
        WithChildren(main, {TreeDescriptor({10, 10, 300, 30 * kRowHeight})});
        // The descriptor has to be in the factory and its skin selected before CreateRootControl
        // looks up "main" by name.
        app->GetControlFactory()->SetApplicationDescriptor(Application({AppSkin(u"Velmora", {main})}));
        app->GetControlFactory()->SetCurrentSkin(0);
        services.client = {0, 0, 400, 600};
        window->CreateRootControl(WideString(u"main"));
        window->GetRootControl()->SetRect({0, 0, 400, 600});
        tree = RCPtr<LTreeView>(dynamic_cast<LTreeView*>(window->GetRootControl()->GetChildControl(WideString(u"tree")).Get()));
        // The nodes form one flat list, each group directly followed by its presets, with a parent
        // given as an index into that list and -1 at the top level. Group 500 is at 500 * 5 = 2500
        // and its presets at 2501 to 2504.
        for (int32_t group = 0; group < kGroups; ++group) {
            nodes.push_back({u"Group", -1});
            for (int32_t child = 0; child < kChildren; ++child)
                nodes.push_back({u"Preset", group * (kChildren + 1)});
        }
        if (tree)
            AddNodes(*tree, nodes);
    }
    // Drops the root control while the window, the services and the app still exist; the members
    // go only afterwards, in reverse order of declaration.
    ~TreeScene() { window->SetRootControl(RCPtr<LControl>()); }

    KXTest::ScopedApplicationRenderer renderer;
    RCPtr<ClockedApp> app{new ClockedApp()};
    // Must stay declared before window, which is given its address: members are destroyed in
    // reverse order, so the services outlive the window.
    KX::ControlTesting::FakeWindowOSServices services;
    RCPtr<LRootWindow> window{new LRootWindow(RCPtr<LRenderer>(), &services)};
    RCPtr<LTreeView> tree;
    std::vector<Node> nodes;
};

// One row down, then one row back, past 500 shown groups and the hidden presets between them.
void BM_TreeView_ScrollStep(benchmark::State& state)
{
    TreeScene scene;
    if (!scene.tree) {
        state.SkipWithError("the tree was not built");
        return;
    }
    double offset = 500 * kRowHeight;
    scene.tree->SetScrollOffset({0, offset});
    for (auto _ : state) {
        // Alternates between two positions: from row 500 the test is false and the offset goes to
        // 501, from 501 it is true and goes back to 500. The offset never drifts, however many
        // iterations run.
        offset += offset > 500 * kRowHeight ? -kRowHeight : kRowHeight;
        scene.tree->SetScrollOffset({0, offset});
    }
    state.counters["firstShown"] = scene.tree->GetFirstShownItem();
}
BENCHMARK(BM_TreeView_ScrollStep)->Unit(benchmark::kMicrosecond);

// A group in the middle expanded and collapsed again, as two presses of its box do.
void BM_TreeView_ExpandCollapse(benchmark::State& state)
{
    TreeScene scene;
    if (!scene.tree) {
        state.SkipWithError("the tree was not built");
        return;
    }
    const int32_t group = 500 * (kChildren + 1);
    for (auto _ : state) {
        // Each iteration expands and then collapses, so it leaves the group as it found it, and
        // the reported time covers both steps.
        for (bool checked : {true, false}) {
            scene.tree->SetItemChecked(group, checked);
            scene.tree->UpdateDescendantVisibility(group);
            scene.tree->RefreshItemControls(group);
            scene.tree->UpdateClientExtent();
        }
    }
}
BENCHMARK(BM_TreeView_ExpandCollapse)->Unit(benchmark::kMicrosecond);

// A group with its four presets removed from the middle; put back outside the timing.
void BM_TreeView_RemoveSubtree(benchmark::State& state)
{
    TreeScene scene;
    if (!scene.tree) {
        state.SkipWithError("the tree was not built");
        return;
    }
    const int32_t group = 500 * (kChildren + 1);
    for (auto _ : state) {
        scene.tree->RemoveItem(group);
        state.PauseTiming();
        // Puts the group back first and then its presets, in ascending order, so each lands at its
        // old index: 2500 for the group, 2501 to 2504 for the presets.
        for (int32_t child = 0; child <= kChildren; ++child) {
            scene.tree->InsertItem(group + child, CreateStringable(WideString(child == 0 ? u"Group" : u"Preset")));
            scene.tree->GetTreeNode(group + child).parent = child == 0 ? -1 : group;
        }
        // Parents are stored as indexes, so those of the later nodes must count the five restored
        // nodes again. The presets of the next group go from parent 2500 to 2505. The loop starts
        // behind the restored presets, whose parent 2500 is already right, and top-level nodes
        // keep their -1.
        for (int32_t at = group + kChildren + 1; at < scene.tree->GetItemCount(); ++at)
            if (int32_t& parent = scene.tree->GetTreeNode(at).parent; parent >= group)
                parent += kChildren + 1;
        scene.tree->UpdateDescendantVisibility(group);
        state.ResumeTiming();
    }
    // Remains 5,000 as long as each removal takes out exactly the five nodes that are put back.
    state.counters["nodes"] = scene.tree->GetItemCount();
}
BENCHMARK(BM_TreeView_RemoveSubtree)->Unit(benchmark::kMicrosecond);

} // namespace
