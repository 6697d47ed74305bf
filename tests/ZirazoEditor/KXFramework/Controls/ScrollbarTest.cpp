// The scroll bar: thumb size and place, the range kept in units, the thumb drag with its held-back
// position, line steps from the step buttons and the navigation keys of the focused sibling.

#include "ButtonTestSupport.h"

#include "KXFramework/ControlBase/Control/ControlConditions.h"
#include "KXFramework/ControlBase/Control/SiblingKeyParam.h"

#include <gtest/gtest.h>

#include <cmath>

namespace KX::Testing {
namespace {

using namespace ControlConditions;

// Fills the spec shared by the bar and its parts. Each part gets two looks, and the children are
// taken by value so that a caller's temporary list can be moved in.
ControlSpec Part(const char16_t* className, const char16_t* name, Place place, std::vector<RCPtr<LControlDescriptor>> children = {})
{
    ControlSpec spec;
    spec.className = className;
    spec.name = name;
    spec.place = place;
    spec.lookCount = 2;
    spec.children = std::move(children);
    return spec;
}

// A bar 12 thick whose channel is 200 long between two 17-px step buttons; the thumb starts 30 long.
RCPtr<LControlDescriptor> BarDescriptor(bool vertical)
{
    // Maps a start and length along the bar onto x or y, with the thickness fixed at 12 across it,
    // so one set of numbers describes both orientations.
    auto along = [vertical](double start, double length) {
        return vertical ? Place{0, start, 12, length} : Place{start, 0, length, 12};
    };
    // The thumb is placed in the channel's coordinates, so its 0 is the channel's start and not
    // the bar's.
    const RCPtr<LControlDescriptor> thumb = MakeDescriptor(Part(kButtonClassName, u"thumb", along(0, 30)));
    // The parts lie end to end: dec covers 0 to 17, the channel 17 to 217 and inc 217 to 234,
    // which is the bar's full length.
    return MakeDescriptor(Part(kScrollBarClassName, vertical ? u"vBar" : u"hBar", vertical ? Place{0, 0, 12, 234} : Place{0, 0, 234, 12},
        {MakeDescriptor(Part(kButtonClassName, u"dec", along(0, 17))),
            MakeDescriptor(Part(kScrollChannelClassName, u"channel", along(17, 200), {thumb})),
            MakeDescriptor(Part(kButtonClassName, u"inc", along(217, 17)))}));
}

// Holds one 300 x 300 parent for the bars. The helpers send notifications straight from a control,
// so the tests need no window, pointer capture or clock to drive a bar.
class ScrollbarTest : public ::testing::Test {
protected:
    ScrollbarTest()
    {
        ControlSpec spec;
        spec.name = u"view";
        spec.place = {0, 0, 300, 300};
        view = Create(*app, spec);
        view->SetRect({0, 0, 300, 300});
    }
    // The bar stays a child of the view until it is removed, so a test that makes several has to
    // remove each one. The result is null if the factory made something other than a scroll bar.
    RCPtr<LScrollbar> MakeBar(bool vertical)
    {
        const RCPtr<LControl> bar = app->GetControlFactory()->CreateControl(BarDescriptor(vertical), view);
        return RCPtr<LScrollbar>(dynamic_cast<LScrollbar*>(bar.Get()));
    }
    // Reads the thumb's start along the bar's axis, measured from the channel's start, which is
    // what the expected places below are given in.
    static double ThumbAt(const LScrollbar& bar)
    {
        const PointT<double> position = bar.GetThumb()->GetPosition();
        return bar.GetAxis() == LScrollbar::kVertical ? position.y : position.x;
    }
    static double ThumbLength(const LScrollbar& bar)
    {
        const PointT<double> size = bar.GetThumb()->GetSize();
        return bar.GetAxis() == LScrollbar::kVertical ? size.y : size.x;
    }
    static void Send(const RCPtr<LControl>& source, const WideChar* name, const ConstRCPtr<LRefCountedObject>& payload)
    {
        RCPtr<LNotification> notification;
        LNotification::Create(notification, name, payload);
        source->SendNotification(notification);
    }
    // The thumb's left-drag bit going on (press at the point, in the channel's client coordinates) or off.
    static void ThumbDrag(const LScrollbar& bar, bool begin, PointT<double> press = {})
    {
        RCPtr<LConditionsParam> conditions(new LConditionsParam());
        const int32_t dragging = kEnabled | kDisplayed | kHover | kHoverOrHot | kCapture | kLeftDrag;
        // The two masks differ in the drag bit: beginning goes from pressed to dragging, ending
        // goes from dragging to neither hover nor capture. The bar has to read the change from
        // this pair.
        conditions->m_previousConditions = begin ? (dragging & ~kLeftDrag) | kLeftPressed : dragging;
        conditions->m_currentConditions = begin ? dragging : kEnabled | kDisplayed;
        conditions->m_pressPosition = press;
        Send(RCPtr<LControl>(bar.GetThumb().Get()), NID_LEFT_DRAG_CONDITION_CHANGE, ConstRCPtr<LRefCountedObject>(conditions));
    }
    // A pointer move at a point in the thumb's own coordinates.
    static void ThumbMove(const LScrollbar& bar, PointT<int32_t> point)
    {
        // These coordinates travel with the thumb, so the same point means another place in the
        // channel once the thumb has moved.
        Send(RCPtr<LControl>(bar.GetThumb().Get()), NID_MOUSE_MOVE,
            ConstRCPtr<LRefCountedObject>(LPointWithModifiersParam::Create(point, 0, 0)));
    }
    // Offers a key to the view's children the way the focused sibling's parent does; whether it was taken.
    bool OfferKey(uint32_t code)
    {
        KeyCode key;
        key.code = code;
        const RCPtr<LSiblingKeyParam> offered = LSiblingKeyParam::Create(*RCPtr<LKeyParam>(new LKeyParam(key, 1)), view);
        Send(view, NID_SIBLING_KEY, ConstRCPtr<LRefCountedObject>(offered));
        // A pending count of zero is how a taker reports that the key was used; otherwise the key
        // is still free for others.
        return offered->m_pending == 0;
    }

    // Declared before the view because the constructor creates the view with it, and so that it is
    // destroyed after the view.
    RCPtr<ClockedApp> app{new ClockedApp()};
    RCPtr<LControl> view;
};

// One row: the proportion and position set on a bar, then the thumb length and start expected from
// them in the 200-unit channel.
struct ThumbCase {
    bool vertical;
    double proportion;
    double position;
    double length;
    double at;
};

TEST_F(ScrollbarTest, ThumbLengthAndPlaceFollowTheProportionAndThePosition)
{
    // Length is 200 x proportion, at least 12, and the start is (200 - length) x position, both
    // rounded. For 0.333 at 0.5 the length is 66.6, so 67, and the start is 133 x 0.5 = 66.5, so
    // 67. For 0.01 the length would be 2, so 12 applies and the travel becomes 188.
    const ThumbCase cases[] = {
        {true, 0.25, 0.5, 50, 75},
        {true, 0.25, 0.0, 50, 0},
        {true, 0.25, 1.0, 50, 150},
        {true, 0.01, 0.0, 12, 0},
        {true, 0.01, 1.0, 12, 188},
        {false, 0.5, 0.25, 100, 25},
        {false, 0.0025, 0.5, 12, 94},
        {true, 1.0, 0.7, 200, 0},
        {true, 0.333, 0.5, 67, 67},
    };
    for (const ThumbCase& c : cases) {
        const RCPtr<LScrollbar> bar = MakeBar(c.vertical);
        ASSERT_TRUE(bar && bar->GetThumb());
        EXPECT_EQ(bar->GetAxis(), c.vertical ? LScrollbar::kVertical : LScrollbar::kHorizontal);
        EXPECT_EQ(bar->GetMinThumbLength(), 12.0) << "the thumb is never shorter than it is thick";
        EXPECT_EQ(bar->GetChannelEnd(), 200.0);
        bar->m_thumbProportion = c.proportion;
        // The proportion is written directly to the field, so the thumb has to be resized by hand
        // before its place is checked.
        bar->UpdateThumbSize();
        bar->SetNormalizedValue(c.position);
        EXPECT_EQ(bar->GetThumbLength(), c.length) << c.proportion;
        EXPECT_EQ(ThumbLength(*bar), c.length) << c.proportion;
        EXPECT_EQ(ThumbAt(*bar), c.at) << c.proportion << " at " << c.position;
        view->RemoveChildControl(RCPtr<LControl>(bar.Get()));
    }
}

TEST_F(ScrollbarTest, SetRangeKeepsTheValueInUnits)
{
    const RCPtr<LScrollbar> bar = MakeBar(true);
    bar->m_thumbProportion = 0.25;
    bar->UpdateThumbSize();
    EXPECT_EQ(bar->GetRangeMaximum(), 100.0);
    bar->SetValue(50.0);
    ASSERT_EQ(ThumbAt(*bar), 75.0);
    // Doubling the range keeps the value at 50 units, so the normalized position halves from 0.5
    // to 50 / 200 = 0.25.
    EXPECT_EQ(bar->SetRange(0.0, 200.0, LControl::kLinearScale), S_OK);
    EXPECT_EQ(bar->GetNormalizedValue(), 0.25);
    EXPECT_EQ(bar->NormalizedToValue(bar->GetNormalizedValue()), 50.0);
    EXPECT_EQ(ThumbAt(*bar), 38.0) << "150 x 0.25 = 37.5, rounded half away from zero";

    // A refused range must leave both the old maximum and the position as they were.
    EXPECT_EQ(bar->SetRange(0.0, 10.0, LControl::kLogarithmicScale), E_INVALIDARG);
    EXPECT_EQ(bar->GetRangeMaximum(), 200.0);
    EXPECT_EQ(bar->GetNormalizedValue(), 0.25);
}

TEST_F(ScrollbarTest, AThumbDragMovesThePositionAndHoldsBackOneSetFromOutside)
{
    const RCPtr<LScrollbar> bar = MakeBar(true);
    bar->m_thumbProportion = 0.25;
    bar->UpdateThumbSize();
    const RCPtr<NotificationLog> log = MakeLog();
    log->Watch(RCPtr<LControl>(bar.Get()), {NID_VALUE_CHANGE});

    // The press is 10 units into a thumb lying at 0; that grip distance is kept through the drag.
    ThumbDrag(*bar, true, {6, 10});
    ASSERT_TRUE(bar->IsDragging());
    // The pointer is 30 past the grip, so the thumb starts at 30, and 30 of 150 units of travel
    // gives 0.2.
    ThumbMove(*bar, {6, 10 + 30});
    EXPECT_EQ(ThumbAt(*bar), 30.0);
    EXPECT_EQ(bar->GetNormalizedValue(), 0.2);
    EXPECT_EQ(log->entries.size(), 1u);

    // The call returns the position still in force, not the one asked for, which waits as the
    // pending position.
    EXPECT_EQ(bar->SetNormalizedValue(0.9), 0.2) << "held back while dragged";
    EXPECT_EQ(bar->GetPendingPosition(), 0.9);
    ThumbMove(*bar, {6, 10 + 500});
    EXPECT_EQ(ThumbAt(*bar), 150.0) << "stopped at the far end";
    EXPECT_EQ(bar->GetNormalizedValue(), 1.0);
    // Moving the thumb again does not replace the pending 0.9, as the release below shows.
    ThumbMove(*bar, {6, -500});
    EXPECT_EQ(ThumbAt(*bar), 0.0);
    EXPECT_EQ(bar->GetNormalizedValue(), 0.0);

    ThumbDrag(*bar, false);
    EXPECT_FALSE(bar->IsDragging());
    EXPECT_EQ(bar->GetNormalizedValue(), 0.9) << "applied at release";
    EXPECT_EQ(ThumbAt(*bar), 135.0);
    // -1 lies outside the 0 to 1 range and so marks that no position is waiting.
    EXPECT_EQ(bar->GetPendingPosition(), -1.0);
}

TEST_F(ScrollbarTest, AThumbAsLongAsItsChannelKeepsThePositionOnADrag)
{
    const RCPtr<LScrollbar> bar = MakeBar(true);
    // A proportion above 1 leaves no travel, so working out a position from the thumb's place
    // would divide by zero. The drag must keep 0.4 instead of giving NaN or jumping to 0.
    bar->m_thumbProportion = 1.5;
    bar->UpdateThumbSize();
    bar->SetNormalizedValue(0.4);
    EXPECT_EQ(ThumbAt(*bar), 0.0) << "no travel: the thumb stays at the start";
    ThumbDrag(*bar, true, {6, 10});
    ThumbMove(*bar, {6, 60});
    EXPECT_EQ(bar->GetNormalizedValue(), 0.4);
    EXPECT_FALSE(std::isnan(bar->GetNormalizedValue()));
    EXPECT_EQ(ThumbAt(*bar), 0.0);
    ThumbDrag(*bar, false);
    EXPECT_EQ(bar->GetNormalizedValue(), 0.4);
}

TEST_F(ScrollbarTest, StepButtonsStepByALine)
{
    const RCPtr<LScrollbar> bar = MakeBar(true);
    const RCPtr<LControl> dec = bar->GetChildControl(WideString(u"dec"));
    const RCPtr<LControl> inc = bar->GetChildControl(WideString(u"inc"));
    EXPECT_TRUE(dynamic_cast<LButton&>(*dec).m_autoRepeat);
    EXPECT_TRUE(bar->GetThumb()->m_keepPressedWhileDragged);
    // Each notification stands for one repeat of the held button and moves the bar by 0.02, so two
    // give 0.04.
    Send(inc, NID_BUTTON_AUTOREPEAT, {});
    Send(inc, NID_BUTTON_AUTOREPEAT, {});
    EXPECT_DOUBLE_EQ(bar->GetNormalizedValue(), 0.04);
    Send(dec, NID_BUTTON_AUTOREPEAT, {});
    Send(dec, NID_BUTTON_AUTOREPEAT, {});
    // The third step back would go from 0 to -0.02.
    Send(dec, NID_BUTTON_AUTOREPEAT, {});
    EXPECT_EQ(bar->GetNormalizedValue(), 0.0) << "clamped at the start";
}

// One key offered to a bar resting at 0.5: whether it is taken, and where the bar stands
// afterwards.
struct KeyCase {
    bool vertical;
    uint32_t code;
    bool taken;
    double position;
};

TEST_F(ScrollbarTest, TakesTheNavigationKeysOfItsKind)
{
    constexpr uint32_t kDown = 0x20280000u, kUp = 0x20260000u, kLeft = 0x20250000u, kRight = 0x20270000u;
    constexpr uint32_t kPageUp = 0x20210000u, kPageDown = 0x20220000u, kHome = 0x20240000u, kEnd = 0x20230000u;
    // A line is 0.02 and a page 0.2. The arrows work only along the bar's own axis, and the page
    // keys only on the vertical bar. A shifted key or one without the key-down bit is left alone,
    // so the position stays at 0.5.
    const KeyCase cases[] = {
        {true, kDown, true, 0.52},
        {true, kUp, true, 0.48},
        {true, kPageDown, true, 0.7},
        {true, kPageUp, true, 0.3},
        {true, kHome, true, 0.0},
        {true, kEnd, true, 1.0},
        {true, kLeft, false, 0.5},
        {true, kRight, false, 0.5},
        {false, kRight, true, 0.52},
        {false, kLeft, true, 0.48},
        {false, kPageDown, false, 0.5},
        {false, kPageUp, false, 0.5},
        {false, kDown, false, 0.5},
        {false, kHome, true, 0.0},
        {true, kDown | KeyCode::kShiftBit, false, 0.5},
        {true, kDown & ~KeyCode::kKeyDownBit, false, 0.5},
        {true, 0x20410000u, false, 0.5},
    };
    for (const KeyCase& c : cases) {
        const RCPtr<LScrollbar> bar = MakeBar(c.vertical);
        // Starting in the middle leaves room for a step either way, so clamping cannot hide a
        // wrong step.
        bar->SetNormalizedValue(0.5);
        EXPECT_EQ(OfferKey(c.code), c.taken) << (c.vertical ? "vertical " : "horizontal ") << std::hex << c.code;
        EXPECT_DOUBLE_EQ(bar->GetNormalizedValue(), c.position) << std::hex << c.code;
        // Without this the earlier bar would still be a child of the view and could take the next
        // key.
        view->RemoveChildControl(RCPtr<LControl>(bar.Get()));
    }
}

TEST_F(ScrollbarTest, AHiddenBarLeavesTheKeysToItsSibling)
{
    const RCPtr<LScrollbar> bar = MakeBar(true);
    bar->SetVisible(false);
    // The same code is taken by a visible vertical bar in the key table, so the refusal here comes
    // from the bar being hidden.
    EXPECT_FALSE(OfferKey(0x20280000u));
    EXPECT_EQ(bar->GetNormalizedValue(), 0.0);
}

TEST_F(ScrollbarTest, ItsPartsAreNoTabStops)
{
    const RCPtr<LScrollbar> bar = MakeBar(true);
    // The bar gets its keys through the sibling notification while another control has the focus,
    // so neither it nor its parts need focus.
    EXPECT_TRUE(bar->IsNotFocusable(false));
    EXPECT_TRUE(bar->GetThumb()->IsNotFocusable(false));
    EXPECT_TRUE(bar->GetChannel()->IsNotFocusable(false));
    EXPECT_TRUE(bar->GetChildControl(WideString(u"dec"))->IsNotFocusable(false));
}

} // namespace
} // namespace KX::Testing
