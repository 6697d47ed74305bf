// Pictures of the playing sections as the shipped descriptor and art make them, written to
// build/screenshots/edit-2/:
//   arp.png       the arpeggiator on step page 2 with rests 1, 5 and 9 on;
//   kboctave.png  the keyboard octave at octaves 0, 2 and 4;
//   keyboard.png  the on-screen keyboard with keys 1, 6 and 32 lit.

#include "EditorPanelsTestSupport.h"

#include "PanelsScreenshotSupport.h"
#include "Panel/UI/EditorArpPanel.h"
#include "Panel/UI/EditorKBOctavePanel.h"
#include "Panel/UI/VirtualKeyboardPanel.h"

namespace KX::Testing {
namespace {

class PlayingPanelsScreenshot : public PanelsScreenshot<EditorPanelsFixture> {
protected:
    void Shoot(const std::string& name, int32_t width, int32_t height)
    {
        PanelsScreenshot::Shoot("edit-2", name, width, height);
    }
};

TEST_F(PlayingPanelsScreenshot, Arpeggiator)
{
    const RCPtr<LEditorArpPanel> arp = MakeSection<LEditorArpPanel>(u"arp");
    ASSERT_TRUE(arp);
    root->AddView(*arp, 82);
    Place(*arp, 10, 10);
    const std::pair<uint32_t, int16_t> received[] = {
        {82, 0}, {83, 1}, {84, 4}, {85, 1}, {86, 9}, {88, 1}, {89, 5000}, {90, 3000}, {91, -2000}};
    for (const auto& [id, value] : received)
        root->ApplyParamValue(id, value);
    arp->GetStepPageSelector()->SetSelectedIndex(1);
    for (const uint32_t rest : {0u, 4u, 8u})
        arp->GetArpRests(rest)->SetParamValueLocal(LParameterizedModule::MakeKey(92 + rest), VariantFast(int16_t(1)), true);
    EXPECT_TRUE(arp->GetRestButton(4)->IsChecked());
    EXPECT_EQ(arp->GetStepPageSelector()->GetSelectedIndex(), 1);
    Shoot("arp", 770, 232);
}

TEST_F(PlayingPanelsScreenshot, KeyboardOctaveAtItsEndsAndMiddle)
{
    // Each under a holder of its own: a parent keeps one child of a name.
    double x = 10;
    int32_t made = 0;
    for (const int16_t octave : {0, 2, 4}) {
        const RCPtr<LControl> holder = factory->CreateControl(Described(u"Framework.Panel",
            (WideString(u"holder") + WideString::FromInt(++made)).GetConstBuffer(), FixedLayout(x, 10, 270, 150),
            TextLooks(0, 0)), RCPtr<LControl>(root.Get()));
        ASSERT_TRUE(holder);
        const RCPtr<LEditorKBOctavePanel> panel(dynamic_cast<LEditorKBOctavePanel*>(
            factory->CreateControl(SectionDescriptor(u"kbOctave"), holder).Get()));
        ASSERT_TRUE(panel);
        root->AddView(*panel, 156);
        Place(*panel, 0, 0);
        panel->SetParamValueLocal(LParameterizedModule::MakeKey(156), VariantFast(octave), true);
        panel->SetParamValueLocal(LParameterizedModule::MakeKey(157), VariantFast(int16_t(2000 * octave)), true);
        x += 280;
    }
    Shoot("kboctave", 850, 170);
}

TEST_F(PlayingPanelsScreenshot, KeyboardWithThreeKeysLit)
{
    const RCPtr<LVirtualKeyboardPanel> keyboard = MakeSection<LVirtualKeyboardPanel>(u"virtualKeyboard");
    ASSERT_TRUE(keyboard);
    Place(*keyboard, 10, 10);
    for (const uint32_t key : {0u, 5u, 31u})
        keyboard->GetKey(key)->SetChecked(true);
    Shoot("keyboard", 704, 116);
}

} // namespace
} // namespace KX::Testing
