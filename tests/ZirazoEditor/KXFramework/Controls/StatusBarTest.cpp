// The status bar: its own queue, where the latest posted text wins, the immediate text that
// drains the queue first, and the label's skin text as the default message.

#include "BasicControlsTestSupport.h"

#include "KXFramework/Controls/Label.h"
#include "KXFramework/Controls/StatusBar.h"
#include "tests/support/ScopedApplicationRenderer.h"

#include <gtest/gtest.h>

namespace KX::Testing {
namespace {

// Builds a status bar through the control factory and checks which text it shows after posted and
// immediate changes. SetUp registers the two control classes, and MakeStatusBar then creates the
// bar without a parent or a window; the one test that needs a window attaches it itself. No idle
// loop runs here: a posted text stays queued until the test calls OnIdle or sets an immediate
// text.
class StatusBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const RCPtr<LControlFactory>& factory = app->GetControlFactory();
        factory->RegisterControlClass(WideString(LLabel::kSkinClassName), &CreateControlInstance<LLabel>);
        factory->RegisterControlClass(WideString(LStatusBar::kSkinClassName), &CreateControlInstance<LStatusBar>);
    }
    // Without the label the bar has no child to show text in. The result is null if the factory
    // yields no status bar, and it holds the only reference this helper leaves behind, which the
    // release test counts on.
    RCPtr<LStatusBar> MakeStatusBar(bool withLabel = true)
    {
        RCPtr<LControlDescriptor> bar = Described(LStatusBar::kSkinClassName, u"statusBar", FixedLayout(0, 580, 800, 20),
            TextLooks(0xFF303030, 0));
        if (withLabel)
            WithChildren(bar, {Described(LLabel::kSkinClassName, u"label1", FixedLayout(4, 0, 600, 20),
                                  TextLooks(0xFF303030, 0xFFE0E0E0), Strings({{u"LABEL", u"Status:"}}))});
        const RCPtr<LControl> control = app->GetControlFactory()->CreateControl(bar, RCPtr<LControl>());
        return RCPtr<LStatusBar>(dynamic_cast<LStatusBar*>(control.Get()));
    }

    // Declared before the app so that it is constructed first and destroyed last, outliving the
    // app and its controls.
    KXTest::ScopedApplicationRenderer renderer;
    RCPtr<ClockDrivenApp> app{new ClockDrivenApp()};
};

TEST_F(StatusBarTest, TheLabelsSkinTextIsTheDefaultAndTheBarIsNoTabStop)
{
    const RCPtr<LStatusBar> bar = MakeStatusBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(Narrow(bar->GetDefaultText()), "Status:");
    EXPECT_EQ(Narrow(bar->GetStatusText()), "Status:");
    EXPECT_TRUE(bar->IsNotFocusable(false));
    EXPECT_GT(bar->GetIdleRequestCount(), 0) << "it drains its queue on every idle pass";
}

TEST_F(StatusBarTest, PostedTextsWaitForTheIdlePassAndOnlyTheLatestIsShown)
{
    const RCPtr<LStatusBar> bar = MakeStatusBar();
    EXPECT_GE(bar->PostStatusText(WideString(u"Loading bank 1")), 0);
    EXPECT_GE(bar->PostStatusText(WideString(u"Loading bank 2")), 0);
    EXPECT_GE(bar->PostStatusText(WideString(u"Loading bank 3")), 0);
    EXPECT_EQ(Narrow(bar->GetStatusText()), "Status:");
    // A single idle pass takes all three texts off the queue and ends with the last one.
    bar->OnIdle();
    EXPECT_EQ(Narrow(bar->GetStatusText()), "Loading bank 3");
}

// An immediate text must first empty the queue. If "Posted" were still waiting, the next idle pass
// would put it over the newer "Now".
TEST_F(StatusBarTest, APostedTextThenAnImmediateOneLeavesTheImmediateOne)
{
    const RCPtr<LStatusBar> bar = MakeStatusBar();
    bar->PostStatusText(WideString(u"Posted"));
    EXPECT_EQ(bar->SetStatusTextNow(WideString(u"Now")), S_OK);
    EXPECT_EQ(Narrow(bar->GetStatusText()), "Now");
    bar->OnIdle();
    EXPECT_EQ(Narrow(bar->GetStatusText()), "Now") << "the posted text was drained before, not after";
}

TEST_F(StatusBarTest, TheResetShowsTheDefaultText)
{
    const RCPtr<LStatusBar> bar = MakeStatusBar();
    bar->SetStatusTextNow(WideString(u"Sending patch"));
    bar->SetStatusTextNow(bar->GetDefaultText());
    EXPECT_EQ(Narrow(bar->GetStatusText()), "Status:");
    bar->PostStatusText(WideString(u"Sending patch"));
    // This pass puts the text on show before the default is posted. With both in the queue, the
    // latest would simply win and no reset would be tested.
    bar->OnIdle();
    bar->PostStatusText(bar->GetDefaultText());
    bar->OnIdle();
    EXPECT_EQ(Narrow(bar->GetStatusText()), "Status:");
}

TEST_F(StatusBarTest, AnImmediateTextInAWindowMarksTheWholeWindowDirty)
{
    const RCPtr<LStatusBar> bar = MakeStatusBar();
    RCPtr<MouseWindow> window(new MouseWindow(800, 600));
    LControl::SetRootWindow(RCPtr<LControl>(bar.Get()), RCPtr<LRootWindow>(window.Get()));
    RectList dirty;
    // Takes away whatever attaching the window marked dirty, so the second call reports only what
    // the new text caused.
    window->TakeDirtyRegion(dirty);
    bar->SetStatusTextNow(WideString(u"Now"));
    window->TakeDirtyRegion(dirty);
    ASSERT_NE(dirty.GetFirst(), nullptr);
    // The bar covers just the strip from y 580 to 600, yet the marked rectangle is the full 800 x
    // 600 of the window.
    EXPECT_EQ(dirty.GetFirst()->rect.left, 0);
    EXPECT_EQ(dirty.GetFirst()->rect.top, 0);
    EXPECT_EQ(dirty.GetFirst()->rect.right, 800);
    EXPECT_EQ(dirty.GetFirst()->rect.bottom, 600);
}

// Both ways of setting a text must cope with the missing label: the immediate one still returns
// S_OK, the posted one is drained, and both texts read as empty.
TEST_F(StatusBarTest, WithoutItsLabelTheBarDoesNothing)
{
    const RCPtr<LStatusBar> bar = MakeStatusBar(false);
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->SetStatusTextNow(WideString(u"Now")), S_OK);
    bar->PostStatusText(WideString(u"Posted"));
    bar->OnIdle();
    EXPECT_EQ(Narrow(bar->GetStatusText()), "");
    EXPECT_EQ(Narrow(bar->GetDefaultText()), "");
}

TEST_F(StatusBarTest, TheLastOutsideReleaseFreesTheBarWithTextsStillQueued)
{
    RCPtr<LStatusBar> bar = MakeStatusBar();
    bar->PostStatusText(WideString(u"Never shown"));
    LStatusBar* raw = bar.Get();
    // Keeps the bar alive while the smart pointer lets go, so that Release can report the count:
    // 1, then 2, back to 1, and finally 0. A queued text still holding the bar would leave it
    // above 0. After that Release the raw pointer must not be used.
    raw->AddRef();
    bar = nullptr;
    EXPECT_EQ(raw->Release(), 0) << "the queue's hold on the bar's own distributor is cut";
}

} // namespace
} // namespace KX::Testing
