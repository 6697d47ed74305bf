// The mixer and modulation panels end to end: the shared test root over the real engine, the
// engine's MIDI link on the loopback, and the simulated instrument on the other end.

#include "EditorPanelsTestSupport.h"
#include "PanelsOverMidiTestSupport.h"

namespace KX::Testing {
namespace {

using KXTest::WaitUntil;

class SectionPanelsOverMidi : public PanelsOverMidi<EditorPanelsFixture> {
protected:
    void MakeViews() override
    {
        mixer = MakeMixer();
        slots = MakeModulations();
        ASSERT_TRUE(mixer && slots[0]);
    }

    RCPtr<LEditorMixerSettings> mixer;
    std::vector<RCPtr<LEditorModulationSourcePanel>> slots;
};

TEST_F(SectionPanelsOverMidi, AKnobTurnedOnScreenReachesTheInstrument)
{
    mixer->GetKnob(1)->SetNormalizedValue(0.25);
    mixer->GetKnob(1)->SetNormalizedValue(0.5);
    EXPECT_TRUE(WaitUntil([&] { return instrument.GetParamValue(48) == std::optional<int16_t>(4095); }));
    const std::vector<KXTest::TestRootControl::Request> requests = root->TakeRequests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().id, 48u);
    EXPECT_GE(requests.back().engineResult, 0) << "the engine sent it";
    // The engine announces the value it set; the knob follows it to 4095 / 8191 and the echo
    // of that move stays on this side.
    EXPECT_TRUE(DrainUntil([&] { return mixer->GetKnob(1)->GetNormalizedValue() == 4095.0 / 8191; }));
    for (const auto& request : root->TakeRequests())
        EXPECT_TRUE(request.dropped) << request.id;
}

TEST_F(SectionPanelsOverMidi, AKnobTurnedOnTheInstrumentMovesItsControlAndIsNotSentBack)
{
    ASSERT_TRUE(instrument.TurnKnob(65, 1000));
    ASSERT_TRUE(DrainUntil([&] { return slots[0]->GetAmountKnob()->GetNormalizedValue() == (1000.0 / 8191 + 1) / 2; }));
    const uint32_t changesBefore = instrument.Counters().parameterChanges;
    root->TakeRequests();

    ASSERT_TRUE(instrument.TurnKnob(65, -8191));
    EXPECT_TRUE(DrainUntil([&] { return slots[0]->GetAmountKnob()->GetNormalizedValue() == 0.0; }));
    DrainFor(300);
    EXPECT_EQ(instrument.Counters().parameterChanges, changesBefore) << "nothing went back to the instrument";
    for (const auto& request : root->TakeRequests())
        EXPECT_TRUE(request.dropped) << request.id;
}

TEST_F(SectionPanelsOverMidi, ADestinationChosenOnScreenReachesTheInstrument)
{
    slots[8]->GetDestinationComboBox()->SetSelectedIndex(30);
    EXPECT_TRUE(WaitUntil([&] { return instrument.GetParamValue(80) == std::optional<int16_t>(30); }));
}

} // namespace
} // namespace KX::Testing
