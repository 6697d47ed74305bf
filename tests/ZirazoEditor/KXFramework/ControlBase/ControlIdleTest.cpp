// The idle step of a control run by hand (the window's NID_IDLE is tested with the root window):
// automatic scrolling by elapsed time, growing and shrinking to their limits, deferred removals,
// and the idle requests each of them holds.

#include "DragTestSupport.h"

#include <gtest/gtest.h>

namespace KX::ControlTesting {
namespace {

// Runs a control's idle work step by step, without a root window to drive it. A test starts
// scrolling, a grow, a shrink or a removal, advances the clock, calls RunIdleStep on the control
// that holds the request, and reads the offset, the size or the children. The elapsed time decides
// how far a step goes, so the clock has to move before the step. Running work holds idle requests,
// and the tests follow their count back to 0, since a request left behind would keep the control
// stepping.
class IdleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DragLog().clear();
        top = Placed<DragProbe>(nullptr, "top", {0, 0, 400, 300});
        panel = Placed<DragProbe>(top.Get(), "panel", {0, 0, 200, 100});
    }

    RCPtr<ClockApp> app{new ClockApp()};
    RCPtr<DragProbe> top;
    RCPtr<DragProbe> panel;
};

TEST_F(IdleTest, AutomaticScrollingStepsBySpeedTimesElapsedTimeWithinItsLimits)
{
    // Offsets are speed times seconds, rounded to whole units and held between -100 and 500: 2000
    // units/s for 1 s would give 2000 and stops at 500.
    const struct {
        double speed;
        uint32_t elapsedMs;
        double offset;
    } cases[] = {
        {315.0, 100, 32.0},    // 31.5 rounds away from zero
        {-315.0, 100, -32.0},
        {10.0, 40, 0.0},       // 0.4 units: no step yet
        {2000.0, 1000, 500.0}, // held at the upper limit
        {-2000.0, 1000, -100.0},
    };
    for (const auto& c : cases) {
        // A fresh view for each case starts from offset 0, and closing it keeps it from staying
        // behind as a child of top.
        const RCPtr<DragProbe> view = Placed<DragProbe>(top.Get(), "view", {0, 0, 100, 100});
        ASSERT_EQ(view->BeginAutoScroll(1, c.speed, -100.0, 500.0, RCPtr<LControl>()), S_OK);
        app->Advance(c.elapsedMs);
        view->RunIdleStep();
        EXPECT_EQ(view->GetScrollOffset().y, c.offset) << c.speed << " for " << c.elapsedMs << " ms";
        EXPECT_EQ(view->GetScrollOffset().x, 0.0);
        view->Close();
    }
}

TEST_F(IdleTest, LimitsGivenTheWrongWayRoundStillHoldTheOffset)
{
    // The larger limit comes first here. 1000 units of travel end at 50, so the two act as one
    // range in either order.
    panel->BeginAutoScroll(0, 1000.0, 50.0, 0.0, RCPtr<LControl>());
    app->Advance(1000);
    panel->RunIdleStep();
    EXPECT_EQ(panel->GetScrollOffset().x, 50.0);
}

TEST_F(IdleTest, OnIdleRunsOnlyWhileARequestIsHeld)
{
    panel->RunIdleStep();
    EXPECT_EQ(panel->idles, 0);
    ASSERT_EQ(panel->StartIdleNotifications(), S_OK);
    panel->RunIdleStep();
    EXPECT_EQ(panel->idles, 1);
    EXPECT_EQ(panel->StopIdleNotifications(), 0);
    EXPECT_EQ(panel->StopIdleNotifications(), 0) << "the count never goes below 0";
    panel->RunIdleStep();
    EXPECT_EQ(panel->idles, 1);
}

TEST_F(IdleTest, AShrinkNeedsASelfSizeAndAMinimumOfTheControlItself)
{
    const RCPtr<LLayoutDescriptor> layout = panel->GetLayout();
    // The refusals are set up and undone in turn, so that one condition fails at a time.
    layout->ySize.reference = kSizeParent;
    EXPECT_EQ(panel->BeginShrinkAnimation(1), E_FAIL) << "size not of kind Self";
    layout->ySize.reference = kSizeSelf;
    layout->yMinSize.reference = kLimitNamed;
    EXPECT_EQ(panel->BeginShrinkAnimation(1), E_FAIL) << "minimum refers to another control";
    layout->yMinSize.reference = kLimitSelf;
    // The axes are 0 for x and 1 for y, so 2 is refused.
    EXPECT_EQ(panel->BeginShrinkAnimation(2), E_FAIL);
    EXPECT_EQ(panel->GetIdleRequestCount(), 0) << "nothing started";
    EXPECT_EQ(panel->BeginShrinkAnimation(1), S_OK);
    // Starting a shrink that already runs is reported with S_FALSE and takes no second request.
    EXPECT_EQ(panel->BeginShrinkAnimation(1), S_FALSE);
    EXPECT_TRUE(panel->IsShrinking(1));
    EXPECT_EQ(panel->GetIdleRequestCount(), 1);
}

TEST_F(IdleTest, AShrinkLosesOneUnitPerMillisecondUntilNothingIsLeft)
{
    ASSERT_EQ(panel->BeginShrinkAnimation(1), S_OK);
    // From height 100, 30 ms leave 70, and a step without elapsed time changes nothing. 80 ms
    // would give -10, which is held at 0; the shrink still counts as running and ends at the next
    // step.
    const struct {
        uint32_t elapsedMs;
        double height;
        bool shrinking;
    } steps[] = {{30, 70.0, true}, {0, 70.0, true}, {80, 0.0, true}, {10, 0.0, false}};
    for (const auto& step : steps) {
        app->Advance(step.elapsedMs);
        panel->RunIdleStep();
        EXPECT_EQ(panel->GetSize().y, step.height) << "after " << step.elapsedMs << " ms";
        EXPECT_EQ(panel->IsShrinking(1), step.shrinking);
    }
    EXPECT_EQ(panel->GetIdleRequestCount(), 0);
}

TEST_F(IdleTest, AGrowStopsAtTheMaximum)
{
    panel->GetLayout()->yMaxSize.absOffset = 150.0;
    ASSERT_EQ(panel->BeginGrowAnimation(1), S_OK);
    // From 100, 30 ms give 130; 40 more would give 170 and stop at 150. As with the shrink, the
    // step that reaches the limit does not end the animation, the following one does.
    const struct {
        uint32_t elapsedMs;
        double height;
        bool growing;
    } steps[] = {{30, 130.0, true}, {40, 150.0, true}, {10, 150.0, false}};
    for (const auto& step : steps) {
        app->Advance(step.elapsedMs);
        panel->RunIdleStep();
        EXPECT_EQ(panel->GetSize().y, step.height) << "after " << step.elapsedMs << " ms";
        EXPECT_EQ(panel->IsGrowing(1), step.growing);
    }
    EXPECT_EQ(panel->GetIdleRequestCount(), 0);
}

// Each animation of an axis holds one request: turning a grow into a shrink must not leave the
// grow's request behind, or the control would take idle steps for ever.
TEST_F(IdleTest, TurningAGrowIntoAShrinkKeepsOneRequest)
{
    panel->GetLayout()->yMaxSize.absOffset = 150.0;
    ASSERT_EQ(panel->BeginGrowAnimation(1), S_OK);
    ASSERT_EQ(panel->BeginShrinkAnimation(1), S_OK);
    EXPECT_FALSE(panel->IsGrowing(1));
    EXPECT_EQ(panel->GetIdleRequestCount(), 1);
    ASSERT_EQ(panel->BeginGrowAnimation(1), S_OK);
    EXPECT_EQ(panel->GetIdleRequestCount(), 1);
    // The first step grows from 100 to the limit of 150 and the second ends the animation; a
    // request left over from either switch would keep the count above 0.
    app->Advance(100);
    panel->RunIdleStep();
    app->Advance(10);
    panel->RunIdleStep();
    EXPECT_EQ(panel->GetIdleRequestCount(), 0);
}

TEST_F(IdleTest, ARemovedChildIsHiddenAtOnceAndClosedAtTheNextStep)
{
    const RCPtr<DragProbe> stranger = Placed<DragProbe>(nullptr, "stranger", {0, 0, 10, 10});
    EXPECT_EQ(top->RemoveChildControl(stranger), E_INVALIDARG);
    EXPECT_EQ(top->RemoveChildControl(RCPtr<LControl>()), E_INVALIDARG);
    ASSERT_EQ(top->RemoveChildControl(panel), S_OK);
    EXPECT_EQ(top->RemoveChildControl(panel), S_FALSE) << "listed once";
    EXPECT_FALSE(panel->GetLayout()->visible);
    EXPECT_EQ(panel->GetParent(), top.Get()) << "still a child until the idle step";
    EXPECT_EQ(top->GetIdleRequestCount(), 1);
    top->RunIdleStep();
    EXPECT_EQ(panel->GetParent(), nullptr);
    EXPECT_EQ(top->GetChildCount(), 0u);
    EXPECT_EQ(top->GetIdleRequestCount(), 0);
}

TEST_F(IdleTest, AChildRemovedFromItsOwnClickHandlerIsClosedAtTheNextStep)
{
    // The panel's removal is listed with its parent, so the idle step has to run on top and not on
    // the panel.
    panel->removeSelfOnClick = true;
    EXPECT_EQ(panel->OnClick(LMouseButtonParam::Create(MouseButtons::kLeft, {5, 5}, 0, 0, 0, 0)), S_OK);
    EXPECT_EQ(panel->GetParent(), top.Get());
    EXPECT_FALSE(panel->GetLayout()->visible);
    top->RunIdleStep();
    EXPECT_EQ(top->GetChildCount(), 0u);
}

// A flush that finds nothing must not give back a request that other work holds.
TEST_F(IdleTest, AnEmptyFlushKeepsTheOtherRequests)
{
    top->BeginAutoScroll(0, 10.0, 0.0, 100.0, RCPtr<LControl>());
    top->FlushDeferredRemovals();
    EXPECT_EQ(top->GetIdleRequestCount(), 1);
    const RCPtr<DragProbe> joining = Placed<DragProbe>(top.Get(), "joining", {0, 0, 10, 10});
    EXPECT_EQ(top->GetIdleRequestCount(), 1) << "a child joining flushes the list too";
}

TEST_F(IdleTest, ClosingEndsEveryRequestAndLeavesTheParent)
{
    // Three requests in all: one for each scrolling axis and one for the pending removal. Close
    // gives them back without waiting for an idle step.
    panel->BeginAutoScroll(0, 10.0, 0.0, 100.0, RCPtr<LControl>());
    panel->BeginAutoScroll(1, 10.0, 0.0, 100.0, RCPtr<LControl>());
    const RCPtr<DragProbe> inner = Placed<DragProbe>(panel.Get(), "inner", {0, 0, 10, 10});
    panel->RemoveChildControl(inner);
    EXPECT_EQ(panel->GetIdleRequestCount(), 3);
    EXPECT_EQ(panel->Close(), S_OK);
    EXPECT_EQ(panel->GetIdleRequestCount(), 0);
    EXPECT_EQ(inner->GetParent(), nullptr) << "the deferred removals are flushed";
    EXPECT_EQ(panel->GetParent(), nullptr);
    EXPECT_FALSE(panel->GetLayout()->visible);
}

} // namespace
} // namespace KX::ControlTesting
