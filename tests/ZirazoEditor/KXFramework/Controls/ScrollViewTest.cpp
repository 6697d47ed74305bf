// The scroll view: which bars an extent needs in a client area, the ranging of the bars, the
// offset and the bars following each other, the wheel, and the automatic extent.

#include "ScrollViewTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace KX::Testing {
namespace {

using ScrollViewTest = ScrollViewFixture;

// Each bar takes 16 units from the other axis, so one bar can make the other necessary. For 190 x
// 300, the height needs a vertical bar, which leaves a width of 184. Since 190 does not fit in
// that, a horizontal bar follows and leaves a height of 84. The ranges are 190 - 184 = 6 and 300 -
// 84 = 216.
TEST_F(ScrollViewTest, ExtentAndClientCases)
{
    // A 200 x 100 view with 16-unit bars.
    struct Case {
        const char* what;
        PointT<double> extent;
        bool horizontal, vertical;
        RectT<double> client;
        RectT<double> range;
    };
    const double unbounded = LScrollView::kUnboundedRange;
    // An extent of 0 on an axis means no limit rather than empty content: that axis gets no bar,
    // and its range is unbounded.
    const Case cases[] = {
        {"fits", {150, 80}, false, false, {0, 0, 200, 100}, {0, 0, 0, 0}},
        {"fits exactly", {200, 100}, false, false, {0, 0, 200, 100}, {0, 0, 0, 0}},
        {"tall content", {150, 300}, false, true, {0, 0, 184, 100}, {0, 0, 0, 200}},
        {"wide content", {400, 50}, true, false, {0, 0, 200, 84}, {0, 0, 200, 0}},
        {"a horizontal bar only because the vertical one takes room", {190, 300}, true, true, {0, 0, 184, 84}, {0, 0, 6, 216}},
        {"a vertical bar only because the horizontal one takes room", {400, 90}, true, true, {0, 0, 184, 84}, {0, 0, 216, 6}},
        {"no extent on x", {0, 300}, false, true, {0, 0, 184, 100}, {0, 0, unbounded, 200}},
        {"no extent at all", {0, 0}, false, false, {0, 0, 200, 100}, {0, 0, unbounded, unbounded}},
    };
    for (const Case& test : cases) {
        const RCPtr<LScrollView> view = MakeView(200, 100);
        ASSERT_TRUE(view && view->GetHorizontalBar() && view->GetVerticalBar()) << test.what;
        EXPECT_EQ(view->GetBarThickness().x, kBarThickness);
        // Moves the view off the origin first, so that a return to 0 on an axis without a bar can
        // be seen.
        view->SetScrollOffset({5, 5});
        view->SetClientExtent(test.extent);
        EXPECT_EQ(Shown(view->GetHorizontalBar()), test.horizontal) << test.what;
        EXPECT_EQ(Shown(view->GetVerticalBar()), test.vertical) << test.what;
        const RectT<double> client = view->GetClientSize();
        EXPECT_EQ(client.width, test.client.width) << test.what;
        EXPECT_EQ(client.height, test.client.height) << test.what;
        // The width and height of this rectangle carry the scrolling range, which is the extent
        // less the client area.
        const RectT<double> range = view->GetClientInsets();
        EXPECT_EQ(range.width, test.range.width) << test.what;
        EXPECT_EQ(range.height, test.range.height) << test.what;
        // An extent that was already the view's changes nothing, the offset included.
        const bool changed = test.extent.x != 0 || test.extent.y != 0;
        if (changed && !test.horizontal) {
            EXPECT_EQ(view->GetScrollOffset().x, 0) << test.what;
        }
        if (changed && !test.vertical) {
            EXPECT_EQ(view->GetScrollOffset().y, 0) << test.what;
        }
    }
}

TEST_F(ScrollViewTest, TheSameExtentWithinTheToleranceChangesNothingAndSendsNothing)
{
    const RCPtr<LScrollView> view = MakeView(200, 100);
    EXPECT_EQ(view->SetClientExtent({150, 300}), S_OK);
    const RCPtr<NotificationLog> log = MakeLog();
    // Watching starts after the first extent is set, so the log holds only what the later calls
    // send.
    log->Watch(RCPtr<LControl>(view.Get()), {NID_CLIENT_EXTENT_CHANGE});
    EXPECT_EQ(view->SetClientExtent({150 + 2e-15, 300 - 2e-15}), S_FALSE);
    EXPECT_TRUE(log->entries.empty());
    EXPECT_EQ(view->SetClientExtent({150, 301}), S_OK);
    EXPECT_EQ(log->entries, std::vector<std::string>{"view:NID_CLIENT_EXTENT_CHANGE"});
    log->UnregisterAll();
}

TEST_F(ScrollViewTest, ContinuousRangingInUnits)
{
    const RCPtr<LScrollView> view = MakeView(200, 100);
    // The width fits, so only the vertical bar shows and the client height stays 100. The range is
    // 400 - 100 = 300 and the thumb covers 100 / 400. The page and line steps are fractions of the
    // range rather than units: a page is 100 / 300 and a line a tenth of that.
    view->SetClientExtent({150, 400});
    const RCPtr<LScrollbar>& bar = view->GetVerticalBar();
    EXPECT_EQ(bar->GetRangeMinimum(), 0);
    EXPECT_EQ(bar->GetRangeMaximum(), 300);
    EXPECT_FLOAT_EQ(float(bar->m_thumbProportion), 0.25f);
    EXPECT_FLOAT_EQ(float(bar->m_pageStep), 100.0f / 300.0f);
    EXPECT_FLOAT_EQ(float(bar->m_lineStep), 100.0f / 300.0f / 10.0f);
}

TEST_F(ScrollViewTest, GrowingContentKeepsTheBarsValueInUnits)
{
    const RCPtr<LScrollView> view = MakeView(200, 100);
    view->SetClientExtent({150, 400});
    const RCPtr<LScrollbar>& bar = view->GetVerticalBar();
    bar->SetNormalizedValue(0.5);
    EXPECT_EQ(view->GetScrollOffset().y, 150) << "bar to offset";
    // The range grows from 300 to 600. The offset of 150 is kept, so the bar's fraction drops from
    // 0.5 to 150 / 600 = 0.25. Keeping the fraction instead would move the content to 300.
    view->SetClientExtent({150, 700});
    EXPECT_DOUBLE_EQ(bar->GetNormalizedValue(), 0.25);
    EXPECT_EQ(view->GetScrollOffset().y, 150) << "the content does not jump";
    // The range is now 200 - 100 = 100, so the offset of 150 no longer fits.
    view->SetClientExtent({150, 200});
    EXPECT_EQ(view->GetScrollOffset().y, 100) << "clamped to the smaller range";
}

TEST_F(ScrollViewTest, AnOffsetSetFromOutsideMovesTheBarWithoutMovingTheOffsetBack)
{
    const RCPtr<LScrollView> view = MakeView(200, 100);
    view->SetClientExtent({600, 400});
    const RCPtr<NotificationLog> log = MakeLog();
    log->Watch(RCPtr<LControl>(view.Get()), {NID_SCROLL_OFFSET_CHANGE});
    // Both bars show, so the client area is 184 x 84 and the ranges are 416 and 316. Both offsets
    // are a quarter of their range. Changing two axes in one call still sends one notification.
    view->SetScrollOffset({104, 79});
    EXPECT_DOUBLE_EQ(view->GetHorizontalBar()->GetNormalizedValue(), 104.0 / 416.0);
    EXPECT_DOUBLE_EQ(view->GetVerticalBar()->GetNormalizedValue(), 79.0 / 316.0);
    EXPECT_EQ(log->entries.size(), 1u) << "one change, no echo from the bars";
    EXPECT_EQ(view->GetScrollOffset().x, 104);
    EXPECT_EQ(view->GetScrollOffset().y, 79);
    log->UnregisterAll();
}

// Bars a skin left undocked stay in view as docked ones do: a bar that moved with the content
// would carry its thumb away from the pointer dragging it, to the end of the list.
TEST_F(ScrollViewTest, BarsStayInViewWhateverTheSkinSaysOfThem)
{
    const auto barsAfterScrolling = [this](bool barsDocked) {
        const RCPtr<LScrollView> view = MakeView(200, 100, {}, LScrollView::kSkinClassName, true, barsDocked);
        view->SetClientExtent({600, 400});
        view->SetScrollOffset({104, 79});
        view->UpdateRenderCache();
        const RectT<double> v = view->GetVerticalBar()->GetRect(), h = view->GetHorizontalBar()->GetRect();
        // All eight numbers are compared with those of a docked skin, so the test needs no fixed
        // coordinates and catches a change of size as well as of place.
        return std::vector<double>{v.x, v.y, v.width, v.height, h.x, h.y, h.width, h.height};
    };
    EXPECT_EQ(barsAfterScrolling(false), barsAfterScrolling(true)) << "a bar scrolled with the content";
}

TEST_F(ScrollViewTest, SteppedRangingOfTenItemsWithFourVisible)
{
    const RCPtr<SteppedScrollView> view =
        MakeView<SteppedScrollView>(200, 80, {}, SteppedScrollView::kClassName);
    // With a step of 20, the extent of 200 is ten items and the height of 80 shows four. The bar
    // then counts items: the range is 10 - 4 = 6, a line is 1 / 6, a page 4 / 6 and the thumb 4 /
    // 10.
    view->SetStepScroll(1, true, 20);
    view->SetClientExtent({100, 200});
    const RCPtr<LScrollbar>& bar = view->GetVerticalBar();
    EXPECT_EQ(bar->GetRangeMaximum(), 6);
    EXPECT_DOUBLE_EQ(bar->m_lineStep, 1.0 / 6.0);
    EXPECT_DOUBLE_EQ(bar->m_pageStep, 4.0 / 6.0);
    EXPECT_DOUBLE_EQ(bar->m_thumbProportion, 0.4);
    // Positions between items must land on a multiple of 20: 0.77 of 6 is 4.62 items, for example.
    // 1.0 has to stay last, because the check after the loop expects the end of the range, 6 * 20
    // = 120.
    for (const double position : {0.1, 0.5, 0.77, 1.0}) {
        bar->SetNormalizedValue(position);
        EXPECT_EQ(std::fmod(view->GetScrollOffset().y, 20.0), 0.0) << position;
    }
    EXPECT_EQ(view->GetScrollOffset().y, 120);
}

TEST_F(ScrollViewTest, AStepOfZeroOrLessIsRangedContinuously)
{
    // Counting items divides by the step, so 0 would give no finite line step and -20 a negative
    // count. Both are ranged in units instead, 200 - 80 = 120, and half of that is an offset of
    // 60.
    for (const int32_t step : {0, -20}) {
        const RCPtr<SteppedScrollView> view =
            MakeView<SteppedScrollView>(200, 80, {}, SteppedScrollView::kClassName);
        view->SetStepScroll(1, true, step);
        view->SetClientExtent({100, 200});
        const RCPtr<LScrollbar>& bar = view->GetVerticalBar();
        EXPECT_EQ(bar->GetRangeMaximum(), 120) << step;
        EXPECT_TRUE(std::isfinite(bar->m_lineStep)) << step;
        bar->SetNormalizedValue(0.5);
        EXPECT_EQ(view->GetScrollOffset().y, 60) << step;
    }
}

TEST_F(ScrollViewTest, TheWheelGoesToTheParentWithoutBars)
{
    const RCPtr<LScrollView> view = MakeView(200, 100);
    // The content fits, so both bars exist but are hidden. S_FALSE marks the wheel as not handled,
    // which leaves it for the parent.
    view->SetClientExtent({150, 80});
    const RCPtr<LMouseWheelParam> wheel = LMouseWheelParam::Create({10, 10}, 0, WheelDirections::kTowardUser);
    EXPECT_EQ(view->OnMouseWheelHook(wheel), S_FALSE);
    EXPECT_EQ(view->OnMouseHWheelHook(LMouseWheelParam::Create({10, 10}, 0, WheelDirections::kLeft)), S_FALSE);
    const RCPtr<LScrollView> bare = MakeView(200, 100, {}, LScrollView::kSkinClassName, false);
    // This extent is far larger than the view, so the wheel is passed on because there are no bars
    // and not because there is nothing to scroll.
    bare->SetClientExtent({1000, 1000});
    EXPECT_EQ(bare->OnMouseWheelHook(wheel), S_FALSE) << "no bars at all";
}

TEST_F(ScrollViewTest, WheelStepsWithBothBars)
{
    struct Case {
        const char* what;
        int32_t modifiers;
        int32_t direction;
        bool horizontalWheel;
        double horizontal, vertical;
    };
    // Extent 600 x 400 in 184 x 84: ranges 416 and 316; large changes 184/416 and 84/316.
    const double hLarge = double(float(184.0 / 416.0)), vLarge = double(float(84.0 / 316.0));
    // A plain wheel step is a tenth of the large change: 8.4 units down, rounded to 8, or 18.4
    // across, rounded to 18. Shift takes the whole large change, 84 units down. The left direction
    // of the horizontal wheel raises the x offset.
    const Case cases[] = {
        {"down", 0, WheelDirections::kTowardUser, false, 0, vLarge / 10},
        {"Alt scrolls across", int32_t(KeyModifiers::kAlt), WheelDirections::kTowardUser, false, hLarge / 10, 0},
        {"Shift by the large change", int32_t(KeyModifiers::kShift), WheelDirections::kTowardUser, false, 0, vLarge},
        {"up at the start stays", 0, WheelDirections::kAwayFromUser, false, 0, 0},
        {"horizontal wheel", 0, WheelDirections::kLeft, true, hLarge / 10, 0},
    };
    for (const Case& test : cases) {
        const RCPtr<LScrollView> view = MakeView(200, 100);
        view->SetClientExtent({600, 400});
        const RCPtr<LMouseWheelParam> wheel = LMouseWheelParam::Create({10, 10}, test.modifiers, test.direction);
        EXPECT_EQ(test.horizontalWheel ? view->OnMouseHWheelHook(wheel) : view->OnMouseWheelHook(wheel), S_OK) << test.what;
        // The offset moves by whole units, and the bars follow the offset.
        EXPECT_EQ(view->GetScrollOffset().x, std::round(416 * test.horizontal)) << test.what;
        EXPECT_EQ(view->GetScrollOffset().y, std::round(316 * test.vertical)) << test.what;
        // The bar shows the rounded offset, 18 / 416 and not 18.4 / 416, so bar and content agree
        // after each step.
        EXPECT_DOUBLE_EQ(view->GetHorizontalBar()->GetNormalizedValue(), std::round(416 * test.horizontal) / 416) << test.what;
        EXPECT_DOUBLE_EQ(view->GetVerticalBar()->GetNormalizedValue(), std::round(316 * test.vertical) / 316) << test.what;
    }
}

TEST_F(ScrollViewTest, TheAutomaticExtentIgnoresDockedChildrenAndAddsTheMargins)
{
    const RCPtr<LScrollView> view = MakeView(200, 100,
        {ContentChild(u"a", {10, 20, 100, 30}, 1), ContentChild(u"b", {150, 300, 120, 40}, 2)});
    // The extent reaches to the farthest right and bottom edges of the children: 150 + 120 = 270
    // and 300 + 40 = 340. Child b sets both here.
    EXPECT_EQ(view->GetChildrenExtent().x, 270);
    EXPECT_EQ(view->GetChildrenExtent().y, 340);
    // A height set by hand, so that mode 1 can be seen to leave it alone, along with the y margin
    // of 100 passed next to it.
    view->SetClientExtent({0, 77});
    view->SetAutoClientExtent(1, 5, 100);
    EXPECT_EQ(view->GetClientExtent().x, 275);
    EXPECT_EQ(view->GetClientExtent().y, 77) << "mode 1 keeps the y extent";
    // Mode 3 takes both axes. The margins replace the earlier ones and do not add to them: 270 + 0
    // and 340 + 48 = 388.
    view->SetAutoClientExtent(3, 0, 48);
    EXPECT_EQ(view->GetClientExtent().x, 270);
    EXPECT_EQ(view->GetClientExtent().y, 388);
    EXPECT_TRUE(Shown(view->GetVerticalBar()));
}

TEST_F(ScrollViewTest, TheCreateParametersSwitchTheAutomaticExtentOn)
{
    RCPtr<LControlDescriptor> descriptor =
        ScrollViewDescriptor(LScrollView::kSkinClassName, 200, 100, {ContentChild(u"a", {0, 0, 100, 500}, 1)});
    CreateParamEntries entries;
    // The value has a leading space, a capital letter and a line end, and must still be read as
    // true.
    entries[WideString(u"AUTO_CLIENT_EXTENT_Y")] = {WideString(u" True\r\n"), WideString(u"bool")};
    // The parameters are read while the control is being created, so they have to be in the
    // descriptor before CreateControl.
    descriptor->SetCreateParams(LCreateParamTable::Create(entries));
    const RCPtr<LControl> control = app->GetControlFactory()->CreateControl(descriptor, top);
    const RCPtr<LScrollView> view(dynamic_cast<LScrollView*>(control.Get()));
    // 2 is the y axis alone. The height becomes the child's bottom edge, 500, with no margin
    // added, and the width of 100 needs no horizontal bar.
    EXPECT_EQ(view->GetAutoClientExtent(), 2);
    EXPECT_EQ(view->GetClientExtent().y, 500);
    EXPECT_TRUE(Shown(view->GetVerticalBar()));
    EXPECT_FALSE(Shown(view->GetHorizontalBar()));
}

} // namespace
} // namespace KX::Testing
