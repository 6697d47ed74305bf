// The control editor's create-parameter list opens the create-parameter entry dialog of the
// editors' skin when no hook stands in: a new entry with the type chosen, an edit preset from the
// selected row with its type fixed, and Cancel writing nothing.

#include "AppEditorTestApp.h"

#include "KXFramework/ControlBase/CreateParamTable.h"
#include "KXFramework/Controls/AddEditCreateParamEntryDlg.h"
#include "KXFramework/Controls/CheckedListBox.h"
#include "KXFramework/Controls/ControlEditStringPropertyPanel.h"
#include "KXFramework/Controls/MultiColumnListBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KX::Testing {
namespace {

using Dialog = LAddEditCreateParamEntryDlg;
using Panel = LControlEditStringPropertyPanel;

// Runs the create-parameter panel against a table of two entries and plays the user inside the
// dialog it opens. A test first stores a callback in app->onModal, then presses a panel button;
// the callback receives the opened dialog, fills its boxes and ends it before Press returns. The
// outcome is then read from the table the fixture shares with the panel, and from the panel's
// list. The callback must be in place before the press.
class CreateParamPanelDialogTest : public ControlEditorPanelsFixtureT<AppEditorTestApp> {
protected:
    void SetUp() override
    {
        ControlEditorPanelsFixtureT::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so it is checked here
        // before anything is built on it.
        if (HasFatalFailure())
            return;
        panel = Make<Panel>(u"createParamsEditPanel");
        ASSERT_TRUE(panel && panel->GetAddButton() && panel->GetEditButton());
        CreateParamEntries entries;
        entries[WideString(u"RANGE_MAX")] = {WideString(u"127"), WideString(u"Integer")};
        entries[WideString(u"NOT_FOCUSABLE")] = {WideString(u"True"), WideString(u"Boolean")};
        // The fixture keeps its own reference to the table given to the panel, so the tests see
        // the panel's writes directly.
        table = RCPtr<LCreateParamTable>(new LCreateParamTable(entries));
        ASSERT_EQ(panel->SetCreateParamTable(table), S_OK);
    }
    // Calls the panel's click handler with the button as the sender and an empty notification; no
    // mouse input is involved.
    void Press(const RCPtr<LButton>& button)
    {
        panel->OnButtonClick(RCPtr<LNotificationDistributor>(button.Get()), RCPtr<LNotification>());
    }
    // Gives value and type in one string, such as "127 Integer", or "(none)" for an id that is
    // missing, so that a missing entry differs from an empty one.
    std::string Entry(const char16_t* id) const
    {
        const auto found = table->GetEntries().find(WideString(id));
        if (found == table->GetEntries().end())
            return "(none)";
        return Narrow(found->second.value) + " " + Narrow(found->second.typeName);
    }
    // Column 0 of the list holds the id. A negative index means no selection and gives an empty
    // string.
    std::string SelectedId() const
    {
        const int32_t row = panel->GetList()->GetSelectedIndex();
        return row < 0 ? std::string() : Narrow(panel->GetList()->GetItemText(0, row));
    }

    RCPtr<Panel> panel;
    RCPtr<LCreateParamTable> table;
};

TEST_F(CreateParamPanelDialogTest, AddMakesANewEntryOfTheChosenType)
{
    app->onModal = [](const std::string&, LDialog& opened) {
        // The cast to a reference throws if some other dialog was opened, which fails the test.
        auto& dialog = dynamic_cast<Dialog&>(opened);
        EXPECT_TRUE(dialog.GetTypeBox()->IsEnabled(false)) << "a new entry may take any type";
        const RCPtr<LTextBox> box = dialog.GetIdBox()->GetTextBox();
        // Typed in lower case, but the list must later show RANGE_MIN, so the id is turned to
        // upper case on its way in.
        box->SetText(WideString(u"range_min"), false);
        box->Validate();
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

TEST_F(CreateParamPanelDialogTest, EditPresetsTheSelectedRowAndKeepsItsType)
{
    const int32_t row = panel->GetList()->FindItem(WideString(u"RANGE_MAX"), 0, true);
    ASSERT_GE(row, 0);
    // The edit button works on the selected row, so the selection comes before the press.
    panel->GetList()->SetSelectedIndex(row, -1, true);
    std::string presetValue, title;
    // Starts as true so that the later EXPECT_FALSE also fails if the callback never runs.
    bool typeEnabled = true;
    app->onModal = [&](const std::string&, LDialog& opened) {
        auto& dialog = dynamic_cast<Dialog&>(opened);
        title = Narrow(dialog.GetText());
        typeEnabled = dialog.GetTypeBox()->IsEnabled(false);
        // The preset has to be read before the next line overwrites it.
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
    // Still two entries: the edit replaced RANGE_MAX and added nothing.
    EXPECT_EQ(table->GetEntries().size(), 2u);
}

TEST_F(CreateParamPanelDialogTest, CancelWritesNothing)
{
    app->onModal = [](const std::string&, LDialog& opened) {
        auto& dialog = dynamic_cast<Dialog&>(opened);
        const RCPtr<LTextBox> box = dialog.GetIdBox()->GetTextBox();
        box->SetText(WideString(u"SHOULD_NOT_LAND"), false);
        // The id is complete and validated, so only the Cancel result can keep it out of the
        // table.
        box->Validate();
        dialog.EndDialog(DialogResults::kCancel);
    };
    Press(panel->GetAddButton());
    // Shows that the dialog did open; otherwise the unchanged table would prove nothing.
    EXPECT_EQ(app->shown.size(), 1u);
    EXPECT_EQ(Entry(u"SHOULD_NOT_LAND"), "(none)");
    EXPECT_EQ(table->GetEntries().size(), 2u);
}

} // namespace
} // namespace KX::Testing
