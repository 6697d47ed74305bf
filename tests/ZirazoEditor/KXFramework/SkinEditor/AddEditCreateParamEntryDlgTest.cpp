// The create-parameter entry dialog in its own window, made from the editors' skin: the value
// control follows the type, values go in and out as text (numbers read as the C library reads
// them), identifiers turn to upper case, and an edited entry keeps its type.

#include "SkinDialogTestSupport.h"

#include "KXFramework/ControlBase/Descriptors/CreateParamTable.h"
#include "KXFramework/SkinEditor/AddEditCreateParamEntryDlg.h"
#include "KXFramework/Controls/List/ListBox.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"

#include <gtest/gtest.h>

#include <string>

namespace KX::Testing {
namespace {

// Adds to the shared dialog fixture a check that the boxes exist, and two readers that turn the
// dialog's state into plain values for comparison.
class AddEditCreateParamEntryDlgTest : public SkinDialogFixture<LAddEditCreateParamEntryDlg> {
protected:
    void SetUp() override
    {
        SkinDialogFixture::SetUp();
        // The base set-up can skip or fail, and then there may be no dialog to look into.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Stops here if a box is absent from the skin, so the tests can use the boxes without
        // testing the pointers again.
        ASSERT_TRUE(dialog->GetIdBox() && dialog->GetTypeBox() && dialog->GetBoolValueBox() && dialog->GetIntValueBox() &&
                    dialog->GetRealValueBox() && dialog->GetTextValueBox());
    }
    // Which of the four value controls show, in type order.
    std::string Shown() const
    {
        // One digit per control, with the position equal to the type code: "0100" means that just
        // the integer box shows.
        std::string shown;
        const LControl* controls[] = {dialog->GetBoolValueBox().Get(), dialog->GetIntValueBox().Get(),
            dialog->GetRealValueBox().Get(), dialog->GetTextValueBox().Get()};
        for (const LControl* control : controls)
            shown += control->IsDisplayed(false) ? "1" : "0";
        return shown;
    }
    struct Entry {
        HRESULT result;
        std::string id, value;
        uint32_t type;
    };
    Entry Read() const
    {
        // The outputs start with marks that no test expects as an answer, so a refusal that leaves
        // them alone can be told from one that writes empty values.
        WideString id(u"-"), value(u"-");
        uint32_t type = 99;
        const HRESULT result = dialog->GetEntry(id, value, type);
        return {result, ToUtf8(id), ToUtf8(value), type};
    }
};

TEST_F(AddEditCreateParamEntryDlgTest, ANewEntryStartsAsBooleanAndTheValueControlFollowsTheType)
{
    EXPECT_EQ(dialog->GetTypeBox()->GetSelectedIndex(), 0);
    EXPECT_EQ(ToUtf8(WideString(dialog->GetTypeBox()->GetText())), "Boolean");
    EXPECT_EQ(Shown(), "1000");
    EXPECT_TRUE(dialog->GetTypeBox()->IsEnabled(false));
    const RCPtr<LListBox> types = dialog->GetTypeBox()->GetListBox();
    ASSERT_TRUE(types);
    ASSERT_EQ(types->GetItemCount(), 4);
    const char* names[] = {"Boolean", "Integer", "Real", "String"};
    const char* shown[] = {"1000", "0100", "0010", "0001"};
    // Runs downwards because the box already stands at 0: starting at 3 makes every step a real
    // change of selection, including the last one to Boolean.
    for (int32_t code = 3; code >= 0; --code) {
        EXPECT_EQ(ToUtf8(types->GetItemText(code)), names[code]);
        dialog->GetTypeBox()->SetSelectedIndex(code);
        EXPECT_EQ(Shown(), shown[code]) << names[code];
    }
    // The identifier list offers the ids the shipped tables hold.
    const RCPtr<LListBox> ids = dialog->GetIdBox()->GetListBox();
    ASSERT_TRUE(ids);
    // Asks whether the id is listed, not where.
    EXPECT_GE(ids->SelectMatchingItem(WideString(u"AUTO_VALUE_SET"), -1, true), 0);
    EXPECT_EQ(dialog->GetIntValueBox()->GetCurrentValue(), 0.0);
    EXPECT_EQ(dialog->GetRealValueBox()->GetDecimalPlaces(), 4);
}

struct ValueCase {
    uint32_t type;
    const char16_t* given;
    const char* returned;
};

// A Boolean is True for the word "true" in any mix of cases, and False for everything else, even
// "1". Integers take the leading number, so "12abc" gives 12 and "abc" gives 0, and values out of
// range stop at the ends of 32 bits. Reals come back with six decimals and stop at the same upper
// limit, as 1e12 shows.
const ValueCase kValueCases[] = {
    {0, u"TRUE", "True"},
    {0, u"tRuE", "True"},
    {0, u"yes", "False"},
    {0, u"1", "False"},
    {0, u"", "False"},
    {1, u"12abc", "12"},
    {1, u"abc", "0"},
    {1, u"-7", "-7"},
    {1, u"  +0042", "42"},
    {1, u"", "0"},
    {1, u"2147483647", "2147483647"},
    {1, u"99999999999", "2147483647"},
    {1, u"-2147483648", "-2147483648"},
    {1, u"-99999999999", "-2147483648"},
    {2, u"0.5", "0.500000"},
    {2, u"-1.25e2", "-125.000000"},
    {2, u"x", "0.000000"},
    {2, u"1e12", "2147483647.000000"},
    {3, u"Some Text", "Some Text"},
    {3, u"", ""},
};

TEST_F(AddEditCreateParamEntryDlgTest, ValuesGoInAndOutAsText)
{
    // All rows go through the same dialog, so an entry must fully replace the one before it. The
    // label names the row in a failure.
    for (const ValueCase& row : kValueCases) {
        const std::string label = std::to_string(row.type) + ": " + ToUtf8(WideString(row.given));
        ASSERT_EQ(dialog->SetEntry(WideString(u"SOME_ID"), WideString(row.given), row.type), S_OK) << label;
        const Entry entry = Read();
        EXPECT_EQ(entry.result, S_OK) << label;
        EXPECT_EQ(entry.value, row.returned) << label;
        EXPECT_EQ(entry.type, row.type) << label;
        EXPECT_EQ(entry.id, "SOME_ID") << label;
    }
    dialog->SetEntry(WideString(u"HALF"), WideString(u"0.5"), 2);
    // The box shows four decimals while GetEntry returns six, so its text is not the value handed
    // out.
    EXPECT_EQ(ToUtf8(WideString(dialog->GetRealValueBox()->GetTextBox()->GetText())), "0.5000") << "four decimals shown";
}

TEST_F(AddEditCreateParamEntryDlgTest, AnEditedEntryKeepsItsTypeAndAnUnlistedIdJoinsTheList)
{
    const RCPtr<LListBox> ids = dialog->GetIdBox()->GetListBox();
    // The count before the insertion is also the index a new last item will get, which is how it
    // is used below.
    const int32_t before = ids->GetItemCount();
    EXPECT_EQ(dialog->SetEntry(WideString(u"MY_OWN_PARAM"), WideString(u"5"), 1), S_OK);
    EXPECT_EQ(ToUtf8(dialog->GetText()), "Edit Create Parameter");
    // The type is kept by locking its box; the value control still follows the type that was
    // given.
    EXPECT_FALSE(dialog->GetTypeBox()->IsEnabled(false));
    EXPECT_EQ(Shown(), "0100");
    EXPECT_EQ(ids->GetItemCount(), before + 1);
    EXPECT_EQ(ToUtf8(ids->GetItemText(before)), "MY_OWN_PARAM") << "appended last";
    EXPECT_EQ(dialog->GetIdBox()->GetSelectedIndex(), before);
    EXPECT_EQ(Read().id, "MY_OWN_PARAM");

    // A listed id is selected, not added.
    EXPECT_EQ(dialog->SetEntry(WideString(u"AUTO_VALUE_SET"), WideString(u"True"), 0), S_OK);
    // Still one more than at the start, not two: the second id was found in the list.
    EXPECT_EQ(ids->GetItemCount(), before + 1);
    EXPECT_EQ(ToUtf8(ids->GetItemText(dialog->GetIdBox()->GetSelectedIndex())), "AUTO_VALUE_SET");
}

TEST_F(AddEditCreateParamEntryDlgTest, RefusalsLeaveTheAnswerUnwritten)
{
    // An empty identifier is refused, but only after the title has been changed, so a caller
    // cannot take the title as a sign of success.
    EXPECT_EQ(dialog->SetEntry(WideString(), WideString(u"1"), 1), E_FAIL);
    EXPECT_EQ(ToUtf8(dialog->GetText()), "Edit Create Parameter") << "the title is set even then";
    EXPECT_EQ(dialog->SetEntry(WideString(u"ID"), WideString(u"1"), 4), E_FAIL);
    // The type box is still enabled, although a successful SetEntry would have locked it.
    EXPECT_TRUE(dialog->GetTypeBox()->IsEnabled(false)) << "an unknown type changes nothing else";

    const Entry empty = Read();
    EXPECT_EQ(empty.result, E_FAIL) << "no identifier yet";
    EXPECT_EQ(empty.id, "-");
    EXPECT_EQ(empty.value, "-");
    EXPECT_EQ(empty.type, 99u);
    // EndDialog returns false when it refuses. Cancel does not look at the identifier and goes
    // through.
    EXPECT_FALSE(dialog->EndDialog(DialogResults::kOk)) << "OK with an empty identifier keeps the dialog open";
    EXPECT_TRUE(dialog->EndDialog(DialogResults::kCancel));
}

TEST_F(AddEditCreateParamEntryDlgTest, ATypedIdentifierTurnsUpperCase)
{
    const RCPtr<LTextBox> box = dialog->GetIdBox()->GetTextBox();
    ASSERT_TRUE(box);
    box->SetText(WideString(u"is_radio_x"));
    // The text is set from code, so the validation that a user triggers by leaving the box is run
    // by hand.
    box->Validate();
    EXPECT_EQ(ToUtf8(WideString(dialog->GetIdBox()->GetText())), "IS_RADIO_X");
    // With the String type an empty value is acceptable, so the identifier alone decides whether
    // OK can close the dialog.
    dialog->GetTypeBox()->SetSelectedIndex(3);
    const Entry entry = Read();
    EXPECT_EQ(entry.result, S_OK);
    EXPECT_EQ(entry.id, "IS_RADIO_X");
    EXPECT_EQ(entry.value, "") << "an empty String value is an answer";
    EXPECT_TRUE(dialog->EndDialog(DialogResults::kOk));
}

TEST_F(AddEditCreateParamEntryDlgTest, Screenshot)
{
    dialog->SetEntry(WideString(u"RANGE_MAX"), WideString(u"127"), 1);
    Screenshot("skined-create-param", "skined-3");
}

} // namespace
} // namespace KX::Testing
