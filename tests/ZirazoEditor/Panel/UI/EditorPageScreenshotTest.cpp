// Pictures of the preset editor page as the shipped descriptor and art make it, written to
// build/screenshots/edit-3/:
//   editor-page.png     the whole page with a preset's values applied and the overlay hidden;
//   editor-blocked.png  the top of the page under the overlay, as it is while no instrument is there.

#include "EditorPageTestSupport.h"
#include "PanelsScreenshotSupport.h"

namespace KX::Testing {
namespace {

class EditorPageScreenshot : public PanelsScreenshot<EditorPageFixture> {
protected:
    void SetUp() override
    {
        PanelsScreenshot::SetUp();
        ASSERT_TRUE(MakePage());
    }
    void ApplyPreset()
    {
        const std::pair<uint32_t, int16_t> received[] = {
            {6, 5200}, {7, 2400}, {9, 3000}, {37, 2}, {38, 800}, {39, 4000}, {42, 1}, {43, -1500}, {44, 6000},
            {45, 3000}, {47, 8191}, {48, 5000}, {51, 6500}, {52, 1}, {55, 1}, {56, 1}, {57, 2}, {58, 1}, {59, 11},
            {60, 2}, {62, 2500}, {63, 1}, {64, 12}, {66, 26}, {68, 0}, {70, 19}, {82, 1}, {89, 4000}, {156, 2}, {159, 3000}};
        for (const auto& [id, value] : received)
            root->ApplyParamValue(id, value);
        page->GetPitchWheelKnob()->SetNormalizedValue(0.7);
    }
};

TEST_F(EditorPageScreenshot, TheWholePage)
{
    ApplyPreset();
    page->ShowBlockEditorLabel(false);
    EXPECT_EQ(page->GetZirazoSettings()->GetFirstParamID(), 52u);
    Shoot("edit-3", "editor-page", 1920, 1000);
}

TEST_F(EditorPageScreenshot, TheOverlayWhileNoInstrumentIsThere)
{
    ApplyPreset();
    page->ShowBlockEditorLabel(true);
    Shoot("edit-3", "editor-blocked", 1920, 800);
}

} // namespace
} // namespace KX::Testing
