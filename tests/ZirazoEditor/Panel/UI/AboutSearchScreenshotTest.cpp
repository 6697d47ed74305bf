// Pictures of the about page, the about dialog and the search field as the shipped descriptor and
// art make them, written to build/screenshots/view-2/:
//   about.png               the about page of the global settings beside the about dialog;
//   search-field-looks.png  the search field in its five looks, top to bottom: normal with its
//                           cue text, hover, focused with a text, focused hover, disabled.

#include "PanelScreenshotSupport.h"

#include "Panel/UI/AboutPanel.h"
#include "Panel/UI/ScrollableTextBoxParentControl.h"
#include "Panel/UI/ZirazoEditorCommon/AboutDlg.h"

namespace KX::Testing {
namespace {

class AboutSearchScreenshot : public PanelScreenshotFixture {};

TEST_F(AboutSearchScreenshot, AboutPageAndDialog)
{
    const RCPtr<LAboutPanel> page =
        MakeSkinnedAs<LAboutPanel>(LAboutPanel::kSkinClassName, u"default", WideString(u"about"), {10, 10, 480, 240});
    const RCPtr<LAboutDlg> dialog =
        MakeSkinnedAs<LAboutDlg>(LAboutDlg::kSkinClassName, u"default", WideString(u"dialogAbout"), {510, 10, 350, 150});
    ASSERT_TRUE(page && dialog);
    EXPECT_EQ(Text8(page->GetVersionLabel()->GetText()), VELMORA_PRODUCT_VERSION_TEXT);
    EXPECT_EQ(Text8(dialog->GetChildControl(WideString(u"labelCopyright"))->GetText()), VELMORA_LEGAL_COPYRIGHT_TEXT);
    Shoot("view-2", "about", 870, 260);
}

TEST_F(AboutSearchScreenshot, SearchFieldLooks)
{
    const char16_t* texts[] = {u"", u"", u"pad", u"brass", u"strings"};
    for (int32_t look = 0; look < 5; ++look) {
        const RCPtr<LScrollableTextBoxParentControl> field = MakeSkinnedAs<LScrollableTextBoxParentControl>(
            LScrollableTextBoxParentControl::kSkinClassName, u"default", WideString(u"field") + WideString::FromInt(look),
            {20, 16.0 + look * 40, 240, 24});
        ASSERT_TRUE(field);
        field->GetTextBox()->SetText(WideString(texts[look]));
        if (look == 4)
            field->GetTextBox()->SetEnabled(false);
        EXPECT_EQ(field->ShowLook(look), S_OK);
        EXPECT_EQ(field->GetActiveLookIndex(), look);
    }
    Shoot("view-2", "search-field-looks", 280, 216);
}

} // namespace
} // namespace KX::Testing
