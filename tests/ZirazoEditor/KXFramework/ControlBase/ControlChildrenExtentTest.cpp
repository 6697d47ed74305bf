#include "ControlTestSupport.h"

#include <gtest/gtest.h>

namespace KX::ControlTesting {
namespace {

// A panel with three children: a clipped one reaching x 100 and y 50, an unclipped one reaching
// x 300, and a clipped one docked on x at 200 while the panel is scrolled by 40.
class ChildrenExtentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        panel = MakeControl(nullptr, "panel");
        panel->SetRect({0, 0, 500, 400});
        // Scrolled first: scrolling lays docked children out again.
        panel->SetScrollOffset({40, 0});
        Child("clipped", {20, 10, 80, 40}, [](LLayoutDescriptor&) {});
        Child("unclipped", {250, 0, 50, 10}, [](LLayoutDescriptor& l) { l.clip = false; });
        Child("docked", {200, 0, 30, 20}, [](LLayoutDescriptor& l) {
            l.xDocked = true;
            l.xPosition.absOffset = 160.0; // a docked axis adds the scroll of 40
        });
    }
    template <class Arrange>
    void Child(const char* name, RectT<double> rect, Arrange arrange)
    {
        RCPtr<LLayoutDescriptor> layout;
        const RCPtr<LControl> child = MakeLaidOutControl(panel.Get(), name, layout);
        // The placements give the rectangle, so that a sibling's change laying it out again keeps it.
        layout->xPosition = {0.0f, kPositionClient, {}, 0.0f, rect.x};
        layout->yPosition = {0.0f, kPositionClient, {}, 0.0f, rect.y};
        layout->xSize = {kSizeSelf, {}, 0.0f, rect.width};
        layout->ySize = {kSizeSelf, {}, 0.0f, rect.height};
        arrange(*layout);
        child->UpdateLayout();
    }
    RCPtr<LControl> panel;
};

TEST_F(ChildrenExtentTest, FarEdgesOfTheRange)
{
    struct Case {
        const char* what;
        int32_t first, last;
        bool vertical;
        double extent;
    };
    const Case cases[] = {
        {"all, horizontally: the docked child without the scroll", 0, 2, false, 190},
        {"all, vertically", 0, 2, true, 50},
        {"an unclipped child counts alone", 1, 1, false, 300},
        {"but not among others", 0, 1, false, 100},
        {"a range past the last child", 0, 9, true, 50},
        {"negative first", -1, 2, false, 0},
        {"inverted range", 2, 1, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(panel->GetChildrenExtent(c.first, c.last, c.vertical), c.extent) << c.what;
}

TEST(ChildrenExtent, NothingReachedGivesZero)
{
    const RCPtr<LControl> panel = MakeControl(nullptr, "panel");
    panel->SetRect({0, 0, 100, 100});
    RCPtr<LLayoutDescriptor> layout;
    MakeLaidOutControl(panel.Get(), "empty", layout)->SetRect({0, 0, 0, 0});
    EXPECT_EQ(panel->GetChildrenExtent(0, 0, false), 0.0);
}

} // namespace
} // namespace KX::ControlTesting
