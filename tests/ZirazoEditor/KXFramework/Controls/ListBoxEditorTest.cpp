// Editable rows: a click shows the row's editor, Escape hides it, a commit reaches the list as
// NID_ITEM_EDITED with the item's index, and a text put into the editor commits nothing. The
// editors are a combo box, a text box and a number field; a Tab out of an editor moves along the
// rows and leaves the list where it would wrap round them.

#include "ListBoxTestSupport.h"
#include "NumericUpDownTestSupport.h"

#include "KXFramework/Application/WaitCursor.h"
#include "KXFramework/Utilities/Storage/LRCPtrArray.h"

#include <gtest/gtest.h>

namespace KX::Testing {
namespace {

constexpr Place kEditorListPlace{10, 10, 200, 10 * kRowHeight};

// A window point inside a row of the list at kEditorListPlace, left of the editors.
PointT<int32_t> RowPoint(int32_t index, double rowHeight = kRowHeight)
{
    return {int32_t(kEditorListPlace.x) + 30, int32_t(kEditorListPlace.y + index * rowHeight + rowHeight / 2)};
}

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

// A list "list" of three items built from its descriptor, the control of one row and that row's
// editor of the expected class, and a log of what the list sends.
template <class Editor>
class EditableListFixture : public ListWindowFixture {
protected:
    void BuildList(const RCPtr<LControlDescriptor>& descriptor, const std::vector<WideString>& items, int32_t rowIndex)
    {
        Build({descriptor});
        list = Child<LListBox>(u"list");
        ASSERT_TRUE(list);
        list->SetItems(items);
        row = list->GetRowControl(rowIndex);
        ASSERT_TRUE(row);
        editor = RCPtr<Editor>(dynamic_cast<Editor*>(row->GetEditor().Get()));
        ASSERT_TRUE(editor);
        log = MakeListLog(RCPtr<LControl>(list.Get()));
    }

    RCPtr<LListBox> list;
    RCPtr<LListBoxItem> row;
    RCPtr<Editor> editor;
    RCPtr<ListLog> log;
};

class EditableRowTest : public EditableListFixture<LComboBox> {
protected:
    void SetUp() override
    {
        BuildList(ListDescriptor(u"list", kEditorListPlace, {}, TemplateItem(u"Framework.ComboBoxEditableListBoxItem", {ComboEditor()})),
            {WideString(u"Saw"), WideString(u"Square"), WideString(u"Sine")}, 1);
        editor->SetItems({WideString(u"Saw"), WideString(u"Square"), WideString(u"Sine")});
    }
};

TEST_F(EditableRowTest, AClickShowsTheEditorAndEscapeHidesIt)
{
    EXPECT_TRUE(list->IsEditable());
    EXPECT_FALSE(row->IsEditing());
    Click(RowPoint(1));
    EXPECT_TRUE(row->IsEditing()) << "the click shows the editor";
    EXPECT_TRUE(editor->HasOrContainsFocus());
    Key(0x201b0000u);
    EXPECT_FALSE(row->IsEditing()) << "Escape hides it";
    EXPECT_TRUE(row->HasFocus()) << "and the row takes the focus back";
}

TEST_F(EditableRowTest, ACommitArrivesAsItemEditedWithTheIndex)
{
    Click(RowPoint(1));
    ASSERT_TRUE(row->IsEditing());
    log->entries.clear();
    editor->SetSelectedIndex(2);
    EXPECT_EQ(log->entries, std::vector<std::string>{"NID_ITEM_EDITED 1"});
    EXPECT_EQ(Narrow(list->GetItemText(1)), "Sine");
    EXPECT_EQ(Narrow(row->GetText()), "Sine");
}

TEST_F(EditableRowTest, PuttingATextIntoTheEditorCommitsNothing)
{
    EXPECT_EQ(row->SetEditorText(WideString(u"Saw")), S_OK);
    EXPECT_EQ(editor->GetSelectedIndex(), 0);
    EXPECT_TRUE(log->entries.empty());
    const RCPtr<LListBoxItem> plain(new LListBoxItem(nullptr, WideString(u"plain")));
    EXPECT_EQ(plain->SetEditorText(WideString(u"x")), E_FAIL);
}

class TextEditableRowTest : public EditableListFixture<LTextBox> {
protected:
    void SetUp() override
    {
        RCPtr<LControlDescriptor> box = Described(LTextBox::kSkinClassName, u"editable",
            FixedLayout(60, 0, 120, kRowHeight), TextLooks(0xFF101114u, 0xFFDCE0E6u, 12));
        box->GetLayout()->tabStop = 1;
        BuildList(ListDescriptor(u"list", kEditorListPlace, {}, TemplateItem(u"Framework.TextBoxEditableListBoxItem", {box})),
            {WideString(u"Lead"), WideString(u"Bass"), WideString(u"Pad")}, 2);
    }
};

TEST_F(TextEditableRowTest, TheEditorHoldsTheItemsTextWithoutCommitting)
{
    EXPECT_EQ(Narrow(editor->GetText()), "Pad");
    EXPECT_EQ(row->SetEditorText(WideString(u"Strings")), S_OK);
    EXPECT_EQ(Narrow(editor->GetText()), "Strings");
    EXPECT_TRUE(log->entries.empty());
}

TEST_F(TextEditableRowTest, EnterCommitsAndHidesTheEditor)
{
    Click(RowPoint(2));
    ASSERT_TRUE(row->IsEditing());
    editor->SetText(WideString(u"Choir"));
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

// ---------------------------------------------------------------- a combo editor's choices

// The choices of a combo editor that the item's text object carries load when editing starts,
// under the wait cursor, and their loading commits nothing.
TEST_F(EditableRowTest, PendingChoicesLoadUnderTheWaitCursorWhenEditingStarts)
{
    const RCPtr<LRCPtrArray<LTaggableObject>> choices = LRCPtrArray<LTaggableObject>::Create();
    for (const char16_t* text : {u"Off", u"Slow", u"Fast"})
        choices->Add(RCPtr<LTaggableObject>(dynamic_cast<LTaggableObject*>(CreateStringable(WideString(text)).Get())));
    choices->SetName(WideString(u"Slow"));
    list->SetItemText(1, RCPtr<LRefCountedObject>(choices.Get()));
    const RCPtr<LListBox> choiceList = editor->GetListBox();
    ASSERT_TRUE(choiceList);
    EXPECT_EQ(Narrow(choiceList->GetItemText(0)), "Saw") << "the old choices stay until editing starts";

    app->AddRootWindow(window);
    char arrow = 0;
    window->SetCursor(&arrow);
    services.cursors.clear();
    log->entries.clear();
    Click(RowPoint(1));
    ASSERT_TRUE(row->IsEditing());
    EXPECT_EQ(Narrow(choiceList->GetItemText(0)), "Off") << "the choices loaded";
    EXPECT_EQ(choiceList->GetItemCount(), 3);
    // The test application has no cursors of its own: the wait cursor is the empty one.
    EXPECT_EQ(services.cursors, (std::vector<void*>{nullptr, &arrow})) << "the wait cursor, then the one from before";
    EXPECT_EQ(log->entries, std::vector<std::string>{"NID_SELECTION_CHANGE"}) << "the click selects; loading is no edit";

    services.cursors.clear();
    Key(0x201b0000u);
    Click(RowPoint(1));
    ASSERT_TRUE(row->IsEditing());
    EXPECT_TRUE(services.cursors.empty()) << "the choices load once";
    app->RemoveRootWindow(window);
}

// ---------------------------------------------------------------- a number field as editor

constexpr double kNumberRowHeight = 24;

class NumberEditableRowTest : public EditableListFixture<LNumericUpDown> {
protected:
    void SetUp() override
    {
        const RCPtr<LControlFactory>& factory = app->GetControlFactory();
        factory->RegisterControlClass(WideString(kNumericUpDownClassName), &LControl::Create<LNumericUpDown>);
        RCPtr<LControlDescriptor> number = NumberFieldDescriptor(kNumericUpDownClassName, {}, 60, 0, true, u"editable");
        number->GetLayout()->tabStop = 1;
        RCPtr<LControlDescriptor> descriptor = ListDescriptor(u"list",
            {kEditorListPlace.x, kEditorListPlace.y, 200, 6 * kNumberRowHeight}, {},
            TemplateItem(u"Framework.EditableListBoxItem", {number}, kNumberRowHeight));
        // Parameters of the list for its rows' number fields; the list's own are left alone.
        CreateParamEntries entries;
        for (const auto& [id, value] : {std::pair{u"LIST_ITEM_RANGE_MIN", u"0"}, std::pair{u"LIST_ITEM_RANGE_MAX", u"127"},
                 std::pair{u"LIST_ITEM_DECIMAL_PLACES", u"1"}, std::pair{u"LIST_ITEM_INCREMENT", u"5"},
                 std::pair{u"RANGE_MAX", u"3"}})
            entries[WideString(id)] = {WideString(value), WideString(u"String")};
        descriptor->SetCreateParams(LCreateParamTable::Create(entries));
        BuildList(descriptor, {WideString(u"12"), WideString(u"40"), WideString(u"100")}, 1);
    }
    static PointT<int32_t> NumberRowPoint(int32_t index) { return RowPoint(index, kNumberRowHeight); }
    // Types a text into the field's box as the keyboard would leave it, then presses Enter.
    void Enter(const char16_t* text)
    {
        editor->GetTextBox()->SetText(WideString(text));
        Key(0x200d0000u);
    }
};

TEST_F(NumberEditableRowTest, TheListsItemParametersSetTheFieldUp)
{
    EXPECT_TRUE(list->IsEditable());
    EXPECT_EQ(editor->GetRangeMinimum(), 0.0);
    EXPECT_EQ(editor->GetRangeMaximum(), 127.0) << "RANGE_MAX of the list is the list's own";
    EXPECT_EQ(editor->GetDecimalPlaces(), 1);
    EXPECT_EQ(editor->increment, 5.0);
    EXPECT_EQ(editor->GetCurrentValue(), 40.0) << "the editor holds the row's value";
    EXPECT_EQ(Narrow(editor->GetTextBox()->GetText()), "40.0");
}

TEST_F(NumberEditableRowTest, EnterCommitsTheValueOnceAndHidesTheField)
{
    Click(NumberRowPoint(1));
    ASSERT_TRUE(row->IsEditing());
    EXPECT_TRUE(editor->HasOrContainsFocus());
    log->entries.clear();
    Enter(u"64");
    EXPECT_EQ(log->entries, std::vector<std::string>{"NID_ITEM_EDITED 1"});
    EXPECT_EQ(Narrow(list->GetItemText(1)), "64");
    EXPECT_FALSE(row->IsEditing()) << "Enter hides the editor";
    EXPECT_TRUE(row->HasFocus());
}

// The row shows whole units: a value with a fraction commits rounded; one past the range is
// clamped first.
TEST_F(NumberEditableRowTest, ACommitGivesTheValueWithoutFractionDigits)
{
    const struct {
        const char16_t* typed;
        const char* committed;
    } cases[] = {{u"3.6", "4"}, {u"99.2", "99"}, {u"500", "127"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(WideString(c.typed)));
        Click(NumberRowPoint(1));
        ASSERT_TRUE(row->IsEditing());
        log->entries.clear();
        Enter(c.typed);
        EXPECT_EQ(log->entries, std::vector<std::string>{"NID_ITEM_EDITED 1"});
        EXPECT_EQ(Narrow(list->GetItemText(1)), c.committed);
    }
}

// A step of the field's buttons is a commit of its own; the field stays open.
TEST_F(NumberEditableRowTest, EachStepOfTheButtonsCommits)
{
    Click(NumberRowPoint(1));
    ASSERT_TRUE(row->IsEditing());
    log->entries.clear();
    const PointT<int32_t> up{int32_t(kEditorListPlace.x) + 60 + 110, int32_t(kEditorListPlace.y + kNumberRowHeight + 6)};
    Click(up);
    Click(up);
    EXPECT_EQ(log->entries, (std::vector<std::string>{"NID_ITEM_EDITED 1", "NID_ITEM_EDITED 1"}));
    EXPECT_EQ(Narrow(list->GetItemText(1)), "50");
    EXPECT_TRUE(row->IsEditing());
}

TEST_F(NumberEditableRowTest, EscapeHidesTheFieldAndAnUnchangedValueCommitsNothing)
{
    Click(NumberRowPoint(1));
    ASSERT_TRUE(row->IsEditing());
    log->entries.clear();
    Key(0x201b0000u);
    EXPECT_FALSE(row->IsEditing());
    Click(NumberRowPoint(1));
    Enter(u"40");
    EXPECT_TRUE(log->entries.empty()) << "the value the row already shows is no edit";
    EXPECT_EQ(Narrow(list->GetItemText(1)), "40");
}

TEST_F(NumberEditableRowTest, PuttingATextIntoTheFieldCommitsNothing)
{
    EXPECT_EQ(row->SetEditorText(WideString(u"17")), S_OK);
    EXPECT_EQ(editor->GetCurrentValue(), 17.0);
    list->SetItemText(1, CreateStringable(WideString(u"90")));
    EXPECT_EQ(editor->GetCurrentValue(), 90.0) << "a new item text reaches the editor";
    EXPECT_TRUE(log->entries.empty());
}

// ---------------------------------------------------------------- Tab out of an editor

// A text box before the list and one after it in the tab order, the list with text box editors.
class RowEditorTabTest : public ListWindowFixture {
protected:
    void SetUp() override
    {
        RCPtr<LControlDescriptor> editor = Described(LTextBox::kSkinClassName, u"editable",
            FixedLayout(60, 0, 120, kRowHeight), TextLooks(0xFF101114u, 0xFFDCE0E6u, 12));
        editor->GetLayout()->tabStop = 1;
        RCPtr<LControlDescriptor> descriptor =
            ListDescriptor(u"list", kEditorListPlace, {}, TemplateItem(u"Framework.TextBoxEditableListBoxItem", {editor}));
        descriptor->GetLayout()->tabStop = 2;
        Build({Box(u"before", 220, 1), descriptor, Box(u"after", 250, 3)});
        list = Child<LListBox>(u"list");
        ASSERT_TRUE(list);
        list->SetItems({WideString(u"Lead"), WideString(u"Bass"), WideString(u"Pad")});
    }
    static RCPtr<LControlDescriptor> Box(const char16_t* name, double y, int32_t tabStop)
    {
        RCPtr<LControlDescriptor> box =
            Described(LTextBox::kSkinClassName, name, FixedLayout(10, y, 120, 20), TextLooks(0xFF101114u, 0xFFDCE0E6u, 12));
        box->GetLayout()->tabStop = tabStop;
        return box;
    }
    // Where the focus is: "row N editing", "row N", or the name of the focused control.
    std::string Focus() const
    {
        for (int32_t index = 0; index < int32_t(list->GetRowCount()); ++index) {
            const RCPtr<LListBoxItem> row = list->GetRowControl(index);
            if (row->IsEditing() && row->GetEditor()->HasFocus())
                return "row " + std::to_string(index) + " editing";
            if (row->HasFocus())
                return "row " + std::to_string(index);
        }
        for (const char16_t* name : {u"before", u"after"})
            if (main_->GetChildControl(WideString(name))->HasFocus())
                return Narrow(WideString(name));
        return "elsewhere";
    }

    RCPtr<LListBox> list;
};

TEST_F(RowEditorTabTest, TabMovesAlongTheRowsAndLeavesTheListWhereItWouldWrap)
{
    constexpr uint32_t kTab = 0x20090000u;
    constexpr uint32_t kShift = KeyCode::kShiftBit;
    constexpr uint32_t kCtrl = KeyCode::kCtrlBit;
    const struct {
        int32_t row;
        uint32_t key;
        const char* focus;
    } cases[] = {
        {0, kTab, "row 1 editing"},
        {1, kTab, "row 2 editing"},
        {2, kTab, "after"},
        {2, kTab | kShift, "row 1 editing"},
        {0, kTab | kShift, "before"},
        {0, kTab | kCtrl, "after"},
        {1, kTab | kCtrl | kShift, "before"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row) + " key " + std::to_string(c.key));
        Click(RowPoint(c.row));
        ASSERT_EQ(Focus(), "row " + std::to_string(c.row) + " editing");
        Key(c.key);
        EXPECT_EQ(Focus(), c.focus);
        EXPECT_FALSE(list->GetRowControl(c.row)->IsEditing()) << "the Tab ends editing on its row";
    }
}

// What was typed before the Tab is committed on the way.
TEST_F(RowEditorTabTest, ATabCommitsTheEdit)
{
    const RCPtr<ListLog> log = MakeListLog(RCPtr<LControl>(list.Get()));
    Click(RowPoint(2));
    const RCPtr<LTextBox> box(dynamic_cast<LTextBox*>(list->GetRowControl(2)->GetEditor().Get()));
    ASSERT_TRUE(box);
    box->SetText(WideString(u"Choir"));
    log->entries.clear();
    Key(0x20090000u);
    EXPECT_EQ(log->entries, std::vector<std::string>{"NID_ITEM_EDITED 2"});
    EXPECT_EQ(Narrow(list->GetItemText(2)), "Choir");
    EXPECT_EQ(Focus(), "after");
}

} // namespace
} // namespace KX::Testing
