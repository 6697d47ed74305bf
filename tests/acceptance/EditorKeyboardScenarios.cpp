// The editor page from the keyboard: a clicked knob takes the arrow keys, one unit of its range a
// press (Up and Right raise it, Down and Left lower it; other keys, Page Up among them, leave it),
// shows a frame while it has the focus, and Tab and Shift+Tab move the focus along the section's
// tab order. Judged by what the instrument holds and by the pixels around the knobs.

#include "PlayerTest.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace KXAcceptance {
namespace {

const char* const kEditorButton = "mainControl/viewDevice/topPanel/editorViewModePanel/editorButton";
const std::string kFilter = "mainControl/viewDevice/editorPanel/filter/";
// RESONANCE and, next in the filter's tab order, FB / EXT IN.
constexpr int kResonance = 9, kFeedback = 10;
constexpr int kStart = 4096;
// One unit of a knob's range (0 to 127) in the instrument's 14-bit values, rounded up.
constexpr long kOneUnit = 8191 / 127 + 1;

class EditorKeyboardScenarios : public PlayerTest {
protected:
    static long Held(int id) { return std::strtol(SimCommand("get " + std::to_string(id)).c_str(), nullptr, 10); }
    static void SetFromInstrument(int id, int value)
    {
        SimCommand("knob " + std::to_string(id) + " " + std::to_string(value));
        ASSERT_TRUE(WaitUntil([&] { return Held(id) == value; }));
    }
    // What the instrument holds once the screen settled after a key.
    static long SettledHeld(int id)
    {
        EXPECT_TRUE(WaitForStillScreen());
        return Held(id);
    }
    static void ShowEditorPage()
    {
        const WindowRect button = ControlRect(kEditorButton);
        Click(button.CentreX(), button.CentreY());
        ASSERT_TRUE(WaitForStillScreen());
    }
    // The knob's edge, where its focus frame is drawn: the pixels of its ring and caption change
    // little when it turns by a unit, the frame changes the outline.
    static size_t FrameChange(const KXTest::RgbImage& before, const KXTest::RgbImage& after, const WindowRect& knob)
    {
        const int band = std::max(2, knob.width / 12);
        return ChangedPixels(before, after, {knob.x, knob.y, knob.width, band})
            + ChangedPixels(before, after, {knob.x, knob.Bottom() - band, knob.width, band});
    }
};

TEST_F(EditorKeyboardScenarios, AClickedKnobTakesTheArrowKeysOneUnitAPress)
{
    ShowEditorPage();
    SetFromInstrument(kResonance, kStart);
    ASSERT_TRUE(WaitForStillScreen());
    const WindowRect knob = OnEditorPage(kFilter + "resonance");
    const KXTest::RgbImage unfocused = Capture();
    Click(knob.CentreX(), knob.CentreY());
    EXPECT_EQ(SettledHeld(kResonance), kStart) << "a click without a drag turned the knob";
    const KXTest::RgbImage focused = Screenshot("keys-resonance-focused");
    EXPECT_GT(FrameChange(unfocused, focused, knob), size_t(knob.width / 2)) << "the clicked knob shows no focus";

    Key("Up");
    const long afterUp = SettledHeld(kResonance);
    EXPECT_GT(afterUp, kStart) << "Up did not raise the knob";
    EXPECT_LE(afterUp, kStart + kOneUnit) << "Up raised it by more than a unit";
    Key("Right");
    const long afterRight = SettledHeld(kResonance);
    EXPECT_GT(afterRight, afterUp) << "Right did not raise the knob";
    EXPECT_LE(afterRight, afterUp + kOneUnit);
    // The knob takes the four arrows only; Page Up goes on to its panel and the hot keys.
    Key("Prior");
    EXPECT_EQ(SettledHeld(kResonance), afterRight) << "Page Up moved the knob";
    Key("Down");
    Key("Left");
    const long back = SettledHeld(kResonance);
    EXPECT_LT(back, afterRight) << "Down and Left did not lower the knob";
    EXPECT_GE(back, kStart - kOneUnit);
    Screenshot("keys-resonance-turned");
}

TEST_F(EditorKeyboardScenarios, TabMovesTheFocusAlongTheSectionsTabOrder)
{
    ShowEditorPage();
    SetFromInstrument(kResonance, kStart);
    SetFromInstrument(kFeedback, kStart);
    ASSERT_TRUE(WaitForStillScreen());
    const WindowRect resonance = OnEditorPage(kFilter + "resonance");
    const WindowRect feedback = OnEditorPage(kFilter + "fbExtInt");
    Click(resonance.CentreX(), resonance.CentreY());
    ASSERT_TRUE(WaitForStillScreen());
    const KXTest::RgbImage onResonance = Capture();

    Key("Tab");
    ASSERT_TRUE(WaitForStillScreen());
    const KXTest::RgbImage onFeedback = Screenshot("keys-tab-to-feedback");
    EXPECT_GT(FrameChange(onResonance, onFeedback, feedback), size_t(feedback.width / 2)) << "no focus shows on FB / EXT IN";
    EXPECT_GT(FrameChange(onResonance, onFeedback, resonance), size_t(resonance.width / 2)) << "RESONANCE still shows the focus";
    Key("Up");
    EXPECT_GT(SettledHeld(kFeedback), kStart) << "Tab did not give FB / EXT IN the keys";
    EXPECT_EQ(Held(kResonance), kStart) << "RESONANCE kept the keys after Tab";

    Key("shift+Tab");
    ASSERT_TRUE(WaitForStillScreen());
    Key("Up");
    EXPECT_GT(SettledHeld(kResonance), kStart) << "Shift+Tab did not bring the focus back to RESONANCE";
    Screenshot("keys-shift-tab-back");
}

} // namespace
} // namespace KXAcceptance
