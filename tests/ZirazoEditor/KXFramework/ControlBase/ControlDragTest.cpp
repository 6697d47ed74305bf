// Drags inside a root window over fake OS services: a splitter that scrolls its parent near the
// visible edges and follows the content, a control dropped onto another with the cursors shown on
// the way, the kinetic scroll's velocity, and the idle step driven by the window's NID_IDLE.

#include "DragTestSupport.h"

#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "tests/support/FakeWindowOSServices.h"

#include <gtest/gtest.h>

#include <cmath>

namespace KX::ControlTesting {
namespace {

class DragTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DragLog().clear();
        services.client = {0, 0, 400, 300};
        top = Placed<DragProbe>(nullptr, "top", {0, 0, 400, 300});
        window->SetRootControl(top);
        view = Placed<DragProbe>(top.Get(), "view", {0, 0, 400, 300});
        services.ClearRecords();
    }
    void TearDown() override
    {
        window->SetRootControl(RCPtr<LControl>());
        window->ReleaseInternalReferences();
    }

    // Moves the drag to a point of the dragged control's parent.
    static void DragTo(LControl& control, PointT<double> inParent)
    {
        control.DragMove({inParent.x - control.GetPosition().x, inParent.y - control.GetPosition().y});
    }
    // The next idle step of the window, after the clock moved on.
    void IdleAfter(uint32_t ms)
    {
        app->Advance(ms);
        window->ProcessKeyQueue(true);
    }

    RCPtr<ClockApp> app{new ClockApp()};
    FakeWindowOSServices services;
    RCPtr<LRootWindow> window{new LRootWindow(RCPtr<LRenderer>(), &services)};
    RCPtr<DragProbe> top;
    RCPtr<DragProbe> view;
};

TEST_F(DragTest, TheWindowsIdleStepReachesAControlOnlyWhileItHoldsARequest)
{
    ASSERT_EQ(view->StartIdleNotifications(), S_OK);
    IdleAfter(10);
    EXPECT_EQ(view->idles, 1);
    EXPECT_EQ(view->StopIdleNotifications(), 0);
    IdleAfter(10);
    EXPECT_EQ(view->idles, 1);
}

// A tree built before its window holds it: a child that started idle work meanwhile (a section
// animating as it is filled) still takes part in the window's idle step.
TEST_F(DragTest, IdleWorkStartedBeforeTheWindowHeldTheTreeIsStepped)
{
    const RCPtr<DragProbe> other = Placed<DragProbe>(nullptr, "other", {0, 0, 400, 300});
    const RCPtr<DragProbe> child = Placed<DragProbe>(other.Get(), "child", {0, 0, 100, 100});
    ASSERT_EQ(child->StartIdleNotifications(), S_OK);
    window->SetRootControl(other);
    IdleAfter(10);
    EXPECT_EQ(child->idles, 1);
    EXPECT_EQ(child->StopIdleNotifications(), 0);
    IdleAfter(10);
    EXPECT_EQ(child->idles, 1);
}

TEST_F(DragTest, AChildRemovedFromItsOwnClickHandlerIsClosedAtTheWindowsNextIdleStep)
{
    const RCPtr<DragProbe> button = Placed<DragProbe>(view.Get(), "button", {10, 10, 40, 20});
    button->removeSelfOnClick = true;
    button->OnClick(LMouseButtonParam::Create(MouseButtons::kLeft, {5, 5}, 0, 0, 0, 0));
    EXPECT_EQ(button->GetParent(), view.Get()) << "the handler still runs on the child";
    EXPECT_FALSE(button->GetLayout()->visible);
    IdleAfter(10);
    EXPECT_EQ(button->GetParent(), nullptr);
    EXPECT_EQ(view->GetChildCount(), 0u);
    EXPECT_EQ(view->GetIdleRequestCount(), 0);
}

// The parent scrolls at (depth into the 30-unit band at its visible edge + 1) x 15 units per second.
TEST_F(DragTest, ASplitterNearTheVisibleEdgeScrollsItsParent)
{
    const struct {
        double mouseX;
        double speed;
    } cases[] = {
        {390.0, 315.0},   // 10 units before the far edge: (20 + 1) x 15
        {400.0, 465.0},   // at the edge
        {370.0, 0.0},     // 30 units away: outside the band
        {200.0, 0.0},
        {10.0, -315.0},   // 10 units after the near edge, scrolling back
    };
    for (const auto& c : cases) {
        const RCPtr<DragProbe> splitter = Placed<DragProbe>(view.Get(), "splitter", {0, 0, 4, 300});
        splitter->BeginDrag(LControl::kDragWithinBounds, 1);
        splitter->BeginDragOperation();
        DragTo(*splitter, {c.mouseX, 5.0});
        EXPECT_EQ(view->IsAutoScrolling(0), c.speed != 0.0) << "mouse at " << c.mouseX;
        if (c.speed != 0.0) {
            EXPECT_EQ(view->GetAutoScrollSpeed(0), c.speed) << "mouse at " << c.mouseX;
        }
        EXPECT_FALSE(view->IsAutoScrolling(1)) << "the splitter moves on x only";
        splitter->EndDrag();
        EXPECT_FALSE(view->IsAutoScrolling(0)) << "the end of the drag stops the parent";
        splitter->Close();
    }
}

TEST_F(DragTest, AScrollingParentCarriesTheSplitterWithTheMouseThatRestsAtTheEdge)
{
    const RCPtr<DragProbe> splitter = Placed<DragProbe>(view.Get(), "splitter", {0, 0, 4, 300});
    splitter->BeginDrag(LControl::kDragWithinBounds, 1);
    splitter->BeginDragOperation();
    DragTo(*splitter, {390.0, 5.0});
    EXPECT_EQ(splitter->GetPosition().x, 390.0);
    services.mouse = {390, 5};
    IdleAfter(100);
    EXPECT_EQ(view->GetScrollOffset().x, 32.0) << "315 units per second for 0.1 s";
    EXPECT_EQ(splitter->dragMoves, 2) << "the scroll step moved the drag on";
    EXPECT_EQ(splitter->GetPosition().x, 422.0) << "in the content, under the resting mouse";
    EXPECT_EQ(splitter->GetPositionInParent().x, 390.0);
    splitter->EndDrag();
}

TEST_F(DragTest, TheDragBoundsHoldTheStartRectangle)
{
    const RCPtr<DragProbe> splitter = Placed<DragProbe>(view.Get(), "splitter", {0, 0, 4, 300});
    splitter->dragBounds = {50, 0, 200, 300};
    splitter->BeginDrag(LControl::kDragWithinBounds, 1);
    splitter->BeginDragOperation();
    const struct {
        double mouseX;
        double position;
    } moves[] = {{150.0, 150.0}, {300.0, 246.0}, {20.0, 50.0}};
    for (const auto& move : moves) {
        DragTo(*splitter, {move.mouseX, 5.0});
        EXPECT_EQ(splitter->GetPosition().x, move.position) << "mouse at " << move.mouseX;
    }
    splitter->EndDrag();
}

class DropTest : public DragTest {
protected:
    void SetUp() override
    {
        DragTest::SetUp();
        source = Placed<DragProbe>(view.Get(), "source", {0, 0, 20, 20});
        wall = Placed<DragProbe>(view.Get(), "wall", {100, 10, 50, 50});
        bin = Placed<DragProbe>(view.Get(), "bin", {200, 10, 50, 50});
        bin->acceptsDrops = true;
        source->BeginDrag(LControl::kDragAndDrop, 3);
        source->BeginDragOperation();
        services.ClearRecords();
    }

    RCPtr<DragProbe> source;
    RCPtr<DragProbe> wall;
    RCPtr<DragProbe> bin;
};

TEST_F(DropTest, ADroppedControlReachesItsTargetAndLandsWhereTheMouseLeftIt)
{
    EXPECT_FALSE(source->GetLayout()->clip) << "a moved control is drawn above the others";
    DragTo(*source, {120.0, 20.0});
    EXPECT_FALSE(source->GetDropTarget());
    DragTo(*source, {210.0, 20.0});
    EXPECT_EQ(source->GetDropTarget().Get(), bin.Get());
    EXPECT_EQ(source->GetPosition().x, 210.0);
    EXPECT_EQ(source->EndDrag(), S_OK);
    EXPECT_EQ(DragLog(), (std::vector<std::string>{"enter bin", "drop bin", "leave bin"}));
    EXPECT_EQ(services.cursors, (std::vector<void*>{app->CursorOf(u"UI_CURSOR_NO_DROP"),
        app->CursorOf(u"UI_CURSOR_DROP_MOVE"), app->CursorOf(u"UI_CURSOR_ARROW")}));
    EXPECT_TRUE(source->GetLayout()->clip);
    EXPECT_FALSE(source->GetLayout()->xDocked) << "docked only while it moved";
    EXPECT_FALSE(source->GetDropTarget());
    EXPECT_EQ(source->GetPosition().x, 210.0);
}

TEST_F(DropTest, AControlWithoutADropTargetGetsNoDrop)
{
    DragTo(*source, {210.0, 20.0});
    DragTo(*source, {120.0, 20.0});
    source->EndDrag();
    EXPECT_EQ(DragLog(), (std::vector<std::string>{"enter bin", "leave bin"}));
    EXPECT_EQ(services.cursors.back(), app->CursorOf(u"UI_CURSOR_ARROW"));
    EXPECT_EQ(services.cursors.at(services.cursors.size() - 2), app->CursorOf(u"UI_CURSOR_NO_DROP"));
}

TEST_F(DropTest, TheDraggedControlNeverTargetsItself)
{
    source->acceptsDrops = true;
    DragTo(*source, {40.0, 40.0});
    EXPECT_FALSE(source->GetDropTarget());
    source->EndDrag();
}

// Two moves within the same millisecond leave no time to measure a speed over: the velocity of
// the samples before stays, and the content still moves with the mouse.
TEST_F(DragTest, TwoKineticMovesWithinOneMillisecondKeepAFiniteVelocity)
{
    view->BeginDrag(LControl::kDragKineticScroll, 3);
    view->BeginDragOperation();
    view->DragMove({50.0, 50.0});
    view->DragMove({50.0, 30.0});
    EXPECT_EQ(view->GetScrollOffset().y, 20.0) << "held at 0 by the first move, then 20 units up";
    for (int32_t axis = 0; axis < 2; ++axis) {
        EXPECT_TRUE(std::isfinite(view->GetFlingVelocity(axis)));
        EXPECT_EQ(view->GetFlingVelocity(axis), 0.0);
    }
    EXPECT_EQ(view->BeginFling(), S_FALSE) << "no speed measured, nothing glides";
    EXPECT_FALSE(view->IsGliding(1));
    view->EndDrag();
}

} // namespace
} // namespace KX::ControlTesting
