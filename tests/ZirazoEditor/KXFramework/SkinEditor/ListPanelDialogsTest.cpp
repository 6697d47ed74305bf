// The control editor's list panels open the entry dialogs of the editors' skin when no hook
// stands in. The create-parameter list: a new entry with the type chosen, an edit preset from the
// selected row with its type fixed, and Cancel writing nothing. The children list: an edit preset
// with the row's class and name that renames the child.

#include "AppEditorTestApp.h"

#include "KXFramework/ControlBase/Descriptors/CreateParamTable.h"
#include "KXFramework/ControlBase/Descriptors/LayoutDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/SkinDescriptor.h"
#include "KXFramework/SkinEditor/AddEditControlDlg.h"
#include "KXFramework/SkinEditor/AddEditCreateParamEntryDlg.h"
#include "KXFramework/Controls/List/CheckedListBox.h"
#include "KXFramework/SkinEditor/ControlEditStringPropertyPanel.h"
#include "KXFramework/Controls/List/MultiColumnListBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KX::Testing {
namespace {

using Dialog = LAddEditCreateParamEntryDlg;
using StringPropertyPanel = LControlEditStringPropertyPanel;

// Each test sets app->onModal and then sends a button click to the panel, which opens its dialog
// modally inside that call. The hook receives the open dialog and plays the user: it reads the
// presets, fills the boxes and ends with kOk or kCancel. Once the click returns, the test looks at
// app->shown, the data behind the list and the list itself. The hook has to be set before the
// click, and it may capture locals by reference because it runs while they are alive.
class ListPanelDialogsTest : public ControlEditorPanelsFixtureT<AppEditorTestApp> {
protected:
    void SetUp() override
    {
        ControlEditorPanelsFixtureT::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function, so without this check the
        // code below would go on with a half-built fixture.
        if (HasFatalFailure())
            return;
        panel = Make<StringPropertyPanel>(u"createParamsEditPanel");
        ASSERT_TRUE(panel && panel->GetAddButton() && panel->GetEditButton());
        // One entry of each of two types. The tests count on there being two when they check that
        // nothing was added.
        CreateParamEntries entries;
        entries[WideString(u"RANGE_MAX")] = {WideString(u"127"), WideString(u"Integer")};
        entries[WideString(u"NOT_FOCUSABLE")] = {WideString(u"True"), WideString(u"Boolean")};
        // The test keeps the table it gives to the panel, so what a dialog writes can be read here
        // without asking the panel.
        table = RCPtr<LCreateParamTable>(new LCreateParamTable(entries));
        ASSERT_EQ(panel->SetCreateParamTable(table), S_OK);
    }
    // Calls the click handler directly with the button as the sender. It returns when the dialog
    // has been ended, so results can be checked right after it.
    void Press(const RCPtr<LButton>& button)
    {
        panel->OnButtonClick(RCPtr<LNotificationDistributor>(button.Get()), RCPtr<LNotification>());
    }
    // Value and type in one string, such as "127 Integer", so a single comparison covers both. A
    // missing id gives "(none)" instead of failing.
    std::string Entry(const char16_t* id) const
    {
        const auto found = table->GetEntries().find(WideString(id));
        if (found == table->GetEntries().end())
            return "(none)";
        return Narrow(found->second.value) + " " + Narrow(found->second.typeName);
    }
    // Column 0 holds the id. With no row selected the result is an empty string, which equals no
    // id used here.
    std::string SelectedId() const
    {
        const int32_t row = panel->GetList()->GetSelectedIndex();
        return row < 0 ? std::string() : Narrow(panel->GetList()->GetItemText(0, row));
    }

    RCPtr<StringPropertyPanel> panel;
    RCPtr<LCreateParamTable> table;
};

TEST_F(ListPanelDialogsTest, AddMakesANewEntryOfTheChosenType)
{
    app->onModal = [](const std::string&, LDialog& opened) {
        // A cast to a reference throws when some other dialog was opened, so the test fails here
        // and doesn't go on with the wrong type.
        auto& dialog = dynamic_cast<Dialog&>(opened);
        EXPECT_TRUE(dialog.GetTypeBox()->IsEnabled(false)) << "a new entry may take any type";
        const RCPtr<LTextBox> box = dialog.GetIdBox()->GetTextBox();
        // Entered in lower case, while the checks below ask for RANGE_MIN: the id is stored in
        // upper case.
        box->SetText(WideString(u"range_min"), false);
        box->Validate();
        // The type constant serves as the row index, so the order of the box's rows and of the
        // constants must agree.
        dialog.GetTypeBox()->SetSelectedIndex(LCreateParamTable::kInteger);
        dialog.GetIntValueBox()->GetTextBox()->SetText(WideString(u"-12"), false);
        dialog.GetIntValueBox()->GetTextBox()->Validate();
        dialog.EndDialog(DialogResults::kOk);
    };
    Press(panel->GetAddButton());
    EXPECT_EQ(app->shown, std::vector<std::string>{"dialogAddEditCreateParam"});
    EXPECT_EQ(Entry(u"RANGE_MIN"), "-12 Integer");
    EXPECT_EQ(SelectedId(), "RANGE_MIN") << "the new row is selected";
    EXPECT_EQ(Entry(u"RANGE_MAX"), "127 Integer");
}

TEST_F(ListPanelDialogsTest, EditPresetsTheSelectedRowAndKeepsItsType)
{
    // Searches column 0, the ids. The children list further down is searched in column 1, where
    // the names are.
    const int32_t row = panel->GetList()->FindItem(WideString(u"RANGE_MAX"), 0, true);
    ASSERT_GE(row, 0);
    panel->GetList()->SetSelectedIndex(row, -1, true);
    std::string presetValue, title;
    // Starts as true although false is expected, so the check can't pass if the hook never ran.
    bool typeEnabled = true;
    // The dialog is at hand only inside the hook, so its title and presets are copied out and
    // compared after the click.
    app->onModal = [&](const std::string&, LDialog& opened) {
        auto& dialog = dynamic_cast<Dialog&>(opened);
        title = Narrow(dialog.GetText());
        typeEnabled = dialog.GetTypeBox()->IsEnabled(false);
        presetValue = Narrow(dialog.GetIntValueBox()->GetTextBox()->GetText());
        dialog.GetIntValueBox()->GetTextBox()->SetText(WideString(u"99"), false);
        dialog.GetIntValueBox()->GetTextBox()->Validate();
        dialog.EndDialog(DialogResults::kOk);
    };
    Press(panel->GetEditButton());
    EXPECT_EQ(title, "Edit Create Parameter");
    EXPECT_FALSE(typeEnabled);
    EXPECT_EQ(presetValue, "127");
    EXPECT_EQ(Entry(u"RANGE_MAX"), "99 Integer");
    // Still two entries: the edit replaced RANGE_MAX and did not add a second one.
    EXPECT_EQ(table->GetEntries().size(), 2u);
}

TEST_F(ListPanelDialogsTest, CancelWritesNothing)
{
    app->onModal = [](const std::string&, LDialog& opened) {
        auto& dialog = dynamic_cast<Dialog&>(opened);
        const RCPtr<LTextBox> box = dialog.GetIdBox()->GetTextBox();
        // A complete, validated id is in the box when Cancel comes, so the button alone must keep
        // it out of the table.
        box->SetText(WideString(u"SHOULD_NOT_LAND"), false);
        box->Validate();
        dialog.EndDialog(DialogResults::kCancel);
    };
    Press(panel->GetAddButton());
    // Proves that the dialog did open. Without it, a button that did nothing would pass the two
    // checks below.
    EXPECT_EQ(app->shown.size(), 1u);
    EXPECT_EQ(Entry(u"SHOULD_NOT_LAND"), "(none)");
    EXPECT_EQ(table->GetEntries().size(), 2u);
}

// The owner arguments are always Test.Owner and edited, the class and name of the control that the
// test below edits, so the children it builds refer to that control. Each descriptor gets its own
// empty layout.
RCPtr<LControlDescriptor> Described(const char16_t* className, const char16_t* name, const char16_t* skinName)
{
    RCPtr<LControlDescriptor> described(new LControlDescriptor(WideString(className), WideString(name),
                                                               WideString(u"Test.Owner"), WideString(u"edited")));
    described->SetSkinDescriptor(MakeSkinDescriptor(WideString(skinName), WideString(className), WideString(),
                                                    WideString(), WideString()));
    described->SetLayout(RCPtr<LLayoutDescriptor>(new LLayoutDescriptor()));
    return described;
}

TEST_F(ListPanelDialogsTest, TheChildrenListEditsAChildThroughTheChildControlDialog)
{
    // The same panel class as in SetUp, under another name and in a host of its own. The fixture's
    // parameter panel stays unused in this test.
    const RCPtr<StringPropertyPanel> children = Make<StringPropertyPanel>(u"panelViewChildren", MakeHost(u"childHost"));
    ASSERT_TRUE(children && children->GetList());
    RCPtr<LControlDescriptor> edited = Described(u"Test.Owner", u"edited", u"edited");
    edited->InsertSubControl(Described(u"Framework.Button", u"first", u"default"));
    edited->InsertSubControl(Described(u"Framework.Label", u"second", u"default"));
    // Set after both children are in place, so the list shows them from the start.
    ASSERT_EQ(children->SetControlDescriptor(edited), S_OK);
    const int32_t row = children->GetList()->FindItem(WideString(u"second"), 1, true);
    ASSERT_GE(row, 0);
    children->GetList()->SetSelectedIndex(row, -1, true);

    std::string presetClass, presetName, title;
    std::vector<std::string> namesInUse;
    app->onModal = [&](const std::string&, LDialog& opened) {
        auto& dialog = dynamic_cast<LAddEditControlDlg&>(opened);
        title = Narrow(dialog.GetText());
        presetClass = Narrow(dialog.GetClassBox()->GetText());
        presetName = Narrow(dialog.GetNameBox()->GetText());
        for (uint32_t index = 0; index < dialog.GetExistingNames().GetCount(); ++index)
            namesInUse.push_back(Narrow(*dialog.GetExistingNames().GetAt(index)));
        // The rename goes through although the list of names in use, checked below, contains the
        // child's own old name.
        dialog.GetNameBox()->SetText(WideString(u"renamed"), true);
        dialog.EndDialog(DialogResults::kOk);
    };
    // Press() always addresses the fixture's panel, so the click is sent to this panel by hand.
    children->OnButtonClick(RCPtr<LNotificationDistributor>(children->GetEditButton().Get()), RCPtr<LNotification>());
    EXPECT_EQ(app->shown, std::vector<std::string>{"dialogAddEditChildControl"});
    EXPECT_EQ(title, "Edit Child Control");
    EXPECT_EQ(presetClass, "Framework.Label");
    EXPECT_EQ(presetName, "second");
    EXPECT_EQ(namesInUse, (std::vector<std::string>{"first", "second"}));
    // The new name is found and the old one is gone, so the row was renamed and not copied.
    EXPECT_GE(children->GetList()->FindItem(WideString(u"renamed"), 1, true), 0);
    EXPECT_LT(children->GetList()->FindItem(WideString(u"second"), 1, true), 0);
}

} // namespace
} // namespace KX::Testing
