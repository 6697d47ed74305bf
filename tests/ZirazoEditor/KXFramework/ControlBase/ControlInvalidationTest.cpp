// Dirty rectangles on their way from a control to its root window, and what a change of a
// control's rectangle invalidates, lays out again and tells the window.

#include "ControlTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KX::ControlTesting {
namespace {

// A root window without an OS window whose dirty region the tests read.
class DirtyWindow : public LRootWindow {
public:
    // Writes the window's rectangle directly, so the size is known without any OS window to ask.
    explicit DirtyWindow(RectT<int32_t> rect = {0, 0, 1024, 768}) { m_windowRect = rect; }
    // Taking the region also empties it, so a call returns just what was added since the previous
    // one. Tests call this without using the result to drop the traces of their own setup.
    std::vector<PixelRect> Dirty()
    {
        RectList region;
        TakeDirtyRegion(region);
        std::vector<PixelRect> rects;
        for (const RectList::Node* node = region.GetFirst(); node; node = node->next)
            rects.push_back(node->rect);
        return rects;
    }
};

// A control that counts its hooks and the re-syncs its parent asks of it.
class HookedControl : public TestControl {
public:
    using TestControl::TestControl;
    // Counts and then passes on, so the control behaves as a plain one would.
    RectT<double> GetActiveLookRect() const override
    {
        ++lookRects;
        return TestControl::GetActiveLookRect();
    }
    // Only counts and does not call the base, unlike the two overrides around it.
    void UpdateRenderCache() override { ++renderCaches; }
    // The tests read this on a child to see whether a change of its parent's rectangle reached it.
    HRESULT SyncWindowRect(int32_t width, int32_t height) override
    {
        ++syncs;
        return TestControl::SyncWindowRect(width, height);
    }
    // Mutable because the hook that counts here is const.
    mutable int lookRects = 0;
    int renderCaches = 0;
    int syncs = 0;
};

// A control whose layout places it at the rectangle, so that laying it out again keeps it there.
RCPtr<HookedControl> Hooked(LControl* parent, const char* name, RectT<double> rect)
{
    RCPtr<HookedControl> control(new HookedControl(nullptr, name));
    RCPtr<LLayoutDescriptor> layout = MakeLayout();
    layout->xPosition = {0.0f, kPositionClient, {}, 0.0f, rect.x};
    layout->yPosition = {0.0f, kPositionClient, {}, 0.0f, rect.y};
    layout->xSize = {kSizeSelf, {}, 0.0f, rect.width};
    layout->ySize = {kSizeSelf, {}, 0.0f, rect.height};
    control->SetLayout(layout);
    // Attached before the rectangle is set, so in a tree with a root window the placing itself can
    // add dirty areas. Tests that call this midway empty the region again before they measure.
    if (parent)
        control->AttachToParent(RCPtr<LControl>(parent));
    control->SetRect(rect);
    return control;
}

class InvalidationTest : public ::testing::Test {
protected:
    // Ends with an empty layout queue, an empty dirty region and the panel's two counters at zero,
    // so a test sees only what it causes. The layouts run before the region is emptied, so that
    // anything they make dirty is dropped with the rest.
    void SetUp() override
    {
        top = Hooked(nullptr, "top", {0, 0, 400, 300});
        LControl::SetRootWindow(top, window);
        panel = Hooked(top.Get(), "panel", {20, 30, 100, 50});
        window->RunPendingLayouts();
        window->Dirty();
        panel->lookRects = 0;
        panel->renderCaches = 0;
    }
    // Runs what is still queued first, while the controls still have their root window.
    void TearDown() override
    {
        window->RunPendingLayouts();
        LControl::SetRootWindow(top, {});
    }

    RCPtr<DirtyWindow> window{new DirtyWindow()};
    RCPtr<HookedControl> top;
    RCPtr<HookedControl> panel;
};

TEST_F(InvalidationTest, ARectangleGrowsOneUnitOnEverySide)
{
    // The panel stands at (20, 30), so the rectangle covers x 20 to 30 and y 30 to 40 in the
    // window. One unit more on every side gives the edges 19, 29, 31 and 41.
    EXPECT_EQ(panel->Invalidate({0, 0, 10, 10}, true), S_OK);
    EXPECT_EQ(window->Dirty(), (std::vector<PixelRect>{{19, 29, 31, 41}})) << "(19, 29, 12, 12)";
}

TEST_F(InvalidationTest, ClippingAncestorsCutAndStopTheWalk)
{
    // The rectangle reaches from 20 to 520 and grows to 19 and 521; the top, 400 wide, cuts the
    // right edge to 400. The panel's own width of 100 does not cut it, otherwise the edge would be
    // 120: the cutting is done by the ancestors.
    EXPECT_EQ(panel->Invalidate({0, 0, 500, 10}, true), S_OK);
    EXPECT_EQ(window->Dirty(), (std::vector<PixelRect>{{19, 29, 400, 41}})) << "cut to the area of the parent";

    // The panel is 100 wide and this child starts at 150. Even grown by one unit, to 149, it does
    // not touch the panel, so nothing is left to pass on.
    const RCPtr<HookedControl> outside = Hooked(panel.Get(), "outside", {150, 0, 20, 20});
    window->Dirty();
    EXPECT_EQ(outside->Invalidate({0, 0, 20, 20}, true), S_FALSE) << "wholly outside its clipping parent";
    EXPECT_TRUE(window->Dirty().empty());

    // With the clipping off, the same request goes through: 20 + 150 gives x = 170, and the
    // rectangle of 20 by 20, grown by one, has the edges 169, 29, 191 and 51.
    outside->SetClip(false);
    window->Dirty();
    EXPECT_EQ(outside->Invalidate({0, 0, 20, 20}, true), S_OK);
    EXPECT_EQ(window->Dirty(), (std::vector<PixelRect>{{169, 29, 191, 51}})) << "above an unclipped control nothing cuts";
}

TEST_F(InvalidationTest, HiddenOrEmptyControlsInvalidateNothing)
{
    panel->SetVisible(false);
    // Drops the area that hiding the panel may have made dirty, so that it is not mistaken for the
    // result of the request below.
    window->Dirty();
    EXPECT_EQ(panel->Invalidate({0, 0, 10, 10}, true), S_FALSE);
    // A width of 0 is enough to count as empty, although the height is 40.
    const RCPtr<HookedControl> flat = Hooked(top.Get(), "flat", {5, 5, 0, 40});
    window->Dirty();
    EXPECT_EQ(flat->Invalidate({0, 0, 10, 10}, true), S_FALSE);
    EXPECT_TRUE(window->Dirty().empty());
}

// The same position and size as in SetUp must be answered with S_FALSE before any work is done, so
// that a layout pass that changes nothing costs no repaint.
TEST_F(InvalidationTest, AnUnchangedRectangleCallsNoHook)
{
    EXPECT_EQ(panel->SetPositionAndSize({20, 30}, {100, 50}), S_FALSE);
    EXPECT_EQ(panel->lookRects, 0);
    EXPECT_EQ(panel->renderCaches, 0);
    EXPECT_TRUE(window->Dirty().empty());
}

TEST_F(InvalidationTest, AMoveInvalidatesBothAreasAndResyncsNoChild)
{
    const RCPtr<HookedControl> child = Hooked(panel.Get(), "child", {0, 0, 10, 10});
    window->Dirty();
    // Placing the child may already have counted, so the count starts again here.
    child->syncs = 0;
    EXPECT_EQ(panel->SetPositionAndSize({60, 30}, {100, 50}), S_OK);
    EXPECT_EQ(child->syncs, 0);
    EXPECT_EQ(panel->renderCaches, 1);
    EXPECT_EQ(panel->lookRects, 1);
    std::vector<PixelRect> dirty = window->Dirty();
    int64_t area = 0;
    // The areas are added up instead of comparing rectangles, because the region may split the
    // same area in different ways. The sum equals the covered area as long as the rectangles do
    // not overlap.
    for (const PixelRect& rect : dirty)
        area += rect.GetArea();
    // The old area spans x 19 to 121 and the new one 59 to 161, both 52 high. The first counts in
    // full with 102 * 52, and the move by 40 adds a strip of 40 * 52, which makes 7384.
    EXPECT_EQ(area, 102 * 52 + 40 * 52) << "the old and the new area, each one unit wider";

    EXPECT_EQ(panel->SetPositionAndSize({60, 30}, {120, 50}), S_OK);
    EXPECT_EQ(child->syncs, 1) << "a resize re-syncs the children";
    const RCPtrArray<LControl>& pending = window->GetPendingLayouts();
    // Looks at the last entry only, as other requests may be queued ahead of it.
    EXPECT_EQ(pending.GetAt(pending.GetCount() - 1)->Get(), top.Get()) << "the parent is asked to lay out again";
}

TEST_F(InvalidationTest, LayoutRequestsQueueWithTheRootWindow)
{
    ASSERT_TRUE(panel->HasSizeLimits()) << "a control built in code counts as sized by its children";
    EXPECT_EQ(panel->RequestLayout(nullptr), S_OK);
    EXPECT_EQ(panel->RequestLayout(nullptr), S_OK);
    // Two requests in a row from the same control leave one entry. The exact count relies on SetUp
    // having emptied the queue.
    ASSERT_EQ(window->GetPendingLayouts().GetCount(), 1u) << "appended unless already last";
    EXPECT_EQ(window->GetPendingLayouts().GetAt(0)->Get(), panel.Get());
    EXPECT_EQ(window->RunPendingLayouts(), 1u);

    // This control has neither a parent nor a root window, so there is no queue for its request to
    // wait in.
    const RCPtr<HookedControl> loose = Hooked(nullptr, "loose", {0, 0, 10, 10});
    loose->GetLayout()->xSize.absOffset = 30.0;
    loose->GetLayout()->xPosition.reference = kPositionParent;
    EXPECT_EQ(loose->RequestLayout(nullptr), S_OK) << "without a root window at once";
}

// The window is made larger, 800 by 600, while the root control's size stays fixed at 640 by 480.
// The sync must then shrink the window back to 640 and leave its position at x = 100.
TEST(TopLevelSync, AFixedSizeTopLevelControlSetsTheWindowBack)
{
    const RCPtr<DirtyWindow> window(new DirtyWindow({100, 50, 640, 480}));
    const RCPtr<HookedControl> top = Hooked(nullptr, "top", {0, 0, 640, 480});
    LControl::SetRootWindow(top, window);
    window->SetRootControl(top);
    top->GetLayout()->xSize = {kSizeSelf, {}, 0.0f, 640.0};
    top->GetLayout()->ySize = {kSizeSelf, {}, 0.0f, 480.0};
    window->SetWindowRect({100, 50, 800, 600});
    EXPECT_EQ(top->SyncWindowRect(800, 600), S_OK);
    EXPECT_EQ(window->GetWindowRect().width, 640);
    EXPECT_EQ(window->GetWindowRect().x, 100);
    window->SetRootControl({});
    LControl::SetRootWindow(top, {});
}

// A window manager may give a window more than the largest size its root control tells it: the
// root control (laid out as the shipped main control is, its own size within limits) fills that
// window, so that all of it is drawn, and the window is not asked back; the same largest size
// still holds a control that would follow its parent past it.
TEST(TopLevelSync, ARootControlFillsAWindowLargerThanItsLargestSizeAChildDoesNot)
{
    const RCPtr<DirtyWindow> window(new DirtyWindow({100, 50, 640, 480}));
    const RCPtr<HookedControl> top = Hooked(nullptr, "top", {0, 0, 640, 480});
    LControl::SetRootWindow(top, window);
    window->SetRootControl(top);
    LLayoutDescriptor& layout = *top->GetLayout();
    // The limits are what set this case apart from the test before it, where the control has a
    // fixed size and no limits and the window gives way.
    layout.xMinSize = {kLimitSelf, {}, 0.0f, 320.0};
    layout.yMinSize = {kLimitSelf, {}, 0.0f, 240.0};
    layout.xMaxSize = {kLimitSelf, {}, 0.0f, 640.0};
    layout.yMaxSize = {kLimitSelf, {}, 0.0f, 480.0};
    window->SetWindowRect({100, 50, 800, 600});
    EXPECT_EQ(top->SyncWindowRect(800, 600), S_OK);
    EXPECT_EQ(top->GetSize().x, 800.0);
    EXPECT_EQ(top->GetSize().y, 600.0);
    EXPECT_EQ(window->GetWindowRect().width, 800) << "the window was asked back to the largest size";
    EXPECT_EQ(window->GetWindowRect().height, 600);

    const RCPtr<HookedControl> inner = Hooked(top.Get(), "inner", {0, 0, 10, 10});
    // Follows the parent at a factor of 1, which would be 800 now that the top fills the window.
    // The limit of 640 cuts it, though the same limit did not hold the root control.
    inner->GetLayout()->xSize = {kSizeParent, {}, 1.0f, 0.0};
    inner->GetLayout()->xMaxSize = {kLimitSelf, {}, 0.0f, 640.0};
    inner->UpdateLayout();
    EXPECT_EQ(inner->GetSize().x, 640.0);
    window->SetRootControl({});
    LControl::SetRootWindow(top, {});
}

} // namespace
} // namespace KX::ControlTesting
