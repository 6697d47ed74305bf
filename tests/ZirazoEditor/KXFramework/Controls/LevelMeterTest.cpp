// The level meter: the overlay's length on both orientations, the peak marker between its two
// recorded positions, and the clip light with and without latching.

#include "LevelMeterTestSupport.h"

#include <gtest/gtest.h>

#include <deque>

namespace KX::Testing {
namespace {

// Builds level meters from descriptors with named child panels and checks how level, peak and clip
// count show in those panels. Each meter is a child of the one view the constructor makes, and the
// tests set values on the meter, then read the parts back by name. The clip light depends on the
// order of calls, since a count is judged against the one stored before it.
class LevelMeterTest : public ::testing::Test {
protected:
    LevelMeterTest()
    {
        view = Create(*app, Spec(kPanelClassName, u"view", {0, 0, 300, 300}));
        view->SetRect({0, 0, 300, 300});
    }
    // A meter with the four parts; a vertical one is taller than wide, its peak running upwards
    // from the bottom.
    RCPtr<LLevelMeter> MakeMeter(bool vertical, bool withClipButton = true)
    {
        ControlSpec spec = Spec(kLevelMeterClassName, NextName(u"meter"), vertical ? Place{0, 0, 10, 100} : Place{0, 0, 100, 10});
        spec.children.push_back(MakeDescriptor(Spec(kPanelClassName, u"activeOverlay", vertical ? Place{0, 0, 10, 100} : Place{0, 0, 100, 10})));
        // The marker's travel is peakHi's position minus peakLo's: 98 - 0 = 98 when horizontal, 0
        // - 98 = -98 when vertical. Moving either panel changes the offsets the peak test expects.
        spec.children.push_back(MakeDescriptor(Spec(kPanelClassName, u"peakLo", vertical ? Place{0, 98, 10, 2} : Place{0, 0, 2, 10})));
        spec.children.push_back(MakeDescriptor(Spec(kPanelClassName, u"peakHi", vertical ? Place{0, 0, 10, 2} : Place{98, 0, 2, 10})));
        if (withClipButton)
            spec.children.push_back(MakeDescriptor(Spec(kPanelClassName, u"clipButton", Place{0, 0, 8, 8})));
        return CreateAs<LLevelMeter>(*app, spec, view);
    }
    RCPtr<LControl> Part(const RCPtr<LLevelMeter>& meter, const char16_t* name)
    {
        return meter->GetChildControl(WideString(name));
    }
    // A left click on the clip button, as its NID_LEFT_CLICK reports it.
    static void Click(const RCPtr<LControl>& button)
    {
        // Calls the handler directly, so the test needs no window, capture or press and release
        // before it.
        button->OnLeftClick(LMouseButtonParam::Create(MouseButtons::kLeft, {2, 2}, 0, 0, 0, 0));
    }

    // Siblings need names of their own.
    const char16_t* NextName(const char16_t* stem)
    {
        // The size is read before the new name is added, so the first meter becomes meter0 and the
        // next meter1.
        names.push_back(WideString(stem) + WideString::Format(u"%d", int(names.size())));
        return names.back().GetConstBuffer();
    }

    // Declared before view, so the application is still there when the view is released.
    RCPtr<MeterApp> app{new MeterApp()};
    RCPtr<LControl> view;
    // A deque keeps its elements in place when it grows at the end, so the pointers NextName
    // returned earlier stay valid for the life of the fixture.
    std::deque<WideString> names;
};

TEST_F(LevelMeterTest, TheOverlayShowsTheLevelOnEitherAxis)
{
    // Horizontally the overlay is the level itself: 0.5 of 100 is 50, and 0.004 gives 0.4 px,
    // which rounds to nothing and hides it. Vertically it covers what lies above the level, so
    // 0.25 leaves 75, 0.0 covers all 100 and 1.0 hides it.
    const struct {
        bool vertical;
        double level;
        bool shown;
        double width, height;
    } cases[] = {
        {false, 0.0, false, 0, 0}, {false, 1.0, true, 100, 10}, {false, 0.5, true, 50, 10}, {false, 0.004, false, 0, 0},
        {false, 0.005, true, 1, 10}, // 0.5 px rounds up to one
        {true, 1.0, false, 0, 0},    {true, 0.0, true, 10, 100},  {true, 0.25, true, 10, 75},
    };
    for (const auto& c : cases) {
        const RCPtr<LLevelMeter> meter = MakeMeter(c.vertical);
        ASSERT_TRUE(meter);
        EXPECT_EQ(meter->GetOrientation(), c.vertical ? LLevelMeter::kVertical : LLevelMeter::kHorizontal);
        // No case uses 0.6, so the second call is a real change in each of them, 0.0 included.
        meter->SetLevel(0.6, 0.0);
        meter->SetLevel(c.level, 0.0);
        const RCPtr<LControl> overlay = Part(meter, u"activeOverlay");
        EXPECT_EQ(Shown(overlay), c.shown) << "level " << c.level << (c.vertical ? " vertical" : " horizontal");
        if (c.shown) {
            EXPECT_EQ(overlay->GetSize().x, c.width) << "level " << c.level;
            EXPECT_EQ(overlay->GetSize().y, c.height) << "level " << c.level;
        }
        // The value keeps the exact level and is not rounded to pixels: 0.005 stays 0.005 although
        // the overlay is a full pixel wide.
        EXPECT_EQ(meter->GetNormalizedValue(), c.level);
    }
}

TEST_F(LevelMeterTest, AfterCreationEveryPartIsHiddenAndNothingTakesTheFocus)
{
    const RCPtr<LLevelMeter> meter = MakeMeter(false);
    EXPECT_FALSE(Shown(Part(meter, u"activeOverlay")));
    EXPECT_FALSE(Shown(Part(meter, u"peakLo")));
    EXPECT_FALSE(Shown(Part(meter, u"peakHi")));
    EXPECT_TRUE(meter->IsNotFocusable(false));
    EXPECT_TRUE(Part(meter, u"clipButton")->IsNotFocusable(false));
    EXPECT_TRUE(Part(meter, u"peakLo")->UsesParentToolTip());
    EXPECT_TRUE(Part(meter, u"activeOverlay")->UsesParentToolTip());
}

TEST_F(LevelMeterTest, APeakOfZeroHidesTheMarkerAndOnePutsItAtTheRecordedDifference)
{
    // The offset is the peak times the recorded difference: 0.5 * 98 = 49, while 0.004 * 98 is
    // about 0.39, rounds to 0 and hides the marker.
    const struct {
        bool vertical;
        double peak;
        bool shown;
        double offset;
    } cases[] = {
        {false, 0.0, false, 0}, {false, 1.0, true, 98}, {false, 0.5, true, 49}, {false, 0.004, false, 0},
        {true, 1.0, true, -98}, {true, 0.0, false, 0},
    };
    for (const auto& c : cases) {
        const RCPtr<LLevelMeter> meter = MakeMeter(c.vertical);
        ASSERT_TRUE(meter->HasPeakMarker());
        meter->SetLevel(0.5, c.peak);
        const RCPtr<LControl> marker = Part(meter, u"peakLo");
        EXPECT_EQ(Shown(marker), c.shown) << "peak " << c.peak;
        if (c.shown) {
            PositionPlacement position;
            SizePlacement size;
            // Axis 1 is the vertical one. The offset expected there is the scaled difference
            // alone, -98 for a full peak, without peakLo's own starting position of 98 added.
            marker->GetPlacement(c.vertical ? 1 : 0, position, size);
            EXPECT_EQ(position.absOffset, c.offset) << "peak " << c.peak;
        }
    }
}

TEST_F(LevelMeterTest, WithoutPeakHiThereIsNoMarker)
{
    // The marker needs both ends to know its travel, and here only peakLo exists. A peak passed to
    // SetLevel must still succeed.
    ControlSpec spec = Spec(kLevelMeterClassName, NextName(u"meter"), {0, 0, 100, 10});
    spec.children.push_back(MakeDescriptor(Spec(kPanelClassName, u"peakLo", {0, 0, 2, 10})));
    const RCPtr<LLevelMeter> meter = CreateAs<LLevelMeter>(*app, spec, view);
    EXPECT_FALSE(meter->HasPeakMarker());
    EXPECT_EQ(meter->SetLevel(0.5, 1.0), S_OK);
    EXPECT_EQ(meter->SetClipLatching(true), E_FAIL) << "no clip button";
    EXPECT_FALSE(meter->IsClipLit());
}

TEST_F(LevelMeterTest, OneClipCountTwiceGoesDarkWithoutLatchingAndStaysLitWithIt)
{
    // The first count of 1 is new and lights the lamp in both modes. The second call repeats it,
    // so only latching keeps the lamp lit.
    for (const bool latching : {false, true}) {
        const RCPtr<LLevelMeter> meter = MakeMeter(false);
        ASSERT_EQ(meter->SetClipLatching(latching), S_OK);
        meter->SetLevels(0.5, 0.0, 1);
        EXPECT_TRUE(meter->IsClipLit()) << "a new count lights it";
        meter->SetLevels(0.5, 0.0, 1);
        EXPECT_EQ(meter->IsClipLit(), latching) << (latching ? "latching" : "not latching");
        EXPECT_EQ(meter->GetClipCount(), 1);
    }
}

TEST_F(LevelMeterTest, AClickOnALitLatchedLightUnlatchesItOnceAndOnADarkOneDoesNothing)
{
    const RCPtr<LLevelMeter> meter = MakeMeter(false);
    const RCPtr<LControl> button = Part(meter, u"clipButton");
    const RCPtr<NotificationLog> log = MakeLog();
    log->Watch(RCPtr<LControl>(meter.Get()), {NID_CLIPLIGHT_UNLATCHED});
    meter->SetClipLatching(true);
    Click(button);
    EXPECT_TRUE(log->entries.empty()) << "a dark light";
    meter->SetLevels(0.2, 0.0, 7);
    Click(button);
    ASSERT_EQ(log->entries.size(), 1u);
    EXPECT_EQ(log->entries[0], Narrow(meter->GetName()) + ":NID_CLIPLIGHT_UNLATCHED");
    EXPECT_FALSE(meter->IsClipLit());
    // The click before has already darkened the light, so this one finds it dark and sends no
    // second notification.
    Click(button);
    EXPECT_EQ(log->entries.size(), 1u);

    meter->SetClipLatching(false);
    // Count 8 differs from the stored 7, so the light comes on again even though latching is off.
    meter->SetLevels(0.2, 0.0, 8);
    Click(button);
    EXPECT_EQ(log->entries.size(), 1u) << "clicks mean nothing without latching";
    EXPECT_TRUE(meter->IsClipLit());
    // Ends the watch while both the meter and the log still exist.
    log->UnregisterAll();
}

TEST_F(LevelMeterTest, SwitchingLatchingAlwaysDarkensTheLight)
{
    const RCPtr<LLevelMeter> meter = MakeMeter(false);
    meter->SetClipLatching(true);
    meter->SetLevels(0.2, 0.0, 3);
    ASSERT_TRUE(meter->IsClipLit());
    // Latching is already on, so this shows that setting the same mode again still darkens the
    // light.
    meter->SetClipLatching(true);
    EXPECT_FALSE(meter->IsClipLit());
}

TEST_F(LevelMeterTest, AValueSetFromOutsideShowsWithNoPeakAndTheStoredCount)
{
    const RCPtr<LLevelMeter> meter = MakeMeter(false);
    const RCPtr<NotificationLog> log = MakeLog();
    log->Watch(RCPtr<LControl>(meter.Get()), {NID_VALUE_CHANGE});
    // A full peak makes the marker visible first, so that its hiding by the next value can be
    // seen.
    meter->SetLevel(0.3, 1.0);
    ASSERT_TRUE(Shown(Part(meter, u"peakLo")));
    meter->SetNormalizedValue(0.8);
    EXPECT_FALSE(Shown(Part(meter, u"peakLo")));
    EXPECT_EQ(Part(meter, u"activeOverlay")->GetSize().x, 80);
    EXPECT_FALSE(meter->IsClipLit()) << "the count did not change";
    meter->SetClipCount(5);
    EXPECT_FALSE(meter->IsClipLit()) << "storing a count alone lights nothing";
    // The stored count is now 5 and the value change passes that same 5, so nothing counts as new.
    // The 6 further down does.
    meter->SetNormalizedValue(0.7);
    EXPECT_FALSE(meter->IsClipLit()) << "a value from outside repeats the stored count";
    meter->SetLevels(0.7, 0.0, 6);
    EXPECT_TRUE(meter->IsClipLit()) << "a count after the stored one lights it";
    EXPECT_EQ(meter->GetClipCount(), 6);
    // The three changes are to 0.3, 0.8 and 0.7. SetClipCount sends none, and neither does the
    // last SetLevels, whose level is already 0.7.
    EXPECT_EQ(log->entries.size(), 3u) << "every level change is a value change";
    log->UnregisterAll();
}

TEST_F(LevelMeterTest, ASquareMeterIsHorizontalAndTheOrientationStaysAsCreated)
{
    ControlSpec spec = Spec(kLevelMeterClassName, NextName(u"meter"), {0, 0, 20, 20});
    spec.children.push_back(MakeDescriptor(Spec(kPanelClassName, u"activeOverlay", {0, 0, 20, 20})));
    const RCPtr<LLevelMeter> meter = CreateAs<LLevelMeter>(*app, spec, view);
    EXPECT_EQ(meter->GetOrientation(), LLevelMeter::kHorizontal);
    PositionPlacement position;
    SizePlacement size;
    // The current placement is read first so that only the height changes when it is written back.
    meter->GetPlacement(1, position, size);
    size.absOffset = 60;
    meter->SetPlacement(1, position, size);
    ASSERT_EQ(meter->GetSize().y, 60);
    // The meter is now 20 x 60, taller than wide. A horizontal overlay at 0.5 is half of the 20
    // width, hence the 10 below.
    meter->SetLevel(0.5, 0.0);
    EXPECT_EQ(meter->GetOrientation(), LLevelMeter::kHorizontal);
    EXPECT_EQ(Part(meter, u"activeOverlay")->GetSize().x, 10);
}

} // namespace
} // namespace KX::Testing
