// Pictures of the global settings panel as the shipped descriptor and art make it, written to
// build/screenshots/view-2/:
//   global.png        the global page with received values;
//   sequencer.png     the sequencer page;
//   midi.png          the midi page with the port lists and output channel 5;
//   midi-disabled.png the same without an instrument: the midi page shown, its settings disabled;
//   manual.png        the manual page.

#include "GlobalSettingsTestSupport.h"
#include "PanelsScreenshotSupport.h"

namespace KX::Testing {
namespace {

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 500;

class GlobalSettingsScreenshot : public PanelsScreenshot<GlobalSettingsFixture> {
protected:
    void SetUp() override
    {
        PanelsScreenshot::SetUp();
        services.client = {0, 0, kWidth, kHeight};
        panel = MakePanel();
        ASSERT_TRUE(panel);
        // The descriptor makes the panel hidden: the device view shows it while its settings
        // button is checked.
        panel->SetVisible(true);
        Place(*panel, 12, 10);
        const std::pair<uint32_t, int16_t> received[] = {{772, 1}, {773, 0}, {774, 1}, {775, 1}, {779, 1}, {780, 0},
            {790, 0}, {791, 1}, {798, 2}, {799, 13}, {800, 4096}, {801, 6553}, {781, 1}, {783, 1}, {797, 1},
            {771, 0}, {776, 1}, {777, 1}, {784, 1}, {788, 4}, {789, 0}, {792, 3}, {793, 3}, {794, 1}, {795, 2}, {796, 0}};
        for (const auto& [id, value] : received)
            root->ApplyParamValue(id, value);
        Requests();
    }
    void ShootPage(const char16_t* tab, const std::string& name)
    {
        ASSERT_GE(panel->GetTabControl()->SelectTab(LControl::Text(tab)), 0);
        if (auto* button = dynamic_cast<LButton*>(panel->GetTabControl()->GetTabButton(LControl::Text(tab)).Get()))
            button->SetChecked(true);
        Shoot("view-2", name, kWidth, kHeight);
    }
    void ListPorts()
    {
        PostPortList(true, {u"Midi Through Port-0", u"Varn Brevandel", u"USB Keys"}, u"Varn Brevandel");
        PostPortList(false, {u"Midi Through Port-0", u"Varn Brevandel"}, u"Varn Brevandel");
        KXTest::TestRootControl::DrainApplicationCenter();
    }
    RCPtr<LGlobalSettingsPanel> panel;
};

TEST_F(GlobalSettingsScreenshot, GlobalPage)
{
    EXPECT_EQ(Text8(Control<LNumericUpDown>(*panel, 29)->GetTextBox()->GetText()), "0.500");
    EXPECT_EQ(Text8(Control<LComboBox>(*panel, 28)->GetText()), "48 PPQN");
    ShootPage(u"global", "global");
}

TEST_F(GlobalSettingsScreenshot, SequencerPage)
{
    EXPECT_EQ(Text8(Control<LComboBox>(*panel, 26)->GetText()), "Do Not Reset On Play");
    ShootPage(u"sequencer", "sequencer");
}

TEST_F(GlobalSettingsScreenshot, MidiPageWithPortsAndChannelFive)
{
    ListPorts();
    EXPECT_EQ(Text8(panel->GetInputPortComboBox()->GetText()), "Varn Brevandel");
    EXPECT_EQ(Control<LEditorRadioSelector>(*panel, 17)->GetSelectedIndex(), 4);
    ShootPage(u"midi", "midi");
}

TEST_F(GlobalSettingsScreenshot, MidiPageWithoutTheInstrument)
{
    ListPorts();
    panel->EnableDeviceSettings(false);
    EXPECT_EQ(Text8(panel->GetTabControl()->GetSelectedTabName()), "midi");
    Shoot("view-2", "midi-disabled", kWidth, kHeight);
}

TEST_F(GlobalSettingsScreenshot, ManualPage)
{
    ShootPage(u"manual", "manual");
}

TEST_F(GlobalSettingsScreenshot, AboutPage)
{
    ShootPage(u"about", "about-page");
}

} // namespace
} // namespace KX::Testing
