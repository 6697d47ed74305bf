// A knob in the middle of a drag when the editor's window loses the keyboard focus to another
// program's window: the knob stops following the pointer at once, although the button is still
// held, and the instrument keeps the value it had when the focus went; letting the button go later
// changes nothing. A drag after that turns the knob again.

#include "ForeignWindow.h"
#include "PlayerTest.h"

#include <cstdlib>
#include <string>

namespace KXAcceptance {
namespace {

const char* const kCutoffKnob = "mainControl/viewDevice/editorPanel/filter/cutoffKnob";
const char* const kEditorButton = "mainControl/viewDevice/topPanel/editorViewModePanel/editorButton";
constexpr int kCutoff = 6;
constexpr int kStart = 1024;

class CaptureScenarios : public PlayerTest {
protected:
    // The pointer, its button held, moved up from the point in small steps, as a hand drags.
    static void DragUp(int x, int& y, int pixels)
    {
        for (int step = 0; step < pixels; step += 4) {
            y -= 4;
            MoveTo(x, y);
        }
    }
};

TEST_F(CaptureScenarios, AKnobStopsFollowingThePointerWhenAnotherWindowTakesTheFocusMidDrag)
{
    const WindowRect editorButton = ControlRect(kEditorButton);
    Click(editorButton.CentreX(), editorButton.CentreY());
    SimCommand("knob " + std::to_string(kCutoff) + " " + std::to_string(kStart));
    ASSERT_TRUE(WaitUntil([] { return HeldValue(kCutoff) == kStart; }));
    ASSERT_TRUE(WaitForStillScreen());

    const WindowRect knob = OnEditorPage(kCutoffKnob);
    const int x = knob.CentreX();
    int y = knob.CentreY();
    Press(x, y);
    DragUp(x, y, 40);
    ASSERT_TRUE(WaitUntil([] { return HeldValue(kCutoff) > kStart; })) << "the drag did not turn the knob";
    Screenshot("capture-knob-dragged");

    // Another program's window comes up beside the editor's and takes the focus.
    ForeignWindow other(Session().GetDisplay(), Session().GetWindow(), WindowRect{900, 560, 240, 120});
    ASSERT_TRUE(other.ComeToTheFront()) << "the other window did not take the focus";
    const long atTheLoss = SettledHeldValue(kCutoff);
    EXPECT_GT(atTheLoss, kStart);

    // The button still held, the pointer goes on up over the editor: nothing follows it.
    const KXTest::RgbImage before = Capture();
    DragUp(x, y, 60);
    EXPECT_EQ(SettledHeldValue(kCutoff), atTheLoss) << "the knob followed the pointer after the focus had gone";
    EXPECT_EQ(ChangedPixels(before, Capture(), knob), 0u) << "the knob moved on the screen";
    Release();
    EXPECT_EQ(SettledHeldValue(kCutoff), atTheLoss) << "the late release changed the value";
    Screenshot("capture-knob-after-focus-loss");

    // Back in the editor a drag turns the knob again.
    Click(editorButton.CentreX(), editorButton.CentreY());
    y = knob.CentreY();
    Press(x, y);
    DragUp(x, y, 20);
    Release();
    EXPECT_TRUE(WaitUntil([&] { return HeldValue(kCutoff) > atTheLoss; })) << "the knob no longer takes a drag";
}

} // namespace
} // namespace KXAcceptance
