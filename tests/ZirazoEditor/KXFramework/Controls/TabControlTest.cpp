// The tab control: holders, name matching, the selection protocol with its veto and redirect,
// pages made on demand, and clicks on the tab buttons.

#include "ButtonTestSupport.h"

#include "KXFramework/Controls/TabControl.h"

#include <gtest/gtest.h>

#include <functional>

namespace KX::Testing {
namespace {

// Writes the protocol's notifications as "CLICKED t4", "LEAVING 2->4", "SELECTED t4"; a hook may
// answer a request by changing its target.
class TabLog : public LNotificationClient {
public:
    // Registers for the three notification names the tests compare; others sent by the tab control
    // do not reach the log.
    void Watch(const RCPtr<LControl>& tabs)
    {
        for (const WideChar* name : {NID_TAB_BUTTON_CLICKED, NID_TAB_BECOMING_UNSELECTED, NID_TAB_SELECTED})
            RegisterNotification(RCPtr<LNotificationDistributor>(tabs.Get()), name);
    }
    // The payload's type tells the notifications apart: a request to leave a tab carries
    // LTabBecomingUnselectedParams, while the other two are expected to carry a control, whose
    // name is logged.
    void ReceiveNotification(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification) override
    {
        const std::string name = Narrow(WideString(notification->GetName().GetConstBuffer()));
        const LRefCountedObject* payload = notification->GetPayload().Get();
        if (auto* request = dynamic_cast<const LTabBecomingUnselectedParams*>(payload)) {
            entries.push_back("LEAVING " + std::to_string(request->fromIndex) + "->" + std::to_string(request->toIndex));
            // The payload arrives const, yet toIndex is how a handler answers: the same index
            // agrees, another index redirects, and -1 refuses. The entry was written before this,
            // so it shows the target as it was asked for.
            if (answer)
                const_cast<LTabBecomingUnselectedParams*>(request)->toIndex = answer(*request);
            return;
        }
        const auto* control = dynamic_cast<const LControl*>(payload);
        const std::string what = control ? Narrow(control->GetName()) : "none";
        // Whatever is not the selected notification counts as a click. That holds because Watch
        // registers for three names and the leave request has already returned above.
        entries.push_back((name == Narrow(WideString(NID_TAB_SELECTED)) ? "SELECTED " : "CLICKED ") + what);
    }
    // Empties the log as it hands it over, so each check sees only what came since the previous
    // one.
    std::vector<std::string> Take() { return std::exchange(entries, {}); }

    std::vector<std::string> entries;
    std::function<int32_t(const LTabBecomingUnselectedParams&)> answer;
};

class TabControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app->GetControlFactory()->RegisterControlClass(WideString(kTabControlClassName), &LControl::Create<LTabControl>);
        window = RCPtr<LRootWindow>(new LRootWindow());
    }
    void TearDown() override
    {
        // The test that builds a bare control never calls Make, so tabs can be null here.
        if (tabs)
            LControl::SetRootWindow(RCPtr<LControl>(tabs.Get()), {});
    }
    static RCPtr<LControlDescriptor> Child(const char16_t* className, const WideString& name, int32_t tabStop,
        std::vector<RCPtr<LControlDescriptor>> children = {}, std::vector<std::pair<const char16_t*, const char16_t*>> params = {})
    {
        ControlSpec spec;
        spec.className = className;
        spec.name = name.GetConstBuffer();
        spec.place = {0, 0, 60, 20};
        spec.tabStop = tabStop;
        // The class name is compared as a pointer, so a caller must pass kButtonClassName itself
        // for its descriptor to get the button's full set of looks.
        spec.lookCount = className == kButtonClassName ? LButton::kLookCount : 1;
        spec.children = std::move(children);
        spec.params = std::move(params);
        return MakeDescriptor(spec);
    }
    static WideString TabName(uint32_t index) { return WideString(u"t") + WideString::FromInt(int32_t(index)); }
    // Tabs t0 .. t(count - 1), radio buttons as the application describes them; pages made for
    // the first pageCount, each with a focusable button "field"; deferred pages are only described.
    void Make(uint32_t count, uint32_t pageCount, bool deferPages = false)
    {
        std::vector<RCPtr<LControlDescriptor>> buttons;
        std::vector<RCPtr<LControlDescriptor>> pages;
        for (uint32_t index = 0; index < count; ++index) {
            // Button and page of one tab carry the same name, such as t2, which is how the page of
            // a tab is found. IS_RADIO lets switching one button on switch the others off.
            buttons.push_back(Child(kButtonClassName, TabName(index), int32_t(index), {},
                {{u"AUTO_VALUE_SET", u"True"}, {u"IS_RADIO", u"True"}}));
            // A pageCount below count leaves the later tabs with a button but no page; Shown then
            // prints '-' for them.
            if (index >= pageCount)
                continue;
            if (deferPages)
                pages.push_back(Child(kPanelClassName, TabName(index), int32_t(index), {}, {{u"DEFER_CREATE", u"True"}}));
            else
                pages.push_back(Child(kPanelClassName, TabName(index), int32_t(index), {Child(kButtonClassName, WideString(u"field"), 0)}));
        }
        ControlSpec spec;
        spec.className = kTabControlClassName;
        spec.name = u"settings";
        spec.place = {0, 0, 400, 300};
        spec.children = {Child(kPanelClassName, WideString(u"buttonHolder"), 0, buttons),
            Child(kPanelClassName, WideString(u"pageHolder"), 1, pages)};
        tabs = CreateAs<LTabControl>(*app, spec);
        ASSERT_TRUE(tabs);
        tabs->SetRect({0, 0, 400, 300});
        LControl::SetRootWindow(RCPtr<LControl>(tabs.Get()), window);
        // The log is attached last, so it holds nothing that was sent while the control was
        // created and placed.
        log->Watch(RCPtr<LControl>(tabs.Get()));
    }
    // Gives null for an index past the last tab; ClickTab does not test for that, so it needs an
    // index that exists.
    RCPtr<LButton> Button(uint32_t index) const
    {
        return RCPtr<LButton>(dynamic_cast<LButton*>(tabs->GetTabButtonAt(index).Get()));
    }
    void ClickTab(uint32_t index) const
    {
        const RCPtr<LButton> button = Button(index);
        // Calls the click handler directly, without a press or a release before it.
        button->OnLeftClick(LMouseButtonParam::Create(MouseButtons::kLeft, {4, 4}, 0, 0, 0, 0));
    }
    // Which pages are visible, as "01000".
    std::string Shown() const
    {
        std::string shown;
        for (uint32_t index = 0; index < tabs->GetTabCount(); ++index) {
            const RCPtr<LControl> page = tabs->GetPageHolder()->GetChildControl(TabName(index));
            // A page that does not exist prints '-', so a missing page cannot be mistaken for a
            // hidden one.
            shown += page ? (page->IsDisplayed(false) ? '1' : '0') : '-';
        }
        return shown;
    }
    bool PageFocused(uint32_t index) const
    {
        const RCPtr<LControl> page = tabs->GetPageHolder()->GetChildControl(TabName(index));
        // A missing page counts as not focused. An existing page must contain "field", which
        // deferred pages do not have.
        return page && page->GetChildControl(WideString(u"field"))->HasFocus();
    }

    RCPtr<ClockedApp> app{new ClockedApp()};
    RCPtr<LRootWindow> window;
    RCPtr<LTabControl> tabs;
    RCPtr<TabLog> log{new TabLog()};
};

TEST_F(TabControlTest, TheFirstTabIsSelectedAtCreationAndTheOtherPagesHidden)
{
    Make(3, 3);
    EXPECT_EQ(tabs->GetTabCount(), 3u);
    EXPECT_EQ(tabs->GetSelectedIndex(), 0);
    EXPECT_EQ(Narrow(tabs->GetSelectedTabName()), "t0");
    EXPECT_EQ(Shown(), "100");
    EXPECT_EQ(Narrow(tabs->GetTabName(2)), "t2");
    EXPECT_EQ(tabs->FindTabIndex(WideString(u"t1")), 1);
    // Names are matched with their case, so "T1" does not find t1 and the index is -1.
    EXPECT_EQ(tabs->FindTabIndex(WideString(u"T1")), -1);
    EXPECT_FALSE(tabs->GetTabButtonAt(3));
    EXPECT_EQ(Narrow(tabs->GetSelectedPage()->GetName()), "t0");
}

TEST_F(TabControlTest, ClickingTheFifthOfFiveWithTheThirdSelectedRunsTheWholeProtocol)
{
    Make(5, 5);
    ASSERT_EQ(tabs->SelectTab(WideString(u"t2")), S_OK);
    // The third button is switched on by hand so that the click has an old button to switch off,
    // and the log is emptied so that only the click's own notifications are compared.
    Button(2)->SetChecked(true);
    log->Take();
    ClickTab(4);
    // The order is the point: the click is reported first, then the old tab is asked with both
    // indexes, and the selection is reported only once it has taken place.
    EXPECT_EQ(log->Take(), (std::vector<std::string>{"CLICKED t4", "LEAVING 2->4", "SELECTED t4"}));
    EXPECT_EQ(Shown(), "00001");
    EXPECT_EQ(tabs->GetSelectedIndex(), 4);
    EXPECT_TRUE(Button(4)->IsChecked());
    EXPECT_FALSE(Button(2)->IsChecked());
    // The change also moves the focus, to the field on the page that is now shown.
    EXPECT_TRUE(PageFocused(4));
}

TEST_F(TabControlTest, AHandlerRedirectsTheClickToTheFirstTab)
{
    Make(5, 5);
    tabs->SelectTab(WideString(u"t2"));
    Button(2)->SetChecked(true);
    log->Take();
    // The first request 2->4 is answered with 0, so the control asks again with 2->0. That answer
    // equals the target, which ends the asking, and t0 is selected.
    log->answer = [](const LTabBecomingUnselectedParams&) { return 0; };
    ClickTab(4);
    EXPECT_EQ(log->Take(), (std::vector<std::string>{"CLICKED t4", "LEAVING 2->4", "LEAVING 2->0", "SELECTED t0"}));
    EXPECT_EQ(tabs->GetSelectedIndex(), 0);
    EXPECT_EQ(Shown(), "10000");
    EXPECT_TRUE(Button(0)->IsChecked());
    // The fifth tab was the one clicked, yet its button must end up off because the redirect chose
    // another tab.
    EXPECT_FALSE(Button(4)->IsChecked());
    EXPECT_TRUE(PageFocused(0));
}

TEST_F(TabControlTest, AHandlerRefusingTheChangeLeavesEverythingAndSwitchesTheOldTabBackOn)
{
    Make(5, 5);
    tabs->SelectTab(WideString(u"t2"));
    Button(2)->SetChecked(true);
    log->Take();
    // With -1 there is no second request and no selection notice: the protocol stops after LEAVING
    // 2->4.
    log->answer = [](const LTabBecomingUnselectedParams&) { return -1; };
    ClickTab(4);
    EXPECT_EQ(log->Take(), (std::vector<std::string>{"CLICKED t4", "LEAVING 2->4"}));
    EXPECT_EQ(tabs->GetSelectedIndex(), 2);
    EXPECT_EQ(Shown(), "00100");
    EXPECT_TRUE(Button(2)->IsChecked());
    EXPECT_FALSE(Button(4)->IsChecked());
    EXPECT_TRUE(PageFocused(2));
    // Selecting by code asks the same handler, so the refusal reaches the caller as E_FAIL.
    EXPECT_EQ(tabs->SelectTab(WideString(u"t3")), E_FAIL);
}

TEST_F(TabControlTest, TheSelectedTabClickedAgainIsOnlySelectedAgain)
{
    Make(3, 3);
    log->Take();
    ClickTab(0);
    // No LEAVING entry appears because the target is the tab already selected, so a handler gets
    // no chance to refuse.
    EXPECT_EQ(log->Take(), (std::vector<std::string>{"CLICKED t0", "SELECTED t0"}));
}

TEST_F(TabControlTest, ANameNoTabHasIsRefusedUpFront)
{
    Make(3, 3);
    log->Take();
    // An unknown name fails before any notification goes out, so handlers are not asked about a
    // change that cannot happen.
    EXPECT_EQ(tabs->SelectTab(WideString(u"nowhere")), E_FAIL);
    EXPECT_TRUE(log->Take().empty());
    EXPECT_EQ(Shown(), "100");
    // With three tabs the valid indexes are 0 to 2; 3 and -1 lie just outside on either side.
    EXPECT_EQ(tabs->SelectTabAt(3), E_FAIL);
    EXPECT_EQ(tabs->SelectTabAt(-1), E_FAIL);
}

TEST_F(TabControlTest, APageThatDoesNotExistYetIsMadeFromThePageHoldersDescriptor)
{
    // The pages are deferred: the holder's descriptor names them, no child exists yet.
    Make(2, 2, true);
    // Every selection looks at every tab's page.
    EXPECT_EQ(tabs->GetPageHolder()->GetChildCount(), 2u);
    // "10" and not "1-" shows that the second page was made as well and is merely hidden.
    EXPECT_EQ(Shown(), "10");
}

TEST_F(TabControlTest, WithoutHoldersOrTabsCreationFails)
{
    ControlSpec spec;
    spec.className = kTabControlClassName;
    spec.name = u"empty";
    spec.place = {0, 0, 100, 100};
    // The descriptor has no children, so neither holder exists. The factory still returns the
    // object, which lets the test look at a tab control whose initialization fails.
    const RCPtr<LControl> control = Create(*app, spec);
    auto* bare = dynamic_cast<LTabControl*>(control.Get());
    ASSERT_TRUE(bare);
    // Without a button holder the tab count is 0 and every selection tried here fails, by name as
    // well as by index.
    EXPECT_EQ(bare->GetTabCount(), 0u);
    EXPECT_EQ(bare->SelectTab(WideString(u"t0")), E_FAIL);
    EXPECT_EQ(bare->SelectTabAt(0), E_FAIL);
    EXPECT_EQ(bare->Initialize(), E_FAIL);
}

} // namespace
} // namespace KX::Testing
