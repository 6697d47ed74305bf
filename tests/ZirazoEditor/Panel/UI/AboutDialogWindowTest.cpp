// The about dialog of the shipped descriptor in a real window under Xvfb: made by its name as the
// application makes dialogs, titled from its string table, centred over the main window, with
// its labels filled; the screenshot view-2/about-dialog.png shows it over the main window.

#include "tests/ZirazoEditor/KXFramework/Controls/DialogWindowTestSupport.h"

#include "Application/ApplicationControlClasses.h"
#include "KXFramework/Application/ClassRegistry/FrameworkClasses.h"
#include "Panel/UI/ZirazoEditorCommon/AboutDlg.h"

namespace KX::Testing {
namespace {

class AboutDialogWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        const RCPtr<LControlFactory>& factory = app->GetControlFactory();
        Array<WideString> recorded;
        RegisterFrameworkControlClasses(*factory, recorded);
        RegisterApplicationControlClasses(factory);
        ASSERT_GE(factory->Load(WideString(u"::"), 9), 0) << "the shipped descriptor";
        const RCPtr<LControlDescriptor>& entry = factory->GetControlDescriptor(WideString(u"dialogAbout"), RCPtr<LAppSkin>());
        ASSERT_TRUE(entry);
        app->descriptors["dialogAbout"] = entry;
    }
};

TEST_F(AboutDialogWindowTest, OpensCentredOverTheMainWindowWithItsTitleAndTexts)
{
    OPEN_OR_SKIP(40, 40);
    const RCPtr<LDialog> made = CreateSkinDialog(WideString(u"dialogAbout"), true);
    const RCPtr<LAboutDlg> dialog(dynamic_cast<LAboutDlg*>(made.Get()));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(ToUtf8(dialog->GetRootWindowRef()->GetTitle()), "About Varn Brevandel Editor");
    EXPECT_EQ(ToUtf8(dialog->GetChildControl(LControl::Text(u"labelProduct"))->GetText()), VELMORA_PRODUCT_VERSION_TEXT);
    EXPECT_EQ(ToUtf8(dialog->GetChildControl(LControl::Text(u"labelCopyright"))->GetText()), VELMORA_LEGAL_COPYRIGHT_TEXT);
    RectT<int32_t> placed{}, owner{};
    const int32_t result = RunModal(dialog, [&] {
        placed = dialog->GetRootWindowRef()->GetWindowRect();
        owner = window->GetRootWindow()->GetWindowRect();
        const RectT<int32_t> shot = window->GetWindowRect();
        WriteScreenshot(ReadWindowsPicture({window->GetNativeHandle(), dialog->GetRootWindowRef()->GetOSServices()->GetNativeHandle()},
                                           {shot.x, shot.y, kMainWidth, kMainHeight}),
                        "about-dialog", "view-2");
        dialog->EndDialog(DialogResults::kCancel);
    });
    EXPECT_EQ(result, DialogResults::kCancel);
    EXPECT_EQ(placed.width, 350);
    EXPECT_EQ(placed.height, 150);
    EXPECT_EQ(placed.x - owner.x, (owner.width - 350) / 2);
    EXPECT_EQ(placed.y - owner.y, (owner.height - 150) / 2);
}

} // namespace
} // namespace KX::Testing
