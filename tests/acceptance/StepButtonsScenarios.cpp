// The preset settings' three-way choices (glide type, sequence play mode, LFO 1 range) in a
// player's hands: their options stand in a column, first on top, and the step buttons beside
// them move the lit choice the way their arrows point: ▲ to the option above, ▼ to the one below,
// stopping at the ends. Judged by what the instrument holds.

#include "PlayerTest.h"

#include <cstdlib>
#include <string>

namespace KXAcceptance {
namespace {

const char* const kEditorButton = "mainControl/viewDevice/topPanel/editorViewModePanel/editorButton";
const std::string kSettings = "mainControl/viewDevice/editorPanel/zirazoSettings/";

struct Selector {
    const char* name;
    int id;
};
constexpr Selector kSelectors[] = {
    {"glideTypeSelector", 56},
    {"seqPlayModeSelector", 60},
    {"lfo1RangeSelector", 57},
};

class StepButtonsScenarios : public PlayerTest {
protected:
    static long Held(int id) { return std::strtol(SimCommand("get " + std::to_string(id)).c_str(), nullptr, 10); }
    // The step buttons lie one above the other: ▲ the upper half of their panel, ▼ the lower.
    static void ClickArrow(const WindowRect& buttons, bool up)
    {
        const int quarter = buttons.height / 4;
        Click(buttons.CentreX(), up ? buttons.y + quarter : buttons.Bottom() - quarter);
        ASSERT_TRUE(WaitForStillScreen());
    }
};

TEST_F(StepButtonsScenarios, TheUpArrowLightsTheChoiceAboveAndTheDownArrowTheOneBelow)
{
    const WindowRect editor = ControlRect(kEditorButton);
    Click(editor.CentreX(), editor.CentreY());
    for (const Selector& selector : kSelectors) {
        SimCommand("knob " + std::to_string(selector.id) + " 1");
        ASSERT_TRUE(WaitUntil([&] { return Held(selector.id) == 1; }));
        ASSERT_TRUE(WaitForStillScreen());
        const WindowRect buttons = OnEditorPage(kSettings + selector.name + "/incDecButtons");
        // From the middle option: ▲ lights the first, on top; a second ▲ stays there.
        ClickArrow(buttons, true);
        EXPECT_TRUE(WaitUntil([&] { return Held(selector.id) == 0; })) << selector.name << ": ▲ gave " << Held(selector.id);
        Screenshot(std::string("step-") + selector.name + "-up");
        ClickArrow(buttons, true);
        EXPECT_EQ(Held(selector.id), 0) << selector.name << ": ▲ past the top";
        // ▼ twice: the last option, at the bottom.
        ClickArrow(buttons, false);
        ClickArrow(buttons, false);
        EXPECT_TRUE(WaitUntil([&] { return Held(selector.id) == 2; })) << selector.name << ": ▼▼ gave " << Held(selector.id);
    }
}

} // namespace
} // namespace KXAcceptance
