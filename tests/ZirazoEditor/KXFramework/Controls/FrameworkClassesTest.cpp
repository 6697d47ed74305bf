// The framework's control-class table: its names in order, the classes they create, the names
// recorded as the framework's own, and the start-up that registers them.

#include "ControlClassTestSupport.h"

#include "KXFramework/Application/ClassRegistry/FrameworkClasses.h"
#include "KXFramework/Application/FrameworkClassHooks.h"
#include "KXFramework/ControlBase/Control/ControlFactory.h"
#include "KXFramework/Controls/Panel.h"
#include "KXFramework/Controls/ScrollView.h"
#include "KXFramework/Controls/Scrollbar.h"
#include "tests/support/ErrorText.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <set>

namespace KX::Testing {
namespace {

// Each class with its names, in the order they are registered.
const std::vector<ExpectedClass> kExpectedFrameworkTable = {
    {"LButton", true, {"Framework.Button"}},
    {"LListBoxItem", true, {"Framework.OverlayButton", "Framework.ListBoxItem", "Framework.EditableListBoxItem", "Framework.TextBoxEditableListBoxItem", "Framework.ComboBoxEditableListBoxItem"}},
    {"LListBox", true, {"Framework.ListBox", "Framework.listboxNoScroll", "Framework.ListBox.NoScrollEditableText", "Framework.listboxNoScrollEditable", "Framework.ListBox.NoScrollEditableComboBox"}},
    {"LCheckedListBox", true, {"Framework.CheckedListBox", "Framework.ListBoxWithIcons", "Framework.CheckedListboxNoScroll"}},
    {"LCheckedListBoxItem", true, {"Framework.CheckedListBoxItem", "Framework.ListBoxItemWithIcons"}},
    {"LMultiColumnListBox", true, {"Framework.listbox2ColumnSortable", "Framework.ListBox2ColumnSortableEditable", "Framework.ControlEditorDialog.ChildViewPanel.ChildViewMultiColumnListBox", "Framework.AppChildrenPanel.MultiColumnListBox2ndColumnTextBoxEditable", "Framework.AppChildrenPanel.MultiColumnListBox2ndColumnComboBoxEditable"}},
    {"LScrollbar", true, {"Framework.ScrollBar"}},
    {"LPanel", true, {"Framework.ScrollChannel", "Framework.Panel", "Framework.ComboSlider.DropDownPanel", "Framework.CenteredSliderBounds", "Framework.ControlEditorDialog.LayoutEditPanel.AppearancePanel", "Framework.ControlEditorDialog.LayoutEditPanel.OrderPanel", "Framework.ControlEditorDialog.RelativeAbsolutePanel", "Framework.ControlEditorDialog.LayoutEditPanel.SizeToSibTypePanel", "Framework.ControlEditorDialog.LayoutEditPanel.SizeToControlsPanel", "Framework.ControlEditorDialog.LayoutEditPanel.FontEditPanel.InheritsFromPanel", "Framework.ControlEditorDialog.LookEditorPanel.PartEditorPanel", "Framework.ControlEditorDialog.LookEditorPanel.PartEditorPanel.SizePanelEdit", "Framework.ControlEditorDialog.LookEditorPanel.PartEditorPanel.ImageSettingsEditPanel.HeaderPanel", "Framework.ControlEditorDialog.LookEditorPanel.PartEditorPanel.ImageSettingsEditPanel.SettingsPanel", "Framework.ControlEditorDialog.LookEditorPanel.ClientPositionPanel", "Framework.ControlEditorDialog.LookEditorPanel.NonClientListEditorPanel", "Framework.ControlEditorDialog.LookEditorPanel.NonClientListEditorPanel.DockingPanel", "Framework.ControlEditorDialog.LookEditorPanel.TextDescriptorPanel", "Framework.ControlEditorDialog.OverrideLookEditorPanel", "Framework.ControlEditorDialog.ColorizorEditorPanel", "Framework.ControlEditorDialog.ColorizorEditorPanel.XYValuesPanel", "Framework.ControlEditorDialog.ColorizorEditorPanel.GardientEditPanel", "Framework.ControlEditorDialog.ColorSelectorPanel.HexPanel", "Framework.ControlEditorDialog.ColorSelectorPanel.RGBEditPanel", "Framework.ControlEditorDialog.LookListEditorPanel.AddRemoveSelectLookPanel", "Framework.NonClientListPanel.DockedPartSelectionPanel", "Framework.TextDescriptorPanel", "Framework.ClientPositionPanel", "Framework.ColorizorPanel.HeaderPanel", "Framework.ControlEditorDialog.ColorizorEditorPanel.FillTypePanel", "Framework.PartPanel.HeaderPanel", "Framework.ControlEditorDialog.LookEditorPanel.PartEditorPanel.ResizeTypePanel", "Framework.NonClientListPanel.HeaderPanel", "Framework.TextDescriptorPanel.HeaderPanel", "Framework.PartPanel.NameAndCollapseButtonPanel", "Framework.NonClientListPanel.NameAndCollapseButtonPanel", "Framework.DialogAppSkinEditor.PanelAppName", "Framework.ControlEditorDialog.LookEditorPanel.PartEditorPanel.AlphaMaskHeaderPanel", "Framework.ColorizorPanel.AlphaModPanel", "Framework.ControlEditorDialog.LookEditorPanel.ClientAreaDefinitionPanel", "Framework.ControlEditorDialog.LookEditorPanel.ClientAreaDefinitionPanel.HeaderPanel", "Framework.DialogAppSkinEditor.SkinAndFontPanel"}},
    {"LComboBox", true, {"Framework.ComboBox", "Framework.ComboTextBox"}},
    {"LComboView", true, {"Framework.ComboView"}},
    {"LCheckedComboBox", true, {"Framework.CheckedComboBox", "Framework.ComboBoxWithIcons"}},
    {"LComboSlider", true, {"Framework.ComboSlider"}},
    {"LSlider", true, {"Framework.Slider"}},
    {"LCenteredSlider", true, {"Framework.CenteredSlider"}},
    {"LKnob", true, {"Framework.Knob"}},
    {"LTabControl", true, {"Framework.TabControl", "Framework.ControlEditorDialog.TabControl", "Framework.ControlEditorDialog.LookListEditorPanel.TabControl"}},
    {"LLabel", true, {"Framework.Label"}},
    {"LTextBox", true, {"Framework.TextBox"}},
    {"LNumericUpDown", true, {"Framework.NumericUpDown"}},
    {"LToolTip", true, {"Framework.ToolTip"}},
    {"LPopupMenu", true, {"Framework.PopupMenu"}},
    {"LMenuListBoxItem", true, {"Framework.MenuItem"}},
    {"LComboMenu", true, {"Framework.ComboMenu"}},
    {"LMainMenu", true, {"Framework.MainMenu"}},
    {"LFileDropper", true, {"Framework.FileDropper"}},
    {"LStatusBar", true, {"Framework.StatusBar"}},
    {"LSplitterH", true, {"Framework.SplitterH"}},
    {"LSplitterV", true, {"Framework.SplitterV"}},
    {"LLevelMeter", true, {"Framework.LevelMeter"}},
    {"LProgressBar", true, {"Framework.ProgressBar"}},
    {"LTreeView", true, {"Framework.TreeView"}},
    {"LTreeViewItem", true, {"Framework.TreeViewItem"}},
    {"LDropper", true, {"Framework.Dropper"}},
    {"LScrollView", true, {"Framework.ScrollView", "Framework.ControlEditorDialog.TabControl.ButtonHolder", "Framework.ControlEditorDialog.TabControl.PageHolder", "Framework.ControlEditorDialog.LookListEditorPanel.TabControl.ButtonHolder", "Framework.ControlEditorDialog.LookListEditorPanel.TabControl.PageHolder", "Framework.ControlEditorDialog.LayoutEditPanel", "Framework.ControlEditorDialog.LookListEditorPanel", "Framework.ControlEditorDialog.ClassEditPanel"}},
    {"LDialog", true, {"Framework.Dialog"}},
    {"LRadioButtonPanel", true, {"Framework.RadioButtonPanel"}},
    {"LGraph", true, {"Framework.Graph"}},
    {"LMultiStateButton", true, {"Framework.MultiStateButton"}},
    {"LAppEditDlg", false, {"Framework.Skinning.DialogAppSkinEditor"}},
    {"LControlEditDlg", false, {"Framework.Skinning.ControlEditorDialog"}},
    {"LLookEditPanel", false, {"Framework.LookEditorPanel", "Framework.ControlEditorDialog.LookEditorPanel"}},
    {"LPartEditPanel", false, {"Framework.PartPanel"}},
    {"LNonClientListEditPanel", false, {"Framework.NonClientListPanel"}},
    {"LFontSelectionPanel", false, {"Framework.ControlEditorDialog.LayoutEditPanel.FontEditPanel"}},
    {"LSizeOrPositionPanel", false, {"Framework.ControlEditorDialog.LayoutEditPanel.MinMaxSizeToControlPanel", "Framework.ControlEditorDialog.LayoutEditPanel.PositionPanel", "Framework.ControlEditorDialog.LayoutEditPanel.SizeToControlPanel"}},
    {"LFiFoTextPanel", false, {"Framework.FiFoTextPanel"}},
    {"LColorizerEditPanel", false, {"Framework.ColorizorPanel"}},
    {"LColorizerColorSelectorPanel", false, {"Framework.ControlEditorDialog.ColorSelectorPanel"}},
    {"LControlEditStringPropertyPanel", false, {"Framework.ControlEditorDialog.ChildViewPanel", "Framework.ControlEditorDialog.StringEditPanel", "Framework.ControlEditorDialog.CreateParamsEditPanel"}},
    {"LAddEditStringTableEntryDlg", false, {"Framework.Skinning.DialogAddEditStringTableEntry"}},
    {"LAddEditCreateParamEntryDlg", false, {"Framework.Skinning.DialogAddEditCreateParam"}},
    {"LAddEditControlDlg", false, {"Framework.Skinning.DialogAddEditChildControl"}},
    {"LAppSkinsPanel", false, {"Framework.DiaplogAppSkinEditor.SkinsPanel"}},
    {"LAppChildrenPanel", false, {"Framework.AppChildrenPanel"}},
    {"LAddEditAppSkinDlg", false, {"Framework.Skinning.DialogAddEditSkin"}},
    {"LEditLookListDlg", false, {"Framework.Skinning.DialogEditLookList"}},
    {"LRenameSkinDlg", false, {"Framework.Skinning.DialogRenameSkin"}},
};

// Registered a second time, right after their first registration.
const std::set<std::string> kRepeatedNames = {"Framework.ControlEditorDialog.ColorizorEditorPanel.XYValuesPanel",
    "Framework.NonClientListPanel.DockedPartSelectionPanel", "Framework.TextDescriptorPanel",
    "Framework.NonClientListPanel.HeaderPanel"};

// Drops a name only when it equals the one just kept, so A A B becomes A B while A B A stays as it
// is. That is enough because a repeated row directly follows its first registration, and a name
// coming back further on would survive here and fail the comparison with the expected list.
std::vector<std::string> WithoutRepeats(const std::vector<std::string>& names)
{
    // The back of this list is the last name kept, which equals the previous input name whether or
    // not that one was dropped. A run of three equal names therefore also shrinks to one. An empty
    // input gives an empty list.
    std::vector<std::string> unique;
    for (const std::string& name : names)
        if (unique.empty() || unique.back() != name)
            unique.push_back(name);
    return unique;
}

// Every test gets its own application and factory, with the framework's table registered straight
// into that factory and no application start-up run. The FrameworkStartup tests below go through
// the start-up instead and so do not use this fixture.
class FrameworkClassesTest : public ::testing::Test {
protected:
    // The members are initialised before SetUp runs, so the factory already exists here. The same
    // call fills the recorded names, which the test of the thirty-nine names reads back.
    void SetUp() override { RegisterFrameworkControlClasses(*app->GetControlFactory(), recorded); }

    // Looks a row up by its exact name, letter case included, and gives nullptr when no row has
    // it. The result points into the table itself and is not a copy.
    const ControlClassRow* RowOf(const char* skinClassName) const
    {
        // The first match is returned. For the four repeated names that makes no difference, since
        // both of their rows point to the same class entry.
        for (const ControlClassRow& row : GetFrameworkClassRows())
            if (Narrow(WideString(row.skinClassName)) == skinClassName)
                return &row;
        return nullptr;
    }

    // Declared with its initialiser so that each test starts with a fresh factory. A class
    // registered by one test, such as the rows of the pending test, is not there for the next.
    RCPtr<TestApp> app{new TestApp()};
    Array<WideString> recorded;
};

// Compares the real table with the expected one in three ways: the names in order, the class
// behind each name, and the set of names that occur twice. A new row needs a new entry in the
// expected table and new totals here.
TEST_F(FrameworkClassesTest, RowsAreTheTableInOrderWithFourNamesTwice)
{
    const std::span<const ControlClassRow> rows = GetFrameworkClassRows();
    // 129 different names plus the 4 repeated ones make 133 rows.
    EXPECT_EQ(rows.size(), 133u);
    // The two lists run in parallel: the class at an index belongs to the name at the same index.
    std::vector<std::string> expectedNames, expectedClasses;
    for (const ExpectedClass& entry : kExpectedFrameworkTable)
        for (const char* name : entry.skinClassNames) {
            expectedNames.push_back(name);
            // The class is added once for each of its names, not once per entry. LListBoxItem,
            // with five names, therefore appears five times in a row, just as the rows repeat it.
            expectedClasses.push_back(entry.className);
        }
    // Checks the expected table itself before it is used as the measure, so a line lost or doubled
    // there shows up as a wrong count instead of as a long difference between two lists.
    ASSERT_EQ(expectedNames.size(), 129u);
    const std::vector<std::string> names = SkinClassNamesOf(rows);
    // Order matters in this comparison. The repeats are taken out first because the expected table
    // lists each name once.
    EXPECT_EQ(WithoutRepeats(names), expectedNames);

    std::vector<std::string> classes;
    std::set<std::string> repeated;
    // Holds addresses of class entries, not names, so two separate entries that both say LPanel
    // would count as two.
    std::set<const ControlClass*> distinct;
    for (size_t index = 0; index < rows.size(); ++index) {
        // The test for index 0 comes first because the first row has no row before it to compare
        // with.
        if (index > 0 && names[index] == names[index - 1]) {
            repeated.insert(names[index]);
            // A repeated name must lead to the same class entry as its first row. Otherwise the
            // class it creates would depend on which of the two registrations counts.
            EXPECT_EQ(rows[index].controlClass, rows[index - 1].controlClass) << names[index];
            // The repeat is left out of the class list, which so ends up with 129 entries and can
            // be compared index by index with the expected one.
            continue;
        }
        classes.push_back(Narrow(WideString(rows[index].controlClass->name)));
        distinct.insert(rows[index].controlClass);
    }
    EXPECT_EQ(classes, expectedClasses);
    // Comparing the sets catches both a repeat that has gone and a new one that was not meant. The
    // row count alone would miss a swap of one for the other.
    EXPECT_EQ(repeated, kRepeatedNames);
    // The expected table has 57 entries, 38 marked as recorded and 19 not. More than 57 addresses
    // would mean that a class has been entered twice.
    EXPECT_EQ(distinct.size(), 57u) << "one entry, and so one create function, per class";
}

// Creates a control for each row that is not pending and compares the class it reports with the
// class its row names. This checks the create functions, which the comparison of the tables above
// does not call.
TEST_F(FrameworkClassesTest, EveryRegisteredNameCreatesItsRowsClass)
{
    // Counts rows and not names, so a repeated name counts twice here, as it does in the total of
    // 133.
    uint32_t created = 0;
    for (const ControlClassRow& row : GetFrameworkClassRows()) {
        // A pending row is not registered, so creating its name would end in an error rather than
        // in a control.
        if (row.IsPending())
            continue;
        EXPECT_EQ(ClassMadeFromBareDescriptor(*app->GetControlFactory(), row), Narrow(WideString(row.controlClass->name)))
            << Narrow(WideString(row.skinClassName));
        ++created;
    }
    // Ties the loop to the whole table: a row is either created or pending, and the two numbers
    // must add up to all 133. The sum holds however many classes are still pending, so it needs no
    // change when one lands.
    EXPECT_EQ(created + CountPendingRows(GetFrameworkClassRows()), 133u);
    // The classes of the basic controls built so far are on.
    for (const char* name : {"Framework.Button", "Framework.ScrollBar", "Framework.Panel", "Framework.ScrollChannel",
             "Framework.Slider", "Framework.Knob", "Framework.Label", "Framework.ToolTip", "Framework.StatusBar",
             "Framework.ScrollView", "Framework.ControlEditorDialog.TabControl.PageHolder"})
        EXPECT_FALSE(RowOf(name)->IsPending()) << name;
}

// Every class of the framework's table has landed, so a table of its own holds the pending row.
TEST_F(FrameworkClassesTest, PendingRowsAreNotRegisteredButKeepTheirNames)
{
    // The rows hold pointers to these two entries, so both are static and outlive the rows and the
    // factory calls below. This one has a real create function, the other only the pending mark.
    static constexpr ControlClass kBuilt{u"LPanel", &CreateControlInstance<LPanel>};
    static constexpr ControlClass kWaiting{u"LWaiting", kPending};
    // The pending row stands first on purpose: registration has to pass over it and go on to the
    // next row, not stop there. Both names lie outside the framework's own, which SetUp has
    // already registered in the same factory.
    const ControlClassRow rows[] = {{u"Test.PendingRows.Waiting", &kWaiting}, {u"Test.PendingRows.Built", &kBuilt}};
    LControlFactory& factory = *app->GetControlFactory();
    // One of the two rows is built and one is waiting, so this and the count below are both 1.
    EXPECT_EQ(RegisterControlClassRows(factory, rows), 1u);
    EXPECT_EQ(CountPendingRows(rows), 1u);
    EXPECT_EQ(Narrow(WideString(rows[0].skinClassName)), "Test.PendingRows.Waiting") << "the row keeps its name";
    // The name is known to the table but not to the factory, so creating it reports the same kind
    // of error as a name nobody registered.
    EXPECT_NE(ErrorText([&] { CreateOfClass(factory, rows[0].skinClassName); }).find("Runtime Error"), std::string::npos);
    // Shows that the row after the pending one was registered and works.
    EXPECT_EQ(ClassNameOf(*CreateOfClass(factory, rows[1].skinClassName)), "LPanel");
}

// The name reads like a button, but the table puts it with the list box items. Moving it to
// LButton because of its name would change what every skin that uses it gets.
TEST_F(FrameworkClassesTest, OverlayButtonIsAListBoxItem)
{
    const ControlClassRow* row = RowOf("Framework.OverlayButton");
    // Stops the test when the name is missing, since the row is dereferenced from here on.
    ASSERT_TRUE(row);
    // Reads the class from the table, which works for a pending row too. The last line of the test
    // asks the created control instead, so it can run only once the class is registered.
    EXPECT_EQ(Narrow(WideString(row->controlClass->name)), "LListBoxItem");
    if (row->IsPending())
        GTEST_SKIP() << "pending until the list box item lands";
    EXPECT_EQ(ClassNameOf(*CreateOfClass(*app->GetControlFactory(), u"Framework.OverlayButton")), "LListBoxItem");
}

// Names are matched exactly. Each name here equals a registered one except for letter case, so a
// lookup that ignored case would create a control and the expected error would be missing.
TEST_F(FrameworkClassesTest, ANameDifferingOnlyInLetterCaseIsNotRegistered)
{
    // The last one stands against Framework.listboxNoScroll, whose registered spelling itself
    // starts its second part with a small letter. The other three stand against Framework.Panel
    // and Framework.Button.
    for (const char16_t* name : {u"framework.Panel", u"Framework.panel", u"FRAMEWORK.BUTTON", u"Framework.Listboxnoscroll"}) {
        const std::string error = ErrorText([&] { CreateOfClass(*app->GetControlFactory(), name); });
        EXPECT_NE(error.find("Runtime Error"), std::string::npos) << Narrow(WideString(name)) << ": " << error;
    }
}

// The recorded names are class names, not skin class names, and their order is their own: LListBox
// comes before LListBoxItem here, while the table has them the other way round. LPanel is recorded
// twice, so the list has 39 entries for 38 classes.
TEST_F(FrameworkClassesTest, TheThirtyNineRecordedNamesWithLPanelEighthAndThirtySixth)
{
    std::vector<std::string> expected;
    for (const char* name : {"LButton", "LListBox", "LListBoxItem", "LCheckedListBox", "LCheckedListBoxItem",
             "LMultiColumnListBox", "LScrollbar", "LPanel", "LComboBox", "LComboView", "LCheckedComboBox",
             "LComboSlider", "LSlider", "LCenteredSlider", "LKnob", "LTabControl", "LLabel", "LTextBox",
             "LNumericUpDown", "LToolTip", "LPopupMenu", "LMenuListBoxItem", "LComboMenu", "LMainMenu",
             "LFileDropper", "LStatusBar", "LSplitterH", "LSplitterV", "LLevelMeter", "LProgressBar", "LTreeView",
             "LTreeViewItem", "LDropper", "LScrollView", "LDialog", "LPanel", "LRadioButtonPanel", "LGraph",
             "LMultiStateButton"})
        expected.push_back(name);
    // Copied into plain strings so that the whole list can be compared at once and a failure
    // prints readable names.
    std::vector<std::string> names;
    for (uint32_t index = 0; index < recorded.GetCount(); ++index)
        names.push_back(Narrow(*recorded.GetAt(index)));
    EXPECT_EQ(names, expected);
    // An assertion, because the two lines after it index the list and the comparison above does
    // not stop the test when it fails.
    ASSERT_EQ(names.size(), 39u);
    // Index 7 is the eighth name and index 35 the thirty-sixth.
    EXPECT_EQ(names[7], "LPanel");
    EXPECT_EQ(names[35], "LPanel");
    // Exactly the classes the table marks as recorded, and none of the editors'.
    std::set<std::string> recordedClasses;
    // The sets drop both the order and the second LPanel, which leaves the 38 classes marked as
    // recorded on either side.
    for (const ExpectedClass& entry : kExpectedFrameworkTable)
        if (entry.recorded)
            recordedClasses.insert(entry.className);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), recordedClasses);
}

// Takes the path of a real application: the start-up reaches the framework's classes through the
// installed hooks, and the names end up in the application's own list. A table that is right but
// never registered would pass the fixture's tests and fail here.
TEST(FrameworkStartup, RegistersTheClassesAndRecordsTheNames)
{
    RCPtr<TestApp> app(new TestApp());
    ASSERT_EQ(app->RunApplicationStartup(), S_OK);
    EXPECT_EQ(app->FrameworkClassNames.GetCount(), 39u);
    // Starts as null so that the comparison below can succeed only if the lookup has filled it in.
    ControlCreateFunction create = nullptr;
    // The two names looked up are ones whose class cannot be told from the name: an edit panel
    // that is a scroll view, and the bounds of a centred slider that are a plain panel.
    EXPECT_EQ(app->GetControlFactory()->GetControlCreateFunction(WideString(u"Framework.ControlEditorDialog.ClassEditPanel"), create), S_OK);
    // Comparing the function's address checks the registration without creating a control.
    EXPECT_EQ(create, &CreateControlInstance<LScrollView>);
    EXPECT_EQ(app->GetControlFactory()->GetControlCreateFunction(WideString(u"Framework.CenteredSliderBounds"), create), S_OK);
    EXPECT_EQ(create, &CreateControlInstance<LPanel>);
    app->RunApplicationShutdown();
}

// The shell stands below the controls and the editors: without the registry's hooks it registers
// none of their classes, and the status text has no status bar to go to.
TEST(FrameworkStartup, AShellWithoutTheClassRegistryRegistersNoClass)
{
    // Puts the hooks back when the test ends, also when an assertion leaves it early. The hooks
    // are shared by the whole test program, so without this the tests that run afterwards would
    // start applications with no framework classes.
    struct HooksKept {
        // Read while the object is constructed, so it has to be declared before the hooks are
        // replaced below.
        const FrameworkClassHooks installed = GetFrameworkClassHooks();
        ~HooksKept() { SetFrameworkClassHooks(installed); }
    } kept;
    // The hooks must be empty before the application starts, since the start-up is what uses them.
    SetFrameworkClassHooks(FrameworkClassHooks{});
    // Declared after the keeper, so the application is released first and the hooks come back
    // after that.
    RCPtr<TestApp> app(new TestApp());
    ASSERT_EQ(app->RunApplicationStartup(), S_OK);
    // The start-up itself still succeeds; only the classes are missing. The other start-up test
    // gets 39 here.
    EXPECT_EQ(app->FrameworkClassNames.GetCount(), 0u);
    const std::string error = ErrorText([&] { CreateOfClass(*app->GetControlFactory(), u"Framework.Button"); });
    EXPECT_NE(error.find("Runtime Error"), std::string::npos) << error;
    app->RunApplicationShutdown();
}

} // namespace
} // namespace KX::Testing
