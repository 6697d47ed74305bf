// The splitters: the drag limits a follower and a partner set, the partner's size following the
// drag and the splitter placed against it again, the correction after a re-layout that squeezes a
// follower, the looks and the sizing cursors.

#include "LevelMeterTestSupport.h"

#include "KXFramework/ControlBase/Control/ControlConditions.h"

#include <gtest/gtest.h>

namespace KX::Testing {
namespace {

using namespace ControlConditions;

// Lays panels out around a splitter and checks the positions, sizes, limits, cursors and looks
// that result. Descriptors come first: the static helpers return them, tests adjust them, and
// MakeFrame turns them into live controls. Placements find siblings by name, so "split" and "left"
// must match between the helpers. Drags grab the splitter 2 units in, so an unclamped drag leaves
// it at the pointer minus 2. The constant stands for no upper limit; doubles of this size still
// step by 1, so adding 2 to it stays exact for the equality check.
constexpr double kUnlimited = 4503599627370496.0; // 2^52

// A panel of 1000 x 100 whose children the test lays out through their placements.
class SplitterTest : public WindowFixture {
protected:
    // The frame is a child of a hung top panel rather than the top itself, so its width comes from
    // its own placement. That lets a test shrink it through SetPlacement and have the children
    // laid out again. The height is fixed at 100, which the horizontal test counts on.
    RCPtr<LControl> MakeFrame(std::vector<RCPtr<LControlDescriptor>> children, double width = 1000)
    {
        ControlSpec spec = Spec(kPanelClassName, u"frame", {0, 0, width, 100});
        spec.children = std::move(children);
        const RCPtr<LControl> top = Create(*app, Spec(kPanelClassName, u"top", {0, 0, 1000, 100}));
        top->SetRect({0, 0, 1000, 100});
        Hang(top);
        return app->GetControlFactory()->CreateControl(MakeDescriptor(spec), top);
    }
    static RCPtr<LControlDescriptor> Splitter(double x, int32_t order)
    {
        return Ordered(Spec(kSplitterVClassName, u"split", {x, 0, 4, 100}, 0, 7), order);
    }
    // A sibling positioned against the splitter at the relative offset, reaching to the absolute
    // far edge in the frame, no narrower than its natural width.
    static RCPtr<LControlDescriptor> Follower(float relative, double farEdge, double natural)
    {
        RCPtr<LControlDescriptor> descriptor = Ordered(Spec(kPanelClassName, u"right", {0, 0, 10, 100}), 2);
        RCPtr<LLayoutDescriptor> layout = descriptor->GetLayout();
        // The relative part counts in widths of the splitter: with the splitter at 275 and 4 wide,
        // 0 starts the panel at 275 and 1 starts it at 279.
        layout->xPosition = {0.0f, kPositionSibling, WideString(u"split"), relative, 0.0};
        // With a relative part of 0 the absolute part acts as the far edge, not as a width: a
        // start of 279 and an edge of 579 give 300.
        layout->xSize = {kSizeParent, {}, 0.0f, farEdge};
        layout->xMinSize = {kLimitSelf, {}, 0.0f, natural};
        return descriptor;
    }
    // A left panel of that width and natural width; the splitter placed at its right edge.
    static std::vector<RCPtr<LControlDescriptor>> PartneredPair(double width, double natural)
    {
        RCPtr<LControlDescriptor> left = Ordered(Spec(kPanelClassName, u"left", {0, 0, width, 100}), 0);
        left->GetLayout()->xMinSize = {kLimitSelf, {}, 0.0f, natural};
        RCPtr<LControlDescriptor> split = Splitter(0, 1);
        // Replaces the x of 0 given above: a relative offset of 1 puts the splitter at the left
        // panel's far edge, so a width of 200 places it at 200. This reference to a sibling is
        // also what makes the left panel its partner.
        split->GetLayout()->xPosition = {0.0f, kPositionSibling, WideString(u"left"), 1.0f, 0.0};
        return {left, split};
    }
    // Presses the splitter 2 units into it, moves the pointer by the distance and releases it.
    void DragBy(LControl& splitter, double distance)
    {
        // Read before the press, since the splitter's position changes during the drag and the
        // release must use the same starting point.
        const double grab = splitter.GetPosition().x + 2;
        Press(splitter, {grab, 50});
        MoveTo(splitter, {grab + distance, 50});
        Release(splitter, {grab + distance, 50});
    }
};

// Both followers are 300 wide with a natural width of 250, so 50 units are to spare. At offset 0
// they bound the drag below, 275 - 50 = 225; at offset 1 they bound it above, 275 + 50 = 325.
TEST_F(SplitterTest, AFollowerAtRelativeOffsetZeroLimitsTheDragDownwardsAndAtOneUpwards)
{
    const struct {
        float relative;
        double farEdge;
        double lowest, highest;
    } cases[] = {
        {0.0f, 575, 225, kUnlimited}, // 300 wide from the splitter's near edge
        {1.0f, 579, 0, 325},          // 300 wide from its far edge
    };
    for (const auto& c : cases) {
        const RCPtr<LControl> frame = MakeFrame({Splitter(275, 1), Follower(c.relative, c.farEdge, 250)});
        const RCPtr<LSplitterV> split = ChildAs<LSplitterV>(*frame, u"split");
        ASSERT_TRUE(split);
        ASSERT_EQ(ChildAs<LControl>(*frame, u"right")->GetSize().x, 300);
        Press(*split, {277, 50});
        // One unit of movement gets the drag going before the limits are read; they are kept in
        // pointer coordinates, hence the 2 added to the splitter's positions.
        MoveTo(*split, {278, 50});
        EXPECT_EQ(split->GetDragMinimum(), c.lowest + 2) << "the limits bound the pointer grabbed 2 units in";
        EXPECT_EQ(split->GetDragMaximum(), c.highest + 2);
        // Pointer 2 asks for position 0: the first case stops at 225, while the second reaches its
        // lowest value, 0.
        MoveTo(*split, {2, 50});
        EXPECT_EQ(split->GetPosition().x, c.lowest) << "relative offset " << c.relative;
        MoveTo(*split, {902, 50});
        // Pointer 902 asks for 900. Without an upper limit the splitter gets there, so the
        // expected value is the requested position and not the huge constant; otherwise it stops
        // at 325.
        EXPECT_EQ(split->GetPosition().x, c.relative == 0.0f ? 900 : c.highest) << "relative offset " << c.relative;
        Release(*split, {902, 50});
    }
}

// The partner is 200 wide and may shrink to 120, which leaves 80 units to the left. There is no
// follower here, so the partner alone sets the limits.
TEST_F(SplitterTest, APartnerMayShrinkToItsNaturalWidthAndFollowsTheDrag)
{
    const RCPtr<LControl> frame = MakeFrame(PartneredPair(200, 120));
    const RCPtr<LSplitterV> split = ChildAs<LSplitterV>(*frame, u"split");
    const RCPtr<LControl> left = ChildAs<LControl>(*frame, u"left");
    ASSERT_EQ(split->GetPosition().x, 200);

    Press(*split, {202, 50});
    MoveTo(*split, {150, 50});
    EXPECT_EQ(split->GetPosition().x, 148);
    EXPECT_EQ(left->GetSize().x, 148) << "the partner's width follows the drag";
    // Asks for position 0, which is 120 short of the partner's natural width, so both the splitter
    // and the partner's far edge stop at 120.
    MoveTo(*split, {2, 50});
    EXPECT_EQ(split->GetPosition().x, 120) << "at most 80 to the left";
    EXPECT_EQ(left->GetSize().x, 120);
    // Coming back from beyond the limit, the position follows from the pointer and the grab point
    // alone: 252 - 2 = 250. The overshoot of the previous move leaves no trace.
    MoveTo(*split, {252, 50});
    Release(*split, {252, 50});
    EXPECT_EQ(left->GetSize().x, 250) << "200 plus the movement";
    EXPECT_EQ(split->GetPosition().x, 250);
    PositionPlacement position;
    SizePlacement size;
    // Axis 0 is x. The drag must end with the sibling reference restored and no absolute offset; a
    // leftover offset would keep the splitter away from its partner's edge in later layouts.
    split->GetPlacement(0, position, size);
    EXPECT_EQ(position.reference, kPositionSibling) << "placed against the partner again";
    EXPECT_EQ(position.referenceName, WideString(u"left"));
    EXPECT_EQ(position.relOffset, 1.0f);
    EXPECT_EQ(position.absOffset, 0.0);
    EXPECT_FALSE(split->GetPartner()) << "let go after the drag";
}

TEST_F(SplitterTest, APartnerWithAMaximumLimitsTheDragUpwards)
{
    std::vector<RCPtr<LControlDescriptor>> pair = PartneredPair(200, 120);
    // Set on the descriptor before the frame is built from it. The drag asks for 200 + 500 = 700
    // and stops where the partner reaches 260.
    pair[0]->GetLayout()->xMaxSize = {kLimitSelf, {}, 0.0f, 260};
    const RCPtr<LControl> frame = MakeFrame(pair);
    const RCPtr<LSplitterV> split = ChildAs<LSplitterV>(*frame, u"split");
    DragBy(*split, 500);
    EXPECT_EQ(split->GetPosition().x, 260);
    EXPECT_EQ(ChildAs<LControl>(*frame, u"left")->GetSize().x, 260);
}

// At a frame width of 500 the follower has 500 - 204 = 296. At 300 it would get only 96, which is
// 54 short of its natural 150, so the partner shrinks from 200 to 146. That is still above the
// partner's own minimum of 120.
TEST_F(SplitterTest, AShrinkingFrameMovesAPartneredSplitterBackForASqueezedFollower)
{
    std::vector<RCPtr<LControlDescriptor>> children = PartneredPair(200, 120);
    RCPtr<LControlDescriptor> right = Follower(1.0f, 0, 150);
    // Replaces the absolute far edge with the frame's own, so that shrinking the frame squeezes
    // the follower.
    right->GetLayout()->xSize = {kSizeParent, {}, 1.0f, 0.0};
    children.push_back(right);
    const RCPtr<LControl> frame = MakeFrame(children, 500);
    const RCPtr<LControl> split = frame->GetChildControl(WideString(u"split"));
    ASSERT_EQ(frame->GetChildControl(WideString(u"right"))->GetSize().x, 296);

    PositionPlacement position;
    SizePlacement size;
    // Reads the placement first and changes only the absolute width, so the frame's position and
    // the rest of its size rule stay as they were.
    frame->GetPlacement(0, position, size);
    size.absOffset = 300;
    frame->SetPlacement(0, position, size);
    ASSERT_EQ(frame->GetSize().x, 300);
    EXPECT_EQ(frame->GetChildControl(WideString(u"left"))->GetSize().x, 146) << "the partner gives way";
    EXPECT_EQ(split->GetPosition().x, 146);
    EXPECT_EQ(frame->GetChildControl(WideString(u"right"))->GetPosition().x, 150);
    EXPECT_EQ(frame->GetChildControl(WideString(u"right"))->GetSize().x, 150) << "kept at its natural width";
}

// With the frame at 400 only 121 units remain beyond the splitter's far edge at 279, less than the
// follower's natural 250. Having no partner to take the loss, the splitter stays at 275 all the
// same.
TEST_F(SplitterTest, ASplitterNotPlacedAgainstASiblingIsNeverMovedByALayout)
{
    RCPtr<LControlDescriptor> right = Follower(1.0f, 0, 250);
    right->GetLayout()->xSize = {kSizeParent, {}, 1.0f, 0.0};
    const RCPtr<LControl> frame = MakeFrame({Splitter(275, 1), right});
    const RCPtr<LControl> split = frame->GetChildControl(WideString(u"split"));
    PositionPlacement position;
    SizePlacement size;
    frame->GetPlacement(0, position, size);
    size.absOffset = 400;
    frame->SetPlacement(0, position, size);
    ASSERT_LT(frame->GetChildControl(WideString(u"right"))->GetSize().x, 251) << "squeezed to its natural width";
    EXPECT_EQ(split->GetPosition().x, 275);
}

TEST_F(SplitterTest, AMissingPartnerLeavesTheSplitterToItsFollowers)
{
    RCPtr<LControlDescriptor> split = Splitter(275, 1);
    // No sibling has this name, so only the absolute offset counts and the splitter lands at 275.
    // The drag asks for 475, but the follower's 50 spare units still stop it at 325.
    split->GetLayout()->xPosition = {0.0f, kPositionSibling, WideString(u"nobody"), 1.0f, 275.0};
    const RCPtr<LControl> frame = MakeFrame({split, Follower(1.0f, 579, 250)});
    const RCPtr<LSplitterV> splitter = ChildAs<LSplitterV>(*frame, u"split");
    ASSERT_EQ(splitter->GetPosition().x, 275);
    DragBy(*splitter, 200);
    EXPECT_EQ(splitter->GetPosition().x, 325);
}

// The panel below starts at 44 and is 56 high. Its minimum of 36 leaves 20 to spare, so the
// splitter can go from 40 down to 60, where 60 + 4 + 36 fills the 100.
TEST_F(SplitterTest, AHorizontalSplitterDragsUpAndDown)
{
    RCPtr<LControlDescriptor> split = Ordered(Spec(kSplitterHClassName, u"split", {0, 40, 1000, 4}, 0, 7), 1);
    RCPtr<LControlDescriptor> below = Ordered(Spec(kPanelClassName, u"below", {0, 0, 1000, 10}), 2);
    below->GetLayout()->yPosition = {0.0f, kPositionSibling, WideString(u"split"), 1.0f, 0.0};
    below->GetLayout()->ySize = {kSizeParent, {}, 1.0f, 0.0};
    below->GetLayout()->yMinSize = {kLimitSelf, {}, 0.0f, 36};
    const RCPtr<LControl> frame = MakeFrame({split, below});
    const RCPtr<LSplitterH> splitter = ChildAs<LSplitterH>(*frame, u"split");
    ASSERT_EQ(splitter->DragAxis(), 1);
    Press(*splitter, {500, 42});
    MoveTo(*splitter, {500, 90});
    EXPECT_EQ(splitter->GetPosition().y, 60) << "the panel below keeps 36 of 100";
    EXPECT_EQ(splitter->GetPosition().x, 0) << "x stays";
    // Upwards nothing limits this drag: 12 - 2 = 10, and the panel below follows to 10 + 4 = 14.
    MoveTo(*splitter, {500, 12});
    EXPECT_EQ(splitter->GetPosition().y, 10);
    Release(*splitter, {500, 12});
    EXPECT_EQ(frame->GetChildControl(WideString(u"below"))->GetPosition().y, 14);
}

TEST_F(SplitterTest, TheSizingCursorsFollowTheOrientation)
{
    const RCPtr<LControl> frame = MakeFrame({Splitter(275, 1), Ordered(Spec(kSplitterHClassName, u"h", {0, 40, 200, 4}), 3)});
    EXPECT_EQ(frame->GetChildControl(WideString(u"split"))->GetCursor(), app->CursorOf(u"UI_CURSOR_SIZE_WE"));
    EXPECT_EQ(frame->GetChildControl(WideString(u"h"))->GetCursor(), app->CursorOf(u"UI_CURSOR_SIZE_NS"));
    // Rules out a match of two null cursors in the west-east comparison above.
    EXPECT_NE(app->CursorOf(u"UI_CURSOR_SIZE_WE"), nullptr);
}

// Looks 0 to 2 are normal, hover and pressed; the focus adds 3 to each, and a splitter that is not
// enabled shows 6 even under the pointer. The pressed look takes both a drag and the pointer over
// the splitter: a drag with the pointer elsewhere falls back to the hover look, and a captured
// press that is not yet a drag shows the normal one.
TEST_F(SplitterTest, TheLookRule)
{
    const uint32_t on = kEnabled | kDisplayed;
    const struct {
        uint32_t conditions;
        int32_t look;
    } cases[] = {
        {on, 0},
        {on | kHover, 1},
        {on | kHover | kCapture | kLeftDrag, 2},
        {on | kCapture | kLeftDrag, 1},
        {on | kHover | kCapture | kLeftPressed, 0}, // pressed without a drag yet
        {on | kHasFocus, 3},
        {on | kHasFocus | kHover, 4},
        {on | kHasFocus | kHover | kCapture | kLeftDrag, 5},
        {on | kHasFocus | kCapture | kLeftDrag, 4},
        {kDisplayed | kHover, 6},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LSplitterBase::ChooseLook(c.conditions), c.look) << std::hex << c.conditions;
}

TEST_F(SplitterTest, TheDragShowsThePressedLook)
{
    const RCPtr<LControl> frame = MakeFrame({Splitter(275, 1), Follower(1.0f, 579, 250)});
    const RCPtr<LSplitterV> split = ChildAs<LSplitterV>(*frame, u"split");
    Press(*split, {277, 50});
    MoveTo(*split, {290, 50});
    // Whether the press gives the splitter the focus is left open; the offset of 3 accepts either
    // outcome.
    const int32_t focused = split->HasFocus() ? 3 : 0;
    EXPECT_EQ(split->GetActiveLookIndex(), 2 + focused);
    // The splitter followed the pointer to 288, within its limit of 325, so pointer 290 is still
    // over it and the hover look returns.
    Release(*split, {290, 50});
    EXPECT_EQ(split->GetActiveLookIndex(), 1 + focused) << "hovered again";
}

} // namespace
} // namespace KX::Testing
