// The slider: the thumb made from its start marker, the thumb dragged along straight and slanted
// tracks, page steps toward clicks and a held press, the value held back during a drag, keys,
// wheel and looks, and sliders whose markers give no track.

#include "SliderTestSupport.h"

#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/KnobValueSteps.h"

namespace KX::Testing {
namespace {

// Sliders built from marker descriptors are driven by pointer, key, wheel and clock input, and the
// tests compare the thumb's pixel position, the normalized value and the notifications sent. The
// usual track runs from x 0 to x 100, so position 0.37 puts the thumb at 37, while SetValue counts
// in units up to 127. A drag is GrabThumb, MovePointer, then ReleaseThumb; a held press on the
// track is a change of conditions followed by OnIdle calls at chosen times. The recorder hands
// over its events and empties itself on Take, so tests call it to drop events from their setup.
TEST_F(SliderTest, TheThumbIsACopyOfTheStartMarkerAndTheMarkersHide)
{
    for (const char16_t* className : {u"Framework.Slider", u"ZirazoEditor.EditorSlider"}) {
        const RCPtr<LSlider> slider = Make(SliderDescriptor(RectT<double>{0, 10, 20, 10}, RectT<double>{100, 10, 20, 10}, className));
        ASSERT_TRUE(slider->GetThumb());
        EXPECT_EQ(slider->GetThumb()->GetName(), WideString(u"thumb"));
        EXPECT_EQ(slider->GetChildControl(WideString(u"thumb")).Get(), slider->GetThumb().Get());
        EXPECT_EQ(slider->GetThumb()->GetSize().x, 20.0);
        EXPECT_EQ(slider->GetThumb()->GetSize().y, 10.0);
        EXPECT_TRUE(slider->GetThumb()->GetLayout()->visible);
        EXPECT_FALSE(slider->GetThumbStart()->GetLayout()->visible);
        EXPECT_FALSE(slider->GetThumbEnd()->GetLayout()->visible);
        EXPECT_EQ(ThumbAt(*slider).x, 0);
        EXPECT_EQ(ThumbAt(*slider).y, 10);
        EXPECT_EQ(slider->GetRangeMaximum(), 127.0);
        // The hot point is the thumb's centre: half of 20 by 10 is 10, 5.
        EXPECT_EQ(slider->GetThumbHotPoint().x, 10);
        EXPECT_EQ(slider->GetThumbHotPoint().y, 5);
    }
}

TEST_F(SliderTest, ThePositionMovesTheThumb)
{
    const RCPtr<LSlider> slider = Horizontal();
    slider->SetNormalizedValue(0.37);
    EXPECT_EQ(ThumbAt(*slider).x, 37);
    // The same track in units: 127 is the range's maximum, so it stands for position 1.0 and the
    // far end.
    slider->SetValue(127.0);
    EXPECT_EQ(ThumbAt(*slider).x, 100);
    EXPECT_EQ(ThumbAt(*slider).y, 10);
}

// One drag on a slider of its own. The grab point is subtracted from the pointer before
// projection, so the thumb does not jump when seized off its corner: pointer x 13 less grab x 3
// gives 10, which is position 0.1 on a track of 100.
struct DragCase {
    const char* what;
    RectT<double> start;
    RectT<double> end;
    PointT<int32_t> grab;  // in the thumb
    PointT<int32_t> pointer;  // in the slider
    PointT<int32_t> thumb;
    double position;
};

TEST_F(SliderTest, TheThumbFollowsThePointerProjectedOntoTheTrack)
{
    // The slanted case shows the projection: for pointer (100, 0) on a track along (100, 100), the
    // dot product 10000 divided by the squared length 20000 gives 0.5, hence the thumb at (50,
    // 50). In the reversed case the track runs upward from y 100, so y 25 is 75 pixels along it,
    // or 0.75.
    const DragCase cases[] = {
        {"along the track", {0, 10, 20, 10}, {100, 10, 20, 10}, {0, 0}, {37, 10}, {37, 10}, 0.37},
        {"above the track", {0, 10, 20, 10}, {100, 10, 20, 10}, {0, 0}, {37, -40}, {37, 10}, 0.37},
        {"below the track", {0, 10, 20, 10}, {100, 10, 20, 10}, {0, 0}, {60, 90}, {60, 10}, 0.6},
        {"past the end", {0, 10, 20, 10}, {100, 10, 20, 10}, {0, 0}, {180, 10}, {100, 10}, 1.0},
        {"before the start", {0, 10, 20, 10}, {100, 10, 20, 10}, {0, 0}, {-30, 10}, {0, 10}, 0.0},
        {"grabbed 3 px in, moved 10", {0, 10, 20, 10}, {100, 10, 20, 10}, {3, 4}, {13, 14}, {10, 10}, 0.1},
        {"slanted, pointer off the track", {0, 0, 10, 10}, {100, 100, 10, 10}, {0, 0}, {100, 0}, {50, 50}, 0.5},
        {"vertical", {40, 0, 10, 10}, {40, 100, 10, 10}, {0, 0}, {90, 25}, {40, 25}, 0.25},
        {"vertical, reversed", {40, 100, 10, 10}, {40, 0, 10, 10}, {0, 0}, {0, 25}, {40, 25}, 0.75},
    };
    for (const DragCase& c : cases) {
        const RCPtr<LSlider> slider = Make(SliderDescriptor(c.start, c.end));
        GrabThumb(*slider, c.grab);
        EXPECT_EQ(slider->GetGrabOffset().x, c.grab.x) << c.what;
        MovePointer(*slider, c.pointer);
        EXPECT_EQ(ThumbAt(*slider).x, c.thumb.x) << c.what;
        EXPECT_EQ(ThumbAt(*slider).y, c.thumb.y) << c.what;
        EXPECT_NEAR(slider->GetNormalizedValue(), c.position, 1e-12) << c.what;
        ReleaseThumb(*slider);
        EXPECT_FALSE(slider->IsDragging()) << c.what;
    }
}

TEST_F(SliderTest, ADragSendsCaptureAroundItsValueChanges)
{
    const RCPtr<LSlider> slider = Horizontal();
    GrabThumb(*slider, {0, 0});
    MovePointer(*slider, {50, 10});
    // This move changes y alone. It projects to the same position, so no second value change may
    // be sent.
    MovePointer(*slider, {50, 30});
    ReleaseThumb(*slider);
    EXPECT_EQ(recorder->Take(), (std::vector<Event>{{"NID_VALUE_CHANGE_CAPTURE", "true"}, {"NID_VALUE_CHANGE", Position(0.5)},
                                    {"NID_VALUE_CHANGE_CAPTURE", "false"}}));
}

TEST_F(SliderTest, APositionSetDuringADragIsAppliedAtReleaseBeforeCaptureEnds)
{
    const RCPtr<LSlider> slider = Horizontal();
    GrabThumb(*slider, {0, 0});
    MovePointer(*slider, {20, 10});
    recorder->Take();
    // While the thumb is held, the call returns the position in force, 0.2, and not the one asked
    // for.
    EXPECT_NEAR(slider->SetNormalizedValue(0.9), 0.2, 1e-12);
    // The later request replaces the earlier one, so 0.6 and not 0.9 is applied at release.
    slider->SetNormalizedValue(0.6);
    EXPECT_EQ(ThumbAt(*slider).x, 20);
    EXPECT_TRUE(recorder->Take().empty());
    ReleaseThumb(*slider);
    EXPECT_EQ(recorder->Take(), (std::vector<Event>{{"NID_VALUE_CHANGE", Position(0.6)}, {"NID_VALUE_CHANGE_CAPTURE", "false"}}));
    EXPECT_EQ(ThumbAt(*slider).x, 60);
}

TEST_F(SliderTest, NotifyOnDragEndSendsTheValueAfterCaptureEvenUnchanged)
{
    const RCPtr<LSlider> slider = Horizontal();
    slider->notifyOnDragEnd = true;
    slider->SetNormalizedValue(0.25);
    recorder->Take();
    // The thumb is grabbed and let go without a move, so the final notification cannot come from a
    // changed value.
    GrabThumb(*slider, {0, 0});
    ReleaseThumb(*slider);
    EXPECT_EQ(recorder->Take(), (std::vector<Event>{{"NID_VALUE_CHANGE_CAPTURE", "true"}, {"NID_VALUE_CHANGE_CAPTURE", "false"},
                                    {"NID_VALUE_CHANGE", Position(0.25)}}));
}

TEST_F(SliderTest, APageStepMovesTowardTheClickButNeverPastIt)
{
    // A page step is 0.1 of the track: from 0.2 toward 0.8 it reaches 0.3, but toward 0.25 it
    // stops at 0.25. The last two cases do the same at the track's ends.
    const struct {
        double thumb;
        double click;  // the position whose thumb centre is clicked
        double expected;
    } cases[] = {{0.2, 0.8, 0.3}, {0.2, 0.25, 0.25}, {0.8, 0.2, 0.7}, {0.8, 0.75, 0.75}, {0.95, 1.0, 1.0}, {0.05, 0.0, 0.0}};
    for (const auto& c : cases) {
        const RCPtr<LSlider> slider = Horizontal();
        slider->SetNormalizedValue(c.thumb);
        // Adding 10, half the thumb's width, turns a position into the x of the thumb's centre:
        // 0.8 is clicked at 90.
        Click(*slider, {int32_t(std::lround(c.click * 100)) + 10, 15});
        EXPECT_NEAR(slider->GetNormalizedValue(), c.expected, 1e-12) << c.thumb << " toward " << c.click;
        EXPECT_EQ(ThumbAt(*slider).x, int32_t(std::lround(c.expected * 100)));
    }
}

TEST_F(SliderTest, AHeldPressOnTheTrackRepeatsPageStepsOnTheClock)
{
    const RCPtr<LSlider> slider = Horizontal();
    // The repeat reads the pointer from the window at every step, so it has to be set here as well
    // as passed with the conditions. With the thumb's half width taken off, x 90 aims at 0.8.
    window->mouse = {90, 15};
    const uint32_t hovered = kIdle | ControlConditions::kHoverOrHot;
    // The press comes before the drag state, in the order a real held button would give them.
    ChangeConditions(*slider, hovered | ControlConditions::kCapture | ControlConditions::kLeftPressed, {90, 15});
    ChangeConditions(*slider, hovered | ControlConditions::kCapture | ControlConditions::kLeftDrag, {90, 15});
    ASSERT_TRUE(slider->IsTrackRepeating());
    EXPECT_EQ(slider->GetIdleRequestCount(), 1);
    // The first step falls due between 0.29 and 0.31. After that, 0.05 is too short a wait for
    // another step, and about 0.11 is enough.
    const struct {
        double time;
        double position;
    } steps[] = {{0.1, 0.0}, {0.29, 0.0}, {0.31, 0.1}, {0.36, 0.1}, {0.42, 0.2}, {0.53, 0.3}, {0.64, 0.4}};
    for (const auto& step : steps) {
        app->time = step.time;
        slider->OnIdle();
        EXPECT_NEAR(slider->GetNormalizedValue(), step.position, 1e-12) << "at " << step.time;
    }
    // Each step aims at where the pointer is now.
    window->mouse = {40, 15};
    // With the pointer at x 40 the target is (40 - 10) / 100 = 0.3, so this step goes back from
    // 0.4.
    app->time = 0.75;
    slider->OnIdle();
    EXPECT_NEAR(slider->GetNormalizedValue(), 0.3, 1e-12);
    ChangeConditions(*slider, hovered);
    EXPECT_FALSE(slider->IsTrackRepeating());
    // The idle request made when the repeat began must be given back, or the slider would go on
    // asking for idle calls.
    EXPECT_EQ(slider->GetIdleRequestCount(), 0);
    app->time = 2.0;
    slider->OnIdle();
    EXPECT_NEAR(slider->GetNormalizedValue(), 0.3, 1e-12);
}

TEST_F(SliderTest, TheRepeatWaitsWhileThePointerIsAwayAndNeverStartsDisabled)
{
    const RCPtr<LSlider> slider = Horizontal();
    window->mouse = {90, 15};
    // These conditions lack the hover bit, so no step is taken although one is long overdue at
    // time 1.0.
    ChangeConditions(*slider, kDragging, {90, 15});
    app->time = 1.0;
    slider->OnIdle();
    EXPECT_EQ(slider->GetNormalizedValue(), 0.0);
    ChangeConditions(*slider, kIdle);

    const RCPtr<LSlider> disabled = Horizontal();
    disabled->GetLayout()->enabled = false;
    // Hover is added and the enabled bit removed, which leaves the disabled state as the reason
    // that no repeat starts.
    ChangeConditions(*disabled, (kDragging | ControlConditions::kHoverOrHot) & ~ControlConditions::kEnabled, {90, 15});
    EXPECT_FALSE(disabled->IsTrackRepeating());
}

TEST_F(SliderTest, ArrowKeysFromTheThumbStepAndStopAtTheEnds)
{
    const RCPtr<LSlider> slider = Horizontal();
    slider->SetValue(127.0);
    recorder->Take();
    EXPECT_EQ(slider->OnKeyDown(Key(VirtualKeys::kRight, true)), S_OK);
    EXPECT_EQ(slider->OnKeyDown(Key(VirtualKeys::kRight, false)), S_OK);
    // At the maximum the key is still reported down and up, but no value change is sent because
    // the value stays at 127.
    EXPECT_EQ(recorder->Take(), (std::vector<Event>{{"NID_VALUE_CHANGE_KEY_DOWN", "key"}, {"NID_VALUE_CHANGE_KEY_UP", "key"}}));
    EXPECT_EQ(slider->OnKeyDown(Key(VirtualKeys::kLeft, true)), S_OK);
    EXPECT_NEAR(slider->NormalizedToValue(slider->GetNormalizedValue()), 126.0, 1e-9);
    // One key step is one unit: 100 * 126 / 127 is about 99.2, so the thumb is drawn at 99.
    EXPECT_EQ(ThumbAt(*slider).x, int32_t(std::lround(100 * 126.0 / 127)));
    // Shift+Left is not the slider's: it goes on to the base's key routing and the value stays.
    recorder->Take();
    slider->OnKeyDown(Key(VirtualKeys::kLeft, true, KeyModifiers::kShift));
    EXPECT_NEAR(slider->NormalizedToValue(slider->GetNormalizedValue()), 126.0, 1e-9);
    EXPECT_EQ(recorder->Take(), std::vector<Event>{});
}

TEST_F(SliderTest, TheWheelStepsOneUnit)
{
    const RCPtr<LSlider> slider = Horizontal();
    slider->SetValue(64.0);
    EXPECT_EQ(slider->OnMouseWheelHook(LMouseWheelParam::Create({0, 0}, 0, WheelDirections::kAwayFromUser)), S_OK);
    EXPECT_EQ(slider->OnMouseHWheelHook(LMouseWheelParam::Create({0, 0}, 0, WheelDirections::kRight)), S_OK);
    EXPECT_EQ(slider->OnMouseWheelHook(LMouseWheelParam::Create({0, 0}, 0, WheelDirections::kTowardUser)), S_OK);
    // Away from the user and right both add one, toward the user takes one off: 64 + 1 + 1 - 1 =
    // 65.
    EXPECT_NEAR(slider->NormalizedToValue(slider->GetNormalizedValue()), 65.0, 1e-9);
}

TEST_F(SliderTest, LooksFollowTheFocusAndTheEnabledState)
{
    const RCPtr<LSlider> slider = Horizontal();
    const uint32_t focused = kIdle | ControlConditions::kContainsFocus;
    ChangeConditions(*slider, focused);
    EXPECT_EQ(slider->GetActiveLookIndex(), LSlider::kFocusedLook);
    // The key goes down and is not released by the test, so the slider still counts it as held
    // when it is disabled.
    slider->OnKeyDown(Key(VirtualKeys::kUp, true));
    recorder->Take();
    ChangeConditions(*slider, focused & ~ControlConditions::kEnabled);
    EXPECT_EQ(slider->GetActiveLookIndex(), LSlider::kDisabledLook);
    ChangeConditions(*slider, focused);
    EXPECT_EQ(slider->GetActiveLookIndex(), LSlider::kFocusedLook);
    ChangeConditions(*slider, kIdle);
    EXPECT_EQ(slider->GetActiveLookIndex(), LSlider::kNormalLook);
    // Losing the enabled state ends the held key with a key-up that carries no key. It is sent
    // once, and the later changes of look add nothing.
    EXPECT_EQ(recorder->Take(), (std::vector<Event>{{"NID_VALUE_CHANGE_KEY_UP", ""}}));
}

TEST_F(SliderTest, WithoutATrackThePositionStaysOnDragsClicksAndRepeats)
{
    // Both cases lack a direction to project on: the first track has length zero, the second has
    // no end.
    const struct {
        const char* what;
        std::optional<RectT<double>> start;
        std::optional<RectT<double>> end;
    } cases[] = {
        {"markers on one point", RectT<double>{30, 10, 20, 10}, RectT<double>{30, 10, 20, 10}},
        {"no end marker", RectT<double>{30, 10, 20, 10}, std::nullopt},
    };
    for (const auto& c : cases) {
        const RCPtr<LSlider> slider = Make(SliderDescriptor(c.start, c.end));
        ASSERT_TRUE(slider->GetThumb()) << c.what;
        slider->SetNormalizedValue(0.4);
        GrabThumb(*slider, {2, 2});
        MovePointer(*slider, {150, 60});
        ReleaseThumb(*slider);
        // Compared exactly, without a tolerance, because the position must stay untouched and not
        // be worked out again.
        EXPECT_EQ(slider->GetNormalizedValue(), 0.4) << c.what;
        EXPECT_EQ(ThumbAt(*slider).x, 30) << c.what;
        Click(*slider, {180, 15});
        window->mouse = {180, 15};
        ChangeConditions(*slider, kDragging | ControlConditions::kHoverOrHot, {180, 15});
        app->time = 5.0;
        slider->OnIdle();
        ChangeConditions(*slider, kIdle);
        EXPECT_EQ(slider->GetNormalizedValue(), 0.4) << c.what;
        // Without a track, a point cannot be turned into a position, so the current one comes
        // back.
        EXPECT_EQ(slider->PointToTrackValue({90, 90}), 0.4) << c.what;
    }
}

TEST_F(SliderTest, WithoutAStartMarkerNoThumbIsMade)
{
    const RCPtr<LSlider> slider = Make(SliderDescriptor(std::nullopt, RectT<double>{100, 10, 20, 10}));
    EXPECT_FALSE(slider->GetThumb());
    // The position can still be set by a call; the click after it has no track to act on and
    // changes nothing.
    slider->SetNormalizedValue(0.5);
    Click(*slider, {50, 15});
    EXPECT_EQ(slider->GetNormalizedValue(), 0.5);
}

TEST_F(SliderTest, ASkinThumbIsUsedWhenThereIsNoStartMarker)
{
    RCPtr<LControlDescriptor> descriptor = SliderDescriptor(std::nullopt, std::nullopt);
    RCPtrArray<LControlDescriptor> children;
    // The name "thumb" is what makes the slider take this child as its thumb. The children must be
    // in the descriptor before Make builds the control.
    children.Add(Marker(u"thumb", {5, 5, 10, 10}));
    descriptor->GetSkinDescriptor()->SetSubControls(children);
    const RCPtr<LSlider> slider = Make(descriptor);
    ASSERT_TRUE(slider->GetThumb());
    EXPECT_EQ(slider->GetThumb()->GetName(), WideString(u"thumb"));
}

TEST_F(SliderTest, AButtonThumbKeepsItsPressedLookWhileDraggedOffIt)
{
    app->GetControlFactory()->RegisterControlClass(WideString(u"Framework.Button"), &CreateControlInstance<LButton>);
    RCPtr<LControlDescriptor> descriptor = SliderDescriptor(std::nullopt, RectT<double>{100, 10, 20, 10});
    RCPtrArray<LControlDescriptor> markers;
    // The start marker is a button here. The thumb is a copy of that marker and so becomes a
    // button too, which the cast below confirms. The list replaces the descriptor's children, so
    // the end marker is added again.
    markers.Add(Sized(Descriptor(u"Framework.Button", u"thumbStart", u"Test.Owner", u"Plain"), 0, 10, 20, 10));
    markers.Add(Marker(u"thumbEnd", {100, 10, 20, 10}));
    descriptor->GetSkinDescriptor()->SetSubControls(markers);
    const RCPtr<LSlider> slider = Make(descriptor);
    auto* thumb = dynamic_cast<LButton*>(slider->GetThumb().Get());
    ASSERT_TRUE(thumb);
    // Captured and dragged with the pointer beside it, as when the track ends before the pointer:
    // the button's look rule then keeps the pressed look.
    EXPECT_TRUE(thumb->m_keepPressedWhileDragged);
}

} // namespace
} // namespace KX::Testing
