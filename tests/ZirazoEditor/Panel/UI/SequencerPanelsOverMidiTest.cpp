// The sequencer page end to end: the shared test root over the real engine, the engine's MIDI link
// on the loopback and the simulated instrument on the other end. Notes played on the instrument
// while record is on go into its note pool; a step edited on screen reaches it.

#include "EditorPanelsTestSupport.h"
#include "PanelsOverMidiTestSupport.h"

#include "Panel/UI/SequenceEditPanel.h"

namespace KX::Testing {
namespace {

// Drives the sequence panel against a simulated instrument over the engine's MIDI link, in both
// directions: played notes and turned knobs show up in the panel, and edits in the panel end up as
// values the instrument holds. Messages arrive later than the call that causes them, so the tests
// drain until the expected state holds. Parameter ids count from this one: 3 of the sequence
// itself, then 9 for each step from 163, then 2 for each note pool entry from 739.
constexpr uint32_t kSequenceFirstID = 160;

class SequencerPanelsOverMidi : public PanelsOverMidi<EditorPanelsFixture> {
protected:
    void MakeViews() override
    {
        sequence = MakeSection<LSequenceEditPanel>(u"sequencerEditorPanel");
        ASSERT_TRUE(sequence);
        sequence->SetVisible(true); // the sequencer view is shown
        sequence->RegisterNotifications();
        root->AddView(*sequence, kSequenceFirstID);
    }
    bool InstrumentHolds(uint32_t id, int16_t value)
    {
        // Compared as an optional, so a parameter for which the instrument has no value yet counts
        // as not held.
        return instrument.GetParamValue(int(id)) == std::optional<int16_t>(value);
    }
    // Plays the note on the instrument and waits until the pool's entry holds it.
    bool PlayIntoEntry(uint8_t note, uint32_t entry)
    {
        if (!instrument.PlayNote(note, 100, true) || !instrument.PlayNote(note, 0, false))
            return false;
        // Entry n keeps its empty flag at 739 + 2n and its note at 740 + 2n, so entry 1 uses 741
        // and 742. A flag of 0 means the entry is in use.
        return DrainUntil([&] { return InstrumentHolds(740 + 2 * entry, note) && InstrumentHolds(739 + 2 * entry, 0); });
    }

    RCPtr<LSequenceEditPanel> sequence;
};

TEST_F(SequencerPanelsOverMidi, SeventeenNotesFillThePoolThenOverwriteTheFirstEntry)
{
    sequence->GetNotePoolRecButton()->SetChecked(true);
    for (uint8_t n = 0; n < 16; ++n)
        ASSERT_TRUE(PlayIntoEntry(uint8_t(48 + n), n)) << "note " << int(n + 1) << " into entry " << int(n);
    // Sixteen notes moved the cursor from 0 through 15 and back round to 0.
    EXPECT_EQ(sequence->GetRecordCursor(), 0u);
    ASSERT_TRUE(PlayIntoEntry(80, 0)) << "the 17th note goes into entry 0";
    EXPECT_TRUE(InstrumentHolds(742, 49)) << "entry 1 keeps its note";
    EXPECT_EQ(sequence->GetRecordCursor(), 1u);
    EXPECT_TRUE(DrainUntil([&] { return sequence->GetNotePoolPanel()->GetEntry(0)->GetNoteComboBox()->GetSelectedIndex() == 80; }))
        << "the entry shows what the engine announced";
}

TEST_F(SequencerPanelsOverMidi, DisconnectedTheCursorStays)
{
    sequence->GetNotePoolRecButton()->SetChecked(true);
    ASSERT_TRUE(PlayIntoEntry(60, 0));
    ASSERT_EQ(sequence->GetRecordCursor(), 1u);
    ASSERT_EQ(engine->Disconnect(), S_OK);
    // The state is waited for after Disconnect returns, so the note below is surely recorded
    // without a connection.
    ASSERT_TRUE(DrainUntil([&] { return engine->GetConnectionState() != LRootModuleEngine::Connected; }));
    EXPECT_EQ(sequence->RecordNotePoolNote(62), E_FAIL);
    EXPECT_EQ(sequence->GetRecordCursor(), 1u);
    EXPECT_FALSE(InstrumentHolds(742, 62));
}

TEST_F(SequencerPanelsOverMidi, ARemovedNoteLeavesTheInstrumentsPool)
{
    // Marks all sixteen entries empty from the instrument's side, so the pool starts with nothing
    // in it and entry 0 is hidden.
    for (uint32_t entry = 0; entry < 16; ++entry)
        ASSERT_TRUE(instrument.TurnKnob(int(739 + 2 * entry), 1));
    ASSERT_TRUE(DrainUntil([&] { return sequence->GetNotePoolPanel()->GetEntry(0)->GetLayout()->visible == false; }));
    sequence->GetNotePoolRecButton()->SetChecked(true);
    for (const auto& [note, entry] : {std::pair<uint8_t, uint32_t>{60, 0}, {64, 1}, {67, 2}})
        ASSERT_TRUE(PlayIntoEntry(note, entry));
    sequence->GetNotePoolDelButton()->SetChecked(true);
    EXPECT_FALSE(sequence->GetNotePoolRecButton()->IsChecked());
    const RCPtr<LSequencerNotePoolNotePanel> second = sequence->GetNotePoolPanel()->GetEntry(1);
    EXPECT_EQ(Text8(second->GetRemoveButton()->GetText()), "E3");
    second->GetRemoveButton()->OnLeftClick(Click(0));
    // Removing entry 1 moves 67 down from 744 to 742, and entry 2, now unused, gets its flag at
    // 743 set to 1.
    EXPECT_TRUE(DrainUntil([&] { return InstrumentHolds(740, 60) && InstrumentHolds(742, 67) && InstrumentHolds(743, 1); }))
        << "60 and 67 are left, entry 2 is empty";
    EXPECT_TRUE(DrainUntil([&] { return !sequence->GetNotePoolPanel()->GetEntry(2)->GetLayout()->visible; }));
}

TEST_F(SequencerPanelsOverMidi, AStepEditedOnScreenReachesTheInstrument)
{
    sequence->GetPageButton(1)->SetChecked(true);
    // Page 1 starts at step 16, so its editor 3 edits step 16 + 3 = 19.
    const RCPtr<LSequencerStepEditPanel> step = sequence->GetStepEditor(3); // step 19 counted from 0
    step->GetNoteComboBox()->SetSelectedIndex(67);
    step->GetRestButton()->SetChecked(true);
    // Step 19 starts at 163 + 9 * 19 = 334. Its first value is 0 for a rest, and its note is five
    // further on, at 339.
    EXPECT_TRUE(DrainUntil([&] { return InstrumentHolds(160 + 3 + 9 * 19 + 5, 67) && InstrumentHolds(160 + 3 + 9 * 19, 0); }));
    ASSERT_TRUE(instrument.TurnKnob(160 + 3 + 9 * 19 + 6, 90));
    // The control holds velocity as a fraction of 127, so 90 is compared after scaling back, with
    // a small tolerance for rounding.
    EXPECT_TRUE(DrainUntil([&] { return std::abs(step->GetVelocityNumUpDown()->GetNormalizedValue() * 127.0 - 90.0) < 1e-6; }));
}

} // namespace
} // namespace KX::Testing
