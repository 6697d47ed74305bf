// The filter, envelope, LFO and oscillator sections end to end: the shared test root over the
// real engine, the engine's MIDI link on the loopback, and the simulated instrument beyond it.

#include "VoiceSectionsTestSupport.h"
#include "PanelsOverMidiTestSupport.h"

namespace KX::Testing {
namespace {

using KXTest::WaitUntil;

class VoiceSectionsOverMidi : public PanelsOverMidi<VoiceSectionsFixture> {
protected:
    void MakeViews() override { ASSERT_TRUE(MakeVoiceSections()); }
};

TEST_F(VoiceSectionsOverMidi, LFO1DepthTurnedOnTheInstrumentCentresWithNothingSentBack)
{
    ASSERT_TRUE(instrument.TurnKnob(19, 4000));
    ASSERT_TRUE(DrainUntil([&] { return lfo1->GetDepthKnob()->GetNormalizedValue() == (4000.0 / 8191 + 1) / 2; }));
    const uint32_t changesBefore = instrument.Counters().parameterChanges;
    root->TakeRequests();

    ASSERT_TRUE(instrument.TurnKnob(19, 0));
    EXPECT_TRUE(DrainUntil([&] { return lfo1->GetDepthKnob()->GetNormalizedValue() == 0.5; }));
    DrainFor(300);
    EXPECT_EQ(instrument.Counters().parameterChanges, changesBefore) << "no change message went back";
    for (const auto& request : root->TakeRequests())
        EXPECT_TRUE(request.dropped) << request.id;
}

TEST_F(VoiceSectionsOverMidi, EditsOnScreenReachTheInstrument)
{
    // The first octave position is value 3, the third filter type 2, the amp decay at a half 4095.
    osc1->GetOctaveControl()->SetSelectedIndex(2);
    osc1->GetOctaveControl()->SetSelectedIndex(0);
    filter->GetFilterTypeControl()->SetSelectedIndex(2);
    envelopes->GetAmpEnvelope()->GetKnob(1)->SetNormalizedValue(0.5);
    EXPECT_TRUE(WaitUntil([&] { return instrument.GetParamValue(37) == std::optional<int16_t>(3); }));
    EXPECT_TRUE(WaitUntil([&] { return instrument.GetParamValue(11) == std::optional<int16_t>(2); }));
    EXPECT_TRUE(WaitUntil([&] { return instrument.GetParamValue(34) == std::optional<int16_t>(4095); }));
}

TEST_F(VoiceSectionsOverMidi, AnOctaveTurnedOnTheInstrumentLightsItsReversedPosition)
{
    ASSERT_TRUE(instrument.TurnKnob(42, 2));
    EXPECT_TRUE(DrainUntil([&] { return osc2->GetOctaveControl()->GetSelectedIndex() == 1; }));
}

} // namespace
} // namespace KX::Testing
