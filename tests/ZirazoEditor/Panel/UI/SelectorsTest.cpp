// The two selectors the panels share: the radio selector of the MIDI channels (from the shipped
// descriptor) and the increment-decrement selection control (a small descriptor of three LED
// options and the shipped left/right step buttons).

#include "GlobalSettingsTestSupport.h"

#include "KXFramework/ControlBase/Windowing/KeyCode.h"
#include "KXFramework/ControlBase/Windowing/KeyParam.h"
#include "KXFramework/Controls/KnobValueSteps.h"
#include "tests/support/ErrorText.h"

namespace KX::Testing {
namespace {

using Event = SelectionRecorder::Event;

// Fixture for both selector controls: each is built under the shared root, and one recorder
// collects the notifications it sends. Tests call Listen once the control exists, then read the
// record with Take, which also empties it, so each expectation covers just what happened since the
// last Take. The builders return a null pointer when the panel or the expected class is not made,
// so tests check the result before using it.
class SelectorsTest : public GlobalSettingsFixture {
protected:
    RCPtr<LEditorRadioSelector> OutputChannels()
    {
        // Held in the fixture member, so the panel the selector belongs to outlives this call.
        // Each call builds a new panel and replaces the old one.
        panel = MakePanel();
        return panel ? Control<LEditorRadioSelector>(*panel, LGlobalSettingsPanel::kOutputChannelOffset) : RCPtr<LEditorRadioSelector>();
    }
    // Three LED options "button1" to "button3" and the shipped left/right step buttons.
    RCPtr<LIncDecButtonsSelectionControl> MakeIncDec(uint32_t options = 3, bool withSteps = true)
    {
        const RCPtr<LControlDescriptor> control =
            Described(u"ZirazoEditor.EditorPanel.Arp.Direction", u"direction", FixedLayout(0, 0, 120, 24));
        RCPtrArray<LControlDescriptor> children;
        // Option i sits at x = 20 * i and is 18 wide, so three options end at 58, clear of the
        // step panel that runs from 70 to 110. A fourth would run from 60 to 78 and overlap it.
        for (uint32_t i = 0; i < options; ++i)
            children.Add(Shipped(u"Framework.Button", u"ZirazoEditor.Varn.Brevandel.LEDSelectionButton",
                WideString(u"button") + WideString::FromInt(int32_t(i + 1)), FixedLayout(i * 20.0, 0, 18, 18)));
        // Leaving this child out gives a descriptor that creation refuses, which the last selector
        // test relies on.
        if (withSteps)
            children.Add(Shipped(u"ZirazoEditor.EditorPanel.IncDecButton", u"ZirazoEditor.EditorPanel.IncDecButtons.LeftRight",
                WideString(u"incDecButtons"), FixedLayout(70, 0, 40, 16)));
        control->SetStringTable(Strings({{u"HELP_TEXT_ENTRY", u"Chooses the arpeggio's direction."}}));
        // The children have to be in the skin before CreateControl runs, since the control looks
        // them up while it is being initialized and throws when one it needs is absent.
        control->GetSkinDescriptor()->SetSubControls(children);
        // The cast yields null if the factory makes some other class. The pointer returned by
        // CreateControl lives to the end of the full expression, so the raw pointer is still valid
        // when the result takes it.
        return RCPtr<LIncDecButtonsSelectionControl>(dynamic_cast<LIncDecButtonsSelectionControl*>(
            factory->CreateControl(ConstRCPtr<LControlDescriptor>(control), RCPtr<LControl>(root.Get())).Get()));
    }
    static RCPtr<LControlDescriptor> Shipped(const char16_t* className, const char16_t* skin, const WideString& name,
                                             const RCPtr<LLayoutDescriptor>& layout)
    {
        RCPtr<LControlDescriptor> descriptor(new LControlDescriptor(WideString(className), name, WideString(u"Test.Owner"),
                                                                    WideString(u"Plain")));
        // The class name serves twice: as the class of the control and, paired with the skin name,
        // as the key under which the shipped skin is found.
        descriptor->SetSkinDescriptor(LSkinDescriptor::Find(LSkinIdentifier::Intern(WideString(className), WideString(skin)).Get()));
        descriptor->SetLayout(layout);
        return descriptor;
    }
    // This overload hides the inherited Click that makes the event argument, hence the qualified
    // call. Tests in this class have to name the base too if they want that one.
    static void Click(const RCPtr<LControl>& button) { button->OnLeftClick(EditorPanelsFixture::Click(0)); }
    // A key pressed while the control holds the focus; whether its class took it.
    static bool Press(LControl& control, uint32_t virtualKey)
    {
        return control.OnKeyHook(RCPtr<LKeyParam>(new LKeyParam(KeyCode::FromKey(virtualKey, true, false, 0), 1))) == S_OK;
    }
    // An arrow pressed, the choice it left and the reports it made; none where the key is another.
    struct Arrow {
        const char* what;
        uint32_t key;
        int32_t selected;
        // 1 where the arrow is expected to move the choice and 0 where it stays, so a repeated
        // report of an unchanged choice fails the row.
        size_t reports;
    };

    // Set by OutputChannels alone; the tests of the increment-decrement control leave it null.
    RCPtr<LGlobalSettingsPanel> panel;
    RCPtr<SelectionRecorder> recorder{new SelectionRecorder()};
};

// ------------------------------------------------------------ the radio selector

TEST_F(SelectorsTest, AChannelSelectorHasSixteenButtonsAndStartsOnTheFirstSilently)
{
    const RCPtr<LEditorRadioSelector> channels = OutputChannels();
    ASSERT_TRUE(channels);
    ASSERT_EQ(channels->GetButtonCount(), 16u);
    // Captions count from 1 and indexes from 0: button 0 reads "1" and button 15 reads "16".
    for (uint32_t i = 0; i < 16; ++i)
        EXPECT_EQ(Text8(channels->GetButtonAt(i)->GetText()), std::to_string(i + 1));
    EXPECT_EQ(channels->GetSelectedIndex(), 0);
    EXPECT_TRUE(Requests().empty()) << "the initial selection is not reported";
}

TEST_F(SelectorsTest, ClickingChannelFiveReportsFourOnce)
{
    const RCPtr<LEditorRadioSelector> channels = OutputChannels();
    ASSERT_TRUE(channels);
    recorder->Listen(RCPtr<LControl>(channels.Get()));
    Click(RCPtr<LControl>(channels->GetButtonAt(4).Get()));
    // The whole record is compared: one event whose payload is the zero-based index, 4 for channel
    // five. A second event for the button that was turned off would fail here.
    EXPECT_EQ(recorder->Take(), (std::vector<Event>{{"NID_SELECTION_CHANGE", 4}}));
    EXPECT_FALSE(channels->GetButtonAt(0)->IsChecked()) << "the first turned off, unreported";
    EXPECT_EQ(channels->GetSelectedIndex(), 4);
    // Clicking the button that is already on must not toggle it off, or the row would be left
    // without a choice.
    Click(RCPtr<LControl>(channels->GetButtonAt(4).Get()));
    EXPECT_TRUE(channels->GetButtonAt(4)->IsChecked()) << "a radio button stays on";
}

TEST_F(SelectorsTest, SelectingPastTheButtonsFailsAndSendsNothing)
{
    const RCPtr<LEditorRadioSelector> channels = OutputChannels();
    ASSERT_TRUE(channels);
    recorder->Listen(RCPtr<LControl>(channels.Get()));
    // With sixteen buttons the valid indexes are 0 to 15, so 16 and -1 are the nearest misses on
    // either side.
    EXPECT_EQ(channels->SetSelectedIndex(16), E_FAIL);
    EXPECT_EQ(channels->SetSelectedIndex(-1), E_FAIL);
    EXPECT_TRUE(recorder->Take().empty());
    EXPECT_EQ(channels->SetSelectedIndex(15), S_OK);
    // A choice made by code is reported just as a click is, so a listener can't tell the two
    // apart.
    EXPECT_EQ(recorder->Take(), (std::vector<Event>{{"NID_SELECTION_CHANGE", 15}}));
}

TEST_F(SelectorsTest, ARadioSelectorWithoutItsButtonsPanelIsRefused)
{
    const RCPtr<LControlDescriptor> bare = Described(LEditorRadioSelector::kSkinClassName, u"channels", FixedLayout(0, 0, 10, 10));
    // The text is compared whole, including the path and line number at its end, so a change to
    // either in the message has to be made here as well.
    EXPECT_EQ(ErrorText([&] { factory->CreateControl(ConstRCPtr<LControlDescriptor>(bare), RCPtr<LControl>(root.Get())); }),
              "Runtime Error : Null Pointer : Child Control Not Found : KX::LEditorRadioSelector::Initialize : "
              "ZirazoEditor/Panel/UI/EditorRadioSelector : Line 36");
}

// Arrows move a focused channel row as in any radio group, and stop at its ends; Return and
// the letters are left to the panel.
TEST_F(SelectorsTest, TheArrowsMoveTheChannelOneButtonAndStopAtTheEnds)
{
    const RCPtr<LEditorRadioSelector> channels = OutputChannels();
    ASSERT_TRUE(channels);
    recorder->Listen(RCPtr<LControl>(channels.Get()));
    // Each row starts from the choice the previous one left, so the order matters: the index runs
    // 0, 0, 1, 2, 1, 0.
    const Arrow arrows[] = {{"left at the first", VirtualKeys::kLeft, 0, 0}, {"up at the first", VirtualKeys::kUp, 0, 0},
                            {"right", VirtualKeys::kRight, 1, 1}, {"down", VirtualKeys::kDown, 2, 1},
                            {"up", VirtualKeys::kUp, 1, 1}, {"left", VirtualKeys::kLeft, 0, 1}};
    for (const Arrow& arrow : arrows) {
        // The key counts as taken even at an end where nothing moves, so it is not passed on as an
        // unused key.
        EXPECT_TRUE(Press(*channels, arrow.key)) << arrow.what;
        EXPECT_EQ(channels->GetSelectedIndex(), arrow.selected) << arrow.what;
        EXPECT_EQ(recorder->Take().size(), arrow.reports) << arrow.what;
    }
    channels->SetSelectedIndex(15);
    // Drops the report of the jump to 15, so that the empty record below speaks for the arrow
    // alone.
    recorder->Take();
    EXPECT_TRUE(Press(*channels, VirtualKeys::kRight));
    EXPECT_EQ(channels->GetSelectedIndex(), 15) << "right at the last";
    EXPECT_TRUE(recorder->Take().empty());
    EXPECT_FALSE(Press(*channels, VirtualKeys::kReturn)) << "Return is not the row's";
    EXPECT_FALSE(Press(*channels, VirtualKeys::kA));
}

// A value the row has no button for shows none on; the first arrow chooses the first channel.
// A disabled button is passed over.
TEST_F(SelectorsTest, AnArrowOnARowWithNoChoiceChoosesTheFirstAndPassesOverDisabledButtons)
{
    const RCPtr<LEditorRadioSelector> channels = OutputChannels();
    ASSERT_TRUE(channels);
    channels->ClearSelection();
    recorder->Listen(RCPtr<LControl>(channels.Get()));
    // Left is used on purpose: even a backward arrow lands on index 0 when there is no choice to
    // step from.
    EXPECT_TRUE(Press(*channels, VirtualKeys::kLeft));
    EXPECT_EQ(recorder->Take(), (std::vector<Event>{{"NID_SELECTION_CHANGE", 0}}));
    // From index 0 a step right would reach 1; with that button disabled the choice goes on to 2.
    channels->GetButtonAt(1)->SetEnabled(false);
    EXPECT_TRUE(Press(*channels, VirtualKeys::kRight));
    EXPECT_EQ(channels->GetSelectedIndex(), 2);
}

// ------------------------------------------------------------ the increment-decrement control

// The arrows step the options as the step buttons do: Right and Down on, Left and Up back.
TEST_F(SelectorsTest, TheArrowsStepTheOptionsAndStopAtTheEnds)
{
    const RCPtr<LIncDecButtonsSelectionControl> control = MakeIncDec();
    ASSERT_TRUE(control);
    recorder->Listen(RCPtr<LControl>(control.Get()));
    // Same chained form as for the channels, with three options: the index runs 0, 1, 2, 2, 1, 0,
    // and the two presses at an end report nothing.
    const Arrow arrows[] = {{"up at the first", VirtualKeys::kUp, 0, 0}, {"right", VirtualKeys::kRight, 1, 1},
                            {"down to the last", VirtualKeys::kDown, 2, 1}, {"right at the last", VirtualKeys::kRight, 2, 0},
                            {"left", VirtualKeys::kLeft, 1, 1}, {"up", VirtualKeys::kUp, 0, 1}};
    for (const Arrow& arrow : arrows) {
        EXPECT_TRUE(Press(*control, arrow.key)) << arrow.what;
        EXPECT_EQ(control->GetSelectedIndex(), arrow.selected) << arrow.what;
        EXPECT_EQ(recorder->Take().size(), arrow.reports) << arrow.what;
    }
    control->ClearSelection();
    // Down gives 0 and not 1: without a choice, the arrow selects the first option instead of
    // stepping past it. The step buttons differ here and leave the control without a choice.
    EXPECT_TRUE(Press(*control, VirtualKeys::kDown));
    EXPECT_EQ(control->GetSelectedIndex(), 0) << "with no option on, an arrow chooses the first";
    EXPECT_FALSE(Press(*control, VirtualKeys::kReturn));
}

TEST_F(SelectorsTest, TheStepButtonsStopAtTheEnds)
{
    const RCPtr<LIncDecButtonsSelectionControl> control = MakeIncDec();
    ASSERT_TRUE(control);
    ASSERT_EQ(control->GetOptionCount(), 3u) << "the step panel is no option";
    EXPECT_EQ(control->GetSelectedIndex(), 0);
    recorder->Listen(RCPtr<LControl>(control.Get()));
    struct Step {
        const char* what;
        bool increment;
        int32_t selected;
        size_t notifications;
    };
    // The rows chain from index 0 through 1, 2, 2 and 1; the first and fourth press against an end
    // and expect no notification.
    const Step steps[] = {{"down at the first", false, 0, 0}, {"up", true, 1, 1}, {"up to the last", true, 2, 1},
                          {"up at the last", true, 2, 0}, {"down", false, 1, 1}};
    for (const Step& step : steps) {
        Click(RCPtr<LControl>((step.increment ? control->GetIncrementButton() : control->GetDecrementButton()).Get()));
        EXPECT_EQ(control->GetSelectedIndex(), step.selected) << step.what;
        EXPECT_EQ(recorder->Take().size(), step.notifications) << step.what;
    }
}

TEST_F(SelectorsTest, OptionsSelectedByClickOrIndexReportWithoutPayload)
{
    const RCPtr<LIncDecButtonsSelectionControl> control = MakeIncDec();
    ASSERT_TRUE(control);
    recorder->Listen(RCPtr<LControl>(control.Get()));
    Click(control->GetOptionAt(2));
    // Unlike the radio selector, this control sends no index with its report, which the recorder
    // shows as -1. A listener has to ask GetSelectedIndex for the new choice.
    EXPECT_EQ(recorder->Take(), (std::vector<Event>{{"NID_SELECTION_CHANGE", -1}}));
    EXPECT_FALSE(dynamic_cast<LButton*>(control->GetOptionAt(0).Get())->IsChecked());
    // Valid indexes are 0 to 2, so 5 is ignored and the choice stays at 2. The single Take below
    // covers this call and the repeated selection of 2 together.
    control->SetSelectedIndex(5);
    EXPECT_EQ(control->GetSelectedIndex(), 2);
    control->SetSelectedIndex(2);
    EXPECT_TRUE(recorder->Take().empty()) << "out of range, or already on: nothing";
    control->SetSelectedIndex(1);
    EXPECT_EQ(recorder->Take().size(), 1u);
}

TEST_F(SelectorsTest, WithNoOptionOnTheStepButtonsDoNothing)
{
    const RCPtr<LIncDecButtonsSelectionControl> control = MakeIncDec();
    ASSERT_TRUE(control);
    // Turning the option off directly, not through ClearSelection, also leaves the control at -1,
    // because no option is checked any more.
    dynamic_cast<LButton*>(control->GetOptionAt(0).Get())->SetChecked(false);
    ASSERT_EQ(control->GetSelectedIndex(), -1);
    Click(RCPtr<LControl>(control->GetIncrementButton().Get()));
    Click(RCPtr<LControl>(control->GetDecrementButton().Get()));
    EXPECT_EQ(control->GetSelectedIndex(), -1);
}

TEST_F(SelectorsTest, ThePointerOverAnyPartShowsTheControlsHelpText)
{
    MakeStatusBar();
    const RCPtr<LIncDecButtonsSelectionControl> control = MakeIncDec();
    ASSERT_TRUE(control);
    // The condition change each part reports as the pointer comes onto it and leaves.
    for (const RCPtr<LControl>& part : {control->GetOptionAt(1), RCPtr<LControl>(control->GetIncrementButton().Get())}) {
        // Sent from the part itself, so the control has to pick up the hover of its children and
        // show its own help text for them.
        ValueSteps::Send(*part, NID_CONDITION_CHANGE, ConstRCPtr<LRefCountedObject>(HoverChange(true)));
        EXPECT_EQ(StatusAfterIdle(), "Chooses the arpeggio's direction.");
        ValueSteps::Send(*part, NID_CONDITION_CHANGE, ConstRCPtr<LRefCountedObject>(HoverChange(false)));
        // Leaving the part has to restore the idle text; otherwise the next pass of the loop could
        // succeed on text left over from this one.
        EXPECT_EQ(StatusAfterIdle(), "Ready");
    }
    control->OnConditionsChanged(HoverChange(true));
    EXPECT_EQ(StatusAfterIdle(), "Chooses the arpeggio's direction.") << "and over the control itself";
}

TEST_F(SelectorsTest, WithoutItsStepButtonsTheControlIsRefused)
{
    EXPECT_EQ(ErrorText([&] { MakeIncDec(3, false); }),
              "Runtime Error : Null Pointer : Child Control Not Found : KX::LIncDecButtonsSelectionControl::Initialize : "
              "ZirazoEditor/Panel/UI/IncDecButtonsSelectionControl : Line 38");
}

} // namespace
} // namespace KX::Testing
