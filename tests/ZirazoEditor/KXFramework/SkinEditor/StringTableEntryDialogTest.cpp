// The string-table entry dialog as the editors' skin dresses it: identifiers upper-cased once
// validated, the value's escapes, the help kept as typed, the edit title and the identifier list,
// the held OK, and the string-table panel opening it when no hook stands in.

#include "AppEditorTestApp.h"

#include "KXFramework/ControlBase/Text/StringTable.h"
#include "KXFramework/SkinEditor/AddEditStringTableEntryDlg.h"
#include "KXFramework/Controls/List/CheckedListBox.h"
#include "KXFramework/SkinEditor/ControlEditStringPropertyPanel.h"
#include "KXFramework/Controls/List/ListBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KX::Testing {
namespace {

using Dialog = LAddEditStringTableEntryDlg;

// Makes the dialog through the panel fixture and adds helpers that act on its boxes as a user
// would.
class StringTableEntryDialogTest : public ControlEditorPanelsFixtureT<AppEditorTestApp> {
protected:
    StringTableEntryDialogTest() { shotFolder = "appedit-3"; }
    RCPtr<Dialog> MakeDialog()
    {
        RCPtr<Dialog> dialog = Make<Dialog>(Dialog::kDescriptorName);
        // An EXPECT is used because gtest's ASSERT macros cannot return from a function with a
        // result; callers assert on the returned pointer themselves.
        EXPECT_TRUE(dialog && dialog->GetIdBox() && dialog->GetIdBox()->GetTextBox() && dialog->GetValueBox() &&
                    dialog->GetHelpBox());
        return dialog;
    }
    // Types into the identifier box and leaves it.
    static void TypeId(Dialog& dialog, const WideString& text)
    {
        // Setting the text is not enough: the upper-casing belongs to validation, which is run
        // here by hand in place of the focus leaving the box. The helper is static so that the
        // modal hook below can call it without capturing the test.
        const RCPtr<LTextBox> box = dialog.GetIdBox()->GetTextBox();
        box->SetText(text, false);
        box->Validate();
    }
    static std::vector<std::string> Ids(const Dialog& dialog)
    {
        std::vector<std::string> ids;
        const RCPtr<LListBox> list = dialog.GetIdBox()->GetListBox();
        // A missing list gives an empty result through the loop condition instead of a null
        // access.
        for (int32_t index = 0; list && index < list->GetItemCount(); ++index)
            ids.push_back(Narrow(list->GetItemText(index)));
        return ids;
    }
};

// One row of typed input and the entry expected back. The typed texts are UTF-16 as the boxes take
// them, the expected ones narrow so that failures print readably.
struct EntryCase {
    const char* name;
    const char16_t* typedId;
    const char16_t* typedValue;
    const char16_t* typedHelp;
    const char* id;
    const char* value;
    const char* help;
};

class StringTableEntryCases : public StringTableEntryDialogTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(StringTableEntryCases, TheEntryComesBackAsTyped)
{
    const EntryCase& c = GetParam();
    const RCPtr<Dialog> dialog = MakeDialog();
    ASSERT_TRUE(dialog);
    TypeId(*dialog, WideString(c.typedId));
    dialog->GetValueBox()->SetText(WideString(c.typedValue));
    dialog->GetHelpBox()->SetText(WideString(c.typedHelp));
    // The outputs start with a marker, so an expected empty string proves that GetEntry wrote it
    // and did not merely leave it alone.
    WideString id(u"kept"), value(u"kept"), help(u"kept");
    ASSERT_EQ(dialog->GetEntry(id, value, help), S_OK);
    EXPECT_EQ(Narrow(id), c.id);
    EXPECT_EQ(Narrow(value), c.value);
    EXPECT_EQ(Narrow(help), c.help);
    EXPECT_TRUE(dialog->EndDialog(DialogResults::kOk)) << "an empty value never holds the dialog";
}

// The doubled backslashes are C++ escapes: a\\nb is typed as the four characters a, \, n, b and
// comes back as three, with a line feed in the middle. Only \n and \t are converted, only in the
// value; a lone backslash at the end stays. The row names become test names, so they may hold only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Typed, StringTableEntryCases,
    ::testing::Values(EntryCase{"LowerCaseIdTurnsUpper", u"title_text", u"Title", u"", "TITLE_TEXT", "Title", ""},
        EntryCase{"BackslashNIsALineFeed", u"ID", u"a\\nb", u"", "ID", "a\nb", ""},
        EntryCase{"BackslashTIsATab", u"ID", u"a\\tb", u"", "ID", "a\tb", ""},
        EntryCase{"AnyOtherBackslashStays", u"ID", u"a\\xb\\", u"", "ID", "a\\xb\\", ""},
        EntryCase{"TheHelpIsKeptAsTyped", u"Id2", u"v", u"line 1\nline 2 \\n", "ID2", "v", "line 1\nline 2 \\n"},
        EntryCase{"AnEmptyValueIsReturned", u"ok", u"", u"", "OK", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StringTableEntryDialogTest, EditingShowsTheEntryAndTheEditTitle)
{
    // The table has to exist before the dialog is made, because the identifier list is compared
    // right after creation.
    StringTableEntries entries;
    entries[WideString(u"KNOWN_ID")].strings[9] = WideString(u"x");
    LStringTable::Create(entries);
    const RCPtr<Dialog> dialog = MakeDialog();
    ASSERT_TRUE(dialog);
    // Taken before SetEntry, so the test can show that the title really changes when an entry is
    // edited.
    const std::string newTitle = Narrow(dialog->GetText());
    const std::vector<std::string> known = Ids(*dialog);
    EXPECT_NE(std::find(known.begin(), known.end(), "KNOWN_ID"), known.end()) << "every id the tables know";

    ASSERT_EQ(dialog->SetEntry(WideString(u"KNOWN_ID"), WideString(u"two\nlines"), WideString(u"help")), S_OK);
    EXPECT_EQ(Narrow(dialog->GetText()), "Edit String Table Entry");
    EXPECT_NE(newTitle, "Edit String Table Entry");
    EXPECT_EQ(Narrow(dialog->GetIdBox()->GetText()), "KNOWN_ID");
    EXPECT_EQ(Narrow(dialog->GetValueBox()->GetText()), "two\nlines") << "the line feed is not turned back";
    // Editing an identifier that is already listed must not add it a second time.
    EXPECT_EQ(Ids(*dialog).size(), known.size());

    ASSERT_EQ(dialog->SetEntry(WideString(u"NOT_YET_AN_ID_ANYWHERE"), WideString(), WideString()), S_OK);
    EXPECT_EQ(Ids(*dialog).back(), "NOT_YET_AN_ID_ANYWHERE") << "a new id joins the list last";
    // The added identifier is also the selected one, so its index is the item count less one.
    EXPECT_EQ(dialog->GetIdBox()->GetSelectedIndex(), int32_t(Ids(*dialog).size()) - 1);

    EXPECT_EQ(dialog->SetEntry(WideString(), WideString(u"changed"), WideString()), E_FAIL);
    // Empty is the value left by the previous SetEntry; had the refused call gone through, the box
    // would read "changed".
    EXPECT_EQ(Narrow(dialog->GetValueBox()->GetText()), "") << "the boxes stay as they were";
}

// An empty identifier makes GetEntry fail without touching the caller's strings, and it blocks OK
// even though a value is present. Cancel must still close the dialog, or the user could not leave
// it.
TEST_F(StringTableEntryDialogTest, AnEmptyIdHoldsOkAndIsRefused)
{
    const RCPtr<Dialog> dialog = MakeDialog();
    ASSERT_TRUE(dialog);
    dialog->GetValueBox()->SetText(WideString(u"value"));
    WideString id(u"kept"), value, help;
    EXPECT_EQ(dialog->GetEntry(id, value, help), E_FAIL);
    EXPECT_EQ(Narrow(id), "kept");
    EXPECT_FALSE(dialog->EndDialog(DialogResults::kOk));
    EXPECT_TRUE(dialog->EndDialog(DialogResults::kCancel));
}

TEST_F(StringTableEntryDialogTest, TheStringPanelOpensTheDialog)
{
    const RCPtr<LControlEditStringPropertyPanel> panel = Make<LControlEditStringPropertyPanel>(u"strings");
    ASSERT_TRUE(panel && panel->GetAddButton());
    StringTableEntries entries;
    entries[WideString(u"OLD")].strings[9] = WideString(u"Old");
    // The test keeps its own reference to the table given to the panel and later reads the new
    // entry straight from it.
    const RCPtr<LStringTable> table = LStringTable::Create(entries);
    ASSERT_EQ(panel->SetStringTable(table), S_OK);
    // Plays the user while the dialog is open: it fills the boxes and presses OK. It must be set
    // before the click that opens the dialog.
    app->onModal = [](const std::string&, LDialog& opened) {
        auto& dialog = dynamic_cast<Dialog&>(opened);
        TypeId(dialog, WideString(u"new_id"));
        dialog.GetValueBox()->SetText(WideString(u"first\\nsecond"));
        dialog.GetHelpBox()->SetText(WideString(u"A hint"));
        dialog.EndDialog(DialogResults::kOk);
    };
    // Calls the handler directly with the add button as the sender; the notification itself is
    // empty.
    panel->OnButtonClick(RCPtr<LNotificationDistributor>(panel->GetAddButton().Get()), RCPtr<LNotification>());
    EXPECT_EQ(app->shown, std::vector<std::string>{"dialogAddEditStringTableEntry"});
    WideString text, hint;
    // The lookup uses the upper-case form, so it finds the entry only if new_id was converted
    // before the panel stored it.
    ASSERT_TRUE(table->GetString(WideString(u"NEW_ID"), text));
    EXPECT_EQ(Narrow(text), "first\nsecond");
    ASSERT_TRUE(table->GetHelpText(WideString(u"NEW_ID"), hint));
    EXPECT_EQ(Narrow(hint), "A hint");

    app->onModal = [](const std::string&, LDialog& opened) { opened.EndDialog(DialogResults::kCancel); };
    panel->OnButtonClick(RCPtr<LNotificationDistributor>(panel->GetAddButton().Get()), RCPtr<LNotification>());
    // The two entries are OLD and the NEW_ID added by the first click.
    EXPECT_EQ(table->GetEntries().size(), 2u) << "cancel writes nothing";
}

// Draws a filled-in dialog for viewing; the picture itself is not compared with anything here. The
// two-line help shows how the box handles a line feed.
TEST_F(StringTableEntryDialogTest, Screenshot)
{
    const RCPtr<Dialog> dialog = MakeDialog();
    ASSERT_TRUE(dialog);
    dialog->SetEntry(WideString(u"LABEL_SAVE_PRESET"), WideString(u"Save Preset"),
                     WideString(u"Shown on the save button of the librarian.\nKeep it short."));
    Paint("appedit-string-entry", *dialog);
}

} // namespace
} // namespace KX::Testing
