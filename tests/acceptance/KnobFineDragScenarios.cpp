// A knob dragged with Shift held turns finely: the same stroke of the pointer moves the cutoff the
// instrument holds by a fraction of what it moves it without Shift. Shift is held on the X
// server's keyboard while the mouse drags, as a player holds it.

#include "PlayerTest.h"

#include <cstdlib>
#include <string>

namespace KXAcceptance {
namespace {

const char* const kCutoffKnob = "mainControl/viewDevice/editorPanel/filter/cutoffKnob";
const char* const kEditorButton = "mainControl/viewDevice/topPanel/editorViewModePanel/editorButton";
constexpr int kCutoff = 6;
constexpr int kStart = 1024;
constexpr int kStroke = 40;

class KnobFineDragScenarios : public PlayerTest {
protected:
    // The instrument's cutoff back at the start, and the knob showing it.
    static void StartAtTheMiddle()
    {
        SimCommand("knob " + std::to_string(kCutoff) + " " + std::to_string(kStart));
        ASSERT_TRUE(WaitUntil([] { return HeldValue(kCutoff) == kStart; }));
        ASSERT_TRUE(WaitForStillScreen());
    }
    // Presses at the knob's centre, moves up in small steps as a hand drags, lets go; the change
    // of the instrument's cutoff.
    static long StrokeUp(const WindowRect& knob)
    {
        const int x = knob.CentreX();
        int y = knob.CentreY();
        Press(x, y);
        for (int moved = 0; moved < kStroke; moved += 4) {
            y -= 4;
            MoveTo(x, y);
        }
        Release();
        return SettledHeldValue(kCutoff) - kStart;
    }
};

TEST_F(KnobFineDragScenarios, ShiftHeldDuringADragTurnsTheKnobFinely)
{
    const WindowRect editorButton = ControlRect(kEditorButton);
    Click(editorButton.CentreX(), editorButton.CentreY());
    const WindowRect knob = OnEditorPage(kCutoffKnob);

    StartAtTheMiddle();
    const long coarse = StrokeUp(knob);
    Screenshot("knob-fine-drag-coarse");
    ASSERT_GT(coarse, 0) << "the plain drag did not turn the knob";

    StartAtTheMiddle();
    HoldModifier("shift", true);
    const long fine = StrokeUp(knob);
    HoldModifier("shift", false);
    Screenshot("knob-fine-drag-fine");

    EXPECT_GT(fine, 0) << "the drag with Shift did not turn the knob";
    EXPECT_LE(fine * 2, coarse) << "with Shift the stroke moved the cutoff " << fine << ", without " << coarse;
}

} // namespace
} // namespace KXAcceptance
