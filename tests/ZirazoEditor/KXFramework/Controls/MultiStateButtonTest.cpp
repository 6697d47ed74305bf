// The multi-state button: the number of states, the advance on clicks, the looks of a state, the
// refused radio role and the simulated press.

#include "ButtonTestSupport.h"

#include "KXFramework/ControlBase/Control/ControlConditions.h"
#include "KXFramework/Controls/MultiStateButton.h"

#include <gtest/gtest.h>

namespace KX::Testing {
namespace {

using namespace ControlConditions;

// The conditions of a button that can be used. A case with kDisplayed alone is a disabled one.
constexpr uint32_t kLive = kEnabled | kDisplayed;

class MultiStateButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app->GetControlFactory()->RegisterControlClass(
            WideString(kMultiStateButtonClassName), &LControl::Create<LMultiStateButton>);
    }
    // The parameters are passed as texts, as a skin gives them. The default of 21 looks is enough
    // for three states of seven looks each.
    RCPtr<LMultiStateButton> Make(std::vector<std::pair<const char16_t*, const char16_t*>> params, uint32_t looks = 21)
    {
        ControlSpec spec;
        spec.className = kMultiStateButtonClassName;
        spec.name = u"mode";
        spec.place = {0, 0, 60, 20};
        spec.lookCount = looks;
        spec.params = std::move(params);
        return CreateAs<LMultiStateButton>(*app, spec);
    }
    // Calls the click handler directly, without a press, capture or release before it. The tests
    // that use it therefore check the step to the next state and not the mouse handling.
    static void Click(LButton& button) { button.OnLeftClick(LMouseButtonParam::Create(MouseButtons::kLeft, {4, 4}, 0, 0, 0, 0)); }

    RCPtr<ClockedApp> app{new ClockedApp()};
};

TEST_F(MultiStateButtonTest, NumberOfStatesFromItsText)
{
    // Leading spaces and a plus sign are accepted. Zero, a negative number, a word and an empty
    // text all end up as one state, so the count is never below 1.
    const std::pair<const char16_t*, uint32_t> cases[] = {
        {u"3", 3}, {u"  7", 7}, {u"+2", 2}, {u"1", 1}, {u"0", 1}, {u"-4", 1}, {u"many", 1}, {u"", 1}};
    for (const auto& [text, states] : cases) {
        const RCPtr<LMultiStateButton> button = Make({{u"NUMBER_OF_STATES", text}, {u"AUTO_VALUE_SET", u"True"}});
        ASSERT_TRUE(button);
        EXPECT_EQ(button->GetStateCount(), states) << Narrow(WideString(text));
        // Every click steps on and the last one comes back to 0.
        for (uint32_t click = 1; click <= states; ++click) {
            Click(*button);
            // With 3 states the clicks give 1, 2, 0. With one state, 1 % 1 is 0 and the button
            // stays where it is.
            EXPECT_EQ(button->GetState(), click % states) << Narrow(WideString(text)) << " click " << click;
        }
    }
}

TEST_F(MultiStateButtonTest, ThreeStatesAdvanceOneTwoZeroOneWithTheValueBeforeTheClick)
{
    const RCPtr<LMultiStateButton> button = Make({{u"NUMBER_OF_STATES", u"3"}, {u"AUTO_VALUE_SET", u"True"}});
    const RCPtr<NotificationLog> log = MakeLog();
    log->Watch(RCPtr<LControl>(button.Get()), {NID_VALUE_CHANGE, NID_LEFT_CLICK});
    std::vector<uint32_t> states;
    for (int click = 0; click < 4; ++click) {
        Click(*button);
        states.push_back(button->GetState());
    }
    EXPECT_EQ(states, (std::vector<uint32_t>{1, 2, 0, 1}));
    ASSERT_GE(log->entries.size(), 2u);
    // The value change is announced before the click that caused it.
    EXPECT_EQ(log->entries[0], "mode:NID_VALUE_CHANGE");
    EXPECT_EQ(log->entries[1], "mode:NID_LEFT_CLICK");
}

TEST_F(MultiStateButtonTest, WithoutAutoValueSetOrStatesAClickChangesNothing)
{
    // Each of the two buttons lacks one parameter. The first has three states but is not told to
    // advance by itself. The second advances but has only one state, so it has nowhere to go.
    for (const auto& params : {std::vector<std::pair<const char16_t*, const char16_t*>>{{u"NUMBER_OF_STATES", u"3"}},
             std::vector<std::pair<const char16_t*, const char16_t*>>{{u"AUTO_VALUE_SET", u"True"}}}) {
        const RCPtr<LMultiStateButton> button = Make(params);
        const RCPtr<NotificationLog> log = MakeLog();
        log->Watch(RCPtr<LControl>(button.Get()), {NID_VALUE_CHANGE});
        Click(*button);
        EXPECT_EQ(button->GetNormalizedValue(), 0.0);
        EXPECT_TRUE(log->entries.empty());
    }
}

// Each state owns seven looks in a row, so the look is state * 7 plus an offset: 0 normal, 1
// hover, 2 pressed, 3 to 5 the same three with focus, and 6 disabled. State 2 starts at 14.
TEST_F(MultiStateButtonTest, StateTwoShowsLooksFourteenToTwenty)
{
    struct Case {
        uint32_t conditions;
        bool keepPressed;
        int32_t look;
    };
    // Without kHover the pointer has been dragged off the held button. keepPressed then decides
    // between the pressed look, 16, and the hover look, 15.
    const Case cases[] = {
        {kLive, false, 14},
        {kLive | kHover, false, 15},
        {kLive | kHover | kCapture | kLeftDrag, false, 16},
        {kLive | kCapture | kLeftDrag, true, 16},
        {kLive | kCapture | kLeftDrag, false, 15},
        {kLive | kHasFocus, false, 17},
        {kLive | kHasFocus | kHover, false, 18},
        {kLive | kHasFocus | kHover | kCapture | kLeftDrag, false, 19},
        {kDisplayed, false, 20},
        // A held button that has not moved yet shows the look of its state.
        {kLive | kHover | kCapture | kLeftPressed, false, 14},
        {kLive | kHasFocus | kHover | kCapture | kLeftPressed, false, 17},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LMultiStateButton::ChooseStateLook(2, c.conditions, c.keepPressed), c.look)
            << "conditions 0x" << std::hex << c.conditions;

    const RCPtr<LMultiStateButton> button = Make({{u"NUMBER_OF_STATES", u"3"}});
    // SetValue takes the state number itself, not a value from 0 to 1.
    button->SetValue(2.0);
    EXPECT_EQ(button->GetActiveLookIndex(), 14);
    button->SetEnabled(false);
    // Disabling keeps the state and only moves to the last of its looks: 14 + 6 = 20.
    EXPECT_EQ(button->GetActiveLookIndex(), 20);
}

TEST_F(MultiStateButtonTest, CheckedMeansTheLastStateAndARadioRoleIsRefused)
{
    const RCPtr<LMultiStateButton> button = Make({{u"NUMBER_OF_STATES", u"4"}, {u"IS_RADIO", u"True"}});
    // The IS_RADIO parameter is ignored without stopping the creation. Asking for the role later
    // fails, while switching it off is accepted because it already is off.
    EXPECT_FALSE(button->GetIsRadio());
    EXPECT_EQ(button->SetIsRadio(true), E_FAIL);
    EXPECT_EQ(button->SetIsRadio(false), S_OK);
    button->SetChecked(true);
    // Four states run from 0 to 3, so checking goes straight to 3 and unchecking to 0, without
    // passing through the states between.
    EXPECT_EQ(button->GetState(), 3u);
    button->SetChecked(false);
    EXPECT_EQ(button->GetState(), 0u);
}

TEST_F(MultiStateButtonTest, APassiveButtonKeepsItsLookWhenItsValueChanges)
{
    const RCPtr<LMultiStateButton> button = Make({{u"NUMBER_OF_STATES", u"3"}});
    // Brings the look to 0 first, so that the check at the end has a known look to compare with.
    // Without m_passive, the value 2 would lead to look 14.
    button->UpdateButtonLook();
    ASSERT_EQ(button->GetActiveLookIndex(), 0);
    button->m_passive = true;
    button->SetValue(2.0);
    EXPECT_EQ(button->GetActiveLookIndex(), 0);
}

TEST_F(MultiStateButtonTest, ASimulatedPressShowsThePressedLookOfTheStateThenAdvances)
{
    const RCPtr<LMultiStateButton> button = Make({{u"NUMBER_OF_STATES", u"3"}, {u"AUTO_VALUE_SET", u"True"}});
    button->SetValue(1.0);
    button->SimulateClick();
    // State 1 starts at look 7. The pressed look is 9, or 12 if the button has the focus.
    EXPECT_EQ(button->GetActiveLookIndex(), 7 + (button->HasFocus() ? 5 : 2));
    // The press does not advance the state at once. That happens in OnIdle, after the app's clock
    // has been moved on by hand, so the test doesn't have to wait.
    app->now += 0.2;
    button->OnIdle();
    EXPECT_EQ(button->GetState(), 2u);
    // Whole-number division gives 2 for each look from 14 to 20, so any look of state 2 passes,
    // with or without focus.
    EXPECT_EQ(button->GetActiveLookIndex() / 7, 2);
}

} // namespace
} // namespace KX::Testing
