// The scroll offset: whole units, nothing sent or moved for a change below a unit, and the order
// in which a real change reaches the children, the render cache and the clients.

#include "DragTestSupport.h"

#include "KXFramework/ControlBase/Control/ControlNotifications.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace KX::ControlTesting {
namespace {

class ScrollOffsetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DragLog().clear();
        panel = Placed<DragProbe>(nullptr, "panel", {0, 0, 200, 100});
        child = Placed<DragProbe>(panel.Get(), "child", {10, 10, 20, 20});
        ASSERT_GE(panel->RegisterClient(sent, NID_SCROLL_OFFSET_CHANGE, 0), 0);
    }
    void TearDown() override { panel->UnregisterClientFromAll(sent); }

    RCPtr<ClockApp> app{new ClockApp()};
    RCPtr<DragProbe> panel;
    RCPtr<DragProbe> child;
    RCPtr<SentCounter> sent{new SentCounter()};
};

TEST_F(ScrollOffsetTest, OffsetsAreTruncatedToWholeUnitsAndOnlyChangesAreSent)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    const struct {
        PointT<double> asked;
        HRESULT result;
        PointT<double> stored;
        int sentSoFar;
    } steps[] = {
        {{10.7, 3.2}, S_OK, {10, 3}, 1},
        {{10.2, 3.9}, S_FALSE, {10, 3}, 1},   // the same whole units: nothing changes, nothing is sent
        {{-2.5, 3.0}, S_OK, {-2, 3}, 2},      // towards zero
        {{kNaN, 7.9}, S_OK, {-2, 7}, 3},      // a coordinate that is no number keeps the current one
        {{kInfinity, -kInfinity}, S_FALSE, {-2, 7}, 3},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(panel->SetScrollOffset(step.asked), step.result) << step.asked.x << ", " << step.asked.y;
        EXPECT_EQ(panel->GetScrollOffset().x, step.stored.x);
        EXPECT_EQ(panel->GetScrollOffset().y, step.stored.y);
        EXPECT_EQ(sent->count, step.sentSoFar);
        EXPECT_FALSE(panel->IsScrollInProgress());
    }
}

TEST_F(ScrollOffsetTest, TheChildrenHearOfTheScrollBeforeTheRenderCache)
{
    Placed<DragProbe>(panel.Get(), "second", {40, 10, 20, 20});
    panel->SetScrollOffset({0, 30});
    EXPECT_EQ(DragLog(), (std::vector<std::string>{"scrolled child", "scrolled second", "render cache panel"}));
    DragLog().clear();
    panel->SetScrollOffset({0.5, 30.5});
    EXPECT_TRUE(DragLog().empty());
}

TEST_F(ScrollOffsetTest, ADockedChildStaysInViewWhileAnUndockedOneScrollsAway)
{
    RCPtr<LLayoutDescriptor> docked = PlacedLayout({10, 50, 20, 20});
    docked->yDocked = true;
    const RCPtr<DragProbe> header = Placed<DragProbe>(panel.Get(), "header", {10, 50, 20, 20});
    header->SetLayout(docked);
    header->UpdateLayout();
    panel->SetScrollOffset({0, 40});
    EXPECT_EQ(header->GetPositionInParent().y, 50.0);
    EXPECT_EQ(child->GetPositionInParent().y, -30.0);
}

} // namespace
} // namespace KX::ControlTesting
