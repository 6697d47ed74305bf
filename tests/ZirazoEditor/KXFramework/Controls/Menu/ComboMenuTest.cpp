// Combo menus alone and side by side as a menu bar, and the main menu's entries, insertion and
// menus from its string table.

#include "MenuTestSupport.h"

#include <gtest/gtest.h>

namespace KX::Testing {
namespace {

// Entries are 60 by 20 and stand side by side from x = 0 without gaps, so an index alone gives an
// entry's place. BuildBar, the main menu's template and Centre all rely on these two values; a gap
// or an offset in one of them would send the pointer to the wrong entry.
constexpr double kEntryWidth = 60;
constexpr double kEntryHeight = 20;

// The centre of the entry at a position of a bar starting at the window's left edge.
PointT<int32_t> Centre(int32_t entry)
{
    // Entry 2 gives x = 2 * 60 + 30 = 150 and y = 10. The products are doubles and are cast
    // because pointer events take whole pixels.
    return {int32_t(entry * kEntryWidth + kEntryWidth / 2), int32_t(kEntryHeight / 2)};
}

// Three separate combo menus act as a bar here without any bar control above them. The tests drive
// them with pointer and key events at Centre and read the result back through OpenEntries.
class ComboMenuTest : public MenuWindowFixture {
protected:
    // The ASSERT inside needs a function returning void, as it leaves by a plain return. It ends
    // this helper only, not the test that called it.
    void BuildBar()
    {
        Build({ComboMenuDescriptor(u"first", {0, 0, kEntryWidth, kEntryHeight}, 1),
            ComboMenuDescriptor(u"second", {kEntryWidth, 0, kEntryWidth, kEntryHeight}, 2),
            ComboMenuDescriptor(u"third", {2 * kEntryWidth, 0, kEntryWidth, kEntryHeight}, 3)});
        for (const char16_t* name : {u"first", u"second", u"third"}) {
            const RCPtr<LComboMenu> entry = Child<LComboMenu>(name);
            ASSERT_TRUE(entry);
            // Commands go to the window's queue, so a chosen item reaches a log only once the test
            // calls ProcessQueue.
            entry->GetPopupMenu()->SetMenuReceiver(RCPtr<LNotificationQueue>(window.Get()));
            entry->GetPopupMenu()->SetMenuDescriptor(MakeMenu({u"Open", u"Save"}));
        }
    }
    // Gives the names of the open entries in bar order, each followed by a blank. Comparing the
    // whole string shows which entry is open and also that no other stayed open: two at once would
    // read "first third ".
    std::string OpenEntries() const
    {
        std::string open;
        for (const char16_t* name : {u"first", u"second", u"third"})
            if (Child<LComboMenu>(name)->IsMenuOpen())
                open += Narrow(WideString(name)) + " ";
        return open;
    }
};

TEST_F(ComboMenuTest, APressOpensAndMovingAlongTheBarSwitchesWithoutAPress)
{
    BuildBar();
    const RCPtr<LComboMenu> first = Child<LComboMenu>(u"first");
    EXPECT_FALSE(first->GetPopupMenu()->IsAutoClose()) << "the combo menu closes its popup itself";
    Move(Centre(0));
    EXPECT_EQ(first->GetActiveLookIndex(), LComboMenu::kLookHover);
    EXPECT_EQ(OpenEntries(), "") << "hovering alone opens nothing";
    // Press and release are both sent before the check, so the popup has to outlast the release.
    Press(Centre(0));
    Release(Centre(0));
    EXPECT_EQ(OpenEntries(), "first ");
    EXPECT_EQ(first->GetActiveLookIndex(), LComboMenu::kLookOpen);
    // The pointer jumps from entry 0 to entry 2 without touching entry 1, then goes back to 1, so
    // switching must work across a gap and in both directions.
    Move(Centre(2));
    EXPECT_EQ(OpenEntries(), "third ");
    Move(Centre(1));
    EXPECT_EQ(OpenEntries(), "second ");
    // The first entry was closed by the pointer opening another one, not by a press of its own,
    // and must still drop its open look.
    EXPECT_EQ(first->GetActiveLookIndex(), LComboMenu::kLookNormal);
}

TEST_F(ComboMenuTest, ChoosingAnItemHidesThePopupAndTheCommandGoesToTheReceiver)
{
    BuildBar();
    const RCPtr<LComboMenu> first = Child<LComboMenu>(u"first");
    const RCPtr<CommandLog> log(new CommandLog());
    // Both commands are watched, so a choice that hit the wrong row would show up as NID_Open
    // instead of leaving the log empty.
    log->Watch(RCPtr<LNotificationDistributor>(window.Get()), {u"NID_Open", u"NID_Save"});
    Press(Centre(0));
    Release(Centre(0));
    ASSERT_TRUE(first->IsMenuOpen());
    const RCPtr<LPopupMenu> popup = first->GetPopupMenu();
    Move(RowCentre(*popup, 1));
    Press(RowCentre(*popup, 1));
    Release(RowCentre(*popup, 1));
    // Checked before the queue runs: hiding the popup must not wait for the command to be
    // delivered.
    EXPECT_FALSE(first->IsMenuOpen());
    window->ProcessQueue(false);
    // The number after the name equals the row that was chosen, here 1 for "Save".
    EXPECT_EQ(log->entries, (std::vector<std::string>{"NID_Save 1"}));
}

// A choice made in a submenu, then the same row again: the popup shown anew has no row chosen,
// so pointing at the row opens its submenu on the hover delay as the first time.
TEST_F(ComboMenuTest, TheRowChosenLastOpensItsSubmenuAgain)
{
    BuildBar();
    const RCPtr<LComboMenu> first = Child<LComboMenu>(u"first");
    const RCPtr<LPopupMenu> popup = first->GetPopupMenu();
    // Replaces the Open and Save menu that BuildBar gave this entry. The row "Export>" carries a
    // submenu whose first row sends NID_X.
    popup->SetMenuDescriptor(MakeMenu({u"Open", u"Export>"}));
    const RCPtr<CommandLog> log(new CommandLog());
    log->Watch(RCPtr<LNotificationDistributor>(window.Get()), {u"NID_X"});
    // The second turn is the one that matters: a row still marked as current from the first choice
    // would make pointing at it no change, and no submenu would open.
    for (const char* turn : {"first", "second"}) {
        SCOPED_TRACE(turn);
        Press(Centre(0));
        Release(Centre(0));
        ASSERT_TRUE(first->IsMenuOpen());
        EXPECT_EQ(popup->GetCurrentItem(), -1) << "no row chosen in a popup shown anew";
        Move(RowCentre(*popup, 1));
        // No press is sent to the row, so only the time spent on it can open the submenu.
        Wait(*popup, 251);
        const RCPtr<LPopupMenu> submenu = popup->GetOpenSubMenu();
        ASSERT_TRUE(submenu) << "no submenu on the hover delay";
        Move(RowCentre(*submenu, 0));
        Press(RowCentre(*submenu, 0));
        Release(RowCentre(*submenu, 0));
        // A choice in the submenu closes the whole chain up to the combo menu, not just the
        // submenu.
        EXPECT_FALSE(first->IsMenuOpen());
    }
    // The queue runs once after both turns, so the two commands come out together and neither may
    // have replaced the other.
    window->ProcessQueue(false);
    EXPECT_EQ(log->entries, (std::vector<std::string>{"NID_X 0", "NID_X 0"}));
}

// A keyboard user leaves an open menu with Escape, and opens the focused menu button with Return.
TEST_F(ComboMenuTest, EscapeClosesTheComboMenusPopupAndReturnOpensItAgain)
{
    BuildBar();
    Press(Centre(1));
    Release(Centre(1));
    ASSERT_EQ(OpenEntries(), "second ");
    // No pointer event comes between this key and the next one, so Return finds the entry only if
    // closing by Escape leaves the focus on it.
    Key(0x201b0000u);
    EXPECT_EQ(OpenEntries(), "") << "Escape left the popup open";
    Key(0x200d0000u);
    EXPECT_EQ(OpenEntries(), "second ") << "Return on the focused entry opened nothing";
    // The popup is open again from Return, which makes this press a toggle: it has to close the
    // popup, not open it anew as the first press did.
    Press(Centre(1));
    Release(Centre(1));
    EXPECT_EQ(OpenEntries(), "") << "a press on the open entry closes it";
}

TEST_F(ComboMenuTest, APopupThatWouldLeaveTheRootMovesLeft)
{
    // The entry starts at x = 300 in a root 400 wide, which leaves 100 for a popup aligned with
    // it. A popup no wider than that would fit without moving, and the check on the right edge
    // would no longer hold.
    Build({ComboMenuDescriptor(u"menu", {300, 0, kEntryWidth, kEntryHeight})});
    const RCPtr<LComboMenu> menu = Child<LComboMenu>(u"menu");
    ASSERT_TRUE(menu);
    menu->GetPopupMenu()->SetMenuReceiver(RCPtr<LNotificationQueue>(window.Get()));
    menu->GetPopupMenu()->SetMenuDescriptor(MakeMenu({u"Open"}));
    // Opened by a direct call, so the placement is tested without any pointer position playing a
    // part.
    ASSERT_EQ(menu->ShowDropDown(true), S_OK);
    const RCPtr<LPopupMenu> popup = menu->GetPopupMenu();
    // Position and width are added so that the check holds for whatever width the popup takes from
    // its contents, as long as it has to move.
    EXPECT_EQ(popup->GetRootPosition().x + popup->GetSize().x, 400) << "ends at the root's right edge";
    EXPECT_TRUE(popup->IsDisplayed(true));
    EXPECT_GE(popup->GetRootPosition().y, kEntryHeight) << "below the entry";
}

// ---------------------------------------------------------------- the main menu

RCPtr<LControlDescriptor> MainMenuDescriptor(const RCPtr<LStringTable>& table = {})
{
    // Entries added by InsertMenu are modelled on this child, and the first of them takes its
    // place at x = 0. The bar reports through IsTemplateFound whether it found the child.
    RCPtr<LControlDescriptor> templateMenu = ComboMenuDescriptor(u"templateMenu", {0, 0, kEntryWidth, kEntryHeight});
    RCPtr<LControlDescriptor> bar = Described(LMainMenu::kSkinClassName, u"mainMenu", FixedLayout(0, 0, 400, kEntryHeight),
        TextLooks(0xFF202020u, 0), table);
    return WithChildren(bar, {templateMenu});
}

// MakeBar builds a window holding just the main menu, and Bar turns the visible state into one
// string, so a whole bar can be compared before and after a change.
class MainMenuTest : public MenuWindowFixture {
protected:
    // The pointer is empty if the control was not made, which is why the tests assert it before
    // they use it.
    RCPtr<LMainMenu> MakeBar(const RCPtr<LStringTable>& table = {})
    {
        Build({MainMenuDescriptor(table)});
        return Child<LMainMenu>(u"mainMenu");
    }
    // Writes "name:text:first label " for an entry, with "-" as the label when it has no menu or
    // an empty one. A bar with menus A and B reads "A:A:a B:B:b ".
    static std::string Bar(const LMainMenu& bar)
    {
        std::string text;
        for (uint32_t index = 0; index < bar.GetMenuEntryCount(); ++index) {
            // The control and its menu are fetched separately by the same index, so a shift that
            // moved the one without the other would show in the text.
            const RCPtr<LComboMenu> entry = bar.GetMenuEntry(int32_t(index));
            const RCPtr<LMenuDescriptor> menu = bar.GetSubMenu(int32_t(index));
            text += Narrow(entry->GetName()) + ":" + Narrow(entry->GetText()) + ":"
                + (menu && menu->GetItemCount() > 0 ? Narrow(menu->GetItem(0)->GetLabel()) : "-") + " ";
        }
        return text;
    }
};

TEST_F(MainMenuTest, InsertingAtTheFrontShiftsTheContentsAndKeepsTheControls)
{
    const RCPtr<LMainMenu> bar = MakeBar();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->IsTemplateFound());
    EXPECT_EQ(bar->GetMenuEntryCount(), 0u);
    // On success the result is the position the entry took, so a caller can tell where it landed;
    // a refusal gives a failing HRESULT, which is negative.
    EXPECT_EQ(bar->InsertMenu(0, u"A", u"A", MakeMenu({u"a"})), 0);
    EXPECT_EQ(bar->InsertMenu(1, u"B", u"B", MakeMenu({u"b"})), 1);
    ASSERT_EQ(Bar(*bar), "A:A:a B:B:b ");
    // Held across the next insertion to show that the control at the left edge stays the same
    // object and merely gets new contents.
    const RCPtr<LComboMenu> left = bar->GetMenuEntry(0);
    EXPECT_EQ(left->GetRootPosition().x, 0) << "the first entry takes the template's place";
    EXPECT_EQ(bar->GetMenuEntry(1)->GetRootPosition().x, kEntryWidth) << "the next starts at its right edge";

    const RCPtr<LMenuDescriptor> m = MakeMenu({u"new"});
    EXPECT_EQ(bar->InsertMenu(0, u"N", u"New", m), 0);
    EXPECT_EQ(Bar(*bar), "N:New:new A:A:a B:B:b ");
    EXPECT_EQ(bar->GetMenuEntry(0).Get(), left.Get()) << "the controls stay where they are";
    // With the controls fixed and the contents moved along, the added control is the one at the
    // right end, at 2 * 60 = 120.
    EXPECT_EQ(bar->GetMenuEntry(2)->GetRootPosition().x, 2 * kEntryWidth);
    // Changes the caller's descriptor after the insertion; the bar would show "changed" if it had
    // kept a reference to it.
    m->GetItem(0)->SetLabel(u"changed");
    EXPECT_EQ(Narrow(bar->GetSubMenu(0)->GetItem(0)->GetLabel()), "new") << "the bar shows its own copy";
}

TEST_F(MainMenuTest, RefusedInsertionsLeaveTheBarAsItWas)
{
    const RCPtr<LMainMenu> bar = MakeBar();
    ASSERT_TRUE(bar);
    bar->InsertMenu(0, u"A", u"A", MakeMenu({u"a"}));
    bar->InsertMenu(1, u"B", u"B", MakeMenu({u"b"}));
    const std::string before = Bar(*bar);
    struct Case {
        const char* what;
        HRESULT result;
    };
    // All six calls run while the array is filled, before the first check, so the loop compares
    // the bar as it stands after the whole series. With two entries the valid insert positions are
    // 0 to 2, one more than SetSubMenu takes, which is why 3 is refused by the one and 2 by the
    // other.
    const Case cases[] = {
        {"a taken name", bar->InsertMenu(0, u"B", u"Other", MakeMenu({u"x"}))},
        {"a position past the user entries", bar->InsertMenu(3, u"C", u"C", MakeMenu({u"c"}))},
        {"a negative position", bar->InsertMenu(-1, u"C", u"C", MakeMenu({u"c"}))},
        {"a before name no entry has", bar->InsertMenuBefore(u"Z", u"C", u"C", MakeMenu({u"c"}))},
        {"a position past the entries", bar->SetSubMenu(2, MakeMenu({u"c"}))},
        {"no menu", bar->SetSubMenu(0, RCPtr<LMenuDescriptor>())},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result, E_INVALIDARG) << c.what;
        EXPECT_EQ(Bar(*bar), before) << c.what;
    }
    EXPECT_EQ(bar->InsertMenuBefore(u"", u"C", u"C", MakeMenu({u"c"})), 2) << "an empty before name appends";
    // Inserted between A and B after C was appended at 2, so B and C both move up by one.
    EXPECT_EQ(bar->InsertMenu(1, u"D", u"D", MakeMenu({u"d"})), 1);
    EXPECT_EQ(Bar(*bar), "A:A:a D:D:d B:B:b C:C:c ");
    EXPECT_EQ(Narrow(bar->GetMenuEntryName(1)), "D");
    // Four entries make 4 the first index past the end. Reading there, or at -1, gives an empty
    // name or an empty pointer and is no error.
    EXPECT_TRUE(bar->GetMenuEntryName(4).IsEmpty());
    EXPECT_FALSE(bar->GetMenuEntry(4));
    EXPECT_FALSE(bar->GetSubMenu(-1));
}

TEST_F(MainMenuTest, LabelsAndMenusComeFromTheStringTable)
{
    // The number after MENU_LABEL pairs a label with the CONTEXT_MENU entries of the same number.
    // The labels -3 and 99999 must be skipped: counting 99999 would make 100000 labels for two
    // menus, and a bar with more labels than menus gets no entries.
    const RCPtr<LMainMenu> bar = MakeBar(Strings({{u"MENU_LABEL.0", u"File"}, {u"MENU_LABEL.1", u"Edit"},
        {u"MENU_LABEL.-3", u"Ignored"}, {u"MENU_LABEL.99999", u"Ignored"}, {u"CONTEXT_MENU0.0.NID_OPEN", u"Open"},
        {u"CONTEXT_MENU1.0.NID_CUT", u"Cut"}, {u"CONTEXT_MENU1.1.NID_PASTE", u"Paste"}}));
    ASSERT_TRUE(bar);
    // The label serves both as the name and as the text of its entry.
    EXPECT_EQ(Bar(*bar), "File:File:Open Edit:Edit:Cut ");
    EXPECT_EQ(bar->GetSubMenu(1)->GetItemCount(), 2u);
}

TEST_F(MainMenuTest, MoreLabelsThanMenusGiveNoEntries)
{
    // Label 1 implies a label 0, so there are two labels against one menu. The bar then makes no
    // entry at all instead of pairing what it can.
    const RCPtr<LMainMenu> bar = MakeBar(Strings({{u"MENU_LABEL.1", u"Edit"}, {u"CONTEXT_MENU0.0.NID_OPEN", u"Open"}}));
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->GetMenuEntryCount(), 0u) << "label 1 alone makes two labels, the first empty";
}

// Unchecks nothing, disables NID_b.
class BarOwner : public LControl {
public:
    BarOwner() : LControl(nullptr, WideString(u"owner")) {}
    // Decides by the notification name alone and ignores the menu and the index. Only enabled is
    // written, so the check mark and the label keep what the caller put in.
    HRESULT IsCommandEnabled(const RCPtr<LMenuDescriptor>&, int32_t, const Text& name, MenuItemInfo& info) override
    {
        info.enabled = name != u"NID_b";
        return 1;
    }

protected:
    // Protected because the object is reference counted: it can't be placed on the stack or
    // deleted directly, only released.
    ~BarOwner() override = default;
};

TEST_F(MainMenuTest, TheOwnerDecidesItemStatesUntilItIsGone)
{
    const RCPtr<LMainMenu> bar = MakeBar();
    ASSERT_TRUE(bar);
    bar->InsertMenu(0, u"A", u"A", MakeMenu({u"a", u"b"}));
    RCPtr<BarOwner> owner(new BarOwner());
    EXPECT_EQ(bar->SetMenuOwner(owner->GetMenuItemUpdater()), S_OK);
    // Setting the updater that is already in place answers 1, still a success code but distinct
    // from the S_OK of a real change.
    EXPECT_EQ(bar->SetMenuOwner(owner->GetMenuItemUpdater()), 1);
    const RCPtr<LPopupMenu> popup = bar->GetMenuEntry(0)->GetPopupMenu();
    // The states are asked for when the popup opens, so the menu has to be shown before the items
    // are read: "b" sends NID_b and comes out disabled, "a" stays enabled.
    bar->GetMenuEntry(0)->ShowDropDown(true);
    EXPECT_FALSE(popup->GetMenuDescriptor()->GetItem(1)->IsEnabled());
    EXPECT_TRUE(popup->GetMenuDescriptor()->GetItem(0)->IsEnabled());
    bar->GetMenuEntry(0)->ShowDropDown(false);

    // The local pointer still keeps the object alive, so it is the detaching and not the
    // destruction that makes the bar's later query fail.
    owner->Detach();
    MenuItemInfo info;
    EXPECT_EQ(bar->IsCommandEnabled(popup->GetMenuDescriptor(), 0, u"NID_a", info), E_FAIL);
}

TEST_F(MainMenuTest, AChosenItemGivesTheFocusBack)
{
    Build({MainMenuDescriptor(),
        Described(kPanelClassName, u"editor", FixedLayout(0, 40, 100, 40, 0), TextLooks(0xFF101010u, 0))});
    const RCPtr<LMainMenu> bar = Child<LMainMenu>(u"mainMenu");
    const RCPtr<LControl> editor = main_->GetChildControl(WideString(u"editor"));
    ASSERT_TRUE(bar && editor);
    // The panel has to accept the focus first, or SetFocus on it would give the bar nothing to
    // remember.
    editor->SetNotFocusable(false);
    bar->InsertMenu(0, u"A", u"A", MakeMenu({u"a", u"b"}));
    editor->SetFocus(true);
    ASSERT_EQ(window->GetFocusControl().Get(), editor.Get());
    Press(Centre(0));
    Release(Centre(0));
    const RCPtr<LPopupMenu> popup = bar->GetMenuEntry(0)->GetPopupMenu();
    ASSERT_TRUE(popup->IsDisplayed(true));
    // While its menu is open the bar keeps the control that had the focus before the press; this
    // is what the focus returns to after the choice.
    EXPECT_EQ(bar->GetTargetControl().Get(), editor.Get());
    Move(RowCentre(*popup, 0));
    Press(RowCentre(*popup, 0));
    Release(RowCentre(*popup, 0));
    // Read without running the queue, so the focus has to be back as soon as the item is chosen.
    EXPECT_EQ(window->GetFocusControl().Get(), editor.Get());
}

TEST_F(MainMenuTest, ReSkinningKeepsTheUserEntries)
{
    const RCPtr<LMainMenu> bar = MakeBar();
    ASSERT_TRUE(bar);
    bar->InsertMenu(0, u"A", u"A", MakeMenu({u"a"}));
    bar->InsertMenu(1, u"B", u"B", MakeMenu({u"b"}));
    // The descriptor holds only the template entry. A and B exist solely in the bar, which has to
    // carry them over when the skin is applied again.
    bar->ApplyDescriptor(bar->GetDescriptor());
    EXPECT_EQ(Bar(*bar), "A:A:a B:B:b ");
}

} // namespace
} // namespace KX::Testing
