// The application's control-class table: its 82 names in order, the classes they create, the
// create functions it shares with the framework's table, and its place in the start-up.

#include "ShellTestSupport.h"

#include "Application/ApplicationControlClasses.h"
#include "KXFramework/Application/ClassRegistry/FrameworkClasses.h"
#include "KXFramework/Controls/Panel.h"
#include "tests/ZirazoEditor/KXFramework/Controls/ControlClassTestSupport.h"
#include "tests/support/ErrorText.h"

#include <map>
#include <set>

using namespace KX;
using namespace KX::Testing;
using namespace ShellTest;

namespace {

// One row of the table as plain text: the name a skin uses and the class it stands for. The row's
// place in the list counts as well.
struct ExpectedRow {
    const char* skinClassName;
    const char* className;
};

// Compared with the program's table index by index, so a new row must go in at the same place in
// both. Spellings such as "PrestEditor", "LibarianPanel" and "PanekPanel" are part of the names:
// every character is compared, and a corrected spelling here would no longer match.
const std::vector<ExpectedRow> kExpectedApplicationTable = {
    {"ZirazoEditor.DeviceView", "LDeviceView"},
    {"ZirazoEditor.DialogAbout", "LAboutDlg"},
    {"ZirazoEditor.MainControl", "LMainControl"},
    {"ZirazoEditor.EditorPanel", "LEditorPanel"},
    {"ZirazoEditor.LibrarianPanel", "LLibrarianPanel"},
    {"ZirazoEditor.EditorPanel.Filter", "LEditorFilterPanel"},
    {"ZirazoEditor.EditorPanel.LFO1", "LEditorLFO1Panel"},
    {"ZirazoEditor.EditorPanel.LFO2", "LEditorLFO2Panel"},
    {"ZirazoEditor.EditorPanel.OSC1", "LEditorOSC1Panel"},
    {"ZirazoEditor.EditorPanel.OSC2", "LEditorOSC2Panel"},
    {"ZirazoEditor.EditorPanel.MixerSettings", "LEditorMixerSettings"},
    {"ZirazoEditor.EditorPanel.ZirazoSettings", "LEditorZirazoSettings"},
    {"ZirazoEditor.EditorPanel.Oscilators", "LPanel"},
    {"ZirazoEditor.EditorPanel.Envelopes", "LEditorEnvelopesPanel"},
    {"ZirazoEditor.EditorPanel.Envelopes.Envelope", "LEditorEnvelopPanel"},
    {"ZirazoEditor.EditableToolTip", "LPanel"},
    {"ZirazoEditor.EditorPanel.Output", "LEditorOutputPanel"},
    {"ZirazoEditor.EditorKnob", "LEditorKnob"},
    {"ZirazoEditor.EditorPanel.IncDecButton", "LPanel"},
    {"ZirazoEditor.TopPanel", "LPanel"},
    {"ZirazoEditor.EditorPanel.KBOctave", "LEditorKBOctavePanel"},
    {"ZirazoEditor.Varn.Brevandel.KBOctaveButton", "LMultiStateButton"},
    {"ZirazoEditor.EditorPanel.Modulations", "LPanel"},
    {"ZirazoEditor.EditorPanel.ModulationSource", "LEditorModulationSourcePanel"},
    {"ZirazoEditor.EditorPanel.ModWheel", "LEditorModWheelPanel"},
    {"ZirazoEditor.EditorPanel.Arp", "LEditorArpPanel"},
    {"ZirazoEditor.EditorPanel.Arp.Direction", "LIncDecButtonsSelectionControl"},
    {"ZirazoEditor.EditPanel.Arp.RestSteps", "LPanel"},
    {"ZirazoEditor.EditorPanel.ZirazoSettings.3PosSelector", "LIncDecButtonsSelectionControl"},
    {"ZirazoEditor.GlobalSettings", "LGlobalSettingsPanel"},
    {"ZirazoEditor.SequenceEditorPanel", "LSequenceEditPanel"},
    {"ZirazoEditor.SequenceEditorPanel.SelectStepsButtonsPanel", "LPanel"},
    {"ZirazoEditor.SequenceEditorPanel.StepsPanel", "LPanel"},
    {"ZirazoEditor.SequenceEditorPanel.StepPanel", "LSequencerStepEditPanel"},
    {"PrestEditor.SequenceEditorPanel.NotePoolPanel", "LSequencerNotePoolPanel"},
    {"ZirazoEditor.SequenceEditorPanel.NotePoolNotePanel", "LSequencerNotePoolNotePanel"},
    {"ZirazoEditor.EditorComboBox", "LEditorComboBox"},
    {"ZirazoEditor.EditorButton", "LEditorButton"},
    {"ZirazoEditor.SaveToLibraryDialog", "LSaveToLibraryDialog"},
    {"ZirazoEditor.ImportFileExistsDialog", "LRenameImportFileDialog"},
    {"ZirazoEditor.GlobalSettings.TabControl", "LTabControl"},
    {"ZirazoEditor.GlobalSettings.TabControl.ButtonHolder", "LPanel"},
    {"ZirazoEditor.GlobalSettings.TabControl.PageHolder", "LPanel"},
    {"ZirazoEditor.GlobalSettings.Global", "LPanel"},
    {"ZirazoEditor.EditorNumUpDown", "LNumericUpDown"},
    {"ZirazoEditor.EditorSlider", "LSlider"},
    {"ZirazoEditor.GlobalSettings.About", "LAboutPanel"},
    {"ZirazoEditor.GlobalSettings.MIDI", "LPanel"},
    {"ZirazoEditor.GlobalSettings.Manual", "LPanel"},
    {"ZirazoEditor.GlobalSettings.Sequencer", "LPanel"},
    {"ZirazoEditor.TopPanel.EditorViewModePanel", "LPanel"},
    {"ZirazoEditor.LibrarianPanel.TabControl", "LTabControl"},
    {"ZirazoEditor.LibarianPanel.TabControl.ButtonHolder", "LPanel"},
    {"ZirazoEditor.LibarianPanel.TabControl.PageHolder", "LPanel"},
    {"ZirazoEditor.LibrarianPanel.Libaries", "LLibraryPacksPanel"},
    {"ZirazoEditor.LibrarianPanel.ZirazosPanel", "LLibrarianZirazosPanel"},
    {"ZirazoEditor.LibrarianPanel.ZirazosPanel.ZirazosBrowserPanel", "LZirazoBrowserPanel"},
    {"ZirazoEditor.LibrarianPanel.ZirazosPanel.ZirazoEditPanel", "LLibraryZirazoEntryEditorPanel"},
    {"ZirazoEditor.LibarianPanel.Libaries.LibariesListPanel", "LLibrariesListPanel"},
    {"ZirazoEditor.LibarianPanel.Libaries.LibaryEditPanel", "LLibraryPackEditPanel"},
    {"ZirazoEditor.MultiButtonSelector", "LEditorRadioSelector"},
    {"ZirazoEditor.MultiButtonSelector.ButtonsPanel", "LPanel"},
    {"ZirazoEditor.EditorPanel.Arp.StepPageSelector", "LIncDecButtonsSelectionControl"},
    {"ZirazoEditor.EditorPanel.IncDecControl.UpDown", "LIncDecButtonsSelectionControl"},
    {"ZirazoEditor.EditorPanel.VirtualKeyboard", "LVirtualKeyboardPanel"},
    {"ZirazoEditor.ZirazosBrowserPanel.MultiColumnListBox", "LMultiColumnListBox"},
    {"ZirazoEditor.ZirazoEditPanel.ToolbarPanel", "LPanel"},
    {"ZirazoEditor.ZirazoEditPanel.TagsEditPanel", "LZirazoTagsEditorPanel"},
    {"Varn.Brevandel.Libraries.LibrariesListPanel.ToolBarPanel", "LPanel"},
    {"ZirazoEditor.Varn.Brevandel.LibrariesPacks.Banks", "LLibraryBanksPanel"},
    {"ZirazoEditor.Varn.Brevandel.LibrariesPack.Banks.BankshortcutsPanel", "LPanel"},
    {"ZirazoEditor.Varn.Brevandel.LibrariesPack.Banks.BankPanel", "LLibraryPackBankPanel"},
    {"ZirazoEditor.Varn.Brevandel.LibrariesPack.Banks.PanekPanel.ZirazoPanel", "LLibraryBankZirazoPanel"},
    {"ZirazoEditor.ErrorImportingZirazosDialog", "LDialog"},
    {"ZirazoEditor.Librarian.SendAllZirazosPanel", "LSendZirazoPackPanel"},
    {"ZirazoEditor.Varn.Brevandel.ProgressBar.ActiveOverlay", "LPanel"},
    {"ZirazoEditor.Librarian.CreateLibraryPackFromDevicePanel", "LCreateLibraryPackFromDevicePanel"},
    {"ZirazoEditor.Librarian.CreateLibraryPackFromDevicePanel.GetZirazosProgressPanel", "LPanel"},
    {"ZirazoEditor.Librarian.CreateLibraryPackFromDevicePanel.SetupPanel", "LPanel"},
    {"ZirazoEditor.ImportLibraryPackZirazosExistDialog", "LImportLibraryPacksZirazosExistDialog"},
    {"ZirazoEditor.EditorPanel.ProductImage", "LLabel"},
    {"ZirazoEditor.Varn.Brevandel.ScrollableTextBoxParent", "LScrollableTextBoxParentControl"},
};

// Puts the framework's and the application's tables into one factory, framework first. The tests
// can then build children from either table and compare create functions across both.
class ApplicationControlClassesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Array<WideString> recorded;
        RegisterFrameworkControlClasses(*app->GetControlFactory(), recorded);
        RegisterApplicationControlClasses(app->GetControlFactory());
    }
    // Walks the rows in order and returns the first whose name matches exactly, or null when there
    // is none. Narrow gives a std::string, so == compares the characters and not the addresses.
    static const ControlClassRow* RowOf(const char* skinClassName)
    {
        for (const ControlClassRow& row : GetApplicationClassRows())
            if (Narrow(WideString(row.skinClassName)) == skinClassName)
                return &row;
        return nullptr;
    }

    RCPtr<TestApp> app{new TestApp()};
};

TEST_F(ApplicationControlClassesTest, RowsAreTheTableInOrder)
{
    const std::span<const ControlClassRow> rows = GetApplicationClassRows();
    // Must stop the test when it fails: the loop uses the same index in the expected list, which
    // has 82 rows.
    ASSERT_EQ(rows.size(), 82u);
    // Counts entries by address, while the map counts rows by class name. Two entries for one
    // class would raise the first number and leave the second as it is.
    std::set<const ControlClass*> classes;
    std::map<std::string, int> namesPerClass;
    for (size_t index = 0; index < rows.size(); ++index) {
        EXPECT_EQ(Narrow(WideString(rows[index].skinClassName)), kExpectedApplicationTable[index].skinClassName) << index;
        EXPECT_EQ(Narrow(WideString(rows[index].controlClass->name)), kExpectedApplicationTable[index].className)
            << kExpectedApplicationTable[index].skinClassName;
        classes.insert(rows[index].controlClass);
        ++namesPerClass[Narrow(WideString(rows[index].controlClass->name))];
    }
    // 82 rows minus the repeats: 23 for LPanel, 3 for LIncDecButtonsSelectionControl and 1 for
    // LTabControl leave 55.
    EXPECT_EQ(classes.size(), 55u);
    EXPECT_EQ(namesPerClass["LPanel"], 24);
    EXPECT_EQ(namesPerClass["LIncDecButtonsSelectionControl"], 4);
    EXPECT_EQ(namesPerClass["LTabControl"], 2);
    EXPECT_TRUE(RowOf("PrestEditor.SequenceEditorPanel.NotePoolPanel"));
    EXPECT_EQ(Narrow(WideString(RowOf("PrestEditor.SequenceEditorPanel.NotePoolPanel")->controlClass->name)),
        "LSequencerNotePoolPanel");
}

// A class that both tables name must be one ControlClass object, not two with equal names, so the
// addresses are compared.
TEST_F(ApplicationControlClassesTest, TheEightFrameworkClassesShareTheFrameworksEntries)
{
    std::map<std::string, const ControlClass*> framework;
    for (const ControlClassRow& row : GetFrameworkClassRows())
        framework[Narrow(WideString(row.controlClass->name))] = row.controlClass;
    std::set<std::string> shared;
    for (const ControlClassRow& row : GetApplicationClassRows()) {
        const std::string name = Narrow(WideString(row.controlClass->name));
        // count comes before operator[], which would add a null entry for an application class the
        // framework lacks and make the next row of that class look shared.
        if (framework.count(name)) {
            EXPECT_EQ(row.controlClass, framework[name]) << name;
            shared.insert(name);
        }
    }
    // Equality works both ways: a ninth shared class fails the test as surely as a missing one.
    // The 24 LPanel rows add one name to the set.
    EXPECT_EQ(shared, (std::set<std::string>{"LDialog", "LLabel", "LMultiColumnListBox", "LMultiStateButton",
                          "LNumericUpDown", "LPanel", "LSlider", "LTabControl"}));
    ControlCreateFunction frameworkPanel = nullptr, topPanel = nullptr;
    // The same identity seen through the factory: a name from each table that stands for LPanel
    // must lead to one create function.
    app->GetControlFactory()->GetControlCreateFunction(WideString(u"Framework.Panel"), frameworkPanel);
    app->GetControlFactory()->GetControlCreateFunction(WideString(u"ZirazoEditor.TopPanel"), topPanel);
    EXPECT_EQ(frameworkPanel, topPanel);
}

// Builds a control for each row that is not pending and compares its class with the row's, so a
// row that leads to the wrong create function is reported by its name.
TEST_F(ApplicationControlClassesTest, EveryRegisteredNameCreatesItsRowsClass)
{
    uint32_t created = 0;
    for (const ControlClassRow& row : GetApplicationClassRows()) {
        // A pending row has no control to build yet. It is left out here and counted by
        // CountPendingRows below.
        if (row.IsPending())
            continue;
        EXPECT_EQ(ClassMadeFromBareDescriptor(*app->GetControlFactory(), row), Narrow(WideString(row.controlClass->name)))
            << Narrow(WideString(row.skinClassName));
        ++created;
    }
    // 24 LPanel rows, one LLabel and one LSlider make 26. It is a lower limit, so it goes on
    // holding as pending rows are filled in, while a table with everything pending fails.
    EXPECT_GE(created, 26u) << "the panel, label and slider rows";
    // Built and pending rows together must give the whole table: with 26 built, 56 must be
    // pending.
    EXPECT_EQ(created + CountPendingRows(GetApplicationClassRows()), 82u);
}

TEST_F(ApplicationControlClassesTest, TopPanelIsAPlainPanelWithTheDescriptorsChildren)
{
    // In a child's descriptor the first text picks the class and the second is the name
    // GetChildControl finds it by. One child comes from the framework's table and one from the
    // application's, so both must be registered.
    const RCPtr<LControl> top = CreateOfClass(*app->GetControlFactory(), u"ZirazoEditor.TopPanel",
        {Descriptor(u"Framework.Label", u"title", u"Test.Owner", u"Plain"),
            Descriptor(u"ZirazoEditor.TopPanel.EditorViewModePanel", u"viewMode", u"Test.Owner", u"Plain")});
    ASSERT_TRUE(top);
    EXPECT_EQ(ClassNameOf(*top), "LPanel");
    ASSERT_EQ(top->GetChildCount(), 2u);
    EXPECT_EQ(ClassNameOf(*top->GetChildControl(WideString(u"title"))), "LLabel");
    EXPECT_EQ(ClassNameOf(*top->GetChildControl(WideString(u"viewMode"))), "LPanel");
}

TEST_F(ApplicationControlClassesTest, ANameDifferingInAnyCharacterHasNoCreateFunction)
{
    // Lower-case letters, a lower-case first letter, a blank at the end, and the usual spelling of
    // the name the table has under "PrestEditor": the lookup neither folds case nor trims nor
    // corrects.
    for (const char16_t* name : {u"ZirazoEditor.toppanel", u"zirazoEditor.TopPanel", u"ZirazoEditor.TopPanel ",
             u"ZirazoEditor.SequenceEditorPanel.NotePoolPanel"}) {
        const std::string error = ErrorText([&] { CreateOfClass(*app->GetControlFactory(), name); });
        EXPECT_NE(error.find("Runtime Error"), std::string::npos) << Narrow(WideString(name)) << ": " << error;
    }
}

TEST_F(ApplicationControlClassesTest, TheTwoTabControlNamesGiveTwoTabControlsWithDifferentChildren)
{
    // A pending class cannot be built yet, so the test is skipped instead of failing.
    if (RowOf("ZirazoEditor.GlobalSettings.TabControl")->IsPending())
        GTEST_SKIP() << "pending until the tab control lands";
    // Both names stand for one class; what sets the two controls apart is their descriptors. The
    // first gets a button holder and a page holder, the second a page holder alone, under a name
    // spelt "LibarianPanel".
    const RCPtr<LControl> global = CreateOfClass(*app->GetControlFactory(), u"ZirazoEditor.GlobalSettings.TabControl",
        {Descriptor(u"ZirazoEditor.GlobalSettings.TabControl.ButtonHolder", u"buttonHolder", u"Test.Owner", u"Plain"),
            Descriptor(u"ZirazoEditor.GlobalSettings.TabControl.PageHolder", u"pageHolder", u"Test.Owner", u"Plain")});
    const RCPtr<LControl> librarian = CreateOfClass(*app->GetControlFactory(), u"ZirazoEditor.LibrarianPanel.TabControl",
        {Descriptor(u"ZirazoEditor.LibarianPanel.TabControl.PageHolder", u"libraryPages", u"Test.Owner", u"Plain")});
    ASSERT_TRUE(global && librarian);
    EXPECT_EQ(ClassNameOf(*global), "LTabControl");
    EXPECT_EQ(ClassNameOf(*librarian), "LTabControl");
    EXPECT_TRUE(global->GetChildControl(WideString(u"buttonHolder")));
    // Shows that LTabControl does not make a button holder by itself when no descriptor gives one.
    EXPECT_FALSE(librarian->GetChildControl(WideString(u"buttonHolder")));
    EXPECT_TRUE(librarian->GetChildControl(WideString(u"libraryPages")));
}

// Uses no fixture: the test registers nothing itself, so it is the start-up that has to fill the
// factory with both tables.
TEST(ApplicationStartup, RegistersTheApplicationsClassesAfterTheFrameworks)
{
    // Declared before the application so that it is destroyed after it.
    UserHome home;
    RCPtr<TestApplication> application(new TestApplication(LControlFactory::Create(WideString(u"Velmora")),
        RCPtr<LStringTable>(), WideString()));
    ASSERT_EQ(application->RunApplicationStartup(), S_OK);
    ControlCreateFunction create = nullptr;
    EXPECT_EQ(application->GetControlFactory()->GetControlCreateFunction(WideString(u"ZirazoEditor.GlobalSettings.MIDI"), create), S_OK);
    // A template instance has one address in the whole program, so comparing pointers tells which
    // function was registered.
    EXPECT_EQ(create, &CreateControlInstance<LPanel>);
    EXPECT_EQ(application->GetControlFactory()->GetControlCreateFunction(WideString(u"Framework.Panel"), create), S_OK);
    application->RunApplicationShutdown();
}

} // namespace
