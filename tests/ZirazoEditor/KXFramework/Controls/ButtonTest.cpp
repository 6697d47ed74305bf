// The button: its look rule, look names, create parameters, radio groups, the simulated press and
// the Enter key.

#include "ButtonTestSupport.h"

#include "KXFramework/ControlBase/Control/ControlConditions.h"

#include "KXFramework/ControlBase/Control/EventParams.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "tests/support/FakeWindowOSServices.h"

#include <gtest/gtest.h>

namespace KX::Testing {
namespace {

using namespace ControlConditions;

// The conditions of a usable button; a case that passes kDisplayed without kEnabled stands for a
// disabled one.
constexpr uint32_t kLive = kEnabled | kDisplayed;

// One row of the look rule. The expected look is the state's place in its group of seven, plus 7
// when the value counts as on: focused and pressed is 5, so 12 when on.
struct LookCase {
    // Counts as on from 0.5 upwards: 0.49 gives look 0 and 0.5 gives look 7.
    double value;
    uint32_t conditions;
    bool passive;
    bool keepPressed;
    int32_t look;
};

TEST(ButtonLook, FollowsValueConditionsPassiveAndKeptPress)
{
    // The rows also fix which condition wins. Disabled beats hover and press: value 1.0 with
    // kDisplayed, kHover, kCapture and kLeftPressed gives 13, not 9. Focus, capture and a left
    // drag without hover give 4, the focused hover look, although the pointer has left the button.
    // Capture without the left button suppresses even hover, so that row gives 0.
    const LookCase cases[] = {
        {0.0, kLive, false, false, 0},
        {0.49, kLive, false, false, 0},
        {0.5, kLive, false, false, 7},
        {0.0, kLive | kHover, false, false, 1},
        {1.0, kLive | kHover, false, false, 8},
        {0.0, kLive | kHover | kCapture | kLeftPressed, false, false, 2},
        {1.0, kLive | kHover | kCapture | kLeftDrag, false, false, 9},
        {0.0, kLive | kHasFocus, false, false, 3},
        {1.0, kLive | kHasFocus, false, false, 10},
        {0.0, kLive | kHasFocus | kHover, false, false, 4},
        {1.0, kLive | kHasFocus | kHover, false, false, 11},
        {0.0, kLive | kHasFocus | kHover | kCapture | kLeftPressed, false, false, 5},
        {1.0, kLive | kHasFocus | kHover | kCapture | kLeftPressed, false, false, 12},
        {0.0, kDisplayed, false, false, 6},
        {1.0, kDisplayed | kHover | kCapture | kLeftPressed, false, false, 13},
        // Dragged off a pressed button: the hover look, unless the press is kept.
        {0.0, kLive | kCapture | kLeftDrag, false, false, 1},
        {0.0, kLive | kHasFocus | kCapture | kLeftDrag, false, false, 4},
        {0.0, kLive | kCapture | kLeftDrag, false, true, 2},
        {1.0, kLive | kHasFocus | kCapture | kLeftPressed, false, true, 12},
        // Capture without the left button (another button held) is not a press.
        {0.0, kLive | kHover | kCapture, false, false, 0},
        {0.0, kLive | kCapture | kRightPressed, false, false, 0},
        // Passive buttons show only their value.
        {0.0, kLive | kHover | kCapture | kLeftPressed, true, false, 0},
        {1.0, kLive | kHasFocus | kHover, true, true, 7},
        {1.0, kDisplayed, true, false, 7},
    };
    // The rule is a static function of its four arguments, so no button or application is needed;
    // the message prints the conditions in hex to identify the failing row.
    for (const LookCase& c : cases)
        EXPECT_EQ(LButton::ChooseLook(c.value, c.conditions, c.passive, c.keepPressed), c.look)
            << "value " << c.value << " conditions 0x" << std::hex << c.conditions << std::dec << " passive "
            << c.passive << " kept " << c.keepPressed;
}

class ButtonTest : public ::testing::Test {
protected:
    // Builds a button through the control factory's path, with its create parameters and an
    // optional parent. Passing 7 for looks leaves only the off group, and 16 leaves two more than
    // the fourteen the button knows.
    RCPtr<LButton> MakeButton(const char16_t* name, std::vector<std::pair<const char16_t*, const char16_t*>> params = {},
        const RCPtr<LControl>& parent = {}, uint32_t looks = LButton::kLookCount)
    {
        ControlSpec spec;
        spec.className = kButtonClassName;
        spec.name = name;
        spec.place = {0, 0, 80, 24};
        spec.lookCount = looks;
        spec.params = std::move(params);
        return CreateAs<LButton>(*app, spec, parent);
    }
    RCPtr<LControl> MakePanel(const char16_t* name)
    {
        ControlSpec spec;
        spec.name = name;
        spec.place = {0, 0, 300, 200};
        return Create(*app, spec);
    }
    // The point lies inside the 80 by 24 button. The tests hand this straight to OnLeftClick, so
    // no window, hover or capture takes part in the click.
    static RCPtr<LMouseButtonParam> LeftRelease()
    {
        return LMouseButtonParam::Create(MouseButtons::kLeft, {4, 4}, 0, 0, 0, 0);
    }

    // The press and repeat timings are read against its now, in seconds, which stands still until
    // a test sets it; OnIdle is then called by hand to let the button notice.
    RCPtr<ClockedApp> app{new ClockedApp()};
};

// Walks the looks 0, 7, 13, 6, 0: checking adds 7, and disabling moves to the last look of the
// current group.
TEST_F(ButtonTest, ShowsTheLookOfItsStateAndTheDisabledLookAtOnce)
{
    const RCPtr<LButton> button = MakeButton(u"ok");
    ASSERT_TRUE(button);
    // The only explicit refresh in this test; after it the setters must change the look
    // themselves.
    button->UpdateButtonLook();
    EXPECT_EQ(button->GetActiveLookIndex(), 0);
    button->SetChecked(true);
    EXPECT_EQ(button->GetActiveLookIndex(), 7);
    button->SetEnabled(false);
    EXPECT_EQ(button->GetActiveLookIndex(), 13);
    button->SetChecked(false);
    EXPECT_EQ(button->GetActiveLookIndex(), 6);
    button->SetEnabled(true);
    EXPECT_EQ(button->GetActiveLookIndex(), 0);
}

// With seven looks the indices end at 6. Switching on a disabled button asks for look 13, which
// does not exist, so look 6 stays, while SetChecked still reports success.
TEST_F(ButtonTest, WithOnlyTheOffLooksKeepsItsLastOffLookWhenSwitchedOn)
{
    const RCPtr<LButton> button = MakeButton(u"ok", {}, {}, 7);
    button->SetEnabled(false);
    ASSERT_EQ(button->GetActiveLookIndex(), 6);
    EXPECT_TRUE(button->SetChecked(true));
    EXPECT_EQ(button->GetActiveLookIndex(), 6);
}

TEST_F(ButtonTest, NamesItsFourteenLooks)
{
    // Sixteen looks give the indices 0 to 15. Index 14 therefore exists without a name of its own
    // and gets the plain numbered text, while 16 is past the end and gets the undefined one.
    const RCPtr<LButton> button = MakeButton(u"ok", {}, {}, 16);
    const std::pair<uint32_t, const char16_t*> names[] = {{0, u"BUTTON_OFF"}, {1, u"BUTTON_OFF_HOVER"},
        {2, u"BUTTON_OFF_PRESSED"}, {3, u"BUTTON_OFF_FOCUSED"}, {4, u"BUTTON_OFF_FOCUSED_HOVER"},
        {5, u"BUTTON_OFF_FOCUSED_PRESSED"}, {6, u"BUTTON_OFF_DISABLED"}, {7, u"BUTTON_ON"}, {8, u"BUTTON_ON_HOVER"},
        {9, u"BUTTON_ON_PRESSED"}, {10, u"BUTTON_ON_FOCUSED"}, {11, u"BUTTON_ON_FOCUSED_HOVER"},
        {12, u"BUTTON_ON_FOCUSED_PRESSED"}, {13, u"BUTTON_ON_DISABLED"}, {14, u"Look Index 14:"},
        {16, u"Undefined Look Index 16:"}};
    for (const auto& [index, name] : names)
        EXPECT_EQ(button->GetLookName(index), WideString(name)) << index;
}

// A null parameter is left out of the create parameters altogether, which is a different case from
// the text False.
struct ClickCase {
    const char16_t* autoValueSet;
    const char16_t* isRadio;
    // One expected value for each click, so its length also sets how many clicks are made.
    std::vector<double> valuesAfterClicks;
};

TEST_F(ButtonTest, ClicksSetTheValueByTheCreateParameters)
{
    // Case and surrounding white space do not matter, as " TRUE\r\n" toggles like "True", but a
    // number such as "1.000000" does not count as true. A plain button goes 1, 0, 1, while a radio
    // button stays at 1 on its second click. IS_RADIO alone changes nothing when AUTO_VALUE_SET is
    // False.
    const ClickCase cases[] = {
        {u"True", nullptr, {1.0, 0.0, 1.0}},
        {u" TRUE\r\n", nullptr, {1.0, 0.0}},
        {u"True", u"true", {1.0, 1.0}},
        {nullptr, nullptr, {0.0, 0.0}},
        {u"1.000000", nullptr, {0.0}},
        {u"False", u"True", {0.0}},
    };
    for (const ClickCase& c : cases) {
        std::vector<std::pair<const char16_t*, const char16_t*>> params;
        if (c.autoValueSet)
            params.push_back({u"AUTO_VALUE_SET", c.autoValueSet});
        if (c.isRadio)
            params.push_back({u"IS_RADIO", c.isRadio});
        // A new button for each row, so that every sequence starts from the value 0.
        const RCPtr<LButton> button = MakeButton(u"toggle", params);
        for (size_t click = 0; click < c.valuesAfterClicks.size(); ++click) {
            button->OnLeftClick(LeftRelease());
            EXPECT_EQ(button->GetNormalizedValue(), c.valuesAfterClicks[click])
                << "AUTO_VALUE_SET " << (c.autoValueSet ? Narrow(WideString(c.autoValueSet)) : "absent") << ", click "
                << click + 1;
        }
    }
}

// Checks both the extent and the order of a radio switch. The group is the set of radio buttons
// under one parent, so elsewhere, with the same parameters under another panel, must stay on.
TEST_F(ButtonTest, RadioSiblingsSwitchOffBeforeTheClickAndOtherParentsAreNotTouched)
{
    const RCPtr<LControl> group = MakePanel(u"group");
    const RCPtr<LControl> other = MakePanel(u"other");
    const std::vector<std::pair<const char16_t*, const char16_t*>> radio = {{u"AUTO_VALUE_SET", u"True"}, {u"IS_RADIO", u"True"}};
    const RCPtr<LButton> first = MakeButton(u"first", radio, group);
    const RCPtr<LButton> second = MakeButton(u"second", radio, group);
    const RCPtr<LButton> third = MakeButton(u"third", radio, group);
    const RCPtr<LButton> elsewhere = MakeButton(u"elsewhere", radio, other);
    first->SetChecked(true);
    elsewhere->SetChecked(true);
    // Two buttons on at once, so that both switch-offs show.
    third->SetIsRadio(false);
    third->SetChecked(true);
    // Made a radio button again only after it was switched on, so that it belongs to the group
    // when second is clicked.
    third->SetIsRadio(true);
    // Guards the setup: if first had already gone off, the log could show only one switch-off.
    ASSERT_TRUE(first->IsChecked());

    // Watching starts after the setup, so the value changes made above are not in the log.
    const RCPtr<NotificationLog> log = MakeLog();
    for (const RCPtr<LButton>& button : {first, second, third, elsewhere})
        log->Watch(RCPtr<LControl>(button.Get()), {NID_VALUE_CHANGE, NID_LEFT_CLICK});
    second->OnLeftClick(LeftRelease());

    // The siblings go off from the last to the first, then second goes on, and the click is
    // announced last, so a click handler already sees the final state of the group. The watched
    // elsewhere adds no entry.
    const std::vector<std::string> expected = {"third:NID_VALUE_CHANGE", "first:NID_VALUE_CHANGE",
        "second:NID_VALUE_CHANGE", "second:NID_LEFT_CLICK"};
    EXPECT_EQ(log->entries, expected);
    EXPECT_FALSE(first->IsChecked());
    EXPECT_TRUE(second->IsChecked());
    EXPECT_FALSE(third->IsChecked());
    EXPECT_TRUE(elsewhere->IsChecked());
}

// A simulated press lasts 0.15 s. The clock is not set before it starts, and the two checks at
// 100.149 and 100.151 lie just before and just after the end of a press begun at 100.0.
TEST_F(ButtonTest, SimulatedPressShowsThePressedLookThenClicks)
{
    const RCPtr<LButton> button = MakeButton(u"ok", {{u"AUTO_VALUE_SET", u"True"}});
    const RCPtr<NotificationLog> log = MakeLog();
    log->Watch(RCPtr<LControl>(button.Get()), {NID_LEFT_CLICK});
    button->UpdateButtonLook();

    // Only starts the press: the button shows look 2, off and pressed, and asks for idle calls,
    // but the click itself waits for OnIdle.
    button->SimulateClick();
    EXPECT_EQ(button->GetActiveLookIndex(), 2);
    EXPECT_EQ(button->GetIdleRequestCount(), 1);
    button->SetEnabled(false);
    EXPECT_EQ(button->GetActiveLookIndex(), 2) << "the look stays while the press shows";
    button->SetEnabled(true);
    app->now = 100.149;
    button->OnIdle();
    EXPECT_TRUE(log->entries.empty());
    // The duration is now over, so this idle call clicks, toggles the value and gives the idle
    // request back; the look goes from 2 to 7, on and normal.
    app->now = 100.151;
    button->OnIdle();
    EXPECT_EQ(log->entries.size(), 1u);
    EXPECT_TRUE(button->IsChecked()) << "the click toggles an auto-value button";
    EXPECT_EQ(button->GetActiveLookIndex(), 7);
    EXPECT_EQ(button->GetIdleRequestCount(), 0);
    EXPECT_FALSE(button->IsPressShowing());
}

// A second press does not replace the first but completes it early. The restarted press counts
// from 10.05, so it ends at about 10.2: still running at 10.199, done at 10.201.
TEST_F(ButtonTest, TwoSimulatedPressesWithinThePressDurationGiveTwoClicks)
{
    const RCPtr<LButton> button = MakeButton(u"ok");
    const RCPtr<NotificationLog> log = MakeLog();
    log->Watch(RCPtr<LControl>(button.Get()), {NID_LEFT_CLICK, NID_BUTTON_AUTOREPEAT});
    // Makes each completed press log two entries, the repeat step and then the click, hence 2
    // entries after the first press and 4 after the second.
    button->m_autoRepeat = true;
    app->now = 10.0;
    button->SimulateClick();
    app->now = 10.05;
    button->OnIdle();
    button->SimulateClick();
    // There is no second NID_BUTTON_AUTOREPEAT yet, which shows that a simulated press sends its
    // step when it completes, not when it starts.
    const std::vector<std::string> first = {"ok:NID_BUTTON_AUTOREPEAT", "ok:NID_LEFT_CLICK"};
    EXPECT_EQ(log->entries, first) << "the first press completes at the second";
    EXPECT_EQ(button->GetIdleRequestCount(), 1) << "one request serves the restarted press";
    app->now = 10.199;
    button->OnIdle();
    EXPECT_EQ(log->entries.size(), 2u) << "the second press runs its full duration";
    app->now = 10.201;
    button->OnIdle();
    EXPECT_EQ(log->entries.size(), 4u);
    EXPECT_EQ(button->GetIdleRequestCount(), 0);
}

// Counts as solid at every point, so a hit test can find it whatever its looks draw. It inherits
// the constructors, which lets LControl::Create build it for the factory.
class SolidButton : public LButton {
public:
    using LButton::LButton;
    bool IsTransparentAt(PointT<double>) override { return false; }
};

// The auto-repeat timeline through a window's input: pressed at 10 s, the first step at once,
// the next after 0.3 s, then every 0.1 s; time with the pointer off the button does not count.
TEST_F(ButtonTest, AutoRepeatThroughTheWindowPausesWhileThePointerIsOff)
{
    // Declared before the window, which keeps a raw pointer to it, so that it is destroyed later.
    KX::ControlTesting::FakeWindowOSServices services;
    services.client = {0, 0, 300, 200};
    const RCPtr<LRootWindow> window(new LRootWindow(RCPtr<LRenderer>(), &services));
    const RCPtr<LControl> top = MakePanel(u"top");
    window->SetRootControl(top);
    top->SetRect({0, 0, 300, 200});
    // Its test looks have no pixels the hit test could find: this button is opaque.
    app->GetControlFactory()->RegisterControlClass(WideString(u"Test.SolidButton"), &LControl::Create<SolidButton>);
    // Filled in by hand because MakeButton always asks for the standard button class.
    ControlSpec spec;
    spec.className = u"Test.SolidButton";
    spec.name = u"up";
    spec.place = {0, 0, 80, 24};
    spec.lookCount = LButton::kLookCount;
    const RCPtr<LButton> button = CreateAs<LButton>(*app, spec, top);
    ASSERT_TRUE(button);
    button->m_autoRepeat = true;
    const RCPtr<NotificationLog> log = MakeLog();
    log->Watch(RCPtr<LControl>(button.Get()), {NID_BUTTON_AUTOREPEAT});
    // Moves the pointer in the OS services as well as in the message, so that the window gets the
    // same position from both.
    auto moveTo = [&](PointT<int32_t> point) {
        services.mouse = point;
        window->OnMouseMove(point, 0);
    };
    // Gives the total number of steps logged so far, not the number added by this call.
    auto idleAt = [&](double now) {
        app->now = now;
        button->OnIdle();
        return log->entries.size();
    };

    app->now = 10.0;
    moveTo({10, 10});
    // The press below reaches the button only if the window already has it under the pointer.
    ASSERT_EQ(window->GetHoverControl().Get(), static_cast<LControl*>(button.Get()));
    services.mouseButtons = MouseButtons::kLeft;
    window->OnMouseButton(MouseButtonKinds::kDown, MouseButtons::kLeft, 0, {10, 10});
    EXPECT_EQ(log->entries.size(), 1u) << "the first step at the press";
    EXPECT_EQ(idleAt(10.29), 1u);
    EXPECT_EQ(idleAt(10.31), 2u) << "after 0.3 s";
    EXPECT_EQ(idleAt(10.42), 3u) << "then every 0.1 s";
    app->now = 10.45;
    // Inside the 300 by 200 window but outside the 80 by 24 button, so the button loses hover
    // while the left button stays down.
    moveTo({200, 150});
    EXPECT_FALSE(button->IsHovered());
    EXPECT_EQ(idleAt(10.8), 3u) << "paused while the pointer is off";
    app->now = 11.0;
    moveTo({10, 10});
    // Counting only time on the button since the step at 10.42, 0.03 s passed before the pointer
    // left and 0.05 s after its return: 0.08 s, short of 0.1. At 11.11 it is 0.14 s, and the
    // fourth step comes.
    EXPECT_EQ(idleAt(11.05), 3u) << "the time off did not count";
    EXPECT_EQ(idleAt(11.11), 4u);
    services.mouseButtons = 0;
    window->OnMouseButton(MouseButtonKinds::kUp, MouseButtons::kLeft, 0, {10, 10});
    EXPECT_EQ(idleAt(11.5), 4u) << "the release ends it";
    EXPECT_EQ(button->GetIdleRequestCount(), 0);
    // Takes the controls out of the window and drops its internal references before the window and
    // its services leave scope.
    window->SetRootControl(RCPtr<LControl>());
    window->ReleaseInternalReferences();
}

// Pairs a raw key code with both signs of handling: the hook's result, S_OK when the key is used
// and S_FALSE when it is passed on, and whether a press began.
struct KeyCase {
    uint32_t code;
    HRESULT result;
    bool presses;
};

TEST_F(ButtonTest, EnterAlonePressesTheButton)
{
    // Each modifier bit alone is enough to refuse the key. The sixth row differs from the first
    // only in the bit 0x20000000, so that bit is required too; the last row has it but differs
    // elsewhere.
    const KeyCase cases[] = {
        {0x200D0000u, S_OK, true},
        {0x200D0000u | KeyCode::kShiftBit, S_FALSE, false},
        {0x200D0000u | KeyCode::kCtrlBit, S_FALSE, false},
        {0x200D0000u | KeyCode::kAltBit, S_FALSE, false},
        {0x200D0000u | KeyCode::kCmdBit, S_FALSE, false},
        {0x000D0000u, S_FALSE, false},
        {0x20200000u, S_FALSE, false},
    };
    for (const KeyCase& c : cases) {
        // A new button each time, since a press still showing from an earlier row would spoil the
        // check.
        const RCPtr<LButton> button = MakeButton(u"ok");
        KeyCode code;
        code.code = c.code;
        EXPECT_EQ(button->OnKeyHook(RCPtr<LKeyParam>(new LKeyParam(code, 1))), c.result) << std::hex << c.code;
        EXPECT_EQ(button->IsPressShowing(), c.presses) << std::hex << c.code;
    }
}

TEST_F(ButtonTest, SimulateClickNotificationHandedDirectlyPressesAnEnabledButtonOnly)
{
    const RCPtr<LButton> button = MakeButton(u"ok");
    LControl::SendDirectNotification(RCPtr<LNotificationReceiver>(button.Get()), NID_SIMULATE_CLICK, {});
    EXPECT_TRUE(button->IsPressShowing());

    // A second button, because the first one is still showing its press.
    const RCPtr<LButton> disabled = MakeButton(u"off");
    disabled->SetEnabled(false);
    LControl::SendDirectNotification(RCPtr<LNotificationReceiver>(disabled.Get()), NID_SIMULATE_CLICK, {});
    EXPECT_FALSE(disabled->IsPressShowing());
}

TEST_F(ButtonTest, PassiveButtonLetsThePointerThrough)
{
    const RCPtr<LButton> button = MakeButton(u"check");
    // The point {12, 12} is inside this rectangle for both checks, so only m_passive can change
    // the answer.
    button->SetRect({10, 10, 16, 16});
    EXPECT_TRUE(button->ContainsPoint({12, 12}));
    button->m_passive = true;
    EXPECT_FALSE(button->ContainsPoint({12, 12}));
}

} // namespace
} // namespace KX::Testing
