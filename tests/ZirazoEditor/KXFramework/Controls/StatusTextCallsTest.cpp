// The application's status text reaches the main window's status bar: set at once or posted,
// and the reset brings back the status bar's own default text.

#include "BasicControlsTestSupport.h"

#include "KXFramework/Application/RootWindowCalls.h"
#include "KXFramework/Application/WaitCursor.h"
#include "KXFramework/Controls/Label.h"
#include "KXFramework/Controls/StatusBar.h"
#include "tests/support/FakeWindowOSServices.h"
#include "tests/support/ScopedApplicationRenderer.h"

#include <gtest/gtest.h>

namespace KX::Testing {
namespace {

// Stands in for the application: GetStatusBar hands out whatever control a test has stored in
// statusBar, so the status text calls find the bar without a skin that contains one. It is null
// until SetUp fills it.
class StatusCallsApp : public ClockDrivenApp {
public:
    RCPtr<LControl> GetStatusBar() override { return statusBar; }
    // The handle for the wait cursor is just the address of waitCursor, so a test can compare
    // pointers without loading a real cursor. Any other name gives null.
    void* GetCursor(const WideString& name) override { return name == WideString(UI_CURSOR_WAIT) ? &waitCursor : nullptr; }
    RCPtr<LControl> statusBar;
    char waitCursor = 0;
};

class StatusTextCallsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const RCPtr<LControlFactory>& factory = app->GetControlFactory();
        factory->RegisterControlClass(WideString(LLabel::kSkinClassName), &CreateControlInstance<LLabel>);
        factory->RegisterControlClass(WideString(LStatusBar::kSkinClassName), &CreateControlInstance<LStatusBar>);
        // The bar's default text comes from its child label1, whose LABEL is "Ready"; that is the
        // text the tests expect before a set and after a reset.
        RCPtr<LControlDescriptor> descriptor = Described(LStatusBar::kSkinClassName, u"statusBar",
            FixedLayout(0, 580, 800, 20), TextLooks(0xFF303030, 0));
        WithChildren(descriptor, {Described(LLabel::kSkinClassName, u"label1", FixedLayout(4, 0, 600, 20),
                                     TextLooks(0xFF303030, 0xFFE0E0E0), Strings({{u"LABEL", u"Ready"}}))});
        const RCPtr<LControl> control = app->GetControlFactory()->CreateControl(descriptor, RCPtr<LControl>());
        // The factory returns the base type, and the cast gives null for any other class, so the
        // assertion stops the test before bar is used.
        bar = RCPtr<LStatusBar>(dynamic_cast<LStatusBar*>(control.Get()));
        ASSERT_TRUE(bar);
        app->statusBar = control;
    }
    void TearDown() override
    {
        app->statusBar = RCPtr<LControl>();
        // GoogleTest runs TearDown even when an assertion in SetUp failed, and bar may then still
        // be null.
        if (bar)
            bar->ReleaseInternalReferences();
    }
    // SetStatusText and RefreshStatusText fail while the application has no root window, so tests
    // that expect success call this first.
    void AddMainWindow() { app->AddRootWindow(RCPtr<LRootWindow>(new MouseWindow(800, 600))); }

    KXTest::ScopedApplicationRenderer renderer;
    RCPtr<StatusCallsApp> app{new StatusCallsApp()};
    RCPtr<LStatusBar> bar;
};

TEST_F(StatusTextCallsTest, WithoutAMainWindowTheTextIsRefused)
{
    // The status bar is already set here, so the missing root window alone causes the refusal, and
    // the bar keeps its text.
    EXPECT_EQ(app->SetStatusText(u"Sending patch", true), E_FAIL);
    EXPECT_EQ(app->RefreshStatusText(true), E_FAIL);
    EXPECT_EQ(Narrow(bar->GetStatusText()), "Ready");
}

TEST_F(StatusTextCallsTest, AControlThatIsNoStatusBarIsRefused)
{
    const RCPtr<LControl> label = bar->GetChildControl(WideString(u"label1"));
    ASSERT_TRUE(label);
    // label1 is a real control inside the bar but no LStatusBar itself, so setting and resetting
    // both fail and its text stays as it was.
    EXPECT_EQ(RootWindowCalls::SetStatusBarText(*label.Get(), WideString(u"x"), true), E_FAIL);
    EXPECT_EQ(RootWindowCalls::ResetStatusBarText(*label.Get(), false), E_FAIL);
    EXPECT_EQ(Narrow(bar->GetStatusText()), "Ready");
}

TEST_F(StatusTextCallsTest, ATextSetNowIsShownAtOnceAndAPostedOneOnTheIdlePass)
{
    AddMainWindow();
    EXPECT_EQ(app->SetStatusText(u"Sending patch", true), S_OK);
    EXPECT_EQ(Narrow(bar->GetStatusText()), "Sending patch");

    // A posted call is checked only for a non-negative HRESULT, which accepts S_OK as well as
    // S_FALSE.
    EXPECT_GE(app->SetStatusText(u"Receiving bank", false), 0);
    EXPECT_EQ(Narrow(bar->GetStatusText()), "Sending patch") << "a posted text waits for the idle pass";
    // No message loop runs in the test, so the idle pass that delivers the posted text is called
    // by hand.
    bar->OnIdle();
    EXPECT_EQ(Narrow(bar->GetStatusText()), "Receiving bank");
}

TEST_F(StatusTextCallsTest, TheResetBringsBackTheDefaultTextAtOnceOrPosted)
{
    AddMainWindow();
    app->SetStatusText(u"Sending patch", true);
    EXPECT_EQ(app->RefreshStatusText(true), S_OK);
    EXPECT_EQ(Narrow(bar->GetStatusText()), "Ready");

    app->SetStatusText(u"Help text of a hovered button", true);
    EXPECT_GE(app->RefreshStatusText(false), 0);
    EXPECT_EQ(Narrow(bar->GetStatusText()), "Help text of a hovered button");
    bar->OnIdle();
    EXPECT_EQ(Narrow(bar->GetStatusText()), "Ready");
}

// The wait cursor over a window with its own services: it shows the cursor and the message at
// once, and its end puts the cursor back and posts the status bar's own text.
TEST_F(StatusTextCallsTest, AWaitCursorShowsItsMessageAndItsEndPostsTheStatusTextAgain)
{
    KX::ControlTesting::FakeWindowOSServices services;
    services.client = {0, 0, 800, 600};
    // The window gets the fake services so that its cursor changes can be read back from
    // services.currentCursor.
    const RCPtr<LRootWindow> window(new LRootWindow(RCPtr<LRenderer>(), &services));
    app->AddRootWindow(window);
    char arrow = 0;
    // A cursor must be in place before the WaitCursor is built, or there would be nothing to
    // recognise when its destructor restores the old one at the end of the block.
    window->SetCursor(&arrow);
    {
        WaitCursor wait(WideString(u"Loading the bank"));
        EXPECT_EQ(services.currentCursor, &app->waitCursor);
        EXPECT_EQ(GetNamedCursor(WideString(UI_CURSOR_WAIT)), &app->waitCursor);
        EXPECT_EQ(Narrow(bar->GetStatusText()), "Loading the bank");
    }
    EXPECT_EQ(services.currentCursor, &arrow) << "the cursor from before";
    EXPECT_EQ(Narrow(bar->GetStatusText()), "Loading the bank") << "the refresh is posted";
    bar->OnIdle();
    EXPECT_EQ(Narrow(bar->GetStatusText()), "Ready");
    app->RemoveRootWindow(window);
    // The window was given a pointer to the local services, so it leaves the application and drops
    // its references while services still exists.
    window->ReleaseInternalReferences();
}

} // namespace
} // namespace KX::Testing
