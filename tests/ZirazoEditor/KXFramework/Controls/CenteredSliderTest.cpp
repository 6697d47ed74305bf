// The centered slider: its bound panels follow the thumb's centre on horizontal and vertical
// tracks, they and their fills let the mouse through to the track, and a slider without a thumb
// fails with its runtime error. Also the slider's track repeat, which counts only the time the
// pointer spends over the slider.

#include "SliderTestSupport.h"

#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "KXFramework/Controls/CenteredSlider.h"
#include "KXFramework/Controls/Panel.h"
#include "KXFramework/Controls/RepeatCountdown.h"
#include "KXFramework/ObjectBase/Exception.h"

#include <gtest/gtest.h>

#include <climits>

namespace KX::Testing {
namespace {

// Builds sliders with two bound panels, moves them by value, drag or track press, and compares the
// panels' positions with the thumb's. SetUp adds the slider and bounds classes to the factory,
// which has to happen before MakeCentered, because controls are created from the class names in
// their descriptors. MakeCentered takes an ordinary slider descriptor with its markers and appends
// the two panels, each holding a fill. The tests after these need no panels: one steps a
// RepeatCountdown by itself, the others use a plain horizontal slider, in one case with a clock
// the test sets.
class CenteredSliderTest : public SliderTest {
protected:
    void SetUp() override
    {
        SliderTest::SetUp();
        const RCPtr<LControlFactory> factory = app->GetControlFactory();
        factory->RegisterControlClass(WideString(kCenteredSliderClassName), &CreateControlInstance<LCenteredSlider>);
        factory->RegisterControlClass(WideString(kCenteredSliderBoundsClassName), &CreateControlInstance<LPanel>);
    }
    static RCPtr<LControlDescriptor> Bounds(const char16_t* name, RectT<double> rect)
    {
        RCPtr<LControlDescriptor> bounds = Sized(Descriptor(kCenteredSliderBoundsClassName, name, u"Test.Owner", u"Plain"),
            rect.x, rect.y, rect.width, rect.height);
        bounds->GetSkinDescriptor()->SetLookList(FrameLooks(1));
        // The fill is 10 by 10 at the panel's origin, the size MakeCentered gives the panels, so a
        // point inside a panel is also inside its fill.
        RCPtr<LControlDescriptor> fill = Sized(Descriptor(u"Test.Plain", u"fill", u"Test.Owner", u"Plain"), 0, 0, 10, 10);
        fill->GetSkinDescriptor()->SetLookList(FrameLooks(1));
        RCPtrArray<LControlDescriptor> children;
        children.Add(fill);
        bounds->GetSkinDescriptor()->SetSubControls(children);
        return bounds;
    }
    // The markers as given, and the two bound panels.
    RCPtr<LCenteredSlider> MakeCentered(std::optional<RectT<double>> start, std::optional<RectT<double>> end)
    {
        RCPtr<LControlDescriptor> descriptor = SliderDescriptor(start, end, kCenteredSliderClassName);
        // The panels are appended to the children SliderDescriptor made, and the whole list is
        // then set back.
        RCPtrArray<LControlDescriptor> children = *descriptor->GetSkinDescriptor()->GetSubControls();
        children.Add(Bounds(u"lowRangeBounds", {0, 40, 10, 10}));
        children.Add(Bounds(u"highRangeBounds", {0, 60, 10, 10}));
        descriptor->GetSkinDescriptor()->SetSubControls(children);
        return Make<LCenteredSlider>(descriptor);
    }
    static PointT<double> At(const RCPtr<LControl>& control) { return control->GetPosition(); }
};

TEST_F(CenteredSliderTest, OnAHorizontalTrackBothBoundsStandAtTheThumbsCentre)
{
    const RCPtr<LCenteredSlider> slider = MakeCentered(RectT<double>{0, 10, 20, 10}, RectT<double>{100, 10, 20, 10});
    ASSERT_TRUE(slider);
    ASSERT_TRUE(slider->GetLowRangeBounds());
    // At value 0 the thumb starts at x 0, so its centre is 0 + 20 / 2 = 10, although the low panel
    // was described at x 0.
    EXPECT_EQ(At(slider->GetLowRangeBounds()).x, 10.0);
    // The thumb, 20 pixels wide, at x 40.
    slider->SetNormalizedValue(0.4);
    ASSERT_EQ(At(slider->GetThumb()).x, 40.0);
    // The panel's left edge, not its middle, stands on the thumb's centre: 40 + 20 / 2 = 50.
    EXPECT_EQ(At(slider->GetLowRangeBounds()).x, 50.0);
    EXPECT_EQ(At(slider->GetHighRangeBounds()).x, 50.0);
    EXPECT_EQ(At(slider->GetLowRangeBounds()).y, 40.0) << "the other axis stays";
}

TEST_F(CenteredSliderTest, OnAVerticalTrackTheBoundsFollowOnY)
{
    // The markers differ only in y, which makes the track vertical. The thumb travels from 0 to
    // 80, so 0.5 puts it at 40 and its centre at 50; x keeps the described 0.
    const RCPtr<LCenteredSlider> slider = MakeCentered(RectT<double>{10, 0, 10, 20}, RectT<double>{10, 80, 10, 20});
    slider->SetNormalizedValue(0.5);
    ASSERT_EQ(At(slider->GetThumb()).y, 40.0);
    EXPECT_EQ(At(slider->GetLowRangeBounds()).y, 50.0);
    EXPECT_EQ(At(slider->GetHighRangeBounds()).y, 50.0);
    EXPECT_EQ(At(slider->GetHighRangeBounds()).x, 0.0);
}

TEST_F(CenteredSliderTest, TheBoundsFollowEveryDragStep)
{
    const RCPtr<LCenteredSlider> slider = MakeCentered(RectT<double>{0, 10, 20, 10}, RectT<double>{100, 10, 20, 10});
    // The pointer takes the thumb 3 pixels from its left edge, so at pointer x 33 the thumb stands
    // at 30 and its centre at 40. The checks come before the release and so see the state during
    // the drag.
    GrabThumb(*slider, {3, 5});
    MovePointer(*slider, {33, 15});
    ASSERT_EQ(At(slider->GetThumb()).x, 30.0);
    EXPECT_EQ(At(slider->GetLowRangeBounds()).x, 40.0);
    ReleaseThumb(*slider);
}

TEST_F(CenteredSliderTest, APressOnAFillReachesTheSlidersTrackAndPages)
{
    const RCPtr<LCenteredSlider> slider = MakeCentered(RectT<double>{0, 10, 20, 10}, RectT<double>{100, 10, 20, 10});
    // Value 0.2 puts the thumb at x 20 and the panels at 30.
    slider->SetNormalizedValue(0.2);
    const RCPtr<LControl>& fill = slider->GetHighRangeBounds()->GetChildControl(LControl::Text(u"fill"));
    ASSERT_TRUE(fill);
    EXPECT_TRUE(fill->IsIgnoredByHitTest());
    EXPECT_TRUE(slider->GetHighRangeBounds()->IsIgnoredByHitTest());
    // The fill lies at (30, 60) .. (40, 70) of the slider.
    PointT<int32_t> local;
    int32_t level = INT32_MIN;
    const RCPtr<LControl> hit = top->HitTest({35, 65}, true, local, level);
    ASSERT_EQ(hit.Get(), static_cast<LControl*>(slider.Get()));
    // The thumb covers x 20 to 40, so a press at 90 lies beyond it and pages up one step, 0.2 +
    // 0.1. The tolerance allows for rounding in that sum.
    Click(*slider, {90, 15});
    EXPECT_NEAR(slider->GetNormalizedValue(), 0.3, 1e-12);
}

TEST_F(CenteredSliderTest, WithoutAThumbCreationFailsWithTheRuntimeError)
{
    try {
        // Leaving out the start marker leaves the slider without a thumb, and the error is thrown
        // while the control is being made.
        MakeCentered(std::nullopt, RectT<double>{100, 10, 20, 10});
        FAIL() << "no error";
    } catch (const Exception<std::runtime_error>& error) {
        // The whole message is compared, so a change to the method name, path or line in it fails
        // the test too.
        EXPECT_EQ(std::string(error.what()),
            "Runtime Error : Null Pointer : Thumb Child was not created. : KX::LCenteredSlider::SetBoundsPosFromThumbPos : "
            "ZirazoEditor/KXFramework/Controls/CenteredSlider : Line 67");
    }
}

TEST(RepeatCountdown, CountsOnlyTheTimeSpentWhereThePressRepeats)
{
    RepeatCountdown countdown;
    countdown.Start(10.0, 0.3);
    struct Step {
        double now;
        bool counting;
        bool due;
    };
    // The first repeat needs 0.3 counted seconds, each later one 0.1. The tick at 10.2 counts 0.2,
    // the stretch up to 11.5 counts nothing, 11.55 brings the sum to 0.25 and 11.61 to 0.31, which
    // is due. Then 0.04 and 0.07 pass 0.1 at 11.72, and after the second pause 0.05 and 0.06 do so
    // at 13.11.
    const Step steps[] = {{10.2, true, false}, {11.5, false, false}, {11.55, true, false}, {11.61, true, true},
        {11.65, true, false}, {11.72, true, true}, {13.0, false, false}, {13.05, true, false}, {13.11, true, true}};
    for (const Step& step : steps)
        EXPECT_EQ(countdown.Tick(step.now, step.counting, 0.1), step.due) << "at " << step.now;
}

TEST_F(SliderTest, TimeWithThePointerOffTheSliderDoesNotCountTowardTheRepeat)
{
    const RCPtr<LSlider> slider = Horizontal();
    window->mouse = {90, 15};
    // Capture and left drag stay set when the pointer leaves; the missing hover condition alone
    // tells the slider to stop counting.
    const uint32_t hovered = kIdle | ControlConditions::kHoverOrHot;
    ChangeConditions(*slider, hovered | ControlConditions::kCapture | ControlConditions::kLeftDrag, {90, 15});
    app->time = 0.2;
    slider->OnIdle();
    // Off the slider for two seconds: no steps, and none owed when it comes back.
    ChangeConditions(*slider, kIdle | ControlConditions::kCapture | ControlConditions::kLeftDrag);
    app->time = 2.2;
    slider->OnIdle();
    ChangeConditions(*slider, hovered | ControlConditions::kCapture | ControlConditions::kLeftDrag);
    // Taken from a press at time 0, only 0.2 + 0.05 seconds have been spent over the slider, too
    // few for a repeat. At 2.31 the sum is 0.31 and a single step follows.
    app->time = 2.25;
    slider->OnIdle();
    EXPECT_EQ(slider->GetNormalizedValue(), 0.0);
    app->time = 2.31;
    slider->OnIdle();
    EXPECT_NEAR(slider->GetNormalizedValue(), 0.1, 1e-12);
}

TEST_F(SliderTest, APressOnTheTrackBecomesADragAtTheFirstMove)
{
    EXPECT_EQ(Horizontal()->GetDragThreshold(), 0);
}

} // namespace
} // namespace KX::Testing
