// The preset editor page scaled to the window widths a player uses, as the device view scales it
// (the page is laid out 1920 wide): every caption keeps fitting its box, since the looks draw the
// text at the scaled size. Pictures in build/screenshots/fid-1/editor-page-<width>.png.

#include "EditorPageTestSupport.h"
#include "PanelsScreenshotSupport.h"

#include "KXFramework/Controls/Label.h"

#include <cmath>
#include <string>

namespace KX::Testing {
namespace {

constexpr double kDesignWidth = 1920.0;
constexpr double kDesignHeight = 992.0;
// Whole pixels: a box and its text's measure are rounded apart.
constexpr double kRounding = 1.0;

class EditorPageWidths : public PanelsScreenshot<EditorPageFixture> {
protected:
    void SetUp() override
    {
        PanelsScreenshot::SetUp();
        ASSERT_TRUE(MakePage());
        page->ShowBlockEditorLabel(false);
    }
    // As the device view scales the page for a window width: every part laid out again.
    void ScaleTo(int32_t width)
    {
        page->SetScaleFactor(width / kDesignWidth);
        LayOutTree(*page);
        while (window->ProcessLayoutQueue(1 << 20) > 0) {
        }
    }
    static void LayOutTree(LControl& control)
    {
        control.UpdateLayout();
        for (uint32_t index = 0; index < control.GetChildCount(); ++index)
            if (const RCPtr<LControl> child = control.GetChildAt(index))
                LayOutTree(*child);
    }
    // Each showing look's text of every displayed label against the text box of that look.
    void ExpectEveryCaptionFits(int32_t width) const
    {
        RCPtrArray<LControl> controls;
        page->GetAllDescendants(controls);
        int32_t captions = 0;
        for (uint32_t index = 0; index < controls.GetCount(); ++index) {
            LControl& control = **controls.GetAt(index);
            if (!dynamic_cast<LLabel*>(&control) || !control.IsDisplayed(true))
                continue;
            for (uint32_t look = 0; look < control.GetLookCount(); ++look) {
                const RCPtr<LLook>& entry = control.GetLook(int32_t(look));
                LFontText* text = entry && control.GetLookWeight(look) > 0.0f ? entry->GetText().Get() : nullptr;
                if (!text || text->GetRawText().IsEmpty())
                    continue;
                ++captions;
                const RectT<float> box = entry->GetTextRect(float(entry->GetSize().x), float(entry->GetSize().y));
                const std::string what = std::to_string(width) + " wide: " + ToUtf8(control.GetName()) + " \"" +
                                         ToUtf8(text->GetRawText()) + "\"";
                if (!text->GetWrap()) {
                    EXPECT_LE(text->GetMaxLineWidth(), box.width + kRounding) << what;
                }
                EXPECT_LE(text->GetTextHeight(int32_t(std::lround(box.width))), box.height + kRounding) << what;
            }
        }
        EXPECT_GT(captions, 20) << "the page's captions were measured";
    }
};

TEST_F(EditorPageWidths, EveryCaptionFitsItsBoxAtEveryWindowWidth)
{
    for (const int32_t width : {1024, 1280, 1600, 1920}) {
        SCOPED_TRACE(width);
        ScaleTo(width);
        EXPECT_NEAR(page->GetRect().width, width, 1.0);
        Shoot("fid-1", "editor-page-" + std::to_string(width), width, int32_t(std::lround(kDesignHeight * width / kDesignWidth)));
        ExpectEveryCaptionFits(width);
    }
}

} // namespace
} // namespace KX::Testing
