// Number fields in a player's hands: a value typed into a settings field reaches the instrument
// when the player leaves the field by Tab or by a click elsewhere, as it does on Return; a minus
// typed into a step's velocity is kept, so "-5" is clamped to the lowest velocity instead of
// becoming 5. Judged by what the instrument holds.

#include "PlayerTest.h"

#include <cstdlib>
#include <string>

namespace KXAcceptance {
namespace {

const char* const kSettingsButton = "mainControl/viewDevice/topPanel/settingsButton";
const char* const kSequencerButton = "mainControl/viewDevice/topPanel/editorViewModePanel/sequencerButton";
const char* const kEditorButton = "mainControl/viewDevice/topPanel/editorViewModePanel/editorButton";
const std::string kSettingsPage = "mainControl/viewDevice/globalSettingsPanel/tabControl/pageHolder/global";
const char* const kStepVelocity = "mainControl/viewDevice/editorPanel/sequencerEditorPanel/stepsPanel/step1/velocityNumUpDown";
constexpr int kAftertouchSensitivity = 800;
constexpr int kStep1Velocity = 169;

class NumberFieldsScenarios : public PlayerTest {
protected:
    static long Held(int id) { return std::strtol(SimCommand("get " + std::to_string(id)).c_str(), nullptr, 10); }
    static void SetFromInstrument(int id, int value)
    {
        SimCommand("knob " + std::to_string(id) + " " + std::to_string(value));
        ASSERT_TRUE(WaitUntil([&] { return Held(id) == value; }));
        ASSERT_TRUE(WaitForStillScreen());
    }
    static void ClickOn(const WindowRect& rect)
    {
        Click(rect.CentreX(), rect.CentreY());
        ASSERT_TRUE(WaitForStillScreen());
    }
    // The field's whole text replaced by the typed one, not yet confirmed.
    static void TypeInto(const WindowRect& field, const std::string& text)
    {
        ClickOn(field);
        Key("ctrl+a");
        Type(text);
        ASSERT_TRUE(WaitForStillScreen());
    }
};

TEST_F(NumberFieldsScenarios, AValueTypedInSettingsReachesTheInstrumentOnTabAndOnAClickElsewhere)
{
    ClickOn(ControlRect(kEditorButton));
    ClickOn(ControlRect(kSettingsButton));
    // The panel's first tab, "Global", where the sensitivity fields are.
    Click(200, 229);
    SetFromInstrument(kAftertouchSensitivity, 0);
    const WindowRect field = ControlRect(kSettingsPage + "/aftertouchSensitivityNumUpDown");
    const WindowRect page = ControlRect(kSettingsPage);

    TypeInto(field, "0.5");
    EXPECT_EQ(Held(kAftertouchSensitivity), 0) << "sent before the player left the field";
    Key("Tab");
    EXPECT_TRUE(WaitUntil([] { return Held(kAftertouchSensitivity) == 4095; }))
        << "Tab left 0.5 unsent: the instrument holds " << Held(kAftertouchSensitivity);
    Screenshot("numbers-settings-tab");

    TypeInto(field, "0.25");
    // A click on the page beside the fields, where no control lies.
    Click(page.x + 6, page.Bottom() - 6);
    EXPECT_TRUE(WaitUntil([] { return Held(kAftertouchSensitivity) == 2047; }))
        << "a click elsewhere left 0.25 unsent: the instrument holds " << Held(kAftertouchSensitivity);
    Screenshot("numbers-settings-click-elsewhere");
    ClickOn(ControlRect(kSettingsButton));
}

TEST_F(NumberFieldsScenarios, AMinusTypedIntoAStepVelocityIsClampedNeverDropped)
{
    ClickOn(ControlRect(kSequencerButton));
    SetFromInstrument(kStep1Velocity, 64);
    TypeInto(OnEditorPage(kStepVelocity), "-5");
    Screenshot("numbers-velocity-typed");
    Key("Return");
    EXPECT_TRUE(WaitUntil([] { return Held(kStep1Velocity) != 64; })) << "Return sent nothing";
    EXPECT_TRUE(WaitForStillScreen());
    EXPECT_EQ(Held(kStep1Velocity), 0) << "\"-5\" became " << Held(kStep1Velocity);
    Screenshot("numbers-velocity-clamped");
    ClickOn(ControlRect(kEditorButton));
}

} // namespace
} // namespace KXAcceptance
