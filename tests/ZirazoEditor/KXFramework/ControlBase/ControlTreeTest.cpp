/*
 * Exercises the ownership, ordering and focus rules of a control tree through small trees built
 * for each test. A control made with a parent attaches itself in its constructor; from then on the
 * tree keeps it alive, and an RCPtr held by the test is an extra outside reference. The tests then
 * drop references, move children or edit layout descriptors, and read the result back through
 * child counts, names in a given order, or the shared counter TestControl::s_destroyed. That
 * counter is static, so a test that checks it sets it to zero before making its first control.
 */
#include "ControlTestSupport.h"

#include "KXFramework/ObjectBase/Exception.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KX::ControlTesting {
namespace {

// Asks for the child at each index under the given order, so the result shows the sequence
// GetChildAt works out and not the way the children are stored. A parent without children gives an
// empty vector.
std::vector<std::string> NamesInOrder(const LControl& parent, int32_t order)
{
    std::vector<std::string> names;
    for (uint32_t index = 0; index < parent.GetChildCount(); ++index)
        names.push_back(ToUtf8(parent.GetChildAt(index, order)->GetName()));
    return names;
}

// Four controls exist, but the test holds an outside reference to the parent alone. Dropping it
// has to take down both levels below, which brings the counter to 4: parent, first, grandchild and
// second.
TEST(ControlTree, TheLastOutsideReleaseOfTheParentFreesTheSubtree)
{
    TestControl::s_destroyed = 0;
    RCPtr<LControl> parent = MakeControl(nullptr, "parent");
    // The raw pointer adds no outside reference: the tree owns the control once the constructor
    // has attached it. It dangles as soon as the parent is released, so it may be used only before
    // that.
    LControl* first = new TestControl(parent.Get(), "first");
    new TestControl(first, "grandchild");
    new TestControl(parent.Get(), "second");
    EXPECT_EQ(parent->GetChildCount(), 2u);
    // One internal reference per direct child, so first and second make 2; the grandchild is not
    // part of this count.
    EXPECT_EQ(parent->GetInternalReferenceCount(), 2);
    EXPECT_EQ(first->GetParent(), parent.Get());
    parent = nullptr;
    EXPECT_EQ(TestControl::s_destroyed, 4);
}

// A child listening to its parent (as a scroll bar does for sibling keys) makes the parent hold
// the child through the registration; the parent's last release must still free both.
TEST(ControlTree, AChildListeningToItsParentIsFreedWithIt)
{
    TestControl::s_destroyed = 0;
    RCPtr<LControl> parent = MakeControl(nullptr, "parent");
    LControl* listener = new TestControl(parent.Get(), "listener");
    ASSERT_NE(listener->RegisterNotification(RCPtr<LNotificationDistributor>(parent.Get()), u"NID_SIBLING_KEY", 0),
        nullptr);
    parent = nullptr;
    EXPECT_EQ(TestControl::s_destroyed, 2);
}

// Here both kinds of hold meet: the registration ties the child to the parent, and kept ties it to
// the test. Freeing the parent must end the registration without freeing the child, so one
// destruction is counted and no internal reference stays on kept.
TEST(ControlTree, AChildKeptFromOutsideNoLongerListensToItsFreedParent)
{
    TestControl::s_destroyed = 0;
    RCPtr<LControl> parent = MakeControl(nullptr, "parent");
    const RCPtr<LControl> kept = MakeControl(parent.Get(), "kept");
    kept->RegisterNotification(RCPtr<LNotificationDistributor>(parent.Get()), u"NID_SIBLING_KEY", 0);
    parent = nullptr;
    EXPECT_EQ(TestControl::s_destroyed, 1);
    EXPECT_EQ(kept->GetInternalReferenceCount(), 0);
}

// The dying parent has to clear the link in a surviving child, or GetParent would return a
// dangling pointer. The root window is looked up through the top of the tree, and the detached
// child has none of its own, so that lookup gives an empty reference instead of failing.
TEST(ControlTree, AChildHeldFromOutsideOutlivesItsParentDetached)
{
    TestControl::s_destroyed = 0;
    RCPtr<LControl> parent = MakeControl(nullptr, "parent");
    const RCPtr<LControl> kept = MakeControl(parent.Get(), "kept");
    parent = nullptr;
    EXPECT_EQ(TestControl::s_destroyed, 1);
    EXPECT_EQ(kept->GetParent(), nullptr);
    EXPECT_FALSE(kept->GetRootWindowRef());
}

// AttachToParent tells its outcomes apart by result code: S_FALSE when the control is already
// there, E_FAIL when the name is taken, S_OK for a move or a detach. In the first two cases
// neither the child count nor the control's parent changes.
TEST(ControlTree, AttachingAndDuplicateNames)
{
    const RCPtr<LControl> parent = MakeControl(nullptr, "parent");
    const RCPtr<LControl> other = MakeControl(nullptr, "other");
    const RCPtr<LControl> child = MakeControl(parent.Get(), "child");
    EXPECT_EQ(child->AttachToParent(parent), S_FALSE);
    EXPECT_EQ(parent->GetChildCount(), 1u);

    const RCPtr<LControl> twin = MakeControl(nullptr, "child");
    EXPECT_EQ(twin->AttachToParent(parent), E_FAIL);
    EXPECT_EQ(parent->GetChildCount(), 1u);
    EXPECT_EQ(twin->GetParent(), nullptr);
    EXPECT_EQ(parent->GetChildren().Add(RCPtr<LControl>()), E_INVALIDARG);

    // Moving needs no detach first: the old parent loses the child and the internal reference that
    // came with it, so both of its counts fall to 0.
    EXPECT_EQ(child->AttachToParent(other), S_OK);
    EXPECT_EQ(parent->GetChildCount(), 0u);
    EXPECT_EQ(parent->GetInternalReferenceCount(), 0);
    EXPECT_EQ(other->GetChildControl(FromUtf8("child")), child);
    // An empty parent reference means detach, and it succeeds.
    EXPECT_EQ(child->AttachToParent(RCPtr<LControl>()), S_OK);
    EXPECT_EQ(other->GetChildCount(), 0u);
}

// A control made under a parent that already has a child of its name stays whole and unattached.
TEST(ControlTree, AControlRefusedInItsConstructorIsNotDestroyed)
{
    const RCPtr<LControl> parent = MakeControl(nullptr, "parent");
    const RCPtr<LControl> first = MakeControl(parent.Get(), "twin");
    const RCPtr<LControl> second = MakeControl(parent.Get(), "twin");
    ASSERT_TRUE(second);
    // The refused attach leaves no stray reference behind: the one counted here is held by second
    // itself.
    EXPECT_EQ(second->GetReferenceCount(), 1);
    EXPECT_EQ(second->GetParent(), nullptr);
    EXPECT_EQ(parent->GetChildCount(), 1u);
    EXPECT_EQ(parent->GetChildControl(FromUtf8("twin")), first);
}

// The window is stored at the top-level control and looked up from there. Setting it on a child is
// therefore refused with E_FAIL, while setting it on top makes it visible from the child at once.
TEST(ControlTree, RootWindowComesFromTheTopLevelControl)
{
    const RCPtr<LControl> top = MakeControl(nullptr, "top");
    const RCPtr<LControl> child = MakeControl(top.Get(), "child");
    EXPECT_FALSE(child->GetRootWindowRef());
    const RCPtr<LRootWindow> window(new TestRootWindow(96, 96, 1.0));
    EXPECT_EQ(LControl::SetRootWindow(child, window), E_FAIL);
    EXPECT_EQ(LControl::SetRootWindow(top, window), S_OK);
    EXPECT_EQ(child->GetRootWindowRef(), window);
    EXPECT_EQ(child->GetRootControl(), top.Get());
}

// One row of the ordering table: the layout fields that decide where a child stands in paint and
// tab order.
struct OrderedChild {
    const char* name;
    int32_t tabStop;
    int32_t zOrder;
    bool clip;
    bool xDocked;
    bool yDocked;
};

// Paint order puts clipped, undocked children first by rising zOrder (low 1, lowTwin 1, high 9),
// then the docked ones in spite of their negative zOrder, and the unclipped child last. Tab order
// looks at tabStop alone: -7, -2, 1, 2, 2, 3. In both orders low and lowTwin tie and stay in the
// order they were added.
TEST(ChildControlList, PaintAndTabOrders)
{
    const OrderedChild children[] = {
        {"free", 3, 0, false, false, false},
        {"dockedBoth", 1, -5, true, true, true},
        {"high", -2, 9, true, false, false},
        {"low", 2, 1, true, false, false},
        {"dockedX", -7, -9, true, true, false},
        {"lowTwin", 2, 1, true, false, false},
    };
    const RCPtr<LControl> parent = MakeControl(nullptr, "parent");
    std::vector<RCPtr<LControl>> kept;
    for (const OrderedChild& c : children) {
        RCPtr<LLayoutDescriptor> layout;
        kept.push_back(MakeLaidOutControl(parent.Get(), c.name, layout));
        layout->tabStop = c.tabStop;
        layout->zOrder = c.zOrder;
        kept.back()->SetClip(c.clip);
        layout->xDocked = c.xDocked;
        layout->yDocked = c.yDocked;
    }
    EXPECT_EQ(NamesInOrder(*parent, LControl::kPaintOrder),
              (std::vector<std::string>{"low", "lowTwin", "high", "dockedX", "dockedBoth", "free"}));
    EXPECT_EQ(NamesInOrder(*parent, LControl::kTabOrder),
              (std::vector<std::string>{"dockedX", "high", "dockedBoth", "low", "lowTwin", "free"}));
    EXPECT_EQ(parent->GetUnclippedDescendantCount(), 1);

    // A change of a layout shows once the list changes again.
    kept[0]->SetClip(true);
    EXPECT_EQ(NamesInOrder(*parent, LControl::kPaintOrder).front(), "free");
    EXPECT_EQ(parent->GetUnclippedDescendantCount(), 0);
}

// The count covers the whole subtree, so a change deep down has to travel up through each parent.
// Detaching middle takes the leaf's 1 away from top, and attaching it again brings it back,
// although the leaf itself was not touched.
TEST(ChildControlList, UnclippedCountsReachEveryAncestor)
{
    const RCPtr<LControl> top = MakeControl(nullptr, "top");
    const RCPtr<LControl> middle = MakeControl(top.Get(), "middle");
    RCPtr<LLayoutDescriptor> layout;
    const RCPtr<LControl> leaf = MakeLaidOutControl(nullptr, "leaf", layout);
    // Written straight into the layout while the leaf has no parent, so that the attach below
    // already sees an unclipped control.
    layout->clip = false;
    leaf->AttachToParent(middle);
    EXPECT_EQ(middle->GetUnclippedDescendantCount(), 1);
    EXPECT_EQ(top->GetUnclippedDescendantCount(), 1);
    middle->AttachToParent(RCPtr<LControl>());
    EXPECT_EQ(top->GetUnclippedDescendantCount(), 0);
    middle->AttachToParent(top);
    EXPECT_EQ(top->GetUnclippedDescendantCount(), 1);
}

// The insertion traced: a (5) stands alone, b (1) goes before it, c (5) finds nothing larger and
// goes to the end, d (0) goes before b. That gives d, b, a, c, and a later Sort must leave the
// equal pair a, c as it is.
TEST(ChildControlList, SortByLayoutOrderKeepsArrivalOrderOfEquals)
{
    const RCPtr<LControl> parent = MakeControl(nullptr, "parent");
    const int32_t orders[] = {5, 1, 5, 0};
    const char* names[] = {"a", "b", "c", "d"};
    std::vector<RCPtr<LControl>> kept;
    for (int i = 0; i < 4; ++i) {
        RCPtr<LLayoutDescriptor> layout;
        kept.push_back(MakeLaidOutControl(nullptr, names[i], layout));
        // Must be set before the attach, because the position is chosen from layoutOrder at that
        // moment.
        layout->layoutOrder = orders[i];
        kept.back()->AttachToParent(parent);
    }
    EXPECT_EQ(NamesInOrder(*parent, LControl::kInsertionOrder), (std::vector<std::string>{"d", "b", "a", "c"}))
        << "a child with a smaller order goes before the first larger one";
    parent->GetChildren().Sort();
    EXPECT_EQ(NamesInOrder(*parent, LControl::kInsertionOrder), (std::vector<std::string>{"d", "b", "a", "c"}));
}

// Layouts refer to siblings by name, so a rename has to rewrite those names too. It does so just
// for children after the renamed one, on position and size references alike, and only where the
// spelling matches exactly.
TEST(ChildControlList, RenameChildEditsTheReferencesOfLaterSiblings)
{
    const RCPtr<LControl> parent = MakeControl(nullptr, "parent");
    RCPtr<LLayoutDescriptor> before, renamedLayout, after;
    const RCPtr<LControl> earlier = MakeLaidOutControl(parent.Get(), "earlier", before);
    const RCPtr<LControl> renamed = MakeLaidOutControl(parent.Get(), "knob", renamedLayout);
    const RCPtr<LControl> later = MakeLaidOutControl(parent.Get(), "label", after);
    before->xPosition.referenceName = FromUtf8("knob");
    after->xPosition.referenceName = FromUtf8("knob");
    after->ySize.referenceName = FromUtf8("knob");
    after->yPosition.referenceName = FromUtf8("Knob");

    LControl::ChildControlList& list = parent->GetChildren();
    // The three refusals come before the real rename and must leave the name alone: its own name
    // gives S_FALSE, a sibling's name E_FAIL, and a control that is not a child E_INVALIDARG.
    EXPECT_EQ(list.RenameChild(renamed, FromUtf8("knob")), S_FALSE);
    EXPECT_EQ(list.RenameChild(renamed, FromUtf8("label")), E_FAIL);
    EXPECT_EQ(list.RenameChild(MakeControl(nullptr, "stranger"), FromUtf8("x")), E_INVALIDARG);
    EXPECT_EQ(list.RenameChild(renamed, FromUtf8("dial")), S_OK);
    EXPECT_EQ(ToUtf8(renamed->GetName()), "dial");
    EXPECT_EQ(ToUtf8(after->xPosition.referenceName), "dial");
    EXPECT_EQ(ToUtf8(after->ySize.referenceName), "dial");
    EXPECT_EQ(ToUtf8(after->yPosition.referenceName), "Knob") << "names match exactly";
    EXPECT_EQ(ToUtf8(before->xPosition.referenceName), "knob") << "earlier siblings are left alone";
}

TEST(ChildControlList, IndexesAndErrors)
{
    const RCPtr<LControl> parent = MakeControl(nullptr, "parent");
    const RCPtr<LControl> a = MakeControl(parent.Get(), "a");
    const RCPtr<LControl> stranger = MakeControl(nullptr, "stranger");
    EXPECT_EQ(parent->GetChildIndex(a.Get(), LControl::kTabOrder), 0);
    // Looking up a control that is no child is an ordinary miss and gives -1, whereas a bad index
    // or order passed to GetChildAt throws.
    EXPECT_EQ(parent->GetChildIndex(stranger.Get()), -1);
    EXPECT_THROW(parent->GetChildAt(1), std::exception);
    // Index 0 is valid here, so the exception comes from the order value 3.
    EXPECT_THROW(parent->GetChildAt(0, 3), std::exception);
}

// Each child is followed by its own subtree before the next sibling, which puts a2x ahead of b.
TEST(ControlTree, DescendantsDepthFirst)
{
    const RCPtr<LControl> top = MakeControl(nullptr, "top");
    LControl* a = new TestControl(top.Get(), "a");
    new TestControl(a, "a1");
    LControl* a2 = new TestControl(a, "a2");
    new TestControl(a2, "a2x");
    new TestControl(top.Get(), "b");
    RCPtrArray<LControl> descendants;
    // Put in beforehand to show that the call replaces the contents of the array: top is missing
    // from the names read back below.
    descendants.Add(top);
    EXPECT_EQ(top->GetAllDescendants(descendants), 5u);
    std::vector<std::string> names;
    for (uint32_t i = 0; i < descendants.GetCount(); ++i)
        names.push_back(ToUtf8((*descendants.GetAt(i))->GetName()));
    EXPECT_EQ(names, (std::vector<std::string>{"a", "a1", "a2", "a2x", "b"}));
}

// Children that are displayed, focusable and each given a tab stop.
class TabStopTest : public ::testing::Test {
protected:
    // Makes a child under the fixture's parent with a rectangle, a tab stop and the wanted
    // focusability, and keeps a reference in kept so that it lives until the fixture goes.
    RCPtr<LControl> AddChild(const char* name, int32_t tabStop, bool focusable = true)
    {
        RCPtr<LLayoutDescriptor> layout;
        RCPtr<LControl> child = MakeLaidOutControl(parent.Get(), name, layout);
        layout->tabStop = tabStop;
        child->SetRect({0, 0, 10, 10});
        child->SetNotFocusable(!focusable);
        // Set again as the last step, so the requested value holds whatever the setters above did
        // to the layout.
        layout->tabStop = tabStop;
        kept.push_back(child);
        return child;
    }

    void SetUp() override
    {
        parent = MakeControl(nullptr, "parent");
        parent->SetRect({0, 0, 100, 100});
        // A parent marked not focusable keeps its children from taking the focus, so the flag is
        // cleared before any child is added.
        parent->SetNotFocusable(false);
    }

    RCPtr<LControl> parent;
    std::vector<RCPtr<LControl>> kept;
};

// Sorted by tab stop the ring is none (-4), a (1), c (3). The second argument true walks it
// backwards, and both directions wrap at the ends: forward from c leads to none, backward from
// none leads to c. A control outside the parent has no place in the ring and gets an empty result.
TEST_F(TabStopTest, WalksTheTabOrderWrappingAround)
{
    const RCPtr<LControl> c = AddChild("c", 3);
    const RCPtr<LControl> a = AddChild("a", 1);
    const RCPtr<LControl> none = AddChild("none", -4);
    EXPECT_EQ(parent->GetNextTabStop(a, false), c);
    EXPECT_EQ(parent->GetNextTabStop(c, false), none) << "a child without a tab stop is still visited";
    EXPECT_EQ(parent->GetNextTabStop(none, true), c);
    EXPECT_EQ(parent->GetNextTabStop(a, true), none);
    EXPECT_EQ(parent->GetFirstTabStop(), none);
    EXPECT_EQ(parent->GetLastTabStop(), c);
    EXPECT_FALSE(parent->GetNextTabStop(MakeControl(nullptr, "stranger"), false));

    // A hidden child is stepped over, so the walk from a goes past c and wraps to none.
    c->SetVisible(false);
    EXPECT_EQ(parent->GetNextTabStop(a, false), none);
}

// With a single child the walk comes back to its start. The start is tested like any other
// candidate, so once disabled it is no longer returned and the result is empty.
TEST_F(TabStopTest, OneChildIsItsOwnNextStopWhileUsable)
{
    const RCPtr<LControl> only = AddChild("only", 1);
    EXPECT_EQ(parent->GetNextTabStop(only, false), only);
    only->SetEnabled(false);
    EXPECT_FALSE(parent->GetNextTabStop(only, false));
}

// The inert child is skipped from both ends, which is why the first and the last stop are the same
// leaf.
TEST_F(TabStopTest, FocusGoesToLeavesNotToContainers)
{
    const RCPtr<LControl> leaf = AddChild("leaf", 1);
    const RCPtr<LControl> inert = AddChild("inert", 2, false);
    EXPECT_TRUE(leaf->CanTakeFocus());
    EXPECT_FALSE(inert->CanTakeFocus());
    EXPECT_TRUE(parent->PassesFocusToChildren());
    EXPECT_FALSE(parent->CanTakeFocus()) << "a container that hands the focus down never takes it";
    EXPECT_EQ(parent->GetFirstTabStop(), leaf);
    EXPECT_EQ(parent->GetLastTabStop(), leaf);

    parent->SetNotFocusable(true);
    EXPECT_FALSE(leaf->CanTakeFocus()) << "an ancestor that is not focusable keeps its subtree out";
    // A focus scope ends the upward check at the leaf, so the parent's flag no longer counts
    // against it.
    leaf->SetFocusScope(true);
    EXPECT_TRUE(leaf->CanTakeFocus());
}

} // namespace
} // namespace KX::ControlTesting
