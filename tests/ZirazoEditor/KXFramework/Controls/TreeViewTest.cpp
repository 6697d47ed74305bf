// The tree view: depths and descendants, subtree removal with the parent indexes and the
// selection kept right, showing and hiding by the expanders, the rows' indents, moving a node,
// and the sort it refuses.

#include "TreeViewTestSupport.h"

#include <gtest/gtest.h>

namespace KX::Testing {
namespace {

// Checks a tree kept as a flat list in pre-order, in which a node stores the index of its parent,
// or -1 at the top level. Each test builds a tree with BuildTree, changes it by calls or by a
// click on an expander, and compares texts, parent indexes or shown nodes. Since parents are
// stored as positions, removing or moving a node has to renumber the parents of the nodes that
// shift. The check state of a node is its expanded state; a test that sets it by hand calls
// UpdateDescendantVisibility before it looks at the shown nodes.
class TreeViewTest : public TreeFixture {};

TEST_F(TreeViewTest, DepthsAndDescendantCounts)
{
    BuildTree({{u"A", -1}, {u"B", 0}, {u"C", 1}, {u"D", -1}});
    const std::vector<uint32_t> depths = {0, 1, 2, 0};
    // Descendants are counted through all levels: A has one child but a count of 2, because C sits
    // below B.
    const std::vector<int32_t> descendants = {2, 1, 0, 0};
    for (int32_t index = 0; index < 4; ++index) {
        EXPECT_EQ(tree->GetItemDepth(index), depths[size_t(index)]) << index;
        EXPECT_EQ(tree->GetDescendantCount(index), descendants[size_t(index)]) << index;
    }
    EXPECT_TRUE(tree->IsAncestor(0, 2));
    // A node is not its own ancestor. The way up from C passes B and A, so D is none either.
    EXPECT_FALSE(tree->IsAncestor(2, 2));
    EXPECT_FALSE(tree->IsAncestor(3, 2));
    // Out of range.
    EXPECT_EQ(tree->GetParentIndex(4), -1);
    // The depth 0 is also that of a top-level node, so a caller cannot tell a bad index by it.
    EXPECT_EQ(tree->GetItemDepth(-1), 0u);
    EXPECT_EQ(tree->GetDescendantCount(9), 0);
    EXPECT_FALSE(tree->IsAncestor(0, 4));
    EXPECT_EQ(tree->EraseItemRecord(4), E_INVALIDARG);
}

// The texts and parents are those of the nodes left over, with the parent indexes as they read
// after the removal.
struct RemovalCase {
    const char* what;
    std::vector<Node> nodes;
    int32_t removed;
    std::vector<std::string> texts;
    std::vector<int32_t> parents;
};

TEST_F(TreeViewTest, RemovingANodeRemovesItsSubtreeAndKeepsParentsRight)
{
    // In the middle subtree case B and C, at 1 and 2, go. E moves from 3 to 1 and F from 4 to 2,
    // so F's parent changes from 3 to 1, while E's parent 0 lies before the gap and stays.
    const RemovalCase cases[] = {
        {"the top of a chain", {{u"A", -1}, {u"B", 0}, {u"C", 1}, {u"D", -1}}, 0, {"D"}, {-1}},
        {"a child before another subtree", {{u"A", -1}, {u"B", 0}, {u"X", -1}, {u"Y", 2}}, 1, {"A", "X", "Y"}, {-1, -1, 1}},
        {"a middle subtree", {{u"A", -1}, {u"B", 0}, {u"C", 1}, {u"E", 0}, {u"F", 3}, {u"G", -1}}, 1,
            {"A", "E", "F", "G"}, {-1, 0, 1, -1}},
        {"a leaf", {{u"A", -1}, {u"B", 0}, {u"C", 0}}, 2, {"A", "B"}, {-1, 0}},
    };
    for (const RemovalCase& removal : cases) {
        BuildTree(removal.nodes);
        // RemoveItem returns the number of nodes left, not the number removed.
        EXPECT_EQ(tree->RemoveItem(removal.removed), int32_t(removal.texts.size())) << removal.what;
        EXPECT_EQ(NodeTexts(*tree), removal.texts) << removal.what;
        EXPECT_EQ(Parents(*tree), removal.parents) << removal.what;
    }
}

TEST_F(TreeViewTest, RemovingANodeDeselectsItsSelectedDescendants)
{
    BuildTree({{u"A", -1}, {u"B", 0}, {u"C", 1}, {u"D", -1}});
    // A and B are expanded first, so that B and C are shown when they are selected.
    tree->SetItemChecked(0, true);
    tree->SetItemChecked(1, true);
    tree->UpdateDescendantVisibility(0);
    tree->SetMultiSelect(true);
    // With multiple selection on, this selects the range from B to C.
    tree->SetSelectedIndex(1, 2, false);
    ASSERT_EQ(tree->GetSelectedCount(), 2);
    // A itself is not selected; its descendants are, and they must take their selection, their
    // checks and the anchor with them. D was neither selected nor checked, so everything falls to
    // zero.
    tree->RemoveItem(0);
    EXPECT_EQ(tree->GetSelectedCount(), 0);
    EXPECT_TRUE(tree->GetSelectedIndexes().empty());
    EXPECT_EQ(tree->GetCheckedCount(), 0);
    EXPECT_EQ(tree->GetAnchor(), -1);
}

TEST_F(TreeViewTest, UncheckedNodesHideTheirDescendants)
{
    BuildTree({{u"A", -1}, {u"B", 0}, {u"C", 1}, {u"D", 0}, {u"E", -1}});
    EXPECT_EQ(ShownTexts(*tree), (std::vector<std::string>{"A", "E"})) << "a new node is unchecked";
    struct Step {
        int32_t node;
        bool checked;
        std::vector<std::string> shown;
    };
    // The steps run on one tree, each from the state the last one left. Collapsing B in the third
    // hides only C, because D hangs on A.
    const Step steps[] = {
        {0, true, {"A", "B", "D", "E"}},
        {1, true, {"A", "B", "C", "D", "E"}},
        {1, false, {"A", "B", "D", "E"}},
        {0, false, {"A", "E"}},
        // C stays hidden below the unchecked B.
        {0, true, {"A", "B", "D", "E"}},
    };
    for (const Step& step : steps) {
        tree->SetItemChecked(step.node, step.checked);
        tree->UpdateDescendantVisibility(step.node);
        EXPECT_EQ(ShownTexts(*tree), step.shown) << step.node << " " << step.checked;
    }
}

TEST_F(TreeViewTest, ExpandersAreEnabledForNodesWithDescendantsAndRowsIndentByDepth)
{
    BuildTree({{u"A", -1}, {u"B", 0}, {u"C", 1}, {u"D", -1}});
    tree->ExpandItem(0);
    tree->ExpandItem(1);
    ASSERT_EQ(ShownTexts(*tree), (std::vector<std::string>{"A", "B", "C", "D"}));
    // C and D have nothing below them, so their boxes are disabled.
    const std::vector<bool> enabled = {true, true, false, false};
    for (int32_t index = 0; index < 4; ++index) {
        ASSERT_TRUE(Expander(index)) << index;
        EXPECT_EQ(Expander(index)->IsEnabled(false), enabled[size_t(index)]) << index;
        // Rows are counted by shown nodes, so the node's index is first turned into a row. The
        // first row's x serves as zero: C at depth 2 stands 2 * 12 = 24 to its right.
        const RCPtr<LListBoxItem> row = tree->GetRowControl(tree->GetItemControlIndex(index));
        EXPECT_EQ(row->GetPositionInParent().x - tree->GetRowControl(0)->GetPositionInParent().x,
            double(tree->GetItemDepth(index)) * kExpanderWidth) << index;
    }
    // Rows past the last node stand at the left with a disabled box.
    const RCPtr<LListBoxItem> spare = tree->GetRowControl(6);
    // The four nodes take rows 0 to 3, so row 6 has no node and must carry no indent.
    ASSERT_TRUE(spare);
    EXPECT_EQ(spare->GetPositionInParent().x, tree->GetRowControl(0)->GetPositionInParent().x);
}

TEST_F(TreeViewTest, APressOnAnExpanderChecksShowsAndSelects)
{
    BuildTree({{u"A", -1}, {u"B", 0}, {u"C", -1}});
    const RCPtr<ListLog> log = MakeListLog(RCPtr<LControl>(tree.Get()));
    RCPtr<NotificationLog> checks = MakeLog();
    // Both notifications are watched, so the comparison below also shows that no click was
    // reported beside the check change.
    checks->Watch(RCPtr<LControl>(tree.Get()), {NID_ITEM_CHECK_CHANGE, NID_ITEM_CHECKBOX_CLICKED});
    Click(ExpanderPoint(0));
    EXPECT_TRUE(tree->IsItemChecked(0));
    EXPECT_EQ(ShownTexts(*tree), (std::vector<std::string>{"A", "B", "C"}));
    // Row 1 held C before the press; it shows B now without the test refreshing the rows.
    EXPECT_EQ(Narrow(tree->GetRowControl(1)->GetText()), "B");
    EXPECT_EQ(tree->GetSelectedIndexes(), (std::vector<uint32_t>{0}));
    EXPECT_EQ(checks->entries, (std::vector<std::string>{"tree:NID_ITEM_CHECK_CHANGE"}));
    // Rows refreshed by scrolling or a program never report a check change.
    checks->entries.clear();
    tree->SetItemChecked(0, false);
    tree->UpdateDescendantVisibility(0);
    tree->RefreshItemControls(0);
    EXPECT_TRUE(checks->entries.empty());
    EXPECT_EQ(ShownTexts(*tree), (std::vector<std::string>{"A", "C"}));
}

TEST_F(TreeViewTest, AClickModeExpanderReportsAClick)
{
    BuildTree({{u"A", -1}, {u"B", 0}});
    // With the toggle off a press is only reported, and expanding the node is left to whoever
    // receives it.
    tree->SetCheckBoxesAutoToggle(false);
    RCPtr<NotificationLog> checks = MakeLog();
    checks->Watch(RCPtr<LControl>(tree.Get()), {NID_ITEM_CHECK_CHANGE, NID_ITEM_CHECKBOX_CLICKED});
    Click(ExpanderPoint(0));
    EXPECT_EQ(checks->entries, (std::vector<std::string>{"tree:NID_ITEM_CHECKBOX_CLICKED"}));
    EXPECT_FALSE(tree->IsItemChecked(0)) << "the box does not toggle in click mode";
}

TEST_F(TreeViewTest, SortingIsRefused)
{
    BuildTree({{u"b", -1}, {u"a", 0}, {u"c", -1}});
    // Parents are stored as indexes, so sorting by text alone would break the tree: "a" would land
    // at 0 with the parent index 0 and become its own parent.
    EXPECT_FALSE(tree->SortAllItems());
    EXPECT_EQ(tree->SortItems(0, 3), E_NOTIMPL);
    EXPECT_EQ(NodeTexts(*tree), (std::vector<std::string>{"b", "a", "c"}));
}

TEST_F(TreeViewTest, SwappingMovesWholeNodes)
{
    BuildTree({{u"A", -1}, {u"B", 0}, {u"C", -1}});
    tree->SetItemChecked(0, true);
    EXPECT_EQ(tree->SwapItems(0, 2), S_OK);
    EXPECT_EQ(NodeTexts(*tree), (std::vector<std::string>{"C", "B", "A"}));
    // B keeps the parent index 0 and so hangs on C now, which took A's place. The check goes with
    // A to index 2, and the count stays 1.
    EXPECT_EQ(Parents(*tree), (std::vector<int32_t>{-1, 0, -1}));
    EXPECT_TRUE(tree->IsItemChecked(2));
    EXPECT_EQ(tree->GetCheckedCount(), 1);
}

// A newParent of -1 means the top level. The result is the moved node's new index, or the index
// passed in when the move is refused.
struct MoveCase {
    const char* what;
    int32_t index, newParent, result;
    std::vector<std::string> texts;
    std::vector<int32_t> parents;
};

TEST_F(TreeViewTest, MovingANodeTakesItsSubtreeAlong)
{
    const std::vector<Node> nodes = {{u"A", -1}, {u"B", 0}, {u"C", 1}, {u"X", -1}, {u"Y", 3}};
    // In the first case B and C are lifted out, which brings X from 3 to 1 and Y from 4 to 2. B
    // lands behind Y, at 3, with X's new index 1 as its parent, and C follows at 4 with the parent
    // 3.
    const MoveCase cases[] = {
        {"under another parent", 1, 3, 3, {"A", "X", "Y", "B", "C"}, {-1, -1, 1, 1, 3}},
        {"to the top level", 1, -1, 3, {"A", "X", "Y", "B", "C"}, {-1, -1, 1, -1, 3}},
        {"refused: the first node", 0, 3, 0, {"A", "B", "C", "X", "Y"}, {-1, 0, 1, -1, 3}},
        {"refused: its present parent", 1, 0, 1, {"A", "B", "C", "X", "Y"}, {-1, 0, 1, -1, 3}},
        {"refused: into its own subtree", 1, 2, 1, {"A", "B", "C", "X", "Y"}, {-1, 0, 1, -1, 3}},
        {"refused: out of range", 7, 0, 7, {"A", "B", "C", "X", "Y"}, {-1, 0, 1, -1, 3}},
    };
    for (const MoveCase& move : cases) {
        // Accepted moves change the tree, so each case starts from a new one.
        BuildTree(nodes);
        EXPECT_EQ(tree->MoveItem(move.index, move.newParent), move.result) << move.what;
        EXPECT_EQ(NodeTexts(*tree), move.texts) << move.what;
        EXPECT_EQ(Parents(*tree), move.parents) << move.what;
    }
}

} // namespace
} // namespace KX::Testing
