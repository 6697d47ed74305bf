// Editable rows: a click shows the row's editor, Escape hides it, a commit reaches the list as
// NID_ITEM_EDITED with the item's index, and a text put into the editor commits nothing.

#include "ListBoxTestSupport.h"

#include <gtest/gtest.h>

namespace KX::Testing {
namespace {

constexpr Place kListPlace{10, 10, 200, 10 * kRowHeight};

// A combo box over the right part of the row, its list below it.
RCPtr<LControlDescriptor> ComboEditor()
{
    RCPtr<LLayoutDescriptor> listLayout = Layout(1, 1);
    listLayout->xPosition = {0.0f, kPositionClient, {}, 0.0f, 0.0};
    listLayout->yPosition = {0.0f, kPositionParent, {}, 1.0f, 0.0};
    listLayout->xSize = {kSizeParent, {}, 1.0f, 0.0};
    listLayout->ySize = {kSizeSelf, {}, 0.0f, 5 * kRowHeight};
    listLayout->clip = false;
    listLayout->zOrder = 20;
    RCPtr<LControlDescriptor> list = ListDescriptor(u"listBox", {0, 0, 80, 5 * kRowHeight});
    list->SetLayout(listLayout);
    RCPtr<LControlDescriptor> editor = Described(LComboBox::kSkinClassName, u"editable",
        FixedLayout(100, 0, 80, kRowHeight), TextLooks(0xFF2A2D33u, 0xFFE8EAEDu, LComboBox::kLookCount));
    editor->GetLayout()->tabStop = 1;
    return WithChildren(editor, {list});
}

class EditableRowTest : public ListWindowFixture {
protected:
    void SetUp() override
    {
        Build({ListDescriptor(u"list", kListPlace, {}, TemplateItem(u"Framework.ComboBoxEditableListBoxItem", {ComboEditor()}))});
        list = Child<LListBox>(u"list");
        ASSERT_TRUE(list);
        list->SetItems({WideString(u"Saw"), WideString(u"Square"), WideString(u"Sine")});
        row = list->GetRowControl(1);
        ASSERT_TRUE(row);
        combo = RCPtr<LComboBox>(dynamic_cast<LComboBox*>(row->GetEditor().Get()));
        ASSERT_TRUE(combo);
        combo->SetItems({WideString(u"Saw"), WideString(u"Square"), WideString(u"Sine")});
        log = MakeListLog(RCPtr<LControl>(list.Get()));
    }
    static PointT<int32_t> RowPoint(int32_t index)
    {
        return {int32_t(kListPlace.x) + 30, int32_t(kListPlace.y + index * kRowHeight + kRowHeight / 2)};
    }

    RCPtr<LListBox> list;
    RCPtr<LListBoxItem> row;
    RCPtr<LComboBox> combo;
    RCPtr<ListLog> log;
};

TEST_F(EditableRowTest, AClickShowsTheEditorAndEscapeHidesIt)
{
    EXPECT_TRUE(list->IsEditable());
    EXPECT_FALSE(row->IsEditing());
    Click(RowPoint(1));
    EXPECT_TRUE(row->IsEditing()) << "the click shows the editor";
    EXPECT_TRUE(combo->HasOrContainsFocus());
    Key(0x201b0000u);
    EXPECT_FALSE(row->IsEditing()) << "Escape hides it";
    EXPECT_TRUE(row->HasFocus()) << "and the row takes the focus back";
}

TEST_F(EditableRowTest, ACommitArrivesAsItemEditedWithTheIndex)
{
    Click(RowPoint(1));
    ASSERT_TRUE(row->IsEditing());
    log->entries.clear();
    combo->SetSelectedIndex(2);
    EXPECT_EQ(log->entries, std::vector<std::string>{"NID_ITEM_EDITED 1"});
    EXPECT_EQ(Narrow(list->GetItemText(1)), "Sine");
    EXPECT_EQ(Narrow(row->GetText()), "Sine");
}

TEST_F(EditableRowTest, PuttingATextIntoTheEditorCommitsNothing)
{
    EXPECT_EQ(row->SetEditorText(WideString(u"Saw")), S_OK);
    EXPECT_EQ(combo->GetSelectedIndex(), 0);
    EXPECT_TRUE(log->entries.empty());
    const RCPtr<LListBoxItem> plain(new LListBoxItem(nullptr, WideString(u"plain")));
    EXPECT_EQ(plain->SetEditorText(WideString(u"x")), E_FAIL);
}

class TextEditableRowTest : public ListWindowFixture {
protected:
    void SetUp() override
    {
        RCPtr<LControlDescriptor> editor = Described(LTextBox::kSkinClassName, u"editable",
            FixedLayout(60, 0, 120, kRowHeight), TextLooks(0xFF101114u, 0xFFDCE0E6u, 12));
        editor->GetLayout()->tabStop = 1;
        Build({ListDescriptor(u"list", kListPlace, {}, TemplateItem(u"Framework.TextBoxEditableListBoxItem", {editor}))});
        list = Child<LListBox>(u"list");
        ASSERT_TRUE(list);
        list->SetItems({WideString(u"Lead"), WideString(u"Bass"), WideString(u"Pad")});
        row = list->GetRowControl(2);
        ASSERT_TRUE(row);
        box = RCPtr<LTextBox>(dynamic_cast<LTextBox*>(row->GetEditor().Get()));
        ASSERT_TRUE(box);
        log = MakeListLog(RCPtr<LControl>(list.Get()));
    }
    static PointT<int32_t> RowPoint(int32_t index)
    {
        return {int32_t(kListPlace.x) + 30, int32_t(kListPlace.y + index * kRowHeight + kRowHeight / 2)};
    }

    RCPtr<LListBox> list;
    RCPtr<LListBoxItem> row;
    RCPtr<LTextBox> box;
    RCPtr<ListLog> log;
};

TEST_F(TextEditableRowTest, TheEditorHoldsTheItemsTextWithoutCommitting)
{
    EXPECT_EQ(Narrow(box->GetText()), "Pad");
    EXPECT_EQ(row->SetEditorText(WideString(u"Strings")), S_OK);
    EXPECT_EQ(Narrow(box->GetText()), "Strings");
    EXPECT_TRUE(log->entries.empty());
}

TEST_F(TextEditableRowTest, EnterCommitsAndHidesTheEditor)
{
    Click(RowPoint(2));
    ASSERT_TRUE(row->IsEditing());
    box->SetText(WideString(u"Choir"));
    log->entries.clear();
    Key(0x200d0000u);
    EXPECT_EQ(log->entries, std::vector<std::string>{"NID_ITEM_EDITED 2"});
    EXPECT_EQ(Narrow(list->GetItemText(2)), "Choir");
    EXPECT_FALSE(row->IsEditing()) << "Enter hides the editor";
}

TEST_F(TextEditableRowTest, EscapeHidesTheEditor)
{
    Click(RowPoint(2));
    ASSERT_TRUE(row->IsEditing());
    Key(0x201b0000u);
    EXPECT_FALSE(row->IsEditing());
}

} // namespace
} // namespace KX::Testing
