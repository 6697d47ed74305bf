// The editor knob as the shipped descriptor makes it: its reset value and Ctrl-click, its value
// tool tip, its focus overlay and its help text in the status bar.

#include "EditorPanelsTestSupport.h"

namespace KX::Testing {
namespace {

// Builds the mixer and takes its first knob as the one under test; a fatal failure here keeps the
// test bodies from running with a null knob.
class EditorKnobTest : public EditorPanelsFixture {
protected:
    void SetUp() override
    {
        EditorPanelsFixture::SetUp();
        mixer = MakeMixer();
        ASSERT_TRUE(mixer);
        knob = mixer->GetKnob(0);
        ASSERT_TRUE(knob);
    }
    // Returns null when the control has no child of that name or the child is not a label, so
    // callers can test for the overlay's absence.
    RCPtr<LLabel> FocusLabel(const LControl& control) const
    {
        return RCPtr<LLabel>(dynamic_cast<LLabel*>(control.GetChildControl(WideString(u"focusLabel")).Get()));
    }

    RCPtr<LEditorMixerSettings> mixer;
    RCPtr<LEditorKnob> knob;
};

TEST_F(EditorKnobTest, TheResetValueIsKeptOnlyInsideTheUnitRange)
{
    struct Case {
        double given;
        double kept;
    };
    // The order of the rows matters, because a refused value leaves the previous one in place.
    // -0.01 follows 1.0 and the knob keeps 1.0, where clamping would give 0.0; NaN follows 0.5 and
    // 0.5 stays.
    const Case cases[] = {{0.25, 0.25}, {0.0, 0.0}, {1.0, 1.0}, {-0.01, 1.0}, {1.2, 1.0}, {0.5, 0.5}, {std::nan(""), 0.5}};
    for (const Case& c : cases) {
        knob->SetResetValue(c.given);
        EXPECT_EQ(knob->GetResetValue(), c.kept) << c.given;
    }
}

TEST_F(EditorKnobTest, OnlyCtrlAloneOnASingleClickResets)
{
    constexpr int32_t kCtrl = 0x01, kShift = 0x08, kAlt = 0x40;
    struct Case {
        const char* what;
        int32_t modifiers;
        int32_t doubleClick;
        bool resets;
    };
    const Case cases[] = {{"Ctrl", kCtrl, 0, true}, {"plain", 0, 0, false}, {"Ctrl+Shift", kCtrl | kShift, 0, false},
        {"Ctrl+Alt", kCtrl | kAlt, 0, false}, {"Shift", kShift, 0, false}, {"second click of a Ctrl double click", kCtrl, 1, false}};
    knob->SetResetValue(0.25);
    for (const Case& c : cases) {
        // Moves the knob away from its reset value of 0.25 before each click, so a reset in one
        // row cannot pass for a reset in the next.
        knob->SetNormalizedValue(0.75);
        knob->OnLeftClickHook(Click(c.modifiers, c.doubleClick));
        EXPECT_EQ(knob->GetNormalizedValue(), c.resets ? 0.25 : 0.75) << c.what;
    }
}

TEST_F(EditorKnobTest, ANewKnobResetsToZeroAndApplyResetValueMovesIt)
{
    knob->SetNormalizedValue(0.6);
    // A Ctrl-click before SetResetValue was ever called: the knob goes from 0.6 to its initial
    // reset value, 0.
    knob->OnLeftClickHook(Click(0x01));
    EXPECT_EQ(knob->GetNormalizedValue(), 0.0) << "no patch received yet";
    knob->SetResetValue(0.4);
    // Moves the knob without a click; SetResetValue by itself only stores the target.
    knob->ApplyResetValue();
    EXPECT_EQ(knob->GetNormalizedValue(), 0.4);
}

TEST_F(EditorKnobTest, TheToolTipIsThePositionWithThreeDecimalsOnceItChanged)
{
    const std::pair<double, const char*> cases[] = {{0.25, "0.250"}, {0.5, "0.500"}, {1.0, "1.000"}, {1.0 / 3, "0.333"}};
    for (const auto& [value, text] : cases) {
        knob->SetNormalizedValue(value);
        EXPECT_EQ(Text8(knob->GetToolTipText()), text);
    }
    // The loop ended at one third, so this is a real change that sets the text to compare with;
    // the second call with 0.25 changes nothing.
    knob->SetNormalizedValue(0.25);
    const std::string before = Text8(knob->GetToolTipText());
    knob->SetNormalizedValue(0.25);
    EXPECT_EQ(Text8(knob->GetToolTipText()), before) << "an unchanged value leaves the text";
}

TEST_F(EditorKnobTest, TheFocusLabelShowsOnlyWithTheFocusAndTheWheelHasNone)
{
    const RCPtr<LLabel> overlay = FocusLabel(*knob);
    ASSERT_TRUE(overlay) << "the Medium skin has one";
    EXPECT_FALSE(overlay->IsDisplayed(false)) << "hidden after Initialize";
    knob->OnConditionsChanged(FocusChange(true));
    EXPECT_TRUE(overlay->IsDisplayed(false));
    knob->OnConditionsChanged(FocusChange(false));
    EXPECT_FALSE(overlay->IsDisplayed(false));

    const RCPtr<LEditorModWheelPanel> wheel = MakeModWheel();
    ASSERT_TRUE(wheel);
    // The wheel's skin has no such label, so the focus change below must cope with a missing
    // overlay.
    EXPECT_FALSE(FocusLabel(*wheel->GetWheel()));
    wheel->GetWheel()->OnConditionsChanged(FocusChange(true)); // nothing to show, nothing fails
}

TEST_F(EditorKnobTest, HoverPostsTheKnobsHelpTextAndLeavingBringsBackTheBarsText)
{
    MakeStatusBar();
    ASSERT_TRUE(bar);
    knob->OnConditionsChanged(HoverChange(true));
    // Hovering only queues the text, so the bar still reads "Ready" until idle handling has run.
    EXPECT_EQ(Text8(bar->GetStatusText()), "Ready") << "posted, not applied at once";
    EXPECT_EQ(StatusAfterIdle(), "Sets the level of oscillator 1 in the mix.");
    knob->OnConditionsChanged(HoverChange(false));
    EXPECT_EQ(StatusAfterIdle(), "Ready");
}

TEST_F(EditorKnobTest, EveryShippedKnobHasAHelpTextAndTheGestureRange)
{
    const RCPtr<LEditorModWheelPanel> wheel = MakeModWheel();
    const std::vector<RCPtr<LEditorModulationSourcePanel>> slots = MakeModulations();
    std::vector<RCPtr<LControl>> controls = {mixer->GetKnob(0), mixer->GetKnob(1), mixer->GetKnob(2), mixer->GetKnob(3),
        wheel->GetWheel()};
    // Adds two controls per slot to the four mixer knobs and the wheel.
    for (const RCPtr<LEditorModulationSourcePanel>& slot : slots) {
        controls.push_back(slot->GetAmountKnob());
        controls.push_back(slot->GetDestinationComboBox());
    }
    for (const RCPtr<LControl>& control : controls) {
        ASSERT_TRUE(control);
        // The text compared against is the placeholder, so a control without its own help text
        // fails here.
        EXPECT_NE(Text8(GetEditorControlHelpText(*control)), "Example Description Helper Text") << Text8(control->GetName());
        // Combo boxes are not knobs and skip the range checks; for knobs, the gesture range and
        // the frame count must both be 512.
        if (const auto* editorKnob = dynamic_cast<const LEditorKnob*>(control.Get())) {
            EXPECT_EQ(editorKnob->GetLinearFullRange(), 512) << Text8(control->GetName());
            EXPECT_EQ(editorKnob->GetFrameCount(), 512u) << Text8(control->GetName());
        }
    }
}

} // namespace
} // namespace KX::Testing
