// The knob: its frames and overlays from the look list, the pointer travel of the linear gesture,
// the radial gesture, the value held back during a drag, the arrow keys and the wheel.

#include "KnobTestSupport.h"

#include "KXFramework/Controls/Knob.h"
#include "KXFramework/Controls/KnobValueSteps.h"

#include <cmath>

namespace KX::Testing {
namespace {

using VirtualKeys::kDown;
using VirtualKeys::kLeft;
using VirtualKeys::kRight;
using VirtualKeys::kUp;

// A knob of 64 x 64 at (10, 20) in a plain parent; the press point of a drag is its centre.
class KnobTest : public ::testing::Test {
protected:
    // Only the two classes these tests need are registered. The parent sits at (0, 0), so a point
    // in the knob becomes a point in the window by adding (10, 20).
    void SetUp() override
    {
        app->GetControlFactory()->RegisterControlClass(WideString(u"Framework.Knob"), &CreateControlInstance<LKnob>);
        app->GetControlFactory()->RegisterControlClass(WideString(u"Test.Plain"), &CreateControlInstance<TestControl>);
        parent = app->GetControlFactory()->CreateControl(Sized(Descriptor(u"Test.Plain", u"panel", u"Test.Owner", u"Plain"), 0, 0, 400, 300), {});
        parent->SetRect({0, 0, 400, 300});
    }
    // Builds a knob with the given number of frame looks, optional create parameters and optional
    // overlay looks. The angle, range and overlay settings are read from these, so a test that
    // needs other settings makes another knob.
    RCPtr<LKnob> MakeKnob(uint32_t frames, std::initializer_list<std::pair<const char16_t*, const char16_t*>> params = {},
        std::initializer_list<uint32_t> overlays = {})
    {
        // Children are unique by name.
        const WideString name = WideString(u"knob") + WideString::FromInt(int32_t(parent->GetChildCount()));
        RCPtr<LControlDescriptor> descriptor = Sized(Descriptor(u"Framework.Knob", name.GetConstBuffer(), u"Test.Owner", u"Plain"), 10, 20, 64, 64);
        descriptor->GetSkinDescriptor()->SetLookList(FrameLooks(frames, overlays));
        if (params.size() != 0)
            WithTextParams(descriptor, params);
        // A control of another class gives a null pointer here, which the check below reports. The
        // new pointer takes its own reference before the temporary one is released.
        RCPtr<LKnob> knob(dynamic_cast<LKnob*>(app->GetControlFactory()->CreateControl(descriptor, parent).Get()));
        EXPECT_TRUE(knob);
        // Listening starts after creation, so whatever a knob sends while it is being created is
        // not in the record.
        recorder->Listen(RCPtr<LControl>(knob.Get()));
        return knob;
    }
    // Presses at the knob's centre and moves past the threshold, as the control base reports it.
    void BeginDrag(LKnob& knob)
    {
        // The press is given in window coordinates: (42, 52) is the knob's centre (32, 32) plus
        // its place (10, 20). The moves below use the knob's own coordinates.
        ChangeConditions(knob, kPressed, {10 + 32, 20 + 32});
        ChangeConditions(knob, kDragging, {10 + 32, 20 + 32});
    }
    // Adds to the pointer kept in the fixture, so moves build on each other. A test that drags
    // several knobs has to set the pointer back to the centre before each press.
    void MoveBy(LKnob& knob, int32_t dx, int32_t dy, uint32_t modifiers = 0)
    {
        pointer = {pointer.x + dx, pointer.y + dy};
        knob.OnMouseMoveHook(PointerAt(pointer.x, pointer.y, modifiers));
    }
    void Release(LKnob& knob) { ChangeConditions(knob, kIdle); }

    RCPtr<ValueTestApp> app{new ValueTestApp()};
    RCPtr<LControl> parent;
    RCPtr<EventRecorder> recorder{new EventRecorder()};
    PointT<int32_t> pointer{32, 32};
};

// One drag and its result: the start position in quanta, the moves one after the other, and the
// normalized position after the release.
struct LinearCase {
    const char* what;
    int32_t startQuanta;  // of 511
    std::vector<PointT<int32_t>> moves;
    bool shift;
    double expected;
};

// Right and up count as plus, left and down as minus, one quantum per pixel. From 256, (+4, 0)
// gives 260. A following (+3, +5) would net -2 and turn the knob back, so only the +3 counts: 263.
// After (0, +4), at 252, the same move nets -2 in the direction already taken and counts whole:
// 250.
TEST_F(KnobTest, TheLinearGestureMovesOneQuantumPerPixel)
{
    const LinearCase cases[] = {
        {"511 right from 0", 0, {{511, 0}}, false, 1.0},
        {"511 up from 0", 0, {{0, -511}}, false, 1.0},
        {"511 right in steps", 0, {{200, 0}, {200, 0}, {111, 0}}, false, 1.0},
        {"100 right then 100 up", 0, {{100, 0}, {0, -100}}, false, 200.0 / 511},
        {"past the end stops at 1", 0, {{600, 0}}, false, 1.0},
        {"left from 0 stays at 0", 0, {{-50, 0}}, false, 0.0},
        {"(+3, +5) after (+4, 0) keeps +3", 256, {{4, 0}, {3, 5}}, false, 263.0 / 511},
        {"(+5, +3) after (0, +4) keeps the downward 3", 256, {{0, 4}, {5, 3}}, false, 249.0 / 511},
        {"(+3, +5) after (0, +4) is taken whole", 256, {{0, 4}, {3, 5}}, false, 250.0 / 511},
        {"Shift: a quarter, on multiples of 1/2047", 0, {{100, 0}}, true, 100.0 / 2047},
        {"Shift: 2047 px reach 1", 0, {{1000, 0}, {1047, 0}}, true, 1.0},
    };
    for (const LinearCase& c : cases) {
        // A new knob for each case, because the direction of the last move influences how the next
        // one is read.
        const RCPtr<LKnob> knob = MakeKnob(512, {{u"LINEAR_GESTURE_FULL_RANGE", u"512"}});
        knob->SetNormalizedValue(c.startQuanta / 511.0);
        // The application says the opposite of the event: the knob goes by the event alone.
        app->shiftDown = !c.shift;
        pointer = {32, 32};
        BeginDrag(*knob);
        for (const PointT<int32_t> move : c.moves)
            MoveBy(*knob, move.x, move.y, c.shift ? KeyModifiers::kShift : 0);
        Release(*knob);
        EXPECT_NEAR(knob->GetNormalizedValue(), c.expected, 1e-12) << c.what;
        // A full range of 512 has 511 steps. With Shift the default multiplier of 0.25 stretches
        // it to 2048, which has 2047.
        const double quanta = c.shift ? 2047.0 : 511.0;
        // Scaled by the number of steps, the position has to be a whole number, such as 263, so a
        // drag ends on the grid and not between two steps.
        const double onGrid = knob->GetNormalizedValue() * quanta;
        EXPECT_NEAR(onGrid, std::round(onGrid), 1e-9) << c.what;
    }
}

// A new layout in the middle of a drag (the window resized) moves the knob under a pointer that
// stays put: the pointer's place in the knob jumps, its travel does not, and only the travel turns it.
TEST_F(KnobTest, AKnobMovedByANewLayoutMidDragTurnsByThePointersTravelOnly)
{
    const RCPtr<LKnob> knob = MakeKnob(512, {{u"LINEAR_GESTURE_FULL_RANGE", u"512"}});
    knob->SetNormalizedValue(256 / 511.0);
    pointer = {32, 32};
    BeginDrag(*knob);
    // Two pixels up take the knob from 256 to 258.
    MoveBy(*knob, 0, -2);
    // The knob moves by (100, 200) and grows from 64 to 80 in the middle of the drag.
    knob->SetRect({110, 220, 80, 80});
    pointer = {pointer.x - 100, pointer.y - 200};   // the same point of the screen, seen from the knob's new place
    MoveBy(*knob, 0, -1);
    Release(*knob);
    // 256 + 2 + 1 = 259. If the jump of (-100, -200) counted as travel, it would add 100 more
    // quanta.
    EXPECT_NEAR(knob->GetNormalizedValue(), 259 / 511.0, 1e-12);
}

// 127 pixels on a range of 128 are the full 127 steps, so one move goes from 0 to 1 and sends one
// value change. Listeners can rely on each change of a drag lying between the two capture
// messages.
TEST_F(KnobTest, ADragSendsCaptureAroundItsValueChanges)
{
    const RCPtr<LKnob> knob = MakeKnob(128, {{u"LINEAR_GESTURE_FULL_RANGE", u"128"}});
    BeginDrag(*knob);
    MoveBy(*knob, 127, 0);
    Release(*knob);
    EXPECT_EQ(recorder->Take(), (std::vector<Event>{{"NID_VALUE_CHANGE_CAPTURE", "true"}, {"NID_VALUE_CHANGE", Position(1.0)},
                                    {"NID_VALUE_CHANGE_CAPTURE", "false"}}));
}

TEST_F(KnobTest, APositionSetDuringADragIsAppliedAtReleaseBeforeCaptureEnds)
{
    const RCPtr<LKnob> knob = MakeKnob(128);
    BeginDrag(*knob);
    // Throws away the message that capture has begun.
    recorder->Take();
    // During a drag the call only stores the position and gives back the current one, still 0. The
    // second call replaces the first, so 0.7 is never shown or sent.
    EXPECT_EQ(knob->SetNormalizedValue(0.7), 0.0);
    EXPECT_EQ(knob->SetNormalizedValue(0.3), 0.0);
    EXPECT_EQ(knob->GetNormalizedValue(), 0.0);
    EXPECT_EQ(knob->GetActiveLookIndex(), 0);
    EXPECT_TRUE(recorder->Take().empty());
    // The release applies the stored 0.3 and sends it while capture is still on, so a listener
    // that commits when capture ends already has the final value.
    Release(*knob);
    EXPECT_EQ(recorder->Take(), (std::vector<Event>{{"NID_VALUE_CHANGE", Position(0.3)}, {"NID_VALUE_CHANGE_CAPTURE", "false"}}));
    // -1 means that no position is waiting.
    EXPECT_EQ(knob->GetPendingPosition(), -1.0);
}

// Both inputs start from the position shown, which stays 0 during the drag. Each of them stores
// 1/127 and the second replaces the first, so the release gives one step and not two.
TEST_F(KnobTest, KeysAndTheWheelAreHeldBackDuringADragToo)
{
    const RCPtr<LKnob> knob = MakeKnob(128);
    BeginDrag(*knob);
    knob->OnKeyHook(Key(kRight, true));
    knob->OnMouseWheelHook(LMouseWheelParam::Create({0, 0}, 0, WheelDirections::kAwayFromUser));
    EXPECT_EQ(knob->GetNormalizedValue(), 0.0);
    Release(*knob);
    EXPECT_NEAR(knob->GetNormalizedValue(), 1.0 / 127, 1e-12);
}

// A position of 1.5 is not clamped to 1 at the release but dropped, so the knob keeps 0.5 and only
// the end of capture is sent.
TEST_F(KnobTest, AHeldBackPositionOutsideTheRangeIsDropped)
{
    const RCPtr<LKnob> knob = MakeKnob(128);
    knob->SetNormalizedValue(0.5);
    BeginDrag(*knob);
    knob->SetNormalizedValue(1.5);
    recorder->Take();
    Release(*knob);
    EXPECT_EQ(knob->GetNormalizedValue(), 0.5);
    EXPECT_EQ(recorder->Take(), (std::vector<Event>{{"NID_VALUE_CHANGE_CAPTURE", "false"}}));
}

// With 128 frames the values run from 0 to 127. The first press goes from 126 to 127, and the
// second comes while the key is still held at the end of the range, so it sends neither another
// key-down nor another change.
TEST_F(KnobTest, ArrowKeysStepOneUnitAndSendOneKeyDownPerHold)
{
    const RCPtr<LKnob> knob = MakeKnob(128);
    knob->SetValue(126.0);
    recorder->Take();
    EXPECT_EQ(knob->OnKeyHook(Key(kRight, true)), S_OK);
    EXPECT_DOUBLE_EQ(knob->NormalizedToValue(knob->GetNormalizedValue()), 127.0);
    EXPECT_EQ(knob->OnKeyHook(Key(kRight, true, 0, true)), S_OK);
    EXPECT_EQ(knob->OnKeyHook(Key(kRight, false)), S_OK);
    EXPECT_EQ(recorder->Take(), (std::vector<Event>{{"NID_VALUE_CHANGE_KEY_DOWN", "key"}, {"NID_VALUE_CHANGE", Position(1.0)},
                                    {"NID_VALUE_CHANGE_KEY_UP", "key"}}));
    EXPECT_FALSE(knob->IsArrowKeyHeld());
}

// An arrow with a modifier is left to others and changes nothing. Letting an arrow go is handled
// even with a modifier, so that a hold can end after Shift has been pressed in the middle of it.
TEST_F(KnobTest, WhichKeysTheKnobTakes)
{
    const struct {
        uint32_t key;
        bool down;
        uint32_t modifiers;
        HRESULT handled;
        double value;  // after the key, from 64
    } cases[] = {
        {kRight, true, 0, S_OK, 65}, {kUp, true, 0, S_OK, 65}, {kLeft, true, 0, S_OK, 63}, {kDown, true, 0, S_OK, 63},
        {kRight, true, KeyModifiers::kShift, S_FALSE, 64}, {kUp, true, KeyModifiers::kCtrl, S_FALSE, 64},
        {kLeft, true, KeyModifiers::kAlt, S_FALSE, 64}, {kDown, true, KeyModifiers::kWindows, S_FALSE, 64},
        {kLeft, false, KeyModifiers::kShift, S_OK, 64}, {0x41, true, 0, S_FALSE, 64}, {0x0D, true, 0, S_FALSE, 64},
    };
    for (const auto& c : cases) {
        const RCPtr<LKnob> knob = MakeKnob(128);
        knob->SetValue(64.0);
        EXPECT_EQ(knob->OnKeyHook(Key(c.key, c.down, c.modifiers)), c.handled) << c.key << " " << c.modifiers;
        EXPECT_NEAR(knob->NormalizedToValue(knob->GetNormalizedValue()), c.value, 1e-9) << c.key << " " << c.modifiers;
    }
}

// No key event exists when the focus is lost, which is why the key-up has an empty payload. It
// closes the hold, so listeners do not wait for a key-up that goes to another control.
TEST_F(KnobTest, LosingTheFocusWhileAnArrowIsHeldSendsKeyUpWithoutPayload)
{
    const RCPtr<LKnob> knob = MakeKnob(128);
    ChangeConditions(*knob, kIdle | ControlConditions::kHasFocus | ControlConditions::kContainsFocus);
    knob->OnKeyHook(Key(kUp, true));
    recorder->Take();
    ChangeConditions(*knob, kIdle);
    EXPECT_EQ(recorder->Take(), (std::vector<Event>{{"NID_VALUE_CHANGE_KEY_UP", ""}}));
    // Gaining and losing the focus with no arrow held sends nothing, which also shows that the
    // hold above was really ended.
    ChangeConditions(*knob, kIdle | ControlConditions::kHasFocus);
    ChangeConditions(*knob, kIdle);
    EXPECT_TRUE(recorder->Take().empty());
}

TEST_F(KnobTest, TheWheelStepsOneUnitAndIsHandled)
{
    const struct {
        int32_t direction;
        double value;
    } cases[] = {{WheelDirections::kAwayFromUser, 65}, {WheelDirections::kTowardUser, 63}, {WheelDirections::kRight, 65},
        {WheelDirections::kLeft, 63}};
    for (const auto& c : cases) {
        const RCPtr<LKnob> knob = MakeKnob(128);
        knob->SetValue(64.0);
        const RCPtr<LMouseWheelParam> wheel = LMouseWheelParam::Create({0, 0}, 0, c.direction);
        // Relies on the order of the direction constants: the horizontal ones start at kLeft and
        // the vertical ones lie below it. Each kind goes to its own hook.
        const bool horizontal = c.direction >= WheelDirections::kLeft;
        EXPECT_EQ(horizontal ? knob->OnMouseHWheelHook(wheel) : knob->OnMouseWheelHook(wheel), S_OK);
        EXPECT_NEAR(knob->NormalizedToValue(knob->GetNormalizedValue()), c.value, 1e-9) << c.direction;
    }
}

// With no parameter, 40 frames give three pixels per frame, 120, while the counts from 100 up are
// used as they are. Text that is no number counts as no parameter, so "abc" gives 120 too, but "1"
// is a number below 2 and gives max(40, 128) = 128.
TEST_F(KnobTest, TheFullRangeComesFromTheFrameCount)
{
    const struct {
        uint32_t frames;
        const char16_t* given;
        int32_t expected;
    } cases[] = {
        {40, nullptr, 120}, {100, nullptr, 100}, {128, nullptr, 128}, {256, nullptr, 256},
        // Below 2 pixels: max(frames, 128), so the gesture never divides by zero or turns back.
        {300, nullptr, 300}, {512, nullptr, 512}, {0, nullptr, 128}, {40, u"1", 128}, {512, u"-20", 512},
        {512, u"512", 512}, {40, u"abc", 120},
    };
    for (const auto& c : cases) {
        // A null entry leaves the parameter out altogether, which is not the same case as giving
        // it a bad value.
        const RCPtr<LKnob> knob = c.given ? MakeKnob(c.frames, {{u"LINEAR_GESTURE_FULL_RANGE", c.given}}) : MakeKnob(c.frames);
        EXPECT_EQ(knob->GetFrameCount(), c.frames);
        EXPECT_EQ(knob->GetLinearFullRange(), c.expected) << c.frames << " frames";
    }
}

TEST_F(KnobTest, AKnobWithoutAUsableFullRangeStillTurnsForward)
{
    for (const uint32_t frames : {0u, 300u}) {
        const RCPtr<LKnob> knob = MakeKnob(frames);
        const int32_t travel = knob->GetLinearFullRange();
        BeginDrag(*knob);
        MoveBy(*knob, 10, 0);
        // The travel has one step fewer than pixels: 10/127 with no frames, and 10/299 with 300.
        EXPECT_NEAR(knob->GetNormalizedValue(), 10.0 / (travel - 1), 1e-12) << frames;
        // Together with the first 10 pixels this goes beyond the end, so the position has to stop
        // at exactly 1.
        MoveBy(*knob, travel, 0);
        Release(*knob);
        EXPECT_EQ(knob->GetNormalizedValue(), 1.0) << frames;
        pointer = {32, 32};
    }
}

// The frame is the position times the last frame's index, rounded: 0.5 of 511 is 255.5 and shows
// 256, and 0.25 of 127 is 31.75 and shows 32.
TEST_F(KnobTest, APositionShowsTheNearestFrame)
{
    const struct {
        uint32_t frames;
        double position;
        int32_t look;
    } cases[] = {{512, 0.5, 256}, {512, 1.0, 511}, {512, 0.0, 0}, {128, 0.25, 32}, {40, 0.5, 20}};
    for (const auto& c : cases) {
        const RCPtr<LKnob> knob = MakeKnob(c.frames);
        // Moves the knob away first, so that the position under test is a real change. For 0 it
        // goes to 0.5, otherwise to 0.
        knob->SetNormalizedValue(c.position == 0.0 ? 0.5 : 0.0);
        knob->SetNormalizedValue(c.position);
        EXPECT_EQ(knob->GetActiveLookIndex(), c.look) << c.frames << " at " << c.position;
    }
    EXPECT_EQ(LKnob::FrameForPosition(512, 0.5), 256u);
}

TEST_F(KnobTest, AnInitialValueShowsItsFrame)
{
    RCPtr<LControlDescriptor> descriptor = Sized(Descriptor(u"Framework.Knob", u"knob", u"Test.Owner", u"Plain"), 0, 0, 64, 64);
    descriptor->GetSkinDescriptor()->SetLookList(FrameLooks(128));
    WithTextParams(descriptor, {{u"INITIAL_VALUE", u"1"}});
    const RCPtr<LControl> knob = app->GetControlFactory()->CreateControl(descriptor, parent);
    // The initial value is a normalized position: 1 is the end of the range and shows the last of
    // 128 frames, not frame 1. The look is already set when creation returns.
    EXPECT_EQ(knob->GetActiveLookIndex(), 127);
}

// Angles are brought into 0 to 360: -90 becomes 270, 450 becomes 90, and 360 and -720 become 0.
// The knob is radial unless both angles are given as 0, and this is decided before the wrapping,
// so 360 with 0 is radial though both end up as 0. A multiplier that is zero, empty or not a
// number falls back to 0.25.
TEST_F(KnobTest, CreateParametersAndAnglesAreRead)
{
    const struct {
        const char16_t* start;
        const char16_t* end;
        const char16_t* fine;
        bool radial;
        double startAngle, endAngle, multiplier;
    } cases[] = {
        {u"0", u"0", u"0", false, 0, 0, 0.25},
        {u"-90", u"450", u"0.5", true, 270, 90, 0.5},
        {u"225", u"135", u"x", true, 225, 135, 0.25},
        {u"360", u"0", u"0.1", true, 0, 0, 0.1},
        {u"-720", u"0", u"", true, 0, 0, 0.25},
    };
    for (const auto& c : cases) {
        const RCPtr<LKnob> knob = MakeKnob(128, {{u"RADIAL_GESTURE_START_ANGLE", c.start}, {u"RADIAL_GESTURE_END_ANGLE", c.end},
                                                    {u"FINE_ADJUST_MULTIPLIER", c.fine}});
        EXPECT_EQ(knob->IsRadial(), c.radial);
        EXPECT_EQ(knob->GetRadialStartAngle(), c.startAngle);
        EXPECT_EQ(knob->GetRadialEndAngle(), c.endAngle);
        EXPECT_EQ(knob->GetFineAdjustMultiplier(), c.multiplier);
        EXPECT_EQ(knob->GetRangeMaximum(), 127.0);
    }
}

// Angles run clockwise from the top. From 225 through 0 to 135 the sweep is 270 degrees, so 270
// lies 45 degrees in, at 1/6, and 90 lies 225 degrees in, at 5/6. The dead zone from 135 to 225 is
// split at 180: up to there it gives the end, beyond it the start.
TEST_F(KnobTest, TheRadialGestureMapsAnglesAndSplitsTheDeadZone)
{
    const struct {
        double angle;
        double position;
    } cases[] = {{0, 0.5}, {225, 0.0}, {135, 1.0}, {270, 1.0 / 6}, {90, 5.0 / 6}, {170, 1.0}, {180, 1.0}, {190, 0.0}};
    for (const auto& c : cases)
        EXPECT_NEAR(LKnob::RadialPosition(c.angle, 225, 135), c.position, 1e-12) << c.angle;
}

TEST_F(KnobTest, ARadialDragJumpsToThePressAngleAndFollowsThePointer)
{
    const RCPtr<LKnob> knob = MakeKnob(128, {{u"RADIAL_GESTURE_START_ANGLE", u"225"}, {u"RADIAL_GESTURE_END_ANGLE", u"135"}});
    EXPECT_EQ(knob->GetCentre().x, 32);
    EXPECT_EQ(knob->GetCentre().y, 32);
    // (42, 22) in the window is (32, 2) in the knob, straight above the centre: angle 0, position
    // 0.5.
    ChangeConditions(*knob, kPressed, {10 + 32, 20 + 2});
    ChangeConditions(*knob, kDragging, {10 + 32, 20 + 2});
    EXPECT_NEAR(knob->GetNormalizedValue(), 0.5, 1e-12);
    knob->OnMouseMoveHook(PointerAt(62, 32));
    EXPECT_NEAR(knob->GetNormalizedValue(), 5.0 / 6, 1e-12);
    // The centre has no angle, so the knob keeps the position it had.
    knob->OnMouseMoveHook(PointerAt(32, 32));
    EXPECT_NEAR(knob->GetNormalizedValue(), 5.0 / 6, 1e-12);
    // One pixel left of the centre and 28 below it is an angle of about 182 degrees, just past the
    // middle of the dead zone, so the knob jumps to its start.
    knob->OnMouseMoveHook(PointerAt(31, 60));
    EXPECT_EQ(knob->GetNormalizedValue(), 0.0);
    Release(*knob);
    // The jump to the angle of the press is the first thing sent, ahead of the message that
    // capture begins.
    EXPECT_EQ(recorder->Take().front(), (Event{"NID_VALUE_CHANGE", Position(0.5)}));
}

// The pointer moves by one pixel while the button is down, but the control base never reports a
// drag, so the knob neither turns nor sends anything.
TEST_F(KnobTest, APressWithoutADragChangesNothing)
{
    const RCPtr<LKnob> knob = MakeKnob(128);
    ChangeConditions(*knob, kPressed, {42, 52});
    knob->OnMouseMoveHook(PointerAt(33, 32));
    ChangeConditions(*knob, kIdle);
    EXPECT_EQ(knob->GetNormalizedValue(), 0.0);
    EXPECT_TRUE(recorder->Take().empty());
}

TEST_F(KnobTest, TheFocusAndDisabledLooksOverlayEveryFrame)
{
    const RCPtr<LKnob> knob = MakeKnob(3, {}, {0xFF00FF00, 0xFFFF0000});
    // The look list holds frames 0 to 2, an empty entry at 3, the focus look at 4 and the disabled
    // look at 5.
    ASSERT_EQ(knob->GetFocusLookIndex(), 4);
    ASSERT_EQ(knob->GetDisabledLookIndex(), 5);
    const ConstRCPtr<LVisualPart> focus = knob->GetLook(4)->GetClientVisualPart();
    const ConstRCPtr<LVisualPart> disabled = knob->GetLook(5)->GetClientVisualPart();
    ASSERT_TRUE(focus && disabled);
    // Collects the overlay of every frame, because each frame has to carry it: the knob may show
    // another frame without its overlay being set again.
    const auto overlays = [&] {
        std::vector<const LVisualPart*> parts;
        for (int32_t frame = 0; frame < 3; ++frame)
            parts.push_back(knob->GetLook(frame)->GetOverlayPart().Get());
        return parts;
    };
    using Parts = std::vector<const LVisualPart*>;
    ChangeConditions(*knob, kIdle | ControlConditions::kHasFocus);
    EXPECT_EQ(overlays(), Parts(3, focus.Get()));
    // The knob still has the focus here, and the disabled overlay takes precedence.
    ChangeConditions(*knob, (kIdle | ControlConditions::kHasFocus) & ~ControlConditions::kEnabled);
    EXPECT_EQ(overlays(), Parts(3, disabled.Get()));
    // Enabling the knob again takes the overlay off, and the focus overlay does not come back
    // though the focus is still there.
    ChangeConditions(*knob, kIdle | ControlConditions::kHasFocus);
    EXPECT_EQ(overlays(), Parts(3, nullptr));
    ChangeConditions(*knob, kIdle);
    EXPECT_EQ(overlays(), Parts(3, nullptr));
}

// An index of -1 means that there is no such look. With one overlay entry, the focus look sits at
// 3 + 1 = 4 and the disabled look is missing.
TEST_F(KnobTest, OverlayLooksNeedTheirEntries)
{
    const RCPtr<LKnob> plain = MakeKnob(3);
    EXPECT_EQ(plain->GetFocusLookIndex(), -1);
    EXPECT_EQ(plain->GetDisabledLookIndex(), -1);
    // Without the empty entry the overlays would be frames.
    const RCPtr<LKnob> focusOnly = MakeKnob(3, {}, {0xFF00FF00});
    EXPECT_EQ(focusOnly->GetFocusLookIndex(), 4);
    EXPECT_EQ(focusOnly->GetDisabledLookIndex(), -1);
}

} // namespace
} // namespace KX::Testing
