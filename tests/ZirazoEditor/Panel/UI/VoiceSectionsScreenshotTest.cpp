// Pictures of the filter, envelope, LFO and oscillator sections as the shipped descriptor and
// art make them, with values received, written to build/screenshots/edit-2/: filter.png,
// envelopes.png, lfo.png (both LFOs) and oscillators.png.

#include "VoiceSectionsTestSupport.h"

#include "PanelsScreenshotSupport.h"

namespace KX::Testing {
namespace {

// Each test makes the sections it pictures visible at a fixed place, feeds a spread of parameter
// values through the root as if they had been received, and shoots one named picture. SetUp builds
// all the sections first and hides them, so a test starts from an empty page. A few expectations
// before the shot check that the values arrived, so a picture of untouched controls does not pass
// unnoticed.
class VoiceSectionsScreenshot : public PanelsScreenshot<VoiceSectionsFixture> {
protected:
    void SetUp() override
    {
        PanelsScreenshot::SetUp();
        ASSERT_TRUE(MakeVoiceSections());
        // The two oscillator panels are not hidden one by one, since their common panel stands for
        // both. A section left visible here would show up in the other sections' pictures.
        for (LControl* panel : {static_cast<LControl*>(filter.Get()), static_cast<LControl*>(envelopes.Get()),
                 static_cast<LControl*>(lfo1.Get()), static_cast<LControl*>(lfo2.Get()), oscilators.Get()})
            panel->SetVisible(false);
    }
    void Receive(std::initializer_list<std::pair<uint32_t, int16_t>> values)
    {
        for (const auto& [id, value] : values)
            root->ApplyParamValue(id, value);
    }
    void Show(LControl& panel, double x, double y)
    {
        panel.SetVisible(true);
        Place(panel, x, y);
    }
};

TEST_F(VoiceSectionsScreenshot, Filter)
{
    Show(*filter, 10, 10);
    Receive({{6, 6000}, {7, -4096}, {8, 1500}, {9, 5200}, {10, 800}, {11, 2}, {12, 1}, {13, 0}});
    EXPECT_EQ(filter->GetFilterTypeControl()->GetSelectedIndex(), 2);
    Shoot("edit-2", "filter", 1004, 246);
}

TEST_F(VoiceSectionsScreenshot, Envelopes)
{
    Show(*envelopes, 10, 10);
    Receive({{24, 1}, {25, 0}, {26, 1}, {27, 1}, {28, 0}, {29, 200}, {30, 3000}, {31, 6000}, {32, 2500}, {33, 0}, {34, 4095},
        {35, 8191}, {36, 1200}});
    Shoot("edit-2", "envelopes", 965, 214);
}

TEST_F(VoiceSectionsScreenshot, LFOs)
{
    Show(*lfo1, 10, 10);
    Show(*lfo2, 573, 10);
    Receive({{14, 1}, {15, 0}, {16, 2}, {17, 1}, {18, 3000}, {19, 0}, {20, 1}, {21, 0}, {22, 1}, {23, 6500}});
    // Depth runs from -8191 to 8191, so the received 0 lands at (0 / 8191 + 1) / 2 = 0.5.
    EXPECT_DOUBLE_EQ(lfo1->GetDepthKnob()->GetNormalizedValue(), 0.5);
    Shoot("edit-2", "lfo", 958, 218);
}

TEST_F(VoiceSectionsScreenshot, Oscillators)
{
    Show(*oscilators, 10, 10);
    Receive({{37, 2}, {38, 4095}, {39, 7000}, {40, 1000}, {41, 1}, {42, 0}, {43, 5000}, {44, 2000}, {45, -3000}, {46, 3}});
    // Octaves are reversed: value 2 shows position 3 - 2 = 1, and value 0 shows position 3.
    EXPECT_EQ(osc1->GetOctaveControl()->GetSelectedIndex(), 1);
    EXPECT_EQ(osc2->GetOctaveControl()->GetSelectedIndex(), 3);
    Shoot("edit-2", "oscillators", 746, 408);
}

} // namespace
} // namespace KX::Testing
