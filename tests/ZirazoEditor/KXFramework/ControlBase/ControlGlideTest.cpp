// A kinetic scroll driven by press, moves and release through the control's own input handling:
// a release soon after a fast move glides on, a late release does not, and a new press stops a
// glide.

#include "DragTestSupport.h"

#include "KXFramework/ControlBase/Control/ControlConditions.h"
#include "KXFramework/ControlBase/Control/EventParams.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "tests/support/FakeWindowOSServices.h"

#include <gtest/gtest.h>

namespace KX::ControlTesting {
namespace {

// Scrolls its content with the mouse once a left drag begins, as a scroll view would.
class KineticView : public DragProbe {
public:
    using DragProbe::DragProbe;
    void OnConditionsChanged(const RCPtr<LConditionsParam>& conditions) override
    {
        // Nonzero only on the change that sets the left-drag bit: set now and clear before. Later
        // changes during the same drag have it in both values, so the drag is not begun again.
        const bool leftDragBegins = (conditions->m_currentConditions & ~conditions->m_previousConditions & ControlConditions::kLeftDrag) != 0;
        if (leftDragBegins)
            BeginDrag(kDragKineticScroll, 3);
        DragProbe::OnConditionsChanged(conditions);
    }
};

// Feeds mouse events straight to the view's handlers and moves the clock between them, so the
// speed the view measures follows from the distances and times a test passes in.
class Glide : public ::testing::Test {
protected:
    void SetUp() override
    {
        services.client = {0, 0, 400, 300};
        top = Placed<DragProbe>(nullptr, "top", {0, 0, 400, 300});
        window->SetRootControl(top);
        view = Placed<KineticView>(top.Get(), "view", {0, 0, 400, 300});
    }
    void TearDown() override
    {
        window->SetRootControl(RCPtr<LControl>());
        window->ReleaseInternalReferences();
    }
    void Press(PointT<int32_t> point)
    {
        // The polled button state is set before the event is delivered, so that both tell the
        // handler the same thing.
        services.mouseButtons = MouseButtons::kLeft;
        view->OnMouseDown(LMouseButtonParam::Create(MouseButtons::kLeft, point, 0, 0, 1, 0));
    }
    void MoveAfter(uint32_t ms, PointT<int32_t> point)
    {
        app->Advance(ms);
        view->OnMouseMove(LPointWithModifiersParam::Create(point, 0, 0));
    }
    void ReleaseAfter(uint32_t ms, PointT<int32_t> point)
    {
        app->Advance(ms);
        services.mouseButtons = 0;
        view->OnMouseUp(LMouseButtonParam::Create(MouseButtons::kLeft, point, 0, 0, 0, 0));
    }
    // Up 20 units in 10 ms, 2,000 units/s, after the move that starts the drag.
    void FastDragUp()
    {
        Press({200, 200});
        MoveAfter(10, {200, 180});
        MoveAfter(10, {200, 160});
        // A failed ASSERT leaves this helper only; the calling test goes on.
        ASSERT_NEAR(view->GetFlingVelocity(1), 2000.0, 1e-6);
    }
    void IdleAfter(uint32_t ms)
    {
        app->Advance(ms);
        window->ProcessKeyQueue(true);
    }

    RCPtr<ClockApp> app{new ClockApp()};
    // Must stand before the window, which takes its address; members are destroyed in reverse
    // order, so the window reference goes first.
    FakeWindowOSServices services;
    RCPtr<LRootWindow> window{new LRootWindow(RCPtr<LRenderer>(), &services)};
    RCPtr<DragProbe> top;
    RCPtr<KineticView> view;
};

struct ReleaseCase {
    uint32_t releaseAfterMs;
    bool glides;
};

class GlideRelease : public Glide, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(GlideRelease, OnlyAReleaseSoonAfterAFastMoveGlides)
{
    FastDragUp();
    // Taken before the release, so the later difference shows the glide's own distance without the
    // drag's.
    const double offsetAtRelease = view->GetScrollOffset().y;
    ReleaseAfter(GetParam().releaseAfterMs, {200, 160});
    EXPECT_EQ(view->IsGliding(1), GetParam().glides);
    EXPECT_FALSE(view->IsGliding(0)) << "no speed across";
    IdleAfter(100);
    if (GetParam().glides)
        EXPECT_NEAR(view->GetScrollOffset().y - offsetAtRelease, 200.0, 1.0) << "100 ms at 2,000 units/s";
    else
        EXPECT_EQ(view->GetScrollOffset().y, offsetAtRelease);
}

// The two delays lie on either side of the time limit after which a release no longer glides.
INSTANTIATE_TEST_SUITE_P(Cases, GlideRelease, ::testing::Values(ReleaseCase{50, true}, ReleaseCase{150, false}));

TEST_F(Glide, APressStopsAGlide)
{
    FastDragUp();
    ReleaseAfter(50, {200, 160});
    ASSERT_TRUE(view->IsGliding(1));
    // Lets the glide run for a while before the press interrupts it.
    IdleAfter(20);
    Press({200, 160});
    EXPECT_FALSE(view->IsGliding(1));
    EXPECT_FALSE(view->IsAutoScrolling(1));
    const double offsetAtPress = view->GetScrollOffset().y;
    // A glide still alive would add about 200 units here, 2,000 units/s for 0.1 s.
    IdleAfter(100);
    EXPECT_EQ(view->GetScrollOffset().y, offsetAtPress);
}

} // namespace
} // namespace KX::ControlTesting
