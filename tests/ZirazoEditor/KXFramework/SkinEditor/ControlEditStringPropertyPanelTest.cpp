// The control editor's list panel in its three skins: the mode its children give, the refills,
// the language combo's check and selection rules, the add, edit and remove flows through stand-in
// dialogs, and the children panel's context menu.

#include "ControlEditorPanelsTestSupport.h"

#include "KXFramework/ControlBase/Descriptors/LayoutDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/SkinDescriptor.h"
#include "KXFramework/SkinEditor/ControlEditStringPropertyPanel.h"
#include "KXFramework/ControlBase/Descriptors/MenuDescriptor.h"
#include "KXFramework/Controls/List/ListBoxItem.h"
#include "KXFramework/Controls/Menu/PopupMenu.h"
#include "KXFramework/Controls/NumericUpDown.h"

#include <string>

namespace KX::Testing {
namespace {

using StringsPanel = LControlEditStringPropertyPanel;

// Reads one column from the top row down, so the result also shows the sort order in the list.
// Note that GetItemText takes the column before the row.
std::vector<std::string> ColumnTexts(const LMultiColumnListBox& list, int32_t column)
{
    std::vector<std::string> texts;
    for (int32_t row = 0; row < list.GetItemCount(); ++row)
        texts.push_back(Narrow(list.GetItemText(column, row)));
    return texts;
}

// One string per language in the combo, with "+" behind the checked ones, so that a single
// comparison covers the order, the names and the checks. A combo without a list gives an empty
// result.
std::vector<std::string> Languages(const LCheckedComboBox& combo)
{
    std::vector<std::string> items;
    const RCPtr<LListBox> list = combo.GetListBox();
    for (int32_t index = 0; list && index < list->GetItemCount(); ++index)
        items.push_back(Narrow(list->GetItemText(index)) + (combo.GetCheckedListBox()->IsItemChecked(index) ? "+" : ""));
    return items;
}

// A new table at each call, so a test that edits it does not disturb another. TITLE has texts for
// the languages 9, 16 and 12, which the combo shows as English, Italian and French. OK has the
// English one alone, to make the fallback visible.
RCPtr<LStringTable> StringTexts()
{
    StringTableEntries entries;
    entries[WideString(u"TITLE")].strings[9] = WideString(u"Title");
    entries[WideString(u"TITLE")].strings[16] = WideString(u"Titolo");
    entries[WideString(u"TITLE")].strings[12] = WideString(u"Titre");
    entries[WideString(u"OK")].strings[9] = WideString(u"OK");
    return LStringTable::Create(entries);
}

// A child with its own skin and layout descriptors. The three numbers are the ones the children
// panel shows in its columns 2, 3 and 4: layout order, tab stop and z order.
RCPtr<LControlDescriptor> Child(const char16_t* className, const char16_t* name, int32_t order, int32_t tab, int32_t z)
{
    // The owner class and owner skin given here are the class and name of the control that Edited
    // builds, so the child is declared by the control it is put into.
    RCPtr<LControlDescriptor> child(new LControlDescriptor(WideString(className), WideString(name),
                                                           WideString(u"Test.Owner"), WideString(u"edited")));
    child->SetSkinDescriptor(MakeSkinDescriptor(WideString(u"default"), WideString(className), WideString(), WideString(), WideString()));
    RCPtr<LLayoutDescriptor> layout(new LLayoutDescriptor());
    layout->layoutOrder = order;
    layout->tabStop = tab;
    layout->zOrder = z;
    child->SetLayout(layout);
    return child;
}

// The control whose children the panel lists. Its skin descriptor is set before the children are
// inserted, because that is where they are kept: the tests read them back through
// GetSkinDescriptor()->GetSubControls().
RCPtr<LControlDescriptor> Edited(std::initializer_list<RCPtr<LControlDescriptor>> children)
{
    RCPtr<LControlDescriptor> edited(new LControlDescriptor(WideString(u"Test.Owner"), WideString(u"edited"),
                                                            WideString(), WideString()));
    edited->SetSkinDescriptor(MakeSkinDescriptor(WideString(u"edited"), WideString(u"Test.Owner"), WideString(), WideString(), WideString()));
    edited->SetLayout(RCPtr<LLayoutDescriptor>(new LLayoutDescriptor()));
    for (const RCPtr<LControlDescriptor>& child : children)
        edited->InsertSubControl(child);
    return edited;
}

// Adds to the panels fixture what the list panel needs: resetting its static dialogs and hook,
// clicking a button without the mouse, and choosing the factory application's languages.
class ControlEditStringPropertyPanelTest : public ControlEditorPanelsFixture {
protected:
    void TearDown() override
    {
        StringsPanel::SetEntryDialogs(StringsPanel::EntryDialogs());
        StringsPanel::SetGoToChildHook(StringsPanel::GoToChildHook());
        ControlEditorPanelsFixture::TearDown();
    }
    void Click(StringsPanel& panel, const RCPtr<LButton>& button)
    {
        // Calls the panel's handler directly with the button as sender, which is how the panel
        // tells Add, Edit and Remove apart. The notification is null, so this handler must not
        // rely on one. Whether the button is enabled plays no part.
        panel.OnButtonClick(RCPtr<LNotificationDistributor>(button.Get()), RCPtr<LNotification>());
    }
    void SetFactoryLanguages(uint32_t current, std::initializer_list<uint32_t> locales)
    {
        Array<uint32_t> list;
        for (uint32_t locale : locales)
            list.Add(locale);
        application->SetLocales(list);
        // The second argument, 9, is the second language: the one whose text is shown when an
        // entry has none in the current language.
        application->SetLanguage(current, 9);
    }
};

TEST_F(ControlEditStringPropertyPanelTest, TheModeFollowsTheChildren)
{
    struct Case {
        const char16_t* placement;
        int32_t mode;
        const char* leftHeader;
    };
    // The same class is used for each of the three placements; the mode comes from the controls
    // that the skin puts into it, not from a setting.
    for (const Case& c : {Case{u"createParamsEditPanel", StringsPanel::kModeCreateParams, "CREATE PARAM ID"},
                          Case{u"strings", StringsPanel::kModeStrings, "STRING ID"},
                          Case{u"panelViewChildren", StringsPanel::kModeChildren, "CHILD CLASS"}}) {
        const RCPtr<StringsPanel> panel = Make<StringsPanel>(c.placement);
        ASSERT_TRUE(panel) << Narrow(WideString(c.placement));
        EXPECT_EQ(panel->GetMode(), c.mode);
        // The list and the three buttons are common to all modes.
        ASSERT_TRUE(panel->GetList() && panel->GetAddButton() && panel->GetEditButton() && panel->GetRemoveButton());
        EXPECT_EQ(Narrow(panel->GetList()->GetColumnHeader(0)->GetText()), c.leftHeader);
        // Only the strings skin has a language combo, so code for the other modes must expect null
        // here.
        EXPECT_EQ(c.mode == StringsPanel::kModeStrings, static_cast<bool>(panel->GetLanguageCombo()));
        // Takes the panel out of the host again, so that the next placement is not added beside
        // it.
        panel->AttachToParent(RCPtr<LControl>());
    }
}

TEST_F(ControlEditStringPropertyPanelTest, SettersCheckTheirArgumentAndMode)
{
    const RCPtr<StringsPanel> panel = Make<StringsPanel>(u"createParamsEditPanel");
    ASSERT_TRUE(panel);
    // Null is refused even by the setter that fits the mode.
    EXPECT_EQ(panel->SetCreateParamTable(RCPtr<LCreateParamTable>()), E_INVALIDARG);
    // A valid table of the wrong kind gives E_FAIL, because this panel is in create parameter
    // mode.
    EXPECT_EQ(panel->SetStringTable(StringTexts()), E_FAIL);
    EXPECT_EQ(panel->SetControlDescriptor(Edited({})), E_FAIL);
    // Here both the argument and the mode are wrong. E_INVALIDARG shows that the argument is
    // checked first, so the order of the two checks matters to callers.
    EXPECT_EQ(panel->SetControlDescriptor(RCPtr<LControlDescriptor>()), E_INVALIDARG);
}

TEST_F(ControlEditStringPropertyPanelTest, CreateParametersSortByCodeUnitAndRemoveTheLastRow)
{
    const RCPtr<StringsPanel> panel = Make<StringsPanel>(u"createParamsEditPanel");
    ASSERT_TRUE(panel);
    // Two letters in both cases, filled in out of order. By code unit the capitals come first: B
    // is 66, Zed starts with 90, a is 97 and b is 98. A comparison that ignored case would put Zed
    // last.
    CreateParamEntries entries;
    entries[WideString(u"b")] = {WideString(u"2"), WideString(u"Integer")};
    entries[WideString(u"Zed")] = {WideString(u"x"), WideString(u"String")};
    entries[WideString(u"a")] = {WideString(u"true"), WideString(u"Boolean")};
    entries[WideString(u"B")] = {WideString(u"1.5"), WideString(u"Real")};
    RCPtr<LCreateParamTable> table(new LCreateParamTable(entries));
    ASSERT_EQ(panel->SetCreateParamTable(table), S_OK);
    EXPECT_EQ(ColumnTexts(*panel->GetList(), 0), (std::vector<std::string>{"B", "Zed", "a", "b"}));
    EXPECT_EQ(ColumnTexts(*panel->GetList(), 1), (std::vector<std::string>{"1.5", "x", "true", "2"}));
    // A fill selects the first row, and with a row selected Edit is enabled.
    EXPECT_EQ(panel->GetList()->GetSelectedIndex(), 0);
    EXPECT_TRUE(panel->GetEditButton()->IsEnabled(false));

    // Attached after the fill, so that the log counts the removal alone.
    const RCPtr<NotificationLog> log = Listen(RCPtr<LControl>(panel.Get()));
    // Row 3 is the last one, "b". After its removal the index no longer exists and the selection
    // has to move up.
    panel->GetList()->SetSelectedIndex(3, -1, true);
    Click(*panel, panel->GetRemoveButton());
    ASSERT_EQ(app->questions.size(), 1u);
    // The number in brackets is the row as a user counts it: index 3 is shown as 4.
    EXPECT_EQ(app->questions[0], "Remove Create Param Entry: Are you sure you want to remove Create Param ID: b (4)");
    EXPECT_EQ(ColumnTexts(*panel->GetList(), 0), (std::vector<std::string>{"B", "Zed", "a"}));
    EXPECT_EQ(panel->GetList()->GetSelectedIndex(), 2) << "the new last row";
    EXPECT_EQ(log->entries.size(), 1u);

    // 7 is the message box result for No. The table is checked rather than the list, which also
    // shows that the panel works on the table it was given and not on a copy: it already has three
    // entries after the first removal.
    app->answer = 7;
    Click(*panel, panel->GetRemoveButton());
    EXPECT_EQ(table->GetEntries().size(), 3u) << "No leaves the table";
}

TEST_F(ControlEditStringPropertyPanelTest, EditingACreateParameterUnderANewIdKeepsTheOld)
{
    const RCPtr<StringsPanel> panel = Make<StringsPanel>(u"createParamsEditPanel");
    ASSERT_TRUE(panel);
    CreateParamEntries entries;
    entries[WideString(u"A")] = {WideString(u"1"), WideString(u"Integer")};
    RCPtr<LCreateParamTable> table(new LCreateParamTable(entries));
    panel->SetCreateParamTable(table);
    int32_t presetType = -2;
    StringsPanel::EntryDialogs dialogs;
    // The arguments work both ways: they arrive with the selected row's values and go back with
    // what the user typed. Returning true stands for OK.
    dialogs.createParam = [&](WideString& id, WideString& value, int32_t& type, bool) {
        presetType = type;
        EXPECT_EQ(Narrow(value), "1");
        id = WideString(u"B");
        value = WideString(u"7");
        type = LCreateParamTable::kInteger;
        return true;
    };
    StringsPanel::SetEntryDialogs(dialogs);
    Click(*panel, panel->GetEditButton());
    EXPECT_EQ(presetType, int32_t(LCreateParamTable::kInteger));
    // A changed ID means a new entry. A stays with its old value, B is added, and the selection
    // goes to the new row.
    EXPECT_EQ(ColumnTexts(*panel->GetList(), 0), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(panel->GetList()->GetSelectedIndex(), 1);
}

TEST_F(ControlEditStringPropertyPanelTest, LanguagesOfTheFactoryApplicationAndOfTheEditedApplication)
{
    // The current language is 16 and the offered ones are 9 and 16.
    SetFactoryLanguages(16, {9, 16});
    const RCPtr<StringsPanel> panel = Make<StringsPanel>(u"strings");
    ASSERT_TRUE(panel);
    const RCPtr<LStringTable> table = StringTexts();
    ASSERT_EQ(panel->SetStringTable(table), S_OK);
    // With a string table alone, the combo offers just the locales of the factory application, all
    // of them checked, and its text is the current language.
    EXPECT_EQ(Languages(*panel->GetLanguageCombo()), (std::vector<std::string>{"English+", "Italian+"}));
    EXPECT_EQ(Narrow(panel->GetLanguageCombo()->GetText()), "Italian");
    EXPECT_EQ(ColumnTexts(*panel->GetList(), 0), (std::vector<std::string>{"OK", "TITLE"}));
    // TITLE has an Italian text. OK has none, so its row shows the text of language 9.
    EXPECT_EQ(ColumnTexts(*panel->GetList(), 1), (std::vector<std::string>{"OK", "Titolo"})) << "English is the fallback";

    // A host of its own, because the first panel is still in the other one.
    const RCPtr<StringsPanel> appPanel = Make<StringsPanel>(u"strings", MakeHost(u"appHost"));
    ASSERT_TRUE(appPanel);
    Array<uint32_t> locales;
    locales.Add(9);
    locales.Add(16);
    const RCPtr<LAppSkin> skin = LAppSkin::Create(AppSkinName(WideString(u"Edited")), ConstRCPtr<LFontDescriptor>(),
                                                  StringTexts(), RCPtrArray<LControlDescriptor>());
    RCPtrArray<LAppSkin> skins;
    skins.Add(skin);
    const RCPtr<LApplicationDescriptor> edited = LApplicationDescriptor::Create(WideString(u"Edited"), skins);
    edited->SetLocales(locales);
    edited->SetLanguage(16, 9);
    // The skin is chosen by name inside the edited application. From here on the checks in the
    // combo stand for that application's locales and no longer for the factory's.
    ASSERT_EQ(appPanel->SetAppSkin(edited, WideString(u"Edited")), S_OK);
    const std::vector<std::string> all = Languages(*appPanel->GetLanguageCombo());
    // For an edited application the combo offers 15 languages, so that new ones can be added.
    // Checked are only 9 and 16; French is listed but not checked.
    ASSERT_EQ(all.size(), 15u);
    EXPECT_EQ(all[0], "English+");
    EXPECT_EQ(all[1], "French");
    EXPECT_EQ(all[2], "Italian+");
    EXPECT_EQ(Narrow(appPanel->GetLanguageCombo()->GetText()), "Italian");

    // Unchecking every language leaves English alone.
    const RCPtr<LCheckedListBox> checks = appPanel->GetLanguageCombo()->GetCheckedListBox();
    // Items 0 and 2 are the two checked ones. The handler is then called by hand with the
    // notification of a check change.
    checks->SetItemChecked(0, false);
    checks->SetItemChecked(2, false);
    RCPtr<LNotification> change;
    LNotification::Create(change, NID_ITEM_CHECK_CHANGE, ConstRCPtr<LRefCountedObject>());
    appPanel->OnLanguageChange(RCPtr<LNotificationDistributor>(), change);
    // An application must have at least one language. With nothing checked, the locales become the
    // single entry 9 and not an empty list.
    ASSERT_EQ(edited->GetLocales().GetCount(), 1u);
    EXPECT_EQ(*edited->GetLocales().GetAt(0), 9u);
}

TEST_F(ControlEditStringPropertyPanelTest, ATextWithNoLanguageSelectedGoesUnderEnglishAndAnEditKeepsTheOthers)
{
    // Language 7 is not among the offered ones, and neither is 9. The combo therefore has nothing
    // to select, which is the state the first half of this test needs.
    SetFactoryLanguages(7, {16, 12});
    const RCPtr<StringsPanel> panel = Make<StringsPanel>(u"strings");
    ASSERT_TRUE(panel);
    const RCPtr<LStringTable> table = StringTexts();
    panel->SetStringTable(table);
    EXPECT_LT(panel->GetLanguageCombo()->GetSelectedIndex(), 0) << "English, where an unlisted language falls, is not listed either";
    StringsPanel::EntryDialogs dialogs;
    std::vector<std::string> presets;
    dialogs.stringEntry = [&](WideString& id, WideString& value, WideString& help) {
        presets.push_back(Narrow(id) + "=" + Narrow(value));
        if (id.IsEmpty())
            id = WideString(u"NEW");
        value = WideString(u"Fresh");
        help = WideString(u"a help text");
        return true;
    };
    StringsPanel::SetEntryDialogs(dialogs);
    Click(*panel, panel->GetAddButton());
    LocalizedStringEntry entry;
    ASSERT_TRUE(table->GetEntry(WideString(u"NEW"), entry));
    // With no language selected the text is stored under 9, and the size below shows that no other
    // language got a copy.
    EXPECT_EQ(Narrow(entry.strings[9]), "Fresh");
    EXPECT_EQ(entry.strings.size(), 1u);

    // Edit the Italian text of TITLE: the English and French texts stay.
    panel->GetLanguageCombo()->SetSelectedIndex(1);
    // The combo is not in the order of the given locales, 16 and 12: Italian is at index 1. The
    // check guards the index used above.
    ASSERT_EQ(Narrow(panel->GetLanguageCombo()->GetText()), "Italian");
    // Looked up by ID, because the entry that was added has moved the rows.
    const int32_t row = panel->GetList()->FindItem(WideString(u"TITLE"), 0, true);
    panel->GetList()->SetSelectedIndex(row, -1, true);
    Click(*panel, panel->GetEditButton());
    // The dialog was filled with the text of the selected language, not with the English one.
    ASSERT_EQ(presets.back(), "TITLE=Titolo");
    ASSERT_TRUE(table->GetEntry(WideString(u"TITLE"), entry));
    // Only the selected language is replaced. An edit that wrote a new entry instead of changing
    // the old one would lose the English and French texts.
    EXPECT_EQ(Narrow(entry.strings[16]), "Fresh");
    EXPECT_EQ(Narrow(entry.strings[9]), "Title");
    EXPECT_EQ(Narrow(entry.strings[12]), "Titre");
    // The help text belongs to the entry as a whole and not to a language.
    EXPECT_EQ(Narrow(entry.help), "a help text");
}

TEST_F(ControlEditStringPropertyPanelTest, ANewChildTakesTheNextOrders)
{
    struct Case {
        const char* what;
        std::vector<RCPtr<LControlDescriptor>> children;
        std::vector<std::string> orders;
    };
    // Each order is one more than the highest among the children, counted from 0. For layout
    // orders 5 and 2 that is 6, and for z orders 0 and 3 it is 4. The tab stops -1 and -4 are both
    // below 0, so the count starts from 0 and gives 1, not 0. Without children all three are 1.
    const Case cases[] = {
        {"the first child", {}, {"1", "1", "1"}},
        {"after 5, -1, 3", {Child(u"Framework.Button", u"one", 5, -1, 0), Child(u"Framework.Label", u"two", 2, -4, 3)},
         {"6", "1", "4"}},
    };
    for (const Case& c : cases) {
        const RCPtr<StringsPanel> panel = Make<StringsPanel>(u"panelViewChildren", MakeHost(u"childHost"));
        ASSERT_TRUE(panel);
        RCPtr<LControlDescriptor> edited = Edited({});
        for (const RCPtr<LControlDescriptor>& child : c.children)
            edited->InsertSubControl(child);
        panel->SetControlDescriptor(edited);
        StringsPanel::EntryDialogs dialogs;
        // Stands in for the dialog that asks for class, name and skin. It supplies no orders, so
        // the numbers in the new row come from the panel.
        dialogs.childControl = [](WideString& className, WideString& name, WideString& skin,
                                  const StringArrayT<char16_t, char>&, bool) {
            className = WideString(u"Framework.Button");
            name = WideString(u"added");
            skin = WideString();
            return true;
        };
        StringsPanel::SetEntryDialogs(dialogs);
        const RCPtr<NotificationLog> log = Listen(RCPtr<LControl>(panel.Get()));
        Click(*panel, panel->GetAddButton());
        // Found by its name in column 1, because the sorted list may show the new child on any
        // row.
        const int32_t row = panel->GetList()->FindItem(WideString(u"added"), 1, true);
        ASSERT_GE(row, 0) << c.what;
        EXPECT_EQ((std::vector<std::string>{Narrow(panel->GetList()->GetItemText(2, row)),
                                            Narrow(panel->GetList()->GetItemText(3, row)),
                                            Narrow(panel->GetList()->GetItemText(4, row))}),
                  c.orders) << c.what;
        // Adding a child reports one change, although three orders were set.
        EXPECT_EQ(log->entries.size(), 1u) << c.what;
    }
}

TEST_F(ControlEditStringPropertyPanelTest, ARefillKeepsTheSortColumnAndReselectsByName)
{
    const RCPtr<StringsPanel> panel = Make<StringsPanel>(u"panelViewChildren");
    ASSERT_TRUE(panel);
    RCPtr<LControlDescriptor> edited = Edited({Child(u"Framework.Button", u"alpha", 1, 1, 1),
        Child(u"Framework.Label", u"beta", 2, 2, 2), Child(u"Framework.Panel", u"gamma", 3, 3, 3)});
    panel->SetControlDescriptor(edited);
    // Sorts by name from Z to A, the reverse of the order the children were inserted in, so a
    // refill that lost the sort would show.
    panel->GetList()->SortByColumn(1, false);
    EXPECT_EQ(ColumnTexts(*panel->GetList(), 1), (std::vector<std::string>{"gamma", "beta", "alpha"}));
    // Selects beta, which is on row 1.
    panel->GetList()->SetSelectedIndex(1, -1, true);
    edited->InsertSubControl(Child(u"Framework.Label", u"delta", 4, 4, 4));
    // Setting the same descriptor again refills the list. The new delta comes before beta in this
    // order, so beta moves from row 1 to row 2. Keeping the index would select delta.
    panel->SetControlDescriptor(edited);
    EXPECT_EQ(ColumnTexts(*panel->GetList(), 1), (std::vector<std::string>{"gamma", "delta", "beta", "alpha"}));
    EXPECT_EQ(Narrow(panel->GetList()->GetItemText(1, panel->GetList()->GetSelectedIndex())), "beta");

    // Its name gone, the selection keeps the row's place.
    app->answer = 6;
    // Removes beta on row 2. There is no name left to look for, so the index is kept and row 2 is
    // now alpha.
    Click(*panel, panel->GetRemoveButton());
    EXPECT_EQ(ColumnTexts(*panel->GetList(), 1), (std::vector<std::string>{"gamma", "delta", "alpha"}));
    EXPECT_EQ(panel->GetList()->GetSelectedIndex(), 2);
}

TEST_F(ControlEditStringPropertyPanelTest, EditedOrdersReachTheDescriptor)
{
    const RCPtr<StringsPanel> panel = Make<StringsPanel>(u"panelViewChildren");
    ASSERT_TRUE(panel);
    RCPtr<LControlDescriptor> edited = Edited({Child(u"Framework.Button", u"alpha", 1, 1, 1)});
    panel->SetControlDescriptor(edited);
    // Texts as a user might type them. Reading a number skips the leading space and stops at the
    // first other character, so " 12x" gives 12. "-3" keeps its sign, and "none" has no digits and
    // gives 0.
    panel->GetList()->GetColumn(2)->SetItemText(0, CreateStringable(WideString(u" 12x")));
    panel->GetList()->GetColumn(3)->SetItemText(0, CreateStringable(WideString(u"-3")));
    panel->GetList()->GetColumn(4)->SetItemText(0, CreateStringable(WideString(u"none")));
    RCPtr<NotificationLog> log = Listen(RCPtr<LControl>(panel.Get()));
    RCPtr<LNotification> edit;
    // The parameter names column 2 and row 0 only, yet all three orders are expected in the
    // descriptor: an edit in one cell writes the whole row's orders.
    LNotification::Create(edit, NID_ITEM_EDITED, ConstRCPtr<LRefCountedObject>(new LColumnRowParam(2, 0)));
    panel->OnItemEdited(RCPtr<LNotificationDistributor>(), edit);
    // Bound by reference to the child's layout in the edited descriptor, so the checks read what
    // the panel wrote there.
    const RCPtr<LLayoutDescriptor>& layout = (*edited->GetSkinDescriptor()->GetSubControls()->GetAt(0))->GetLayout();
    EXPECT_EQ(layout->layoutOrder, 12);
    EXPECT_EQ(layout->tabStop, -3);
    EXPECT_EQ(layout->zOrder, 0);
    // One edit is one notification, however many of the orders it wrote.
    EXPECT_EQ(log->entries.size(), 1u);
}

// The skin's order, tab and z cells are number fields: the panel gives each its range and turns
// its buttons' auto-repeat off, and a value set in one writes the row's orders.
TEST_F(ControlEditStringPropertyPanelTest, TheOrderCellsAreNumberFieldsThatWriteTheOrders)
{
    const RCPtr<StringsPanel> panel = Make<StringsPanel>(u"panelViewChildren");
    ASSERT_TRUE(panel);
    RCPtr<LControlDescriptor> edited = Edited({Child(u"Framework.Button", u"alpha", 1, 1, 1), Child(u"Framework.Label", u"beta", 2, -1, 2)});
    panel->SetControlDescriptor(edited);
    // The number field inside a cell, or null if the cell has no editor or an editor of another
    // kind. Column and row are in the same order as in GetItemText.
    const auto field = [&](int32_t column, int32_t row) {
        const RCPtr<LControl> cell = panel->GetList()->GetColumn(column)->GetRowControl(row);
        const auto* item = dynamic_cast<const LListBoxItem*>(cell.Get());
        return RCPtr<LNumericUpDown>(item ? dynamic_cast<LNumericUpDown*>(item->GetEditor().Get()) : nullptr);
    };
    ASSERT_FALSE(field(1, 0)) << "the name cell is plain text";
    // The layout order cannot be negative, while tab stop and z order may go down to -999. The
    // upper end is 999 for all three.
    const struct {
        int32_t column;
        double minimum;
    } columns[] = {{2, 0.0}, {3, -999.0}, {4, -999.0}};
    for (const auto& c : columns)
        for (int32_t row = 0; row < 2; ++row) {
            SCOPED_TRACE(std::to_string(c.column) + "/" + std::to_string(row));
            const RCPtr<LNumericUpDown> box = field(c.column, row);
            ASSERT_TRUE(box);
            EXPECT_EQ(box->GetRangeMinimum(), c.minimum);
            EXPECT_EQ(box->GetRangeMaximum(), 999.0);
            EXPECT_FALSE(box->GetButtonUp()->m_autoRepeat);
            EXPECT_FALSE(box->GetButtonDown()->m_autoRepeat);
            // The field starts with the row's own value. Beta's tab stop of -1 makes sure that a
            // negative number arrives unchanged.
            EXPECT_EQ(box->GetWholeValue(), int32_t(std::stoi(Narrow(panel->GetList()->GetItemText(c.column, row)))));
        }

    RCPtr<NotificationLog> log = Listen(RCPtr<LControl>(panel.Get()));
    const RCPtr<LNumericUpDown> tab = field(3, 1);
    // Setting the value is all the test does; no edit notification is sent by hand, so the panel
    // has to be listening to the field itself.
    tab->SetValue(7.0);
    // Beta's layout. The other two orders have to stay at 2, since the write covers the whole row.
    const RCPtr<LLayoutDescriptor>& layout = (*edited->GetSkinDescriptor()->GetSubControls()->GetAt(1))->GetLayout();
    EXPECT_EQ(Narrow((*edited->GetSkinDescriptor()->GetSubControls()->GetAt(1))->GetControlName()), "beta");
    EXPECT_EQ(layout->layoutOrder, 2);
    EXPECT_EQ(layout->tabStop, 7);
    EXPECT_EQ(layout->zOrder, 2);
    EXPECT_EQ(Narrow(panel->GetList()->GetItemText(3, 1)), "7");
    EXPECT_EQ(log->entries.size(), 1u);

    // The arrows do not repeat, yet a click of one steps once: the second press completes the
    // first at once, which writes the stepped order; the second is still showing its press.
    tab->GetButtonUp()->SimulateClick();
    tab->GetButtonUp()->SimulateClick();
    // The tab stop goes from 7 to 8, one step for two presses. The log holds two entries: one for
    // the value set above and one for the completed click.
    EXPECT_EQ(layout->tabStop, 8);
    EXPECT_EQ(log->entries.size(), 2u);
}

TEST_F(ControlEditStringPropertyPanelTest, TheGoToChildItemOpensTheSelectedChild)
{
    const RCPtr<StringsPanel> panel = Make<StringsPanel>(u"panelViewChildren");
    ASSERT_TRUE(panel);
    ASSERT_TRUE(panel->GetContextMenu()) << "the skin's CONTEXT_MENU";
    std::vector<std::string> opened;
    // The hook takes the place of opening an editor and gets the root of the panel's tree together
    // with the child's name. In this fixture the root is the control named host.
    StringsPanel::SetGoToChildHook([&](LControl& root, const WideString& name) {
        opened.push_back(Narrow(root.GetName()) + "/" + Narrow(name));
    });
    panel->SetControlDescriptor(Edited({Child(u"Framework.Button", u"alpha", 1, 1, 1), Child(u"Framework.Label", u"beta", 2, 2, 2)}));
    // The command works on the selected row, so beta is chosen instead of alpha, which a fill
    // selects by default.
    panel->GetList()->SetSelectedIndex(1, -1, true);
    const RCPtr<LMenuDescriptor> menu = panel->GetContextMenu();
    ASSERT_EQ(Narrow(menu->GetItem(0)->GetNotificationName()), "NID_MENU_GOTO_CHILD");
    RCPtr<LNotification> chosen;
    // The parameter holds the menu and the position of the chosen item, 0; the panel gets from
    // there to the item's notification name.
    LNotification::Create(chosen, StringsPanel::kGoToChildNotification, ConstRCPtr<LRefCountedObject>(LMenuActivationParam::Create(menu, 0).Get()));
    // Sent through the general entry point, so this also covers that the panel has a handler
    // connected to this notification.
    panel->ReceiveNotification(RCPtr<LNotificationDistributor>(), chosen);
    EXPECT_EQ(opened, (std::vector<std::string>{"host/beta"}));

    // The notification made above refers to this same menu, so it can be used again and now leads
    // to the changed name. The name is compared with regard to case, and the count stays at 1.
    menu->GetItem(0)->SetNotificationName(WideString(u"nid_menu_goto_child"));
    panel->OnContextMenuItem(RCPtr<LNotificationDistributor>(), chosen);
    EXPECT_EQ(opened.size(), 1u) << "a differently cased name does nothing";
}

TEST_F(ControlEditStringPropertyPanelTest, ARightClickOnARowSelectsItAndOnTheEmptyAreaKeepsTheSelection)
{
    const RCPtr<StringsPanel> panel = Make<StringsPanel>(u"panelViewChildren");
    ASSERT_TRUE(panel);
    panel->SetControlDescriptor(Edited({Child(u"Framework.Button", u"alpha", 1, 1, 1), Child(u"Framework.Label", u"beta", 2, 2, 2)}));
    ASSERT_EQ(panel->GetList()->GetSelectedIndex(), 0);
    // The order of the steps is needed. Row 1 is selected first, so that the click on the empty
    // area, row -1, has a selection other than the initial 0 to keep. The last step shows that row
    // 0 counts as a row.
    for (const auto& [row, selected] : std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {-1, 1}, {0, 0}}) {
        RCPtr<LNotification> click;
        LNotification::Create(click, NID_ITEM_RIGHT_CLICK, ConstRCPtr<LRefCountedObject>(new LColumnRowParam(1, row)));
        // The handler returns 1 in each case, for the empty area as well.
        EXPECT_EQ(panel->OnListRightClick(RCPtr<LNotificationDistributor>(), click), 1);
        EXPECT_EQ(panel->GetList()->GetSelectedIndex(), selected) << row;
    }
}

// Paints the panel in two of its modes for a look by eye; apart from the panels being created,
// nothing is compared.
TEST_F(ControlEditStringPropertyPanelTest, Screenshots)
{
    SetFactoryLanguages(16, {9, 16, 12});
    const RCPtr<StringsPanel> children = Make<StringsPanel>(u"panelViewChildren");
    ASSERT_TRUE(children);
    children->SetControlDescriptor(Edited({Child(u"Framework.Button", u"buttonOk", 1, 1, 2),
        Child(u"Framework.Label", u"labelTitle", 2, -1, 1), Child(u"Framework.ComboBox", u"comboBoxKind", 3, 2, 3)}));
    Paint("string-panel-children", *children);
    // Takes the first panel out of the host, so that it is not in the picture of the second.
    children->AttachToParent(RCPtr<LControl>());
    const RCPtr<StringsPanel> strings = Make<StringsPanel>(u"strings");
    ASSERT_TRUE(strings);
    strings->SetStringTable(StringTexts());
    Paint("string-panel-strings", *strings);
}

} // namespace
} // namespace KX::Testing
