// Pictures of the editor's section panels as the shipped descriptor and art make them, written to
// build/screenshots/edit-1/:
//   knob-strips.png     frames 0, 128, 256, 384 and 511 of every editor knob skin, without and
//                       with the keyboard focus;
//   mixer-modwheel.png  the mixer and the mod wheel with values received;
//   modulations.png     the nine modulation slots, one destination list open;
//   editor-buttons.png  the toggle button in its off and on looks.

#include "PanelScreenshotSupport.h"

#include "KXFramework/Controls/Button.h"

namespace KX::Testing {
namespace {

// These tests drive shipped skins and sections under the shared test root into chosen states and
// write one picture for each test through Shoot, which fixes the output folder to edit-1. Controls
// are made and placed first, then given values, focus or a particular look, and the picture is
// taken last. Where a test checks values or texts, it does so before its picture, so an image is
// backed by the state it is meant to show.
class EditorPanelsScreenshot : public PanelScreenshotFixture {
protected:
    void Shoot(const std::string& name, int32_t width, int32_t height)
    {
        PanelScreenshotFixture::Shoot("edit-1", name, width, height);
    }
};

TEST_F(EditorPanelsScreenshot, KnobStrips)
{
    // The skins are square except the wheel, which is 60 wide and 370 tall, so width and height
    // are kept apart.
    struct Skin {
        const char16_t* name;
        double side;
        double height;
    };
    const Skin skins[] = {{u"Varn.Brevandel.Knob.Large", 166, 166}, {u"Varn.Brevandel.Knob.Medium", 104, 104},
        {u"Varn.Brevandel.Knob.Small", 68, 68}, {u"Varn.Brevandel.Knob.Small.Bipolar", 68, 68},
        {u"Varn.Brevandel.Knob.Wheel", 60, 370}};
    // Look indexes, not values: a strip runs from 0 to 511, and frame / 511.0 is the normalized
    // value that selects it. 128 / 511.0 must come back as look 128.
    const int32_t frames[] = {0, 128, 256, 384, 511};
    constexpr double kCell = 176;
    double y = 10;
    int32_t made = 0;
    for (const Skin& skin : skins) {
        for (int32_t focus = 0; focus < 2; ++focus)
            for (int32_t column = 0; column < 5; ++column) {
                // Cells are 176 wide after a margin of 10, and the focused group takes columns 5
                // to 9. The knob is centred in the cell less a gap of 10: a side of 68 is moved in
                // by 49, so the first focused small knob stands at 10 + 880 + 49 = 939.
                const double x = 10 + (focus * 5 + column) * kCell + (kCell - 10 - skin.side) / 2;
                const RCPtr<LControl> control = MakeSkinned(LEditorKnob::kSkinClassName, skin.name,
                    WideString(u"knob") + WideString::FromInt(++made), {x, y, skin.side, skin.height});
                const RCPtr<LEditorKnob> knob(dynamic_cast<LEditorKnob*>(control.Get()));
                ASSERT_TRUE(knob) << Text8(WideString(skin.name));
                knob->SetNormalizedValue(frames[column] / 511.0);
                EXPECT_EQ(knob->GetActiveLookIndex(), frames[column]) << Text8(WideString(skin.name));
                if (focus == 1)
                    knob->OnConditionsChanged(FocusChange(true));
            }
        y += skin.height + 14;
    }
    // Ten cells and the margin make 1770 pixels across. The height is where y ended after the five
    // rows, 856.
    Shoot("knob-strips", int32_t(10 + 10 * kCell), int32_t(y));
}

TEST_F(EditorPanelsScreenshot, MixerAndModWheel)
{
    const RCPtr<LEditorMixerSettings> mixer = MakeMixer();
    const RCPtr<LEditorModWheelPanel> wheel = MakeModWheel();
    ASSERT_TRUE(mixer && wheel);
    Place(*mixer, 10, 10);
    Place(*wheel, 735, 10);
    // Ids 47 to 50 go to the mixer's first controls and 159 to the mod wheel, matching the first
    // ids the two views were added with.
    const std::pair<uint32_t, int16_t> received[] = {{47, 8191}, {48, 4096}, {49, 2048}, {50, 600}, {159, 5000}};
    for (const auto& [id, value] : received)
        root->ApplyParamValue(id, value);
    mixer->GetKnob(1)->OnConditionsChanged(FocusChange(true));
    // Id 48 is the mixer's second control, knob 1. Full scale is 8191, so 4096 lies slightly above
    // one half.
    EXPECT_DOUBLE_EQ(mixer->GetKnob(1)->GetNormalizedValue(), 4096.0 / 8191);
    Shoot("mixer-modwheel", 895, 432);
}

TEST_F(EditorPanelsScreenshot, ModulationsWithOneListOpen)
{
    // The call also fills the fixture's modulations member, the parent of the slots, which is what
    // gets checked and placed below.
    const std::vector<RCPtr<LEditorModulationSourcePanel>> slots = MakeModulations();
    ASSERT_TRUE(modulations);
    Place(*modulations, 10, 10);
    const int16_t destinations[] = {12, 1, 21, 0, 30, 19, 5, 15, 26};
    const int16_t amounts[] = {8191, -4096, 2000, 0, -8191, 6000, -1500, 4096, 8191};
    // Each slot owns two neighbouring ids, the even one for the destination and the odd one for
    // the amount. Slot 4 gets destination 30 through id 72 and amount -8191 through id 73.
    for (uint32_t i = 0; i < 9; ++i) {
        root->ApplyParamValue(64 + 2 * i, destinations[i]);
        root->ApplyParamValue(65 + 2 * i, amounts[i]);
    }
    EXPECT_EQ(Text8(slots[4]->GetDestinationComboBox()->GetText()), "Glide");
    // The client area, the root and the picture share one size, set before the list is opened.
    services.client = {0, 0, 740, 420};
    root->SetRect({0, 0, 740, 420});
    SizeLooks(*root);
    ASSERT_GE(slots[1]->GetDestinationComboBox()->OpenDropDownList(true), 0);
    EXPECT_TRUE(slots[1]->GetDestinationComboBox()->IsDroppedDown());
    Shoot("modulations", 740, 420);
}

TEST_F(EditorPanelsScreenshot, EditorButtons)
{
    const char16_t* labels[] = {u"KB TRACKING", u"RES BASS", u"ENABLED", u"FW/BK", u"HOLD", u"RETRIG", u"LOOP"};
    std::vector<RCPtr<LButton>> buttons;
    for (int32_t row = 0; row < 2; ++row)
        for (int32_t look = 0; look < 7; ++look) {
            // Names and vector positions both run from 0 to 13 by row * 7 + look, so the index
            // used below is also the look to show.
            const RCPtr<LControl> control = MakeSkinned(u"ZirazoEditor.EditorButton", u"ZirazoEditor.Varn.Brevandel.ToggleButton",
                WideString(u"button") + WideString::FromInt(row * 7 + look), {10.0 + look * 122, 10.0 + row * 34, 112, 24});
            const RCPtr<LButton> button(dynamic_cast<LButton*>(control.Get()));
            ASSERT_TRUE(button);
            button->SetText(WideString(labels[look]));
            button->SetChecked(row == 1);
            buttons.push_back(button);
        }
    SizeLooks(*root);
    // Each column shows one look of the button's order: normal, hover, pressed, focused, focused
    // hover, focused pressed, disabled; the second row is the on group.
    for (int32_t index = 0; index < 14; ++index)
        buttons[size_t(index)]->ShowLook(index);
    // The last button ends at 10 + 6 * 122 + 112 = 854, which leaves a right margin of 10 in a
    // picture 864 wide and 84 high.
    Shoot("editor-buttons", 10 + 7 * 122, 10 + 2 * 34 + 6);
}

} // namespace
} // namespace KX::Testing
