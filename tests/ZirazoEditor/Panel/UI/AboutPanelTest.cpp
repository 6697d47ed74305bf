// The about page of the global settings and the about dialog as the shipped descriptor makes
// them: the version and copyright lines of the build, the support buttons' addresses opened
// through a stand-in opener, the hand cursor, and the errors of missing children. Also the
// application's texts by identifier.

#include "EditorPanelsTestSupport.h"

#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "Panel/UI/AboutPanel.h"
#include "Panel/UI/AppString.h"
#include "Panel/UI/ZirazoEditorCommon/AboutDlg.h"
#include "tests/support/ErrorText.h"
#include "tests/support/OpenerStandIn.h"

namespace KX::Testing {
namespace {

// Makes the about page and the about dialog from their shipped records. The hand cursor is known
// by its address only: app->cursors points at the member and the tests compare pointers, so its
// value does not matter here.
class AboutTest : public EditorPanelsFixture {
protected:
    void SetUp() override
    {
        // Entered before the base SetUp runs, so the cursor is already there for whatever asks for
        // it from then on.
        app->cursors["UI_CURSOR_HAND"] = &handCursor;
        EditorPanelsFixture::SetUp();
    }
    // Builds the named record with its default skin at a fixed size; the callers assert the result
    // before they use it.
    template <class T>
    RCPtr<T> MakeFromRecord(const char16_t* className, const char16_t* name)
    {
        return MakeSkinnedAs<T>(className, u"default", WideString(name), {0, 0, 480, 240});
    }
    int handCursor = 0;
    // A missing control reads as "(none)", so the comparison fails with a readable text instead of
    // dereferencing null.
    static std::string TextOf(const RCPtr<LControl>& control) { return control ? Text8(control->GetText()) : "(none)"; }
};

TEST_F(AboutTest, AppStringsComeFromTheDescriptorsTableAndAreEmptyWhenMissing)
{
    EXPECT_EQ(Text8(GetAppString(WideString(URL_SUPPORT))), "https://varn.example/support");
    // An unknown identifier and an empty one both give an empty text, not an error.
    EXPECT_EQ(Text8(GetAppString(WideString(u"NO_SUCH_TEXT_ID"))), "");
    EXPECT_EQ(Text8(GetAppString(WideString())), "");
}

TEST_F(AboutTest, ThePageShowsTheBuildsVersionAndCopyright)
{
    const RCPtr<LAboutPanel> page = MakeFromRecord<LAboutPanel>(LAboutPanel::kSkinClassName, u"about");
    ASSERT_TRUE(page);
    EXPECT_EQ(TextOf(page->GetVersionLabel()), VELMORA_PRODUCT_VERSION_TEXT);
    EXPECT_EQ(TextOf(page->GetCopyrightLabel()), VELMORA_LEGAL_COPYRIGHT_TEXT);
    EXPECT_EQ(TextOf(page->GetChildControl(WideString(u"aboutLabel"))), "About");
    EXPECT_EQ(page->GetSupportButton()->GetCursor(), &handCursor);
}

TEST_F(AboutTest, ThePagesSupportButtonOpensTheHomePage)
{
    KXTest::OpenerStandIn opener;
    const RCPtr<LAboutPanel> page = MakeFromRecord<LAboutPanel>(LAboutPanel::kSkinClassName, u"about");
    ASSERT_TRUE(page);
    // The click goes in at the button itself, so the wiring from the button to the page is covered
    // along with the address.
    page->GetSupportButton()->OnClick(Click(0));
    EXPECT_EQ(opener.WaitForCalls(1), "1\nhttps://varn.example/\n");
}

TEST_F(AboutTest, TheDialogReplacesItsPlaceholdersAndOpensTheSupportSite)
{
    KXTest::OpenerStandIn opener;
    const RCPtr<LAboutDlg> dialog = MakeFromRecord<LAboutDlg>(LAboutDlg::kSkinClassName, u"dialogAbout");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(TextOf(dialog->GetChildControl(WideString(u"labelProduct"))), VELMORA_PRODUCT_VERSION_TEXT);
    EXPECT_EQ(TextOf(dialog->GetChildControl(WideString(u"labelCopyright"))), VELMORA_LEGAL_COPYRIGHT_TEXT);
    EXPECT_EQ(dialog->GetSupportButton()->GetCursor(), &handCursor);
    // A click that another control sends is answered but opens nothing.
    const RCPtr<LControl> other = dialog->GetChildControl(WideString(u"labelProduct"));
    EXPECT_EQ(dialog->OnSupportButtonClicked(RCPtr<LNotificationDistributor>(other.Get()), {}), 1);
    // This click travels from the button to the handler, unlike the direct call above, which had
    // to name a foreign sender.
    dialog->GetSupportButton()->OnClick(Click(0));
    EXPECT_EQ(opener.WaitForCalls(1), "1\nhttps://varn.example/support\n");
}

TEST_F(AboutTest, MissingChildrenNameTheViewAndTheLine)
{
    // Class and name of the five children the page asks for. The first five cases leave out one
    // each, so the error has to come from that child's own check.
    const std::vector<std::pair<const char16_t*, const char16_t*>> pageChildren = {
        {LLabel::kSkinClassName, u"aboutLabel"}, {LLabel::kSkinClassName, u"copywriteLabel"},
        {LLabel::kSkinClassName, u"versionLabel"}, {LLabel::kSkinClassName, u"productLogoLabel"},
        {u"Framework.Button", u"supportButton"}};
    // Stops short of the number, which the cases append: 39 to 43 in the order of the children.
    // The text is compared whole, so a different number fails too.
    const std::string pageHead =
        "Runtime Error : Null Pointer : Child Control Not Found : KX::LAboutPanel::Initialize : ZirazoEditor/Panel/UI/AboutPanel : Line ";
    struct Case {
        const char16_t* viewClass;
        std::vector<std::pair<const char16_t*, const char16_t*>> children;
        // The child to leave out; an empty name matches none of them, for cases whose list is
        // already incomplete or holds a wrong class.
        const char16_t* left;
        std::string text;
    };
    const Case cases[] = {
        {LAboutPanel::kSkinClassName, pageChildren, u"aboutLabel", pageHead + "39"},
        {LAboutPanel::kSkinClassName, pageChildren, u"copywriteLabel", pageHead + "40"},
        {LAboutPanel::kSkinClassName, pageChildren, u"versionLabel", pageHead + "41"},
        {LAboutPanel::kSkinClassName, pageChildren, u"productLogoLabel", pageHead + "42"},
        {LAboutPanel::kSkinClassName, pageChildren, u"supportButton", pageHead + "43"},
        // A support button of another class counts as missing.
        {LAboutPanel::kSkinClassName,
            {{LLabel::kSkinClassName, u"aboutLabel"}, {LLabel::kSkinClassName, u"copywriteLabel"},
                {LLabel::kSkinClassName, u"versionLabel"}, {LLabel::kSkinClassName, u"productLogoLabel"},
                {LLabel::kSkinClassName, u"supportButton"}},
            u"", pageHead + "43"},
        {LAboutDlg::kSkinClassName,
            {{LLabel::kSkinClassName, u"labelProduct"}, {LLabel::kSkinClassName, u"labelCopyright"}}, u"",
            "Runtime Error : Null Pointer : LSupportPanel couldn't find buttonSupport : LAboutDlg::Initialize : "
            "ZirazoEditor/Panel/UI/ZirazoEditorCommon/AboutDlg : Line 137"},
    };
    int32_t made = 0;
    for (const Case& c : cases) {
        // The counter gives the described views names of their own, view1 to view7.
        const RCPtr<LControlDescriptor> descriptor =
            DescribedViewWithout(c.viewClass, WideString(u"view") + WideString::FromInt(++made), c.children, c.left);
        EXPECT_EQ(ErrorText([&] { factory->CreateControl(descriptor, RCPtr<LControl>(root.Get())); }), c.text);
    }
}

TEST_F(AboutTest, ADialogWithoutItsLabelsStillWiresItsSupportButton)
{
    KXTest::OpenerStandIn opener;
    // Only the support button is described: the dialog can do without its labels, whereas the last
    // case above shows that a missing button stops it.
    const RCPtr<LControlDescriptor> descriptor = DescribedViewWithout(LAboutDlg::kSkinClassName, WideString(u"bare"),
        {{u"Framework.Button", u"buttonSupport"}}, u"");
    RCPtr<LAboutDlg> dialog;
    EXPECT_EQ(ErrorText([&] {
        dialog = RCPtr<LAboutDlg>(dynamic_cast<LAboutDlg*>(factory->CreateControl(descriptor, RCPtr<LControl>(root.Get())).Get()));
    }), "");
    // The cast gives null for a control of another class without throwing, so the empty error text
    // alone does not prove that the dialog was made.
    ASSERT_TRUE(dialog);
    dialog->GetSupportButton()->OnClick(Click(0));
    EXPECT_EQ(opener.WaitForCalls(1), "1\nhttps://varn.example/support\n");
}

} // namespace
} // namespace KX::Testing
