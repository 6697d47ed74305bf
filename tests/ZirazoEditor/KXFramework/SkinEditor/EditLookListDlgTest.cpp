// The look list dialog in its own window, made from the editors' skin: one row per look index
// with the state's label and the look, the first row never empty, and the buttons and the
// context menu that insert, remove and copy rows.

#include "SkinDialogTestSupport.h"
#include "../ControlBase/LookFixtures.h"

#include "KXFramework/ControlBase/Descriptors/DescriptorTextFormat.h"
#include "KXFramework/ControlBase/Looks/LookDescriptorBase.h"
#include "KXFramework/SkinEditor/EditLookListDlg.h"
#include "KXFramework/Controls/List/ComboBox.h"
#include "KXFramework/Controls/List/ListBox.h"
#include "KXFramework/Controls/List/ListBoxItem.h"
#include "KXFramework/Controls/Menu/PopupMenu.h"
#include "KXFramework/ControlBase/Text/StringTable.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KX::Testing {
namespace {

// The list's own text is separate from its items' texts and starts empty. The look table relies on
// this split: the items are the choices and the list's text is the current one.
TEST(CreateStringableList, OneStringItemPerStringAndAnEmptyText)
{
    WideStringArray strings;
    for (const char16_t* text : {u"a", u"", u"c"})
        strings.Add(WideString(text));
    RCPtr<LRCPtrArray<LTaggableObject>> list;
    CreateStringableList(list, strings);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->GetCount(), 3u);
    EXPECT_EQ(ToUtf8((*list->GetAt(0))->ToString()), "a");
    EXPECT_EQ(ToUtf8((*list->GetAt(1))->ToString()), "");
    EXPECT_EQ(ToUtf8((*list->GetAt(2))->ToString()), "c");
    EXPECT_EQ(ToUtf8(list->ToString()), "");
    // No strings still give a list object, with a count of zero, not a null pointer.
    RCPtr<LRCPtrArray<LTaggableObject>> second;
    CreateStringableList(second, WideStringArray());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->GetCount(), 0u);
}

// Tests feed looks in through SetLookList and check two sides: Column reads the texts the table
// shows, ReadBack reads what GetLookList hands to a caller. Looks are referred to by their
// position in the named looks, so no test depends on a particular look name.
class EditLookListDlgTest : public SkinDialogFixture<LEditLookListDlg> {
protected:
    void SetUp() override
    {
        SkinDialogFixture::SetUp();
        // A fatal assertion or a skip in the base SetUp returns only from that function, so
        // without this check the lines below could use a dialog that was not made.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(dialog->GetLookTable() && dialog->GetAddButton() && dialog->GetRemoveButton());
        ASSERT_EQ(dialog->GetLookTable()->GetColumnCount(), 2u);
        LLookDescriptorBase::GetLookNames(named, false);
        // The tests go up to Look(3) and Name(3), which needs four names.
        ASSERT_GE(named.GetCount(), 4u) << "the shipped skin has named looks";
    }
    // Each call wraps the named look in a new descriptor, so overrides set on one result do not
    // show up in another.
    RCPtr<LLookDescriptor> Look(uint32_t namedIndex) const
    {
        return RCPtr<LLookDescriptor>(
            new LLookDescriptor(LLookDescriptorBase::GetNamedLook(*named.GetAt(namedIndex), true)));
    }
    std::string Name(uint32_t namedIndex) const { return ToUtf8(*named.GetAt(namedIndex)); }
    RCPtr<LookList> List(std::initializer_list<RCPtr<LLookDescriptor>> entries) const
    {
        RCPtr<LookList> list = LookList::Create();
        for (const RCPtr<LLookDescriptor>& entry : entries)
            list->Add(entry);
        return list;
    }
    std::vector<std::string> Column(int32_t column) const
    {
        std::vector<std::string> texts;
        for (int32_t row = 0; row < dialog->GetLookTable()->GetItemCount(); ++row)
            texts.push_back(ToUtf8(dialog->GetLookTable()->GetItemText(column, row)));
        return texts;
    }
    // The names of the entries read back; "-" for an empty entry.
    std::vector<std::string> ReadBack() const
    {
        RCPtr<LookList> list;
        // Starts from a null list, so the dialog has to supply one. The expectation is not fatal,
        // hence the null check in the loop.
        EXPECT_EQ(dialog->GetLookList(list), S_OK);
        std::vector<std::string> names;
        for (uint32_t index = 0; list && index < list->GetCount(); ++index) {
            const RCPtr<LLookDescriptor>& entry = *list->GetAt(index);
            names.push_back(entry && entry->GetContent() ? ToUtf8(entry->GetContent()->GetName()) : "-");
        }
        return names;
    }
    int32_t Selected() const { return dialog->GetLookTable()->GetSelectedIndex(); }
    // Sends the dialog a menu command directly, without opening a menu. For the two copy commands
    // the index is the other row, the target or the source; the selected row is the dialog's own
    // state.
    void Command(const WideChar* name, int32_t index)
    {
        RCPtr<LNotification> notification;
        LNotification::Create(notification, name,
            ConstRCPtr<LRefCountedObject>(LMenuActivationParam::Create(RCPtr<LMenuDescriptor>(), index).Get()));
        dialog->ReceiveNotification(RCPtr<LNotificationDistributor>(), notification);
    }

    WideStringArray named;
};

TEST_F(EditLookListDlgTest, RowsAreLabelledByTheControlOrByIndex)
{
    // Without a control to ask, the labels fall back to the index, padded to two digits.
    ASSERT_EQ(dialog->SetLookList(List({Look(0), Look(1), Look(2)}), RCPtr<LControl>()), S_OK);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"Look Index 00:", "Look Index 01:", "Look Index 02:"}));
    EXPECT_EQ(Column(1), (std::vector<std::string>{Name(0), Name(1), Name(2)}));
    EXPECT_EQ(Selected(), 0);
    EXPECT_TRUE(dialog->GetRemoveButton()->IsEnabled(false));

    // A live button names its states.
    const RCPtr<LControl> button(dialog->GetAddButton().Get());
    dialog->SetLookList(List({Look(0), Look(1), Look(2)}), button);
    EXPECT_EQ(dialog->GetLabelControl(), button);
    const std::vector<std::string> expected = {ToUtf8(WideString(button->GetLookName(0))),
        ToUtf8(WideString(button->GetLookName(1))), ToUtf8(WideString(button->GetLookName(2)))};
    EXPECT_EQ(Column(0), expected);
    // Makes sure the button really supplied a name; if GetLookName gave the index text too, the
    // comparison above would prove nothing.
    EXPECT_NE(expected[0], "Look Index 00:");
}

TEST_F(EditLookListDlgTest, RowZeroAlwaysShowsALookOtherRowsMayBeEmpty)
{
    // Rows 0 and 2 are both given empty. Row 0 takes the first named look, while row 2 stays empty
    // and shows the placeholder text.
    dialog->SetLookList(List({RCPtr<LLookDescriptor>(), Look(2), RCPtr<LLookDescriptor>()}), RCPtr<LControl>());
    EXPECT_EQ(Column(1), (std::vector<std::string>{Name(0), Name(2), "< No Look Defined >"}));
    // The look filled in for row 0 is also returned to the caller, so an empty first entry does
    // not come back empty.
    EXPECT_EQ(ReadBack(), (std::vector<std::string>{Name(0), Name(2), "-"}));
    // Row 0 is not offered the empty choice; the others are, first.
    const auto* first =
        dynamic_cast<const LRCPtrArray<LTaggableObject>*>(dialog->GetLookTable()->GetColumn(1)->GetItem(0).text.Get());
    const auto* second =
        dynamic_cast<const LRCPtrArray<LTaggableObject>*>(dialog->GetLookTable()->GetColumn(1)->GetItem(1).text.Get());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetCount(), named.GetCount());
    EXPECT_EQ(ToUtf8((*first->GetAt(0))->ToString()), Name(0));
    // One more than the named looks, for the empty choice at index 0.
    EXPECT_EQ(second->GetCount(), named.GetCount() + 1);
    EXPECT_EQ(ToUtf8((*second->GetAt(0))->ToString()), "< No Look Defined >");

    // The look is chosen in place: the row's editor is a combo box, and a choice made there sets the
    // text of the row's list, which is what the dialog reads back.
    const RCPtr<LListBoxItem> row = dialog->GetLookTable()->GetColumn(1)->GetRowControl(1);
    ASSERT_TRUE(row);
    EXPECT_TRUE(dynamic_cast<LComboBox*>(row->GetEditor().Get()));
    // Stands in for picking an entry in the combo box. The table hands its text out as const, so
    // the cast is needed to change the list's name in place.
    const_cast<LRCPtrArray<LTaggableObject>*>(second)->SetName(*named.GetAt(3));
    EXPECT_EQ(ReadBack(), (std::vector<std::string>{Name(0), Name(3), "-"}));
}

TEST_F(EditLookListDlgTest, InsertAfterDuplicatesTheSelectedRow)
{
    dialog->SetLookList(List({Look(0), Look(1)}), RCPtr<LControl>());
    dialog->GetLookTable()->SetSelectedIndex(1, -1, true);
    EXPECT_EQ(dialog->InsertLook(), S_OK);
    EXPECT_EQ(ReadBack(), (std::vector<std::string>{Name(0), Name(1), Name(1)}));
    // The copy goes in below as row 2, and the selection stays on the original.
    EXPECT_EQ(Selected(), 1);
    Command(NID_INSERT_LOOK_REQ, 0);
    EXPECT_EQ(ReadBack().size(), 4u) << "the menu command inserts as well";

    // An empty list leaves no row to select, so the selection becomes -1 and the calls that need a
    // selected row fail.
    dialog->SetLookList(LookList::Create(), RCPtr<LControl>());
    EXPECT_EQ(Selected(), -1);
    EXPECT_EQ(dialog->InsertLook(), E_FAIL) << "nothing selected";
    EXPECT_EQ(dialog->RemoveLook(), E_FAIL);
    RCPtr<LMenuDescriptor> menu;
    // A menu descriptor is still made when nothing is selected, so a caller gets an empty menu and
    // not a null one.
    dialog->BuildContextMenu(menu);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->GetItemCount(), 0u) << "no selection, empty menu";
}

TEST_F(EditLookListDlgTest, TheLastRowCannotBeRemoved)
{
    dialog->SetLookList(List({Look(0), Look(1), Look(2)}), RCPtr<LControl>());
    dialog->GetLookTable()->SetSelectedIndex(2, -1, true);
    EXPECT_EQ(dialog->RemoveLook(), S_OK);
    EXPECT_EQ(ReadBack(), (std::vector<std::string>{Name(0), Name(1)}));
    // The old index 2 no longer exists among the two rows left.
    EXPECT_EQ(Selected(), 0) << "past the end: the rebuild's row 0 stays selected";
    dialog->GetLookTable()->SetSelectedIndex(0, -1, true);
    Command(NID_REMOVE_LOOK_REQ, 1);
    // Removing row 0 moves the next look up, so Name(1) is now the look for index 0.
    EXPECT_EQ(ReadBack(), (std::vector<std::string>{Name(1)}));
    EXPECT_FALSE(dialog->GetRemoveButton()->IsEnabled(false));

    RCPtr<LMenuDescriptor> menu;
    dialog->BuildContextMenu(menu);
    MenuItemInfo remove;
    ASSERT_EQ(menu->GetItemInfo(1, remove), S_OK);
    EXPECT_EQ(ToUtf8(remove.label), "Remove Selected");
    EXPECT_FALSE(remove.enabled) << "as the button: the control keeps a look for its first index";
    // The direct call and the menu command are tried as well as the button and the menu item,
    // because a disabled item alone would not stop either of them.
    EXPECT_EQ(dialog->RemoveLook(), E_FAIL);
    Command(NID_REMOVE_LOOK_REQ, 1);
    EXPECT_EQ(ReadBack(), (std::vector<std::string>{Name(1)}));
}

TEST_F(EditLookListDlgTest, CopyToAndFromReplaceOneRowAndKeepTheSelection)
{
    dialog->SetLookList(List({Look(0), Look(1), Look(2), Look(3)}), RCPtr<LControl>());
    dialog->GetLookTable()->SetSelectedIndex(1, -1, true);
    RCPtr<LMenuDescriptor> menu;
    dialog->BuildContextMenu(menu);
    ASSERT_EQ(menu->GetItemCount(), 5u) << "insert, remove, separator, two sub-menus";
    const RCPtr<LMenuItemDescriptor> copyTo = menu->GetItem(3);
    const RCPtr<LMenuItemDescriptor> copyFrom = menu->GetItem(4);
    EXPECT_EQ(ToUtf8(copyTo->ToString()), "Copy Look To (Replaces Look)");
    EXPECT_EQ(ToUtf8(copyFrom->ToString()), "Copy Look From (Replaces Look)");
    ASSERT_EQ(copyTo->GetItemCount(), 4u);
    for (uint32_t row = 0; row < 4; ++row) {
        MenuItemInfo info;
        copyTo->GetItemInfo(row, info);
        EXPECT_EQ(ToUtf8(info.label), "Look Index 0" + std::to_string(row) + ":");
        // Row 1 is the selected one, and copying a row onto itself is not offered.
        EXPECT_EQ(info.enabled, row != 1) << row;
    }

    // The selected row 1 is the source here, so row 3 changes from Name(3) to Name(1).
    Command(NID_COPY_TO_LOOK_REQ, 3);
    EXPECT_EQ(ReadBack(), (std::vector<std::string>{Name(0), Name(1), Name(2), Name(1)}));
    EXPECT_EQ(Selected(), 1);
    Command(NID_COPY_FROM_LOOK_REQ, 2);
    // Now row 1 is the target and takes Name(2) from row 2. Row 3 keeps the Name(1) it got before,
    // so the earlier copy does not follow its source.
    EXPECT_EQ(ReadBack(), (std::vector<std::string>{Name(0), Name(2), Name(2), Name(1)}));
    EXPECT_EQ(Selected(), 1);
}

TEST_F(EditLookListDlgTest, AnonymousLooksSurviveAndOverridesAreDropped)
{
    // A look made from a client part alone, so it is not among the named choices and can come back
    // only if the dialog keeps the entry it was given.
    const ConstRCPtr<LLookDescriptorBase> anonymous =
        LLookDescriptorBase::GetAnonymousLook(LookTesting::ClientPart(0xFF123457u), {}, {});
    ASSERT_TRUE(anonymous);
    RCPtr<LLookDescriptor> withOverrides = Look(1);
    // A named look with a client part laid over it; only the named look is expected back.
    withOverrides->SetOverrides(LookTesting::ClientPart(0xFF654321u), {}, {});
    dialog->SetLookList(List({Look(0), RCPtr<LLookDescriptor>(new LLookDescriptor(anonymous)), withOverrides}), RCPtr<LControl>());
    EXPECT_EQ(Column(1)[1], ToUtf8(anonymous->GetName()));
    RCPtr<LookList> list = LookList::Create();
    // One entry is put in beforehand, so the count of 3 below shows that the old content was
    // cleared: appending would give 4.
    list->Add(Look(3));
    RCPtr<LookList> given = list;
    ASSERT_EQ(dialog->GetLookList(given), S_OK);
    EXPECT_EQ(given.Get(), list.Get()) << "the given list is refilled";
    ASSERT_EQ(list->GetCount(), 3u);
    // Compares the pointers, so the very same look must come back and not an equal copy.
    EXPECT_EQ((*list->GetAt(1))->GetContent().Get(), anonymous.Get());
    EXPECT_FALSE((*list->GetAt(2))->GetClientPartOverride()) << "entries come back as plain looks";
    WideStringArray choices;
    LLookDescriptorBase::GetLookNames(choices, false);
    EXPECT_LT(choices.Find(anonymous->GetName(), true), 0) << "not offered as a choice";
}

TEST_F(EditLookListDlgTest, TheTitleFormatHoldsTwoStrings)
{
    WideString format;
    ASSERT_TRUE(dialog->GetStringTable());
    dialog->GetStringTable()->GetString(WideString(u"LABEL"), format);
    // The title is built from two strings, the class and the control's name, so a text in the
    // string table with more, fewer or other conversions would not fit the arguments.
    EXPECT_TRUE(HasExactConversions(format, WideString(u"%s%s"))) << ToUtf8(format);
}

TEST_F(EditLookListDlgTest, Screenshot)
{
    // Chosen to show the different kinds of row in one picture: named looks, an empty row 2, and
    // labels taken from a real button's states.
    dialog->SetLookList(List({Look(0), Look(1), RCPtr<LLookDescriptor>(), Look(3)}), RCPtr<LControl>(dialog->GetAddButton().Get()));
    WideString format;
    dialog->GetStringTable()->GetString(WideString(u"LABEL"), format);
    const WideString title = FormatDescriptorText(format, WideString(u"%s%s"), u"Framework.Button", u"buttonAddLook");
    dialog->SetText(LControl::Text(title));
    // The title is set on the dialog and on its root window separately.
    dialog->GetRootWindowRef()->SetTitle(LControl::Text(title));
    dialog->GetLookTable()->SetSelectedIndex(1, -1, true);
    Screenshot("skined-look-list-dialog", "skined-3");
}

} // namespace
} // namespace KX::Testing
