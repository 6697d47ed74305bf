// The popup menu: rows and their heights, hot-key texts, item states, activation through the
// root window's queue, submenus on the hover delay and on keys, edge flips, and closing.

#include "MenuTestSupport.h"

#include "KXFramework/ControlBase/Windowing/KeyNames.h"

#include <gtest/gtest.h>

namespace KX::Testing {
namespace {

// Runs a popup on the fake window: MakePopup builds the skin, ties the popup to the window's queue
// and shows it, then the tests feed in mouse, keys and time and read the popup back. A menu
// command takes two steps, queued on the window when a row is chosen and handed to a CommandLog at
// ProcessQueue, so a test must drain the queue before it looks for one. The popup's own
// NID_ITEM_ACTIVATED needs no drain. Time stands still except in Wait, which moves the clock first
// and then runs one idle step, where the hover delays are judged.
constexpr uint32_t kEnter = 0x200d0000u;
constexpr uint32_t kEscape = 0x201b0000u;
constexpr uint32_t kRight = 0x20270000u;
constexpr uint32_t kLeft = 0x20250000u;
constexpr uint32_t kDown = 0x20280000u;

class PopupMenuTest : public MenuWindowFixture {
protected:
    // Gives null when the skin yields no LPopupMenu, so callers assert the result first. Without a
    // menu the popup comes back with no receiver, no descriptor and no SetVisible call. mainPlace
    // sizes both the root control and the client area, which is what the edge tests vary.
    RCPtr<LPopupMenu> MakePopup(const RCPtr<LMenuDescriptor>& menu, Place place = {20, 20, kMenuWidth, kMenuRowHeight},
        Place mainPlace = {0, 0, 400, 300})
    {
        Build({PopupDescriptor(u"popup", place)}, mainPlace);
        RCPtr<LPopupMenu> popup = Child<LPopupMenu>(u"popup");
        if (popup && menu) {
            // A popup takes one receiver for good: a test that needs another one can't set it
            // after this call.
            popup->SetMenuReceiver(RCPtr<LNotificationQueue>(window.Get()));
            popup->SetMenuDescriptor(menu);
            popup->SetVisible(true);
        }
        return popup;
    }
    // A missing row gives a marker text instead of a null access, so a failed comparison shows
    // that the row was absent.
    static std::string RowText(const LPopupMenu& popup, int32_t row)
    {
        const RCPtr<LListBoxItem> control = popup.GetRowControl(row);
        return control ? Narrow(control->GetText()) : "<no row>";
    }
};

TEST_F(PopupMenuTest, RowsShowTheItemsAndTheHeightCountsSeparators)
{
    const RCPtr<LPopupMenu> popup = MakePopup(MakeMenu({u"Open", u"Save", u"-", u"Export>"}));
    ASSERT_TRUE(popup);
    ASSERT_EQ(popup->GetItemCount(), 4);
    EXPECT_EQ(RowText(*popup, 0), "Open");
    EXPECT_EQ(RowText(*popup, 3), "Export");
    EXPECT_TRUE(popup->IsItemAlternate(3)) << "a submenu item shows the submenu looks";
    EXPECT_TRUE(popup->GetItem(2).separator);
    EXPECT_FALSE(popup->IsItemSelectable(2));
    EXPECT_EQ(popup->GetSeparatorCount(), 1);
    // Four items with one separator leave three full rows; the separator counts with its own
    // height.
    EXPECT_EQ(popup->GetTotalItemsHeight(), 3 * popup->GetItemHeight() + popup->GetSeparatorHeight());
    EXPECT_EQ(popup->SwapItems(0, 1), E_NOTIMPL);
    EXPECT_EQ(popup->SetMenuDescriptor(RCPtr<LMenuDescriptor>()), E_INVALIDARG);

    // Ten items with two separators, rows of 20 and separators of 7.
    popup->SetMenuDescriptor(MakeMenu({u"A", u"B", u"-", u"C", u"D", u"E", u"-", u"F", u"G", u"H"}));
    // The total below rests on this height, so a changed row height stops the test here and not at
    // a puzzling sum.
    ASSERT_EQ(popup->GetItemHeight(), 20);
    EXPECT_EQ(popup->GetSeparatorCount(), 2);
    // Only the separator height changes, as the count passed is the popup's own. Eight rows of 20
    // make 160, two separators of 7 make 14, together 174.
    popup->SetSeparatorMetrics(7, popup->GetSeparatorCount());
    EXPECT_EQ(popup->GetTotalItemsHeight(), 174);
}

TEST_F(PopupMenuTest, ThePopupKeepsTheCopyItTook)
{
    const RCPtr<LMenuDescriptor> menu = MakeMenu({u"Open", u"Save"});
    const RCPtr<LPopupMenu> popup = MakePopup(menu);
    ASSERT_TRUE(popup);
    // Both kinds of change are tried on the source after the hand-over, one inside an existing
    // item and one to the item list; a copy that shared its items would show the first.
    menu->GetItem(0)->SetLabel(u"Changed");
    menu->InsertItem(2, u"Late", u"NID_LATE", 1, 0);
    EXPECT_NE(popup->GetMenuDescriptor().Get(), menu.Get());
    EXPECT_EQ(popup->GetItemCount(), 2);
    EXPECT_EQ(Narrow(popup->GetMenuDescriptor()->GetItem(0)->GetLabel()), "Open");
    // MakePopup has set a receiver already, so even the same window is turned down. The null on
    // the next line still gives E_INVALIDARG, which shows that the argument is checked before the
    // receiver in place.
    EXPECT_EQ(popup->SetMenuReceiver(RCPtr<LNotificationQueue>(window.Get())), E_FAIL) << "the first receiver stays";
    EXPECT_EQ(popup->SetMenuReceiver(RCPtr<LNotificationQueue>()), E_INVALIDARG);
}

TEST_F(PopupMenuTest, HotKeyTextsTakeTheFirstBindingInOrder)
{
    Build({Described(kPanelClassName, u"owner", FixedLayout(0, 0, 400, 300), TextLooks(0xFF101010u, 0),
        {}), });
    const RCPtr<LControl> owner = main_->GetChildControl(WideString(u"owner"));
    ASSERT_TRUE(owner);
    // Created by hand under "owner", since the search for a key text begins with the bindings of
    // the control that holds the popup.
    const RCPtr<LControl> created = app->GetControlFactory()->CreateControl(
        PopupDescriptor(u"popupMenu", {10, 10, kMenuWidth, kMenuRowHeight}), owner);
    const RCPtr<LPopupMenu> popup(dynamic_cast<LPopupMenu*>(created.Get()));
    ASSERT_TRUE(popup);
    const auto key = [](const char16_t* text) { return ParseKeyCombination(WideString(text)); };
    const KeyCode ctrlA = key(u"Ctrl+VKEY_A");
    const KeyCode altB = key(u"Alt+VKEY_B");
    const KeyCode shiftC = key(u"Shift+VKEY_C");
    // The expected texts below come from the same formatter, so one literal result is pinned here:
    // the VKEY_ prefix falls away.
    ASSERT_EQ(Narrow(FormatKeyCombination(ctrlA)), "Ctrl+A");
    // Each level binds its own keys; the first level that binds a name gives its text.
    owner->GetLocalHotKeys().AddKeyCode(ctrlA, u"NID_A");
    HotKeyMap& windowKeys = window->GetGlobalHotKeyManager()->GetHotKeyMap();
    windowKeys.AddKeyCode(key(u"Alt+VKEY_A"), u"NID_A");
    windowKeys.AddKeyCode(altB, u"NID_B");
    HotKeyMap& appKeys = app->GetGlobalHotKeyManager()->GetHotKeyMap();
    appKeys.AddKeyCode(key(u"Shift+VKEY_A"), u"NID_A");
    appKeys.AddKeyCode(key(u"Shift+VKEY_B"), u"NID_B");
    appKeys.AddKeyCode(shiftC, u"NID_C");
    appKeys.AddKeyCode(key(u"Shift+VKEY_E"), u"NID_E");
    RCPtr<LMenuDescriptor> menu = MakeMenu({u"A", u"B", u"C", u"D", u"E", u"Sub>"});
    menu->GetItem(4)->SetHotKeyText(u"F9");
    // NID_X is bound nowhere; renamed to NID_A, the submenu's item can only get a text if the
    // filling goes down into submenus.
    menu->GetItem(5)->GetItem(0)->SetNotificationName(u"NID_A");
    // The texts are looked up in this call, so the three key maps and the given F9 have to be in
    // place before it.
    ASSERT_EQ(popup->SetMenuDescriptor(menu), S_OK);

    const RCPtr<LMenuDescriptor>& shown = popup->GetMenuDescriptor();
    struct Case {
        uint32_t item;
        WideString text;
        const char* what;
    };
    // NID_A is bound on all three levels and takes Ctrl+A from the owner, NID_B on two and takes
    // the window's Alt+B, NID_C only in the application. NID_E has the binding Shift+E, yet its
    // given F9 wins.
    const Case cases[] = {
        {0, FormatKeyCombination(ctrlA), "the control's own binding first"},
        {1, FormatKeyCombination(altB), "then the window's"},
        {2, FormatKeyCombination(shiftC), "then the application's"},
        {3, WideString(), "no binding, no text"},
        {4, WideString(u"F9"), "a given text stays"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Narrow(shown->GetItem(c.item)->GetHotKeyText()), Narrow(c.text)) << c.what;
    EXPECT_EQ(Narrow(shown->GetItem(5)->GetItem(0)->GetHotKeyText()), Narrow(FormatKeyCombination(ctrlA)))
        << "submenus are filled too";
    const RCPtr<LControl>& label = popup->GetRowControl(0)->GetChildControl(WideString(u"hotKeyLabel"));
    ASSERT_TRUE(label);
    EXPECT_EQ(Narrow(label->GetText()), Narrow(FormatKeyCombination(ctrlA))) << "the row shows it";
}

TEST_F(PopupMenuTest, AClickQueuesTheCommandOnTheWindowDeliveredOnceAtTheDrain)
{
    const RCPtr<LPopupMenu> popup = MakePopup(MakeMenu({u"Open", u"Save", u"Close"}));
    ASSERT_TRUE(popup);
    const RCPtr<CommandLog> log(new CommandLog());
    // Two logs keep the two routes apart: this one hears the commands at the window, the other
    // hears the popup itself.
    log->Watch(RCPtr<LNotificationDistributor>(window.Get()), {u"NID_Open", u"NID_Save", u"NID_Close"});
    const RCPtr<CommandLog> activated(new CommandLog());
    activated->Watch(RCPtr<LNotificationDistributor>(popup.Get()), {NID_ITEM_ACTIVATED});

    Press(RowCentre(*popup, 1));
    Release(RowCentre(*popup, 1));
    EXPECT_TRUE(log->entries.empty()) << "nothing before the drain";
    EXPECT_FALSE(activated->entries.empty());
    window->ProcessQueue(false);
    // The number is the menu index carried by the payload, here row 1. All three names are
    // watched, so a command from a neighbouring row would show up too.
    EXPECT_EQ(log->entries, (std::vector<std::string>{"NID_Save 1"}));
    window->ProcessQueue(false);
    EXPECT_EQ(log->entries.size(), 1u) << "delivered once";
    EXPECT_FALSE(popup->IsDisplayed(false)) << "a chosen item closes the menu";
}

TEST_F(PopupMenuTest, ASeparatorAndADisabledItemCannotBeChosen)
{
    RCPtr<LMenuDescriptor> menu = MakeMenu({u"Open", u"-", u"Save"});
    // Must come before MakePopup, because the popup copies the menu and would miss a later change.
    menu->GetItem(2)->SetEnabled(false);
    const RCPtr<LPopupMenu> popup = MakePopup(menu);
    ASSERT_TRUE(popup);
    const RCPtr<CommandLog> log(new CommandLog());
    log->Watch(RCPtr<LNotificationDistributor>(window.Get()), {u"NID_Open", u"NID_Save"});
    for (int32_t item : {1, 2}) {
        Press(RowCentre(*popup, item));
        Release(RowCentre(*popup, item));
    }
    window->ProcessQueue(false);
    EXPECT_TRUE(log->entries.empty());
    // MenuItemInfo lists enabled, checked, label. Disabling and checking a separator is accepted
    // with S_OK but changes nothing, so callers can't tell from the result.
    EXPECT_EQ(popup->SetItemInfo(1, MenuItemInfo{false, true, WideString()}), S_OK);
    EXPECT_TRUE(popup->GetMenuDescriptor()->GetItem(1)->IsEnabled()) << "a separator keeps its states";
    // The menu has items 0 to 2, so 3 is the first index past the end.
    EXPECT_EQ(popup->SetItemInfo(3, MenuItemInfo{}), E_INVALIDARG);
    // The values equal the item's present ones, and the call reports that with 1 instead of S_OK.
    // Both are success codes, so SUCCEEDED would not tell them apart.
    EXPECT_EQ(popup->SetItemInfo(0, MenuItemInfo{true, false, WideString(u"Open")}), 1) << "unchanged";
    EXPECT_EQ(popup->SetItemInfo(0, MenuItemInfo{true, true, WideString(u"Open all")}), S_OK);
    EXPECT_TRUE(popup->IsItemChecked(0));
    EXPECT_EQ(Narrow(popup->GetRowControl(0)->GetText()), "Open all");
}

// Decides item states: checks NID_Save and disables NID_Close.
class StateOwner : public LControl {
public:
    // Never placed in the window's control tree; it serves only through the updater it hands out.
    StateOwner() : LControl(nullptr, WideString(u"owner")) {}
    // Decides by notification name and ignores the index, so the order of the items doesn't
    // matter. Both flags are written on every call, and the label in info is left as it came.
    HRESULT IsCommandEnabled(const RCPtr<LMenuDescriptor>&, int32_t, const Text& name, MenuItemInfo& info) override
    {
        info.checked = name == u"NID_Save";
        info.enabled = name != u"NID_Close";
        return 1;
    }

protected:
    // Protected, so that the object lives on the heap under its reference count and can't be put
    // on the stack or deleted directly.
    ~StateOwner() override = default;
};

TEST_F(PopupMenuTest, ShowingThePopupAsksTheUpdaterForItemStates)
{
    const RCPtr<LPopupMenu> popup = MakePopup(MakeMenu({u"Open", u"Save", u"Close"}));
    ASSERT_TRUE(popup);
    // MakePopup has shown the popup before there was an updater; it is hidden first so that the
    // later SetVisible is a real showing.
    popup->SetVisible(false);
    const RCPtr<StateOwner> owner(new StateOwner());
    popup->SetMenuItemUpdater(owner->GetMenuItemUpdater());
    popup->SetVisible(true);
    EXPECT_TRUE(popup->IsItemChecked(1));
    EXPECT_FALSE(popup->GetMenuDescriptor()->GetItem(2)->IsEnabled());
    // Checked on the row control as well as on the descriptor, since the two hold the state
    // separately and must agree.
    EXPECT_FALSE(popup->GetRowControl(2)->IsEnabled(false));
    EXPECT_TRUE(popup->GetMenuDescriptor()->GetItem(0)->IsEnabled());
}

TEST_F(PopupMenuTest, ASubmenuOpensAfterTheHoverDelayAndClosesAfterLeavingIt)
{
    const RCPtr<LPopupMenu> popup = MakePopup(MakeMenu({u"Open", u"Export>", u"Close"}));
    ASSERT_TRUE(popup);
    Move(RowCentre(*popup, 1));
    EXPECT_EQ(popup->GetCurrentItem(), 1);
    EXPECT_TRUE(popup->IsHoverTimerRunning());
    // The clock goes from 5000 to 5250, exactly the delay. The submenu opens only once more than
    // 250 ms have passed, so the extra millisecond below tips it.
    Wait(*popup, 250);
    EXPECT_FALSE(popup->GetOpenSubMenu()) << "250 ms is not yet more than the delay";
    Wait(*popup, 1);
    const RCPtr<LPopupMenu> submenu = popup->GetOpenSubMenu();
    ASSERT_TRUE(submenu);
    EXPECT_TRUE(submenu->IsSubMenu());
    EXPECT_EQ(Narrow(submenu->GetName()), "submenu");
    // The submenu works on the very item inside the parent's copy, not on a copy of its own.
    EXPECT_EQ(submenu->GetMenuDescriptor().Get(), popup->GetMenuDescriptor()->GetItem(1).Get());
    EXPECT_EQ(submenu->GetItemCount(), 2);
    EXPECT_TRUE(submenu->IsDisplayed(true));
    EXPECT_TRUE(popup->IsInMenuChain(submenu.Get()));
    EXPECT_TRUE(submenu->IsInMenuChain(popup.Get()));
    // The row's centre plus half its width is its right edge.
    EXPECT_EQ(submenu->GetRootPosition().x, RowCentre(*popup, 1).x + popup->GetItemRect(1).width / 2)
        << "at the right edge of its item's row";

    // Moving to a plain item starts the close; coming back into the submenu cancels it.
    Move(RowCentre(*popup, 2));
    EXPECT_TRUE(popup->IsHoverTimerRunning());
    // 200 ms leave the close pending. The further 300 ms after the return would take it well past
    // the delay, so the submenu survives only if the timer was really stopped.
    Wait(*popup, 200);
    Move(RowCentre(*submenu, 0));
    EXPECT_FALSE(popup->IsHoverTimerRunning());
    EXPECT_EQ(popup->GetCurrentItem(), 1) << "the parent selects the submenu's item again";
    Wait(*popup, 300);
    EXPECT_EQ(popup->GetOpenSubMenu().Get(), submenu.Get());

    Move(RowCentre(*popup, 2));
    Wait(*popup, 251);
    EXPECT_FALSE(popup->GetOpenSubMenu()) << "closed 250 ms after moving to a plain item";
}

TEST_F(PopupMenuTest, EnterOnASubmenuItemOpensItWithoutActivation)
{
    const RCPtr<LPopupMenu> popup = MakePopup(MakeMenu({u"Open", u"Export>"}));
    ASSERT_TRUE(popup);
    // Keys are dispatched through the window, so the popup needs the focus to receive them.
    popup->SetFocus(true);
    const RCPtr<CommandLog> activated(new CommandLog());
    activated->Watch(RCPtr<LNotificationDistributor>(popup.Get()), {NID_ITEM_ACTIVATED});
    popup->SetSelectedIndex(1, -1, true);
    Key(kEnter);
    RCPtr<LPopupMenu> submenu = popup->GetOpenSubMenu();
    ASSERT_TRUE(submenu);
    EXPECT_EQ(submenu->GetCurrentItem(), 0) << "the submenu selects its first row";
    EXPECT_TRUE(activated->entries.empty());
    EXPECT_TRUE(popup->IsDisplayed(true)) << "the menu stays open";

    // Keys go on in the submenu: Down, Enter choose Y of the submenu; Left would close it.
    const RCPtr<CommandLog> log(new CommandLog());
    log->Watch(RCPtr<LNotificationDistributor>(window.Get()), {u"NID_X", u"NID_Y"});
    Key(kDown);
    EXPECT_EQ(submenu->GetCurrentItem(), 1);
    Key(kLeft);
    EXPECT_FALSE(popup->GetOpenSubMenu());
    Key(kRight);
    // Asked for again, because the pointer held so far belongs to the submenu that Left closed.
    // The reopened one starts on row 0, so one Down reaches Y.
    submenu = popup->GetOpenSubMenu();
    ASSERT_TRUE(submenu);
    Key(kDown);
    Key(kEnter);
    window->ProcessQueue(false);
    // The index counts within the submenu: Y is its second item, hence 1.
    EXPECT_EQ(log->entries, (std::vector<std::string>{"NID_Y 1"}));
    // Exactly one report, although Enter was pressed twice: the first press only opened the
    // submenu.
    EXPECT_EQ(activated->entries, (std::vector<std::string>{"NID_ITEM_ACTIVATED"}))
        << "the top popup reports the choice made in its submenu";
}

TEST_F(PopupMenuTest, EscapeClosesAndRemovesAContextMenu)
{
    const RCPtr<LPopupMenu> popup = MakePopup(MakeMenu({u"Open", u"Save"}));
    ASSERT_TRUE(popup);
    popup->SetFocus(true);
    Key(kEscape);
    EXPECT_TRUE(popup->IsClosing());
    EXPECT_FALSE(popup->IsDisplayed(false));
    // Escape hides the popup at once but leaves it among the children until the deferred removals
    // run. The test's own reference keeps the object alive past that.
    main_->FlushDeferredRemovals();
    EXPECT_FALSE(main_->GetChildControl(WideString(u"popup"))) << "removed from its control";
}

// One position of the parent popup and the side on which its submenu must open.
struct EdgeCase {
    const char* what;
    Place popup;
    bool left;
};

// PopupMenuTest is a gtest fixture already, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SubmenuEdgeTest : public PopupMenuTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(SubmenuEdgeTest, FlipsInsideTheWindow)
{
    const EdgeCase& edge = GetParam();
    const RCPtr<LPopupMenu> popup = MakePopup(MakeMenu({u"Open", u"Export>"}), edge.popup, {0, 0, 400, 200});
    ASSERT_TRUE(popup);
    // Opens the submenu directly, with no hover delay to wait out.
    ASSERT_EQ(popup->OpenSubMenu(1), S_OK);
    const RCPtr<LPopupMenu> submenu = popup->GetOpenSubMenu();
    ASSERT_TRUE(submenu);
    const PointT<double> at = submenu->GetRootPosition();
    const PointT<double> parent = popup->GetRootPosition();
    const double rowRight = parent.x + popup->GetVisualPartRect(-1).x + popup->GetItemRect(1).x + popup->GetItemRect(1).width;
    // On the left the submenu may overlap its parent's left edge by at most one unit; on the right
    // it must start exactly at the row's edge.
    if (edge.left)
        EXPECT_LE(at.x + submenu->GetSize().x, parent.x + 1) << edge.what;
    else
        EXPECT_EQ(at.x, rowRight) << edge.what;
    EXPECT_GE(at.x, 0) << edge.what;
    EXPECT_LE(at.y + submenu->GetSize().y, 200) << edge.what;
    EXPECT_GE(at.y, parent.y) << edge.what << ": never above the top of its parent";
    EXPECT_EQ(popup->OpenSubMenu(0), E_INVALIDARG) << "a plain item has no submenu";
}

// In the 400 by 200 window a popup of width 160 at x 230 ends at 390 and leaves 10 on the right.
// At y 150 the second row starts near 170, and two rows of 20 from there would reach 210. The
// cases are named by index, since gtest allows no spaces in test names.
INSTANTIATE_TEST_SUITE_P(Edges, SubmenuEdgeTest, ::testing::Values(
    EdgeCase{"room on the right", {20, 20, kMenuWidth, kMenuRowHeight}, false},
    EdgeCase{"the right edge flips it left", {230, 20, kMenuWidth, kMenuRowHeight}, true},
    EdgeCase{"the bottom edge moves it up", {20, 150, kMenuWidth, kMenuRowHeight}, false},
    EdgeCase{"right and bottom together", {230, 150, kMenuWidth, kMenuRowHeight}, true}),
    [](const ::testing::TestParamInfo<EdgeCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(PopupMenuTest, AContextMenuAtTheMouseStaysInsideTheWindow)
{
    const RCPtr<LPopupMenu> popup = MakePopup(MakeMenu({u"Open", u"Save", u"Close"}));
    ASSERT_TRUE(popup);
    popup->SetVisible(false);
    // Only the mouse position of the OS services is set, with no move event. From here 10 units
    // remain to each far edge, so the popup is pushed back until its right and bottom edges touch
    // the window's.
    services.mouse = {390, 290};
    EXPECT_EQ(popup->ShowAtMousePosition(), S_OK);
    EXPECT_TRUE(popup->IsDisplayed(true));
    EXPECT_TRUE(popup->HasFocus());
    const PointT<double> at = popup->GetRootPosition();
    EXPECT_EQ(at.x + popup->GetSize().x, 400);
    EXPECT_EQ(at.y + popup->GetSize().y, 300);
    // The second call comes while the popup is still shown and must place it anew.
    services.mouse = {-5, 10};
    popup->ShowAtMousePosition();
    EXPECT_EQ(popup->GetRootPosition().x, 0) << "never at a negative position";
}

TEST_F(PopupMenuTest, RescalingAsksForOneIdleStepHoweverOftenItIsCalled)
{
    const RCPtr<LPopupMenu> popup = MakePopup(MakeMenu({u"Open", u"Save"}));
    ASSERT_TRUE(popup);
    // Building the popup may have left requests of its own, so the test compares with this count
    // and not with zero.
    const int32_t before = popup->GetIdleRequestCount();
    popup->SetScaleXY(1.0, 1.5);
    popup->SetScaleXY(1.5, 2.0);
    popup->SetScaleXY(2.0, 1.0);
    EXPECT_TRUE(popup->IsRescalePending());
    EXPECT_EQ(popup->GetIdleRequestCount(), before + 1);
    popup->RunIdleStep();
    EXPECT_FALSE(popup->IsRescalePending());
    EXPECT_EQ(popup->GetIdleRequestCount(), before);
}

TEST_F(PopupMenuTest, TheMenuComesFromThePopupsOwnStringTable)
{
    // Each key gives a position and then a name: "1.-" is a separator, "2.More." a submenu whose
    // entries start with "More.", and the text after the bar becomes the help text. LABEL is no
    // item, so five entries give three items and one below More.
    Build({PopupDescriptor(u"popup", {20, 20, kMenuWidth, kMenuRowHeight},
        Strings({{u"LABEL", u"Edit"}, {u"0.NID_CUT", u"Cut|Cuts the selection"}, {u"1.-", u""},
            {u"2.More.", u"More"}, {u"More.0.NID_PASTE", u"Paste"}}))});
    const RCPtr<LPopupMenu> popup = Child<LPopupMenu>(u"popup");
    ASSERT_TRUE(popup);
    ASSERT_TRUE(popup->GetMenuDescriptor());
    EXPECT_EQ(popup->GetItemCount(), 3);
    EXPECT_EQ(Narrow(popup->GetMenuDescriptor()->GetItem(0)->GetHelpText()), "Cuts the selection");
    EXPECT_EQ(popup->GetMenuDescriptor()->GetItem(2)->GetItemCount(), 1u);
}

TEST(MenuActivationParam, RecordsComeFromTheirPoolAndTheLastFreedIsReusedFirst)
{
    // The pool is shared by the whole process and other tests may have filled it, so block counts
    // are compared with each other or with a lower bound.
    LMenuActivationParam::Pool& pool = LMenuActivationParam::GetPool();
    const void* first = nullptr;
    {
        const RCPtr<LMenuActivationParam> chosen = LMenuActivationParam::Create(RCPtr<LMenuDescriptor>(), 3);
        // Kept for its address only; the record is freed at the end of this scope and must not be
        // read through it.
        first = chosen.Get();
        EXPECT_GE(pool.GetBlockCount(), 1u);
    }
    const uint32_t blocks = pool.GetBlockCount();
    const RCPtr<LMenuActivationParam> again = LMenuActivationParam::Create(RCPtr<LMenuDescriptor>(), 5);
    EXPECT_EQ(static_cast<const void*>(again.Get()), first);
    // The reused record carries the new index and nothing of the earlier 3.
    EXPECT_EQ(again->m_index, 5);
    EXPECT_EQ(pool.GetBlockCount(), blocks);
}

} // namespace
} // namespace KX::Testing
