// The global settings end to end: the panel under the shared test root over the real engine, the
// loopback MIDI link and the simulated instrument.

#include "GlobalSettingsTestSupport.h"
#include "PanelsOverMidiTestSupport.h"

namespace KX::Testing {
namespace {

// Each test acts at one end of the link, by clicking a panel control or turning the instrument's
// knob, and waits until the other end shows the value. MakeViews supplies the panel that the tests
// reach into by parameter offset.
class GlobalSettingsOverMidi : public PanelsOverMidi<GlobalSettingsFixture> {
protected:
    void MakeViews() override
    {
        panel = MakePanel();
        ASSERT_TRUE(panel);
    }
    RCPtr<LGlobalSettingsPanel> panel;
};

TEST_F(GlobalSettingsOverMidi, OutputChannelFiveMakesTheInstrumentHoldFour)
{
    const RCPtr<LEditorRadioSelector> channels = Control<LEditorRadioSelector>(*panel, 17);
    // Buttons count from 0, so the one at index 4 is channel 5 and the instrument stores 4.
    channels->GetButtonAt(4)->OnLeftClick(Click(0));
    EXPECT_TRUE(DrainUntil([&] { return instrument.GetParamValue(788) == std::optional<int16_t>(4); }));
}

TEST_F(GlobalSettingsOverMidi, UseZirazoVolumeOnGivesOne)
{
    const RCPtr<LButton> volume = Control<LButton>(*panel, 1);
    // Start from off, so that the click has to turn the button on.
    volume->SetChecked(false);
    volume->OnLeftClick(Click(0));
    EXPECT_TRUE(volume->IsChecked());
    EXPECT_TRUE(DrainUntil([&] { return instrument.GetParamValue(772) == std::optional<int16_t>(1); }));
}

TEST_F(GlobalSettingsOverMidi, TheInstrumentTurningAftertouchShowsItAndNothingGoesBack)
{
    const RCPtr<LNumericUpDown> aftertouch = Control<LNumericUpDown>(*panel, 29);
    // Let the traffic from setting up settle before the counter is read; a late change would
    // otherwise look like a reply to the knob.
    DrainFor(300);
    const uint32_t changesBefore = instrument.Counters().parameterChanges;
    ASSERT_TRUE(instrument.TurnKnob(800, 4096));
    EXPECT_TRUE(DrainUntil([&] { return Text8(aftertouch->GetTextBox()->GetText()) == "0.500"; }));
    // Wait again, so that a value sent back would have time to be counted.
    DrainFor(300);
    EXPECT_EQ(instrument.Counters().parameterChanges, changesBefore) << "nothing went back to the instrument";
    for (const auto& request : root->TakeRequests())
        EXPECT_TRUE(request.dropped) << request.id;
}

} // namespace
} // namespace KX::Testing
