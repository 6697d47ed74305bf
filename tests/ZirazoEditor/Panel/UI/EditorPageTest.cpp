// The output and preset-settings sections, oscillator 2 on the page, and the preset editor page:
// what each control sends, what a value from the instrument moves, the wheel and hold both ways,
// the drops, the views and the reset values from a received patch.
#include "EditorPageTestSupport.h"

#include "KXFramework/Controls/List/ComboBox.h"
#include "Panel/Engine/ParamRange.h"
#include "Panel/Engine/PatchCodec.h"
#include "Panel/Engine/PatchRecordConverters.h"
#include "Panel/UI/EditorEnvelopesPanel.h"
#include "Panel/UI/EditorEnvelopPanel.h"
#include "Panel/UI/EditorLFOPanels.h"
#include "Panel/UI/EditorModulationSourcePanel.h"
#include "Panel/UI/Librarian/LibrarianNotifications.h"
#include "tests/support/ErrorText.h"
#include "tests/support/RecordingEngine.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngineApplication.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

namespace KX::Testing {
namespace {

// Builds a page for each test and exercises it in both directions: controls are moved and the
// posted requests compared, or values and notifications are fed in and the controls read back.
// Requests() hands over what was posted since the last call and empties the list, so tests also
// call it just to discard earlier traffic. The pitch wheel and the hold button use notifications
// of their own, which PostedRequests collects in the same take-and-empty way. The drop tests add a
// recording engine and scripted answers to message boxes, so a dropped file can be followed from
// the question to the values set.
class EditorPage : public EditorPageFixture {
protected:
    void SetUp() override
    {
        EditorPageFixture::SetUp();
        ASSERT_TRUE(MakePage());
        // Building the page may post requests of its own; they are discarded so that a test's
        // first comparison starts from an empty list.
        Requests();
    }
    RCPtr<LEditorZirazoSettings> Settings() { return Section<LEditorZirazoSettings>(u"zirazoSettings"); }
    RCPtr<LEditorOutputPanel> Output() { return Section<LEditorOutputPanel>(u"output"); }
};

// ------------------------------------------------------------ control to value

TEST_F(EditorPage, EachControlSendsTheValueTheInstrumentExpects)
{
    const RCPtr<LEditorOutputPanel> output = Output();
    const RCPtr<LEditorZirazoSettings> settings = Settings();
    const RCPtr<LEditorOSC2Panel> osc2 = Osc2();
    ASSERT_TRUE(output && settings && osc2);
    // The rows run in order on one page, and some depend on the row before: legato off sends
    // something because legato on came first. Plain knobs scale by 8191 and drop the fraction, so
    // 0.5 gives 4095. The modulation amount is centred, so 0 gives -8191 (written as 57345 -
    // 65536), 0.5 gives 0 and 1.0 gives 8191. The octave row first selects index 1 and discards
    // that request, so that going to index 0 is a real change.
    const struct {
        const char* what;
        std::function<void()> edit;
        std::vector<Request> sent;
    } cases[] = {
        {"volume 1.0", [&] { output->GetVolumeKnob()->SetNormalizedValue(1.0); }, {Sent(51, 8191)}},
        {"volume 0.5", [&] { output->GetVolumeKnob()->SetNormalizedValue(0.5); }, {Sent(51, 4095)}},
        {"mod amount 1.0", [&] { osc2->GetModAmountKnob()->SetNormalizedValue(1.0); }, {Sent(45, 8191)}},
        {"mod amount 0", [&] { osc2->GetModAmountKnob()->SetNormalizedValue(0.0); }, {Sent(45, int16_t(57345 - 65536))}},
        {"mod amount 0.5", [&] { osc2->GetModAmountKnob()->SetNormalizedValue(0.5); }, {Sent(45, 0)}},
        {"octave index 0", [&] { osc2->GetOctaveControl()->SetSelectedIndex(1); Requests(); osc2->GetOctaveControl()->SetSelectedIndex(0); }, {Sent(42, 3)}},
        {"legato on", [&] { settings->GetToggleButton(0)->SetChecked(true); }, {Sent(52, 1)}},
        {"legato off", [&] { settings->GetToggleButton(0)->SetChecked(false); }, {Sent(52, 0)}},
        {"duophonic on", [&] { settings->GetToggleButton(11)->SetChecked(true); }, {Sent(63, 1)}},
        {"bend down -17", [&] { settings->GetPitchBendDownComboBox()->SetSelectedIndex(12); }, {Sent(59, 12)}},
        {"bend up +24", [&] { settings->GetPitchBendUpComboBox()->SetSelectedIndex(15); }, {Sent(58, 15)}},
        {"glide LCT", [&] { settings->GetSelector(4)->SetSelectedIndex(2); }, {Sent(56, 2)}},
        {"play mode note-on", [&] { settings->GetSelector(8)->SetSelectedIndex(1); }, {Sent(60, 1)}},
        {"lfo 1 range high", [&] { settings->GetSelector(5)->SetSelectedIndex(2); }, {Sent(57, 2)}},
        {"lfo fade 1.0", [&] { settings->GetLfoFadeKnob()->SetNormalizedValue(1.0); }, {Sent(62, 8191)}},
        {"arp note skip on", [&] { settings->GetArpNoteSkipButton()->SetChecked(true); }, {Sent(87, 1)}},
    };
    for (const auto& c : cases) {
        c.edit();
        // The whole list is compared, so a second or unrelated request fails the row just as a
        // wrong value does.
        EXPECT_EQ(Requests(), c.sent) << c.what;
    }
    // The combo box sends its index, not the semitones: index 12, chosen in the table above, is
    // the entry that reads -17.
    EXPECT_EQ(Text8(settings->GetPitchBendDownComboBox()->GetText()), "-17 Semi Tones");
}

TEST_F(EditorPage, ValuesFromTheInstrumentMoveTheControls)
{
    const RCPtr<LEditorZirazoSettings> settings = Settings();
    const RCPtr<LEditorOSC2Panel> osc2 = Osc2();
    ASSERT_TRUE(settings && osc2);
    // The octave list runs against its values: value 3 is index 0 and value 2 is index 1, the
    // reverse of the mapping used when sending.
    EXPECT_EQ(root->ApplyParamValue(42, 2), 0);
    EXPECT_EQ(osc2->GetOctaveControl()->GetSelectedIndex(), 1) << "octave value 2";
    root->ApplyParamValue(42, 3);
    EXPECT_EQ(osc2->GetOctaveControl()->GetSelectedIndex(), 0) << "octave value 3";
    root->ApplyParamValue(51, 8191);
    EXPECT_DOUBLE_EQ(Output()->GetVolumeKnob()->GetNormalizedValue(), 1.0);
    root->ApplyParamValue(59, 13);
    EXPECT_EQ(settings->GetPitchBendDownComboBox()->GetSelectedIndex(), 13);
    root->ApplyParamValue(61, 1);
    EXPECT_TRUE(settings->GetToggleButton(9)->IsChecked());
    root->ApplyParamValue(57, 1);
    EXPECT_EQ(settings->GetSelector(5)->GetSelectedIndex(), 1);
    // The fade knob is centred on zero, so the lowest value lands at (-8191 / 8191 + 1) / 2 = 0.0.
    root->ApplyParamValue(62, -8191);
    EXPECT_DOUBLE_EQ(settings->GetLfoFadeKnob()->GetNormalizedValue(), 0.0);
    // Applying a value may still make a control post a request, which is accepted as long as it is
    // marked dropped. An unmarked one would mean that the received value was being sent back as a
    // new edit.
    for (const Request& request : Requests())
        EXPECT_TRUE(request.dropped) << "only echoes of the applied value: " << request.id;

    // The arpeggiator's rest style: its own section follows, the note-skip button does not.
    const RCPtr<LEditorArpPanel> arp = Section<LEditorArpPanel>(u"arp");
    ASSERT_TRUE(arp);
    settings->GetArpNoteSkipButton()->SetChecked(false);
    Requests();
    // The link is one-way here: the note-skip button sends parameter 87, as the table of edits
    // shows, but does not follow it when it arrives.
    root->ApplyParamValue(87, 1);
    EXPECT_EQ(arp->GetRestStyleComboBox()->GetSelectedIndex(), 1);
    EXPECT_FALSE(settings->GetArpNoteSkipButton()->IsChecked());
    // Ids of another module leave the sections alone.
    EXPECT_EQ(settings->SetParamValueLocal(LParameterizedModule::MakeKey(51), VariantFast(int16_t(1)), true), 0);
    // The output section starts at 51 and the settings section at 52, so each is handed its
    // neighbour's id. The call still returns 0, and the volume keeps the 1.0 applied earlier.
    EXPECT_EQ(Output()->SetParamValueLocal(LParameterizedModule::MakeKey(52), VariantFast(int16_t(0)), true), 0);
    EXPECT_DOUBLE_EQ(Output()->GetVolumeKnob()->GetNormalizedValue(), 1.0);
}

TEST_F(EditorPage, ASelectorWithNothingOnSendsNothing)
{
    const RCPtr<LIncDecButtonsSelectionControl> glide = Settings()->GetSelector(4);
    // Every option is turned off by hand to reach a state with no selected index, for which there
    // is no value to send.
    for (uint32_t i = 0; i < glide->GetOptionCount(); ++i)
        glide->GetOptionAt(i)->SetNormalizedValue(0.0);
    Requests();
    // The handler is called directly with the selector as sender and an empty notification, so it
    // has to work from the selector's own state.
    Settings()->OnSelectionChangedNotification(RCPtr<LNotificationDistributor>(glide.Get()), RCPtr<LNotification>());
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(Text8(glide->GetOptionAt(0)->GetText()), "Exp Glide");
    EXPECT_EQ(Text8(Settings()->GetSelector(8)->GetOptionAt(0)->GetText()), "Transpose Play");
    EXPECT_EQ(Text8(Settings()->GetSelector(5)->GetOptionAt(2)->GetText()), "High");
}

TEST_F(EditorPage, EachSectionTakesItsKnobsResetValuesFromTheirFields)
{
    // The indices are positions in the patch record, not parameter ids: the volume is parameter 51
    // but sits at position 38. Plain knobs take the stored number as it is, while those centred on
    // zero map -1..1 to 0..1 by (v + 1) / 2, so 0.25 becomes 0.625 and 0.5 becomes 0.75.
    PatchMainRecord patch;
    patch.values[38] = 0.25f; // the volume
    patch.values[36] = 0.25f; // the LFO fade, centre zero
    patch.values[3] = 0.0f;   // oscillator 2's frequency, centre zero
    patch.values[8] = 0.5f;   // oscillator 2's modulation amount, centre zero
    Output()->SetKnobResetValues(patch);
    EXPECT_DOUBLE_EQ(Output()->GetVolumeKnob()->GetResetValue(), 0.25);
    Settings()->SetKnobResetValues(patch);
    EXPECT_DOUBLE_EQ(Settings()->GetLfoFadeKnob()->GetResetValue(), 0.625);
    Osc2()->SetKnobResetValues(patch);
    EXPECT_DOUBLE_EQ(Osc2()->GetFreqKnob()->GetResetValue(), 0.5);
    EXPECT_DOUBLE_EQ(Osc2()->GetModAmountKnob()->GetResetValue(), 0.75);
}

TEST_F(EditorPage, AMissingChildNamesItsSection)
{
    // The list describes the children the section expects, and the last argument of
    // DescribedViewWithout names the one to leave out.
    const std::vector<std::pair<const char16_t*, const char16_t*>> children = {
        {LEditorKnob::kSkinClassName, u"volumeKnob"}};
    try {
        factory->CreateControl(ConstRCPtr<LControlDescriptor>(DescribedViewWithout(LEditorOutputPanel::kSkinClassName,
            WideString(u"output"), children, u"volumeKnob")), RCPtr<LControl>(root.Get()));
        // Reached only if CreateControl returns; without it the test would pass silently when no
        // exception is thrown.
        ADD_FAILURE() << "no error";
    } catch (const std::exception& error) {
        // The full text is compared, including the line number, so a change to any part of the
        // message has to be matched here.
        EXPECT_EQ(std::string(error.what()), "Runtime Error : Null Pointer : Child Control Not Found : "
                                             "KX::LEditorOutputPanel::Initialize : ZirazoEditor/Panel/UI/EditorOutputPanel : Line 38");
    }
    try {
        factory->CreateControl(ConstRCPtr<LControlDescriptor>(DescribedViewWithout(LEditorZirazoSettings::kSkinClassName,
            WideString(u"zirazoSettings"), {{u"ZirazoEditor.EditorComboBox", u"pitchBendDownRangeComboBox"}},
            u"pitchBendUpRangeComboBox")), RCPtr<LControl>(root.Get()));
        ADD_FAILURE() << "no error";
    } catch (const std::exception& error) {
        // A part of the message is enough here: it identifies the section and the place where the
        // missing second combo box was noticed.
        EXPECT_NE(std::string(error.what()).find("KX::LEditorZirazoSettings::Initialize : ZirazoEditor/Panel/UI/EditorZirazoSettings : Line 39"),
                  std::string::npos) << error.what();
    }
}

// ------------------------------------------------------------ the page

TEST_F(EditorPage, TheGettersHandOutTheSections)
{
    EXPECT_TRUE(page->GetFilterParameters());
    EXPECT_TRUE(page->GetLFO1() && page->GetLFO2() && page->GetEnvelopes());
    EXPECT_TRUE(page->GetOSC1() && page->GetOSC2() && page->GetMixer());
    EXPECT_TRUE(page->GetOutput() && page->GetZirazoSettings() && page->GetArp());
    EXPECT_TRUE(page->GetKeyboardOctave() && page->GetModWheel());
    // Valid indices are 0 to 8; 9 must give an empty pointer rather than a panel or an exception.
    for (uint32_t i = 0; i < 9; ++i)
        EXPECT_TRUE(page->GetModulatation(i)) << i;
    EXPECT_FALSE(page->GetModulatation(9));
    EXPECT_EQ(page->GetOutput()->GetFirstParamID(), 51u);
    EXPECT_EQ(page->GetZirazoSettings()->GetFirstParamID(), 52u);
    EXPECT_EQ(page->GetOSC2()->GetFirstParamID(), 41u);
    EXPECT_EQ(page->GetArp()->GetFirstParamID(), 82u);
    EXPECT_EQ(page->GetModulatation(8)->GetFirstParamID(), 80u);
}

TEST_F(EditorPage, ViewModesShowAndHideAndTwoChangesNothing)
{
    const RCPtr<LControl> sequencer = page->GetSequenceEditPanel();
    const RCPtr<LControl> settings = Section<LControl>(u"zirazoSettings");
    const RCPtr<LControl> modulations = Section<LControl>(u"modulations");
    const RCPtr<LEditorArpPanel> arp = Section<LEditorArpPanel>(u"arp");
    const RCPtr<LControl> image = Section<LControl>(u"productImage");
    ASSERT_TRUE(sequencer && settings && modulations && arp && image);
    // Takes a fresh snapshot at each call, in the order sequencer, settings, modulations,
    // arpeggiator pattern, arpeggiator octave, so one comparison covers the whole layout.
    const auto shown = [&] {
        return std::vector<bool>{sequencer->GetLayout()->visible, settings->GetLayout()->visible,
                                 modulations->GetLayout()->visible, arp->GetPatternComboBox()->GetLayout()->visible,
                                 arp->GetOctaveComboBox()->GetLayout()->visible};
    };
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, true, true, true}));
    // A mode outside 0 and 1 is refused before anything is touched; the snapshot after both bad
    // calls must equal the starting one.
    EXPECT_EQ(page->SetViewMode(2), E_INVALIDARG);
    EXPECT_EQ(page->SetViewMode(-1), E_INVALIDARG);
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, true, true, true}));
    EXPECT_EQ(page->SetViewMode(1), S_OK);
    // Mode 1 swaps the sequencer in for the other four controls, and the product image changes its
    // look along with it.
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(image->GetActiveLookIndex(), 1);
    // Going back has to restore everything, since a control missed on the way back would stay
    // hidden in the normal view.
    EXPECT_EQ(page->SetViewMode(0), S_OK);
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, true, true, true}));
    EXPECT_EQ(image->GetActiveLookIndex(), 0);
}

TEST_F(EditorPage, TheOverlayIsShownUntilTheInstrumentIsThere)
{
    const RCPtr<LControl> label = Section<LControl>(u"blockEditorLabel");
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->GetLayout()->visible) << "visible at start";
    EXPECT_EQ(label->GetLayout()->zOrder, 999);
    // The firmware it asks for is the one the link accepts (1.0.0.12 and later).
    EXPECT_NE(Text8(label->GetText()).find("1.0.0.12 or later"), std::string::npos);
    EXPECT_EQ(page->ShowBlockEditorLabel(false), S_OK);
    EXPECT_FALSE(label->GetLayout()->visible);
    EXPECT_EQ(page->ShowBlockEditorLabel(true), S_OK);
    EXPECT_TRUE(label->GetLayout()->visible);
}

// An instrument whose firmware is refused is named so on the overlay, with its version; once the
// refusal is taken back the overlay says again that the instrument is not there.
TEST_F(EditorPage, TheOverlayNamesARefusedFirmware)
{
    const RCPtr<LControl> label = Section<LControl>(u"blockEditorLabel");
    ASSERT_TRUE(label);
    // The starting text is kept for comparison, so the test can check that it returns without
    // repeating its wording.
    const std::string away = Text8(label->GetText());
    page->SetBlockEditorFirmware(WideString(u"1.0.0.11"));
    const std::string refused = Text8(label->GetText());
    EXPECT_NE(refused.find("firmware 1.0.0.11 is too old"), std::string::npos) << refused;
    EXPECT_NE(refused.find("1.0.0.12 or later"), std::string::npos) << refused;
    page->SetBlockEditorFirmware(WideString());
    EXPECT_EQ(Text8(label->GetText()), away);
}

// A port on which nothing answers is told as such, not as an instrument that is not there.
TEST_F(EditorPage, TheOverlayTellsASilentPortFromAMissingInstrument)
{
    const RCPtr<LControl> label = Section<LControl>(u"blockEditorLabel");
    ASSERT_TRUE(label);
    const std::string away = Text8(label->GetText());
    // The second argument reports the silent port. It is given without a version here, so silence
    // is the sole reason the text can change.
    page->SetBlockEditorFirmware(WideString(), true);
    const std::string silent = Text8(label->GetText());
    EXPECT_NE(silent, away);
    EXPECT_NE(silent.find("does not answer"), std::string::npos) << silent;
    // Both conditions are reported together to fix their precedence: the text about the old
    // firmware must win.
    page->SetBlockEditorFirmware(WideString(u"1.0.0.11"), true);
    EXPECT_NE(Text8(label->GetText()).find("firmware 1.0.0.11 is too old"), std::string::npos) << "a refusal outranks silence";
    // Leaving out the second argument takes back the silence as well as the version, so the
    // starting text returns.
    page->SetBlockEditorFirmware(WideString());
    EXPECT_EQ(Text8(label->GetText()), away);
}

TEST_F(EditorPage, AReceivedPatchGivesTheKnobsTheirResetValues)
{
    PatchMainRecord patch;
    // Each position gets its own number, 0.01 for the first, 0.02 for the second and so on, so a
    // knob that reads the wrong position shows a wrong reset value.
    for (uint32_t k = 0; k < PatchMainRecord::kValueCount; ++k)
        patch.values[k] = 0.01f * float(k + 1);
    patch.values[38] = 1.5f; // the volume's: outside 0 to 1, so the knob keeps its previous one
    const float before = 0.3f;
    PatchMainRecord earlier;
    earlier.values[38] = before;
    // The volume knob first gets a known reset value, so the test can tell that the out-of-range
    // 1.5 was ignored and not clamped to 1.0.
    Output()->SetKnobResetValues(earlier);
    EXPECT_EQ(page->UpdateFromPatchRecord(patch), S_OK);
    // 0.3f is not exactly 0.3, so the expected value is the float widened to double, just as the
    // knob received it.
    EXPECT_DOUBLE_EQ(Output()->GetVolumeKnob()->GetResetValue(), double(before));
    EXPECT_NEAR(Osc2()->GetWaveshapeKnob()->GetResetValue(), 0.05, 1e-6);          // v(4)
    EXPECT_NEAR(Osc2()->GetFreqKnob()->GetResetValue(), (0.04 + 1) / 2, 1e-6);      // v(3)
    EXPECT_NEAR(Settings()->GetLfoFadeKnob()->GetResetValue(), (0.37 + 1) / 2, 1e-6); // v(36)
    // The getter returns a more general type, so a cast is needed to reach the amount knob. Index
    // 2 is the third source, whose amount of 0.24 at position 23 becomes 0.62.
    const RCPtr<LEditorModulationSourcePanel> third(dynamic_cast<LEditorModulationSourcePanel*>(page->GetModulatation(2).Get()));
    ASSERT_TRUE(third);
    EXPECT_NEAR(third->GetAmountKnob()->GetResetValue(), (0.24 + 1) / 2, 1e-6);     // v(23)
}

TEST_F(EditorPage, ThePitchWheelSendsAndSpringsBack)
{
    const RCPtr<PostedRequests> bends = PostedRequests::Create(NID_TRIGGER_PITCH_BEND_ON_DEVICE_REQ);
    const RCPtr<LEditorKnob> wheel = page->GetPitchWheelKnob();
    EXPECT_DOUBLE_EQ(wheel->GetNormalizedValue(), 0.5);
    EXPECT_DOUBLE_EQ(wheel->GetResetValue(), 0.5);
    // Each move while dragging posts a request of its own; the two are taken together, and the
    // second carries the latest position.
    wheel->SetNormalizedValue(0.75);
    wheel->SetNormalizedValue(1.0);
    auto posted = bends->Take<TriggerPitchBendOnDeviceNotificationData>();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_DOUBLE_EQ(posted[1].position, 1.0);
    // The release: the wheel goes back to the centre, and one centre request follows.
    RCPtr<LNotification> up;
    LNotification::Create(up, NID_MOUSE_UP, ConstRCPtr<LRefCountedObject>());
    // The release alone must produce the return to 0.5. A single request is expected, so the
    // knob's own movement and the release handling may not both send one.
    wheel->SendNotification(up);
    EXPECT_DOUBLE_EQ(wheel->GetNormalizedValue(), 0.5);
    posted = bends->Take<TriggerPitchBendOnDeviceNotificationData>();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_DOUBLE_EQ(posted[0].position, 0.5);
    // The instrument's wheel moves the on-screen one and asks for nothing.
    RCPtr<LNotification> moved;
    LNotification::Create(moved, VX21_PITCH_WHEEL_MOVED_NOTIFICATION,
        ConstRCPtr<LRefCountedObject>(RCPtr<VX21Payload<VX21DevicePitchWheelMovedNotificationData>>(
            new VX21Payload<VX21DevicePitchWheelMovedNotificationData>(VX21DevicePitchWheelMovedNotificationData{0.25}))));
    // The notification has been handled by the time this call returns, so the wheel can be checked
    // at once without draining.
    KXTest::TestRootControl::ApplicationCenter()->PostNotification(moved);
    EXPECT_TRUE(bends->Take<TriggerPitchBendOnDeviceNotificationData>().empty());
    EXPECT_DOUBLE_EQ(wheel->GetNormalizedValue(), 0.25);
    // While the instrument's position is applied the wheel must not send, but that silence has to
    // end with it; a user's next move posts a request again.
    wheel->SetNormalizedValue(0.6);
    EXPECT_EQ(bends->Take<TriggerPitchBendOnDeviceNotificationData>().size(), 1u) << "listening again";
    bends->Stop();
}

TEST_F(EditorPage, TheHoldButtonGoesBothWays)
{
    const RCPtr<PostedRequests> holds = PostedRequests::Create(NID_TRIGGER_HOLD_BUTTON_ON_DEVICE_REQ);
    const RCPtr<LEditorButton> hold = HoldButton();
    ASSERT_TRUE(hold);
    hold->SetChecked(true);
    auto posted = holds->Take<TriggerHoldOnDeviceNotificationData>();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_TRUE(posted[0].hold);
    // Plays the instrument reporting its hold state, and returns the requests the page posted in
    // reply.
    const auto instrumentHolds = [&](bool held) {
        RCPtr<LNotification> state;
        LNotification::Create(state, VX21_HOLD_BUTTON_STATE_CHANGED_NOTIFICATION,
            ConstRCPtr<LRefCountedObject>(RCPtr<VX21Payload<HoldStateOnDeviceChangedNotificationData>>(
                new VX21Payload<HoldStateOnDeviceChangedNotificationData>(HoldStateOnDeviceChangedNotificationData{held}))));
        KXTest::TestRootControl::ApplicationCenter()->PostNotification(state);
        return holds->Take<TriggerHoldOnDeviceNotificationData>();
    };
    // The button is still on from above, so this is a real change: it turns off and, unlike the
    // pitch wheel, sends the new state back.
    posted = instrumentHolds(false);
    EXPECT_FALSE(hold->IsChecked());
    ASSERT_EQ(posted.size(), 1u) << "the instrument's own state goes back once";
    EXPECT_FALSE(posted[0].hold);
    // With the button already off nothing changes and nothing is posted, which is what stops the
    // two sides from answering each other endlessly.
    EXPECT_TRUE(instrumentHolds(false).empty()) << "the same state again: nothing";
    holds->Stop();
}

// ------------------------------------------------------------ drops

class EditorPageDrops : public EditorPage {
protected:
    void SetUp() override
    {
        EditorPage::SetUp();
        // The page asks through the services its root handed it: the test application's.
        KXTest::TestEngineApplication::Instance().SetAnswerer([this](const KXTest::TestEngineApplication::Box& box) {
            // Questions and error messages both come through here, so asked holds them in the
            // order they appeared. The answer is read at the moment of asking, so a test can
            // change it between drops.
            asked.push_back(Text8(box.text));
            return answer;
        });
        KXTest::TestEngineApplication::Instance().SetEngine(engine.Get());
    }
    void TearDown() override
    {
        // The application instance is shared and outlives the fixture, while the engine and the
        // answerer's captured this do not. Both are detached here, before the members are
        // destroyed.
        KXTest::TestEngineApplication::Instance().SetEngine(nullptr);
        KXTest::TestEngineApplication::Instance().SetAnswerer({});
        KXTest::TestEngineApplication::Instance().TakeBoxes();
        EditorPage::TearDown();
    }
    // What the engine was given: (id, value).
    std::vector<std::pair<uint32_t, int16_t>> Sets() const
    {
        // Keeps the order in which the engine received the values, since a test also checks which
        // one comes last.
        std::vector<std::pair<uint32_t, int16_t>> sets;
        for (const auto& set : engine->sets)
            sets.push_back({set.id, set.value.GetInt16()});
        return sets;
    }
    WideString Write(const std::string& name, const std::string& bytes)
    {
        folder.WriteFile(name, bytes);
        WideString path;
        path.AssignNarrow((folder / name).c_str(), -1);
        return path;
    }
    static WideStringArray Files(std::initializer_list<WideString> paths)
    {
        WideStringArray files;
        for (const WideString& path : paths)
            files.Add(path);
        return files;
    }

    const RCPtr<KXTest::RecordingEngine> engine{new KXTest::RecordingEngine()};
    std::vector<std::string> asked;
    // The button code the answerer returns: 6 is Yes and 7 is No, so drops are accepted unless a
    // test says otherwise.
    int32_t answer = 6;
    KXTest::TempFolder folder;
};

TEST_F(EditorPageDrops, OnlyOneFileOfEitherExtensionIsTaken)
{
    // None of these files is created, so the decision rests on the names and their number. The
    // extension is matched with its case, and needs its dot: /tmp/syx is refused.
    const struct {
        std::vector<const char16_t*> files;
        bool taken;
    } cases[] = {
        {{u"/tmp/a.syx"}, true}, {{u"/tmp/a.varnbrevandel"}, true}, {{u"/tmp/a.SYX"}, false},
        {{u"/tmp/a.VarnBrevandel"}, false}, {{u"/tmp/a.syx", u"/tmp/b.syx"}, false}, {{u"/tmp/a.txt"}, false},
        {{u"/tmp/syx"}, false}, {{}, false},
    };
    for (const auto& c : cases) {
        WideStringArray files;
        for (const char16_t* file : c.files)
            files.Add(WideString(file));
        EXPECT_EQ(page->QueryDropFiles(files), c.taken) << (c.files.empty() ? "none" : Text8(WideString(c.files[0])));
    }
}

TEST_F(EditorPageDrops, ADumpGoesIntoTheEngineAfterAYes)
{
    std::string dump(23, '\0');
    dump.replace(0, 4, "\xF0\x04\x31\x02", 4); // the instrument's header for a patch dump
    dump[4] = 3; // a format the codec does not know: refused below
    // The thirty zero bytes make ten whole three-byte words, so the file has the outer shape of a
    // dump and the format byte is still wrong.
    const WideString refused = Write("refused.syx", dump + std::string(30, '\0') + '\xF7');
    // A dump that does not decode is named in a message after the question, and changes nothing.
    const auto refusedWithMessage = [&](const WideString& path, const std::string& what) {
        asked.clear();
        // The return value counts for nothing here: DropFiles gives 1 for a refused file, a No and
        // a successful load alike, so the tests look at the boxes and the engine.
        EXPECT_EQ(page->DropFiles(Files({path})), 1);
        // A failed ASSERT leaves the lambda but not the test; it is needed because asked[0] and
        // asked[1] are read next.
        ASSERT_EQ(asked.size(), 2u) << what;
        EXPECT_NE(asked[0].find("Would you like to open the Zirazo File?"), std::string::npos) << what;
        EXPECT_NE(asked[1].find(Text8(path) + " is not a valid Varn Brevandel Zirazo File"), std::string::npos)
            << what << ": " << asked[1];
        EXPECT_TRUE(Sets().empty()) << what;
    };
    refusedWithMessage(refused, "refused words");
    // Both lengths are shorter than the 23 bytes before the first word, so there is no patch data
    // to decode.
    for (const size_t length : {16u, 20u})
        refusedWithMessage(Write("short.syx", std::string(length, '\x01')), std::to_string(length) + " bytes");
    refusedWithMessage(WideString(u"/nowhere/missing.syx"), "a file that is not there");
    asked.clear();
    // DropFiles checks the number of files itself and does not rely on QueryDropFiles having been
    // called first.
    EXPECT_EQ(page->DropFiles(Files({Write("missing-then.syx", ""), WideString(u"/nowhere/x.syx")})), 1);
    EXPECT_TRUE(Sets().empty()) << "two files";
    EXPECT_TRUE(asked.empty()) << "two files: no question";

    PatchMainRecord main;
    PatchSequenceRecord sequence;
    // Two characters share one 16-bit element, the first in the low byte: 'H' is 0x48 and 'i' is
    // 0x69, giving 0x6948.
    main.name[0] = 'H' | ('i' << 8);
    // The offset is looked up from the parameter id, and the full-scale 1.0 stored there should
    // reach the engine as 8191.
    main.values[VX21::PatchValueOffsets().at(51)] = 1.0f;
    std::vector<uint16_t> words(2048);
    uint16_t count = 0;
    ASSERT_EQ(EncodeSysexPatch(main, sequence, words.data(), count, uint16_t(words.size())), 0);
    std::string good(23, '\0');
    good.replace(0, 4, "\xF0\x04\x31\x02", 4); // the instrument's header for a patch dump
    good[4] = static_cast<char>(PatchCodec::kEncodedVersion);
    // Packs a word into three bytes of 4, 6 and 6 bits, high part first: 0x6948 becomes 0x06,
    // 0x25, 0x08.
    for (uint16_t i = 0; i < count; ++i)
        good += {char(words[i] >> 12), char((words[i] >> 6) & 0x3F), char(words[i] & 0x3F)};
    const WideString path = Write("Hi.syx", good + '\xF7');
    answer = 7; // No
    // The same valid file is dropped twice with different answers, so the answer alone decides
    // whether the engine gets anything.
    EXPECT_EQ(page->DropFiles(Files({path})), 1);
    EXPECT_TRUE(Sets().empty()) << "the answer No";
    answer = 6;
    EXPECT_EQ(page->DropFiles(Files({path})), 1);
    const auto drop = Sets();
    // A drop sends the patch as a whole, not just the two fields filled in above. The ASSERT also
    // guards drop.back() against an empty list.
    ASSERT_GT(drop.size(), 700u);
    EXPECT_NE(std::find(drop.begin(), drop.end(), std::pair<uint32_t, int16_t>{51, 8191}), drop.end());
    EXPECT_EQ(drop.back().first, 0u) << "the name last";
}

// A dump whose words decode but whose values lie far outside their parameters' ranges: the engine
// gets every value held to its range, as a dump stored in the library is.
TEST_F(EditorPageDrops, ADumpsValuesAreHeldToTheirRanges)
{
    PatchMainRecord main;
    PatchSequenceRecord sequence;
    // Each array is filled with a number far beyond what its fields allow, some high and some low,
    // so both ends of the ranges are tried.
    std::fill(std::begin(main.values), std::end(main.values), -3.75f);
    std::fill(std::begin(main.bytes), std::end(main.bytes), int16_t{30528});
    std::fill(std::begin(main.flags), std::end(main.flags), int16_t{-31867});
    std::fill(std::begin(sequence.values), std::end(sequence.values), 3.5f);
    std::fill(std::begin(sequence.bytes), std::end(sequence.bytes), int16_t{-25851});
    // Set after the fill, which would otherwise overwrite it. At 8191 per unit, 3.5 would come to
    // 28668, which still fits 16 bits, so it must be held to 8191 and cannot get there by wrapping
    // round.
    main.values[VX21::PatchValueOffsets().at(51)] = 3.5f;
    std::vector<uint16_t> words(2048);
    uint16_t count = 0;
    // The encoder accepts these values, so the limits have to be applied on the way from the dump
    // to the engine.
    ASSERT_EQ(EncodeSysexPatch(main, sequence, words.data(), count, uint16_t(words.size())), 0);
    std::string wild(23, '\0');
    wild.replace(0, 4, "\xF0\x04\x31\x02", 4);
    wild[4] = static_cast<char>(PatchCodec::kEncodedVersion);
    for (uint16_t i = 0; i < count; ++i)
        wild += {char(words[i] >> 12), char((words[i] >> 6) & 0x3F), char(words[i] & 0x3F)};
    EXPECT_EQ(page->DropFiles(Files({Write("Wild.syx", wild + '\xF7')})), 1);
    const auto drop = Sets();
    ASSERT_GT(drop.size(), 700u);
    size_t outside = 0;
    // Violations are counted rather than reported one by one, which keeps a failure to a single
    // line instead of hundreds.
    for (const auto& [id, value] : drop)
        if (IsOutsideParamRange(id, VariantFast(value)))
            ++outside;
    EXPECT_EQ(outside, 0u) << "values beyond their ranges reached the engine";
    EXPECT_NE(std::find(drop.begin(), drop.end(), std::pair<uint32_t, int16_t>{51, 8191}), drop.end());
}

TEST_F(EditorPageDrops, APresetFileGoesToTheDeviceView)
{
    const RCPtr<PostedRequests> loads = PostedRequests::Create(VX21_LOAD_ZIRAZO_FILE_IN_LIVE_EDITOR_NOTIFICATION);
    // The file does not exist, yet the request is posted: the page passes the path on without
    // opening it, and leaves the loading to whoever receives the notification.
    EXPECT_EQ(page->DropFiles(Files({WideString(u"/somewhere/Bells.varnbrevandel")})), 1);
    const auto posted = loads->Take<LoadZirazoFileInLiveEditorNotificationData>();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(Text8(posted[0].path), "/somewhere/Bells.varnbrevandel");
    // The engine stays untouched, in contrast to a .syx drop, whose values the page sends itself.
    EXPECT_TRUE(Sets().empty());
    loads->Stop();
}

} // namespace
} // namespace KX::Testing
