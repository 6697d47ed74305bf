// The editor end to end: the main control and its device view over the real engine, the MIDI
// link on the loopback and the simulated instrument on the other end. The instrument's current
// preset appears at start; a knob turned on the instrument moves its knob on screen without a
// change going back; a knob moved on screen changes the instrument; a preset sent to a slot and
// loaded back from it gives the same values; the on-screen keyboard plays notes within MIDI's range.

#include "DeviceViewTestSupport.h"

#include "Panel/UI/EditorFilterPanel.h"
#include "Panel/UI/VirtualKeyboardPanel.h"
#include "SimInstrumentState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace KX::Testing {
namespace {

using BrevandelSim::LSimInstrumentState;

constexpr int kCutoffParamID = 6;

class DeviceViewOverMidiTest : public DeviceViewOverMidi {
protected:
    RCPtr<LEditorKnob> CutoffKnob() const
    {
        const RCPtr<LControl> filter = Child(*view->GetEditorPanel(), u"filter");
        return filter ? Child<LEditorKnob>(*filter, u"cutoffKnob") : RCPtr<LEditorKnob>();
    }
    std::string ShownName() const { return Text8(WideString(view->GetShowLibraryButton()->GetText())); }
    void PressKey(uint8_t key, bool pressed)
    {
        const RCPtr<VirtualMidiKeyPressPayload> press(new VirtualMidiKeyPressPayload());
        press->keyIndex = key;
        press->pressed = pressed ? 1 : 0;
        RCPtr<LNotification> notification;
        LNotification::Create(notification, NID_VIRTUAL_MIDI_KEYBOARD_PRESS_NOTIFICATION, ConstRCPtr<LRefCountedObject>(press));
        KXTest::TestRootControl::ApplicationCenter()->PostNotification(notification);
        DrainFor(50);
    }
    void SetOctave(int16_t octave)
    {
        ASSERT_GE(engine->SetParamValue(LRootModuleEngine::ParamKey{LDeviceView::kKeyboardOctaveParamID, VariantFast()},
                                        VariantFast(octave)), 0);
        DrainFor(50);
    }
};

TEST_F(DeviceViewOverMidiTest, TheInstrumentsCurrentPresetAppearsAtStart)
{
    const std::string name = LSimInstrumentState::NameOf(instrument.Snapshot().Current());
    ASSERT_FALSE(name.empty());
    EXPECT_TRUE(DrainUntil([&] { return ShownName() == name; })) << ShownName() << " instead of " << name;
    const RCPtr<LEditorKnob> cutoff = CutoffKnob();
    ASSERT_TRUE(cutoff);
    const int16_t value = *instrument.GetParamValue(kCutoffParamID);
    EXPECT_NEAR(cutoff->GetNormalizedValue(), std::clamp(value / 8191.0, 0.0, 1.0), 1e-4);
    EXPECT_FALSE(view->GetEditorPanel()->GetChildControl(WideString(u"blockEditorLabel"))
                     && view->GetEditorPanel()->GetChildControl(WideString(u"blockEditorLabel"))->GetLayout()->visible)
        << "editing is not blocked while the instrument is there";
}

TEST_F(DeviceViewOverMidiTest, AKnobTurnedOnTheInstrumentMovesTheCutoffKnobWithoutAChangeBack)
{
    const RCPtr<LEditorKnob> cutoff = CutoffKnob();
    ASSERT_TRUE(cutoff);
    DrainFor(300);
    const uint32_t changesBefore = instrument.Counters().parameterChanges;
    ASSERT_TRUE(instrument.TurnKnob(kCutoffParamID, 6000));
    EXPECT_TRUE(DrainUntil([&] { return std::abs(cutoff->GetNormalizedValue() - 6000 / 8191.0) < 1e-4; }));
    DrainFor(200);
    EXPECT_EQ(instrument.Counters().parameterChanges, changesBefore) << "the echo went back to the instrument";
}

TEST_F(DeviceViewOverMidiTest, TheCutoffKnobMovedOnScreenChangesTheInstrument)
{
    const RCPtr<LEditorKnob> cutoff = CutoffKnob();
    ASSERT_TRUE(cutoff);
    DrainFor(300);
    cutoff->SetNormalizedValue(0.25);
    const int16_t expected = int16_t(0.25 * 8191);
    EXPECT_TRUE(DrainUntil([&] { return instrument.GetParamValue(kCutoffParamID) == expected; }))
        << *instrument.GetParamValue(kCutoffParamID);
}

TEST_F(DeviceViewOverMidiTest, APresetSentToBank16Zirazo16AndFetchedBackGivesTheSameValues)
{
    DrainFor(300);
    const std::string name = LSimInstrumentState::NameOf(instrument.Snapshot().Current());
    const int16_t cutoff = 3000;
    ASSERT_TRUE(instrument.TurnKnob(kCutoffParamID, cutoff));
    ASSERT_TRUE(DrainUntil([&] { return std::abs(CutoffKnob()->GetNormalizedValue() - cutoff / 8191.0) < 1e-4; }));
    ChooseFromPresetMenu(true, 16, 16);
    ASSERT_TRUE(DrainUntil([&] { return LSimInstrumentState::NameOf(instrument.Snapshot().Stored(15, 15)) == name; }))
        << "stored: " << LSimInstrumentState::NameOf(instrument.Snapshot().Stored(15, 15));
    // Something else in the edit buffer, then the stored preset fetched back.
    ASSERT_TRUE(instrument.TurnKnob(kCutoffParamID, 100));
    ASSERT_TRUE(DrainUntil([&] { return CutoffKnob()->GetNormalizedValue() != cutoff / 8191.0; }));
    ChooseFromPresetMenu(false, 16, 16);
    // The instrument loads the stored preset into its edit buffer; it sends no dump of it, so the
    // knob on screen keeps what it showed until the instrument next sends its current preset.
    EXPECT_TRUE(DrainUntil([&] { return instrument.GetParamValue(kCutoffParamID) == cutoff; }));
    EXPECT_EQ(LSimInstrumentState::NameOf(instrument.Snapshot().Current()), name);
    EXPECT_EQ(instrument.Counters().loads, 1u);
}

TEST_F(DeviceViewOverMidiTest, TheKeyboardPlaysWithinMidisRange)
{
    const RCPtr<PostedOnCenter> notes = PostedOnCenter::Create(NID_TRIGGER_NOTE_ON_DEVICE_REQ);
    DrainFor(300);
    ASSERT_NO_FATAL_FAILURE(SetOctave(2));
    const uint32_t before = instrument.Counters().channelMessages;
    PressKey(0, true);
    PressKey(0, false);
    EXPECT_TRUE(DrainUntil([&] { return instrument.Counters().channelMessages == before + 2; }));
    const auto played = notes->Take<TriggerNoteOnDeviceNotificationData>();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].note, 53);
    EXPECT_EQ(played[0].velocity, 127);
    EXPECT_TRUE(played[0].on);
    EXPECT_FALSE(played[1].on);
    // Key 32 at octave 7 would be note 144: nothing is sent.
    ASSERT_NO_FATAL_FAILURE(SetOctave(7));
    const uint32_t later = instrument.Counters().channelMessages;
    PressKey(31, true);
    DrainFor(200);
    EXPECT_TRUE(notes->Take<TriggerNoteOnDeviceNotificationData>().empty());
    EXPECT_EQ(instrument.Counters().channelMessages, later);
    notes->Stop();
}

TEST_F(DeviceViewOverMidiTest, PictureOfTheMainWindowWithAReceivedPreset)
{
    const std::string name = LSimInstrumentState::NameOf(instrument.Snapshot().Current());
    ASSERT_TRUE(DrainUntil([&] { return ShownName() == name; }));
    Shoot("view-1", "main-window");
    ASSERT_EQ(view->SelectView(LDeviceView::kSequencerView), S_OK);
    DrainFor(50);
    Shoot("view-1", "sequencer-mode");
}

} // namespace
} // namespace KX::Testing
