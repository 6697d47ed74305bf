// The table: its columns from the skin, rows in every column, the item notifications passed on as
// (column, row), one selection, hover and vertical position for all columns, cell editors, and
// the header sort.

#include "MultiColumnListBoxTestSupport.h"

#include "KXFramework/ControlBase/Control/ControlConditions.h"
#include "KXFramework/ControlBase/Windowing/KeyCode.h"
#include "tests/support/ErrorText.h"

#include <gtest/gtest.h>

namespace KX::Testing {
namespace {

using ControlConditions::kHoverOrHot;

class ColumnTableTest : public TableFixture {};

TEST_F(ColumnTableTest, ColumnsAndHeadersEndAtTheFirstGap)
{
    // Three columns and three headers are built, numbered 1, 2 and 4. The missing 3 ends the
    // count, so column 4 and its header are not taken in although both exist in the skin.
    BuildTable({{1}, {2}, {4}}, 3);
    EXPECT_EQ(table->GetColumnCount(), 2u);
    EXPECT_TRUE(table->GetColumnHeader(1));
    EXPECT_FALSE(table->GetColumnHeader(2));
    // True means that the next header click sorts ascending. It is the starting value for each
    // column, while -1 says that nothing has been sorted yet.
    EXPECT_TRUE(table->GetSortDirection(0));
    EXPECT_TRUE(table->GetSortDirection(1));
    EXPECT_EQ(table->GetSortedColumn(), -1);
    EXPECT_EQ(table->SetColumnHeaderText(2, WideString(u"x")), E_INVALIDARG);
    EXPECT_EQ(table->SetColumnHeaderText(1, WideString(u"Name")), S_OK);
    EXPECT_EQ(Narrow(table->GetColumnHeader(1)->GetText()), "Name");
}

// One step on a table shared by all steps. A negative result must match exactly, and 0 stands for
// any success. firstColumn is the whole first column after the step, so it includes what the
// earlier steps inserted.
struct RowCase {
    const char* what;
    int32_t index;
    std::vector<const char16_t*> texts;
    HRESULT result;
    std::vector<std::string> firstColumn;
};

TEST_F(ColumnTableTest, InsertRowTable)
{
    BuildTable({{1}, {2}});
    // The order matters, because each step builds on the rows before it. An index equal to the row
    // count appends, one beyond it is refused: index 1 fails on the empty table and works once
    // "Lead" is in. The number of texts must equal the number of columns, so both three and one
    // are refused here.
    const RowCase cases[] = {
        {"three texts on two columns", 0, {u"a", u"b", u"c"}, E_INVALIDARG, {}},
        {"past the row count", 1, {u"a", u"b"}, E_INVALIDARG, {}},
        {"the first row", 0, {u"Lead", u"1"}, 0, {"Lead"}},
        {"at the end", 1, {u"Pad", u"3"}, 0, {"Lead", "Pad"}},
        {"between", 1, {u"Bass", u"2"}, 0, {"Lead", "Bass", "Pad"}},
        {"one text on two columns", 0, {u"x"}, E_INVALIDARG, {"Lead", "Bass", "Pad"}},
    };
    for (const RowCase& step : cases) {
        RCPtrArray<LRefCountedObject> row;
        for (const char16_t* text : step.texts)
            row.Add(CreateStringable(WideString(text)));
        const HRESULT result = table->InsertRow(step.index, row);
        if (step.result < 0)
            EXPECT_EQ(result, step.result) << step.what;
        else
            EXPECT_GE(result, 0) << step.what;
        EXPECT_EQ(ColumnTexts(0), step.firstColumn) << step.what;
        // The second column must have as many items as the first. A refused row that had already
        // put a cell into one column would show up here.
        EXPECT_EQ(table->GetColumn(1)->GetItemCount(), int32_t(step.firstColumn.size())) << step.what;
    }
    EXPECT_EQ(ColumnTexts(1), (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(ColumnTableTest, RowOperationsReachEveryColumn)
{
    BuildTable({{1}, {2}, {3}});
    AddRows({{u"a", u"b", u"c"}, {u"d", u"e", u"f"}, {u"g", u"h", u"i"}});
    // Three rows have the indexes 0 to 2, so 3 is refused. Removing row 1 then returns the number
    // of rows left, 2, and not the removed index.
    EXPECT_EQ(table->RemoveRow(3), E_INVALIDARG);
    EXPECT_EQ(table->RemoveRow(1), 2);
    EXPECT_EQ(ColumnTexts(2), (std::vector<std::string>{"c", "i"}));
    // Two texts for three columns are refused, and so is row 2, which no longer exists after the
    // removal. Only the third call changes anything, as row 1 with three texts fits.
    EXPECT_EQ(table->SetRowTexts(1, RowTexts({u"x", u"y"})), E_INVALIDARG);
    EXPECT_EQ(table->SetRowTexts(2, RowTexts({u"x", u"y", u"z"})), E_INVALIDARG);
    EXPECT_GE(table->SetRowTexts(1, RowTexts({u"x", u"y", u"z"})), 0);
    EXPECT_EQ(ColumnTexts(1), (std::vector<std::string>{"b", "y"}));
    // The last argument asks for matching case: "Y" finds "y" in row 1 without it and nothing with
    // it. A column past the end gives -1, like a text that is not there.
    EXPECT_EQ(table->FindItem(WideString(u"Y"), 1, false), 1);
    EXPECT_EQ(table->FindItem(WideString(u"Y"), 1, true), -1);
    EXPECT_EQ(table->FindItem(WideString(u"y"), 3, false), -1);
    // The column comes first and the row second. Either one out of range gives an empty pointer.
    EXPECT_TRUE(table->GetItem(5, 0).IsEmpty());
    EXPECT_TRUE(table->GetItem(0, 9).IsEmpty());
    // Growing from two rows to four must reach the other columns too, or their rows would no
    // longer line up.
    EXPECT_EQ(table->SetItemCount(4), 4);
    EXPECT_EQ(table->GetColumn(2)->GetItemCount(), 4);
    EXPECT_TRUE(table->RemoveAllItems());
    EXPECT_EQ(table->GetItemCount(), 0);
    EXPECT_EQ(table->GetColumn(1)->GetItemCount(), 0);
}

TEST_F(ColumnTableTest, ItemNotificationsArriveAsColumnAndRow)
{
    BuildTable({{1}, {2}});
    for (int32_t row = 0; row < 8; ++row)
        AddRows({{u"name", u"value"}});
    const RCPtr<TableLog> log = MakeTableLog(RCPtr<LControl>(table.Get()));
    // Row 5 is selected first and the log emptied, so that the activation is the only entry left
    // to compare.
    table->GetColumn(1)->SetSelectedIndex(5, -1, true);
    log->entries.clear();
    table->GetColumn(1)->ActivateItem(5);
    EXPECT_EQ(log->entries, (std::vector<std::string>{"NID_ITEM_ACTIVATED 1,5"}));
    log->entries.clear();
    Press(CellPoint(0, 2), MouseButtons::kRight);
    Release(CellPoint(0, 2), MouseButtons::kRight);
    // The comparison is with the whole log: a right click on row 2 reports that cell and sends no
    // selection change, although row 5 is the selected one.
    EXPECT_EQ(log->entries, (std::vector<std::string>{"NID_ITEM_RIGHT_CLICK 0,2"}));
}

TEST_F(ColumnTableTest, SelectingInOneColumnSelectsTheRowEverywhereWithOneNotification)
{
    BuildTable({{1}, {2}, {3}});
    for (int32_t row = 0; row < 6; ++row)
        AddRows({{u"a", u"b", u"c"}});
    const RCPtr<TableLog> log = MakeTableLog(RCPtr<LControl>(table.Get()));
    // The selection is made in a column and not through the table, so the table has to hear of it
    // and carry it to the other two. The -1 means no range end, just row 3.
    table->GetColumn(1)->SetSelectedIndex(3, -1, true);
    for (int32_t column = 0; column < 3; ++column)
        EXPECT_EQ(SelectedIn(column), (std::vector<int32_t>{3})) << "column " << column;
    // Each column changes its own selection while following, yet the outside gets a single entry
    // with no column and row attached.
    EXPECT_EQ(log->entries, (std::vector<std::string>{"NID_SELECTION_CHANGE"}));
    EXPECT_EQ(table->GetSelectedIndex(), 3);

    log->entries.clear();
    Click(CellPoint(2, 1));
    for (int32_t column = 0; column < 3; ++column)
        EXPECT_EQ(SelectedIn(column), (std::vector<int32_t>{1})) << "column " << column;
    EXPECT_EQ(log->Count("NID_SELECTION_CHANGE"), 1u);

    table->SetMultiSelect(true);
    log->entries.clear();
    // Selects the range 4 to 5 and, because of the false, keeps row 1 from the click before. This
    // needs multiple selection to be switched on.
    table->GetColumn(0)->SetSelectedIndex(4, 5, false);
    for (int32_t column = 0; column < 3; ++column)
        EXPECT_EQ(SelectedIn(column), (std::vector<int32_t>{1, 4, 5})) << "column " << column;
    table->GetColumn(2)->DeselectItem(4);
    for (int32_t column = 0; column < 3; ++column)
        EXPECT_EQ(SelectedIn(column), (std::vector<int32_t>{1, 5})) << "column " << column;
    // One notification for the range and one for the deselection. Neither the number of rows nor
    // the number of columns multiplies them.
    EXPECT_EQ(log->Count("NID_SELECTION_CHANGE"), 2u);
}

TEST_F(ColumnTableTest, TheTablesSelectionOperationAsksTheLastColumnFirst)
{
    BuildTable({{1}, {2}});
    AddRows({{u"a", u"b"}, {u"c", u"d"}});
    const RCPtr<TableLog> log = MakeTableLog(RCPtr<LControl>(table.Get()));
    // Two rows end at index 1, so index 2 is refused. The refusal must leave every column
    // unselected and the log empty.
    EXPECT_EQ(table->SetSelectedIndex(2, -1, true), E_INVALIDARG);
    EXPECT_TRUE(SelectedIn(0).empty());
    EXPECT_TRUE(SelectedIn(1).empty());
    EXPECT_TRUE(log->entries.empty());
    EXPECT_GE(table->SetSelectedIndex(1, -1, true), 0);
    EXPECT_EQ(SelectedIn(0), (std::vector<int32_t>{1}));
    EXPECT_EQ(log->Count("NID_SELECTION_CHANGE"), 1u);
}

TEST_F(ColumnTableTest, ScrollingOneColumnScrollsEveryColumnVertically)
{
    BuildTable({{1}, {2}, {3}});
    for (int32_t row = 0; row < 40; ++row)
        AddRows({{u"a", u"b", u"c"}});
    // The extent covers the rows alone, 40 of them without the header strip. Its width is the
    // three columns of 80 units, 240.
    EXPECT_EQ(table->GetClientExtent().y, 40 * kRowHeight);
    EXPECT_EQ(table->GetClientExtent().x, 240);
    EXPECT_TRUE(LScrollView::IsBarShown(table->GetVerticalBar().Get()));
    // Each column leads once, and each time to another offset: 5, 6 and 7 rows. A column that
    // failed to follow would still hold the previous offset and be caught.
    for (int32_t scrolled : {0, 1, 2}) {
        const double y = (5 + scrolled) * kRowHeight;
        table->GetColumn(scrolled)->SetScrollOffset({0, y});
        EXPECT_EQ(table->GetScrollOffset().y, y) << "column " << scrolled;
        for (int32_t column = 0; column < 3; ++column) {
            EXPECT_EQ(table->GetColumn(column)->GetScrollOffset().y, y) << "column " << scrolled << " → " << column;
            EXPECT_EQ(table->GetColumn(column)->GetFirstShownItem(), 5 + scrolled);
        }
    }
    // Here the table itself is the source, and the offset must reach the columns in the other
    // direction.
    table->SetScrollOffset({0, 2 * kRowHeight});
    for (int32_t column = 0; column < 3; ++column)
        EXPECT_EQ(table->GetColumn(column)->GetFirstShownItem(), 2);
    // The columns stay where the skin put them: only their rows scroll.
    EXPECT_EQ(table->GetColumn(0)->GetPositionInParent().y, kHeaderHeight);
}

TEST_F(ColumnTableTest, HoverShowsOnTheWholeRow)
{
    BuildTable({{1}, {2}, {3}});
    for (int32_t row = 0; row < 6; ++row)
        AddRows({{u"a", u"b", u"c"}});
    window->OnMouseMove(CellPoint(1, 2), 0);
    // The mouse is in column 1, so columns 0 and 2 can only show the hover if the table passed it
    // on.
    for (int32_t column : {0, 2})
        EXPECT_NE(table->GetColumn(column)->GetRowControl(2)->GetConditions() & kHoverOrHot, 0u) << column;
    EXPECT_EQ(table->GetColumn(0)->GetRowControl(3)->GetConditions() & kHoverOrHot, 0u);
    // Moving on to row 4 must also clear row 2 in the columns the mouse never entered.
    window->OnMouseMove(CellPoint(1, 4), 0);
    for (int32_t column : {0, 2}) {
        EXPECT_EQ(table->GetColumn(column)->GetRowControl(2)->GetConditions() & kHoverOrHot, 0u) << column;
        EXPECT_NE(table->GetColumn(column)->GetRowControl(4)->GetConditions() & kHoverOrHot, 0u) << column;
    }
}

TEST_F(ColumnTableTest, AClickOnACellWithoutEditorFocusesTheRowsEditableCell)
{
    RCPtr<LControlDescriptor> editor = Described(LTextBox::kSkinClassName, u"editable",
        FixedLayout(0, 0, 80, kRowHeight), TextLooks(0xFF101114u, 0xFFDCE0E6u, 12));
    editor->GetLayout()->tabStop = 1;
    // Only the second column gets the editable template with the text box in it. The first keeps
    // the plain one, so a click there has no editor of its own to focus.
    BuildTable({{1}, {2, 80, ColumnTemplate(u"Framework.TextBoxEditableListBoxItem", {editor})}});
    AddRows({{u"Lead", u"one"}, {u"Bass", u"two"}, {u"Pad", u"three"}});
    EXPECT_TRUE(table->GetColumn(1)->IsEditable());
    Click(CellPoint(0, 1));
    const RCPtr<LControl> focus = window->GetFocusControl();
    ASSERT_TRUE(focus);
    const RCPtr<LListBoxItem> editable = table->GetColumn(1)->GetRowControl(1);
    // The focus may be on the editable cell itself or on a direct child such as its text box. Both
    // belong to row 1, the row that was clicked in the other column.
    EXPECT_TRUE(focus.Get() == editable.Get() || focus->GetParent() == editable.Get()) << Narrow(focus->GetName());
}

// ---------------------------------------------------------------- sorting

class ColumnTableSortTest : public TableFixture {
protected:
    // The log starts watching after the rows are in, so nothing from building the table is in it
    // when a test begins.
    void SetUp() override
    {
        BuildTable({{1}, {2}, {3}}, 3);
        AddRows({{u"Banana", u"2", u"yellow"}, {u"apple", u"10", u"green"}, {u"cherry", u"1", u"red"},
            {u"Apricot", u"3", u"orange"}});
        log = MakeTableLog(RCPtr<LControl>(table.Get()));
    }
    RCPtr<TableLog> log;
};

TEST_F(ColumnTableSortTest, HeaderClicksSortAscendingThenDescendingEachColumnItsOwnWay)
{
    // header is the one to click, first the texts of column 0 afterwards, and directionAfter the
    // direction the next click on that same header will use.
    struct Step {
        int32_t header;
        std::vector<std::string> first;
        bool directionAfter;
    };
    // Text is compared without regard to case, or "Apricot" and "Banana" would come before
    // "apple". Each header keeps its own direction: the fourth step sorts column 0 ascending
    // because its two earlier clicks brought it back to true, whatever header 1 did in between.
    const Step steps[] = {
        {0, {"apple", "Apricot", "Banana", "cherry"}, false},
        {0, {"cherry", "Banana", "Apricot", "apple"}, true},
        // Texts, not numbers: "10" before "2".
        {1, {"cherry", "apple", "Banana", "Apricot"}, false},
        {0, {"apple", "Apricot", "Banana", "cherry"}, false},
        {1, {"Apricot", "Banana", "apple", "cherry"}, true},
    };
    for (const Step& step : steps) {
        Click(HeaderPoint(step.header));
        EXPECT_EQ(ColumnTexts(0), step.first) << "header " << step.header;
        EXPECT_EQ(table->GetSortedColumn(), step.header);
        EXPECT_EQ(table->GetSortDirection(step.header), step.directionAfter);
    }
    // Every cell moved with its row.
    EXPECT_EQ(ColumnTexts(2), (std::vector<std::string>{"orange", "yellow", "green", "red"}));
    // Reordering the rows sends none of the notifications the log watches for.
    EXPECT_TRUE(log->entries.empty());
}

TEST_F(ColumnTableSortTest, TheSelectionAndAlternateRowsStayWithTheirRowsWithoutANotification)
{
    table->SetMultiSelect(true);
    // Before the sort row 0 is "Banana" and row 2 is "cherry", which also gets the alternate mark.
    table->GetColumn(0)->SetSelectedIndex(0, -1, false);
    table->GetColumn(0)->SetSelectedIndex(2, -1, false);
    table->SetItemAlternate(2, true);
    // The two selections above were logged. They are dropped so that the log shows only what the
    // sort sends.
    log->entries.clear();
    table->SortByColumn(2, true);
    EXPECT_EQ(ColumnTexts(2), (std::vector<std::string>{"green", "orange", "red", "yellow"}));
    for (int32_t column = 0; column < 3; ++column) {
        std::vector<std::string> selected;
        for (int32_t row : SelectedIn(column))
            selected.push_back(Narrow(table->GetItemText(0, row)));
        // By colour the order is green, orange, red, yellow, which puts "cherry" at row 2 and
        // "Banana" at row 3. The selected rows are read from the top, so "cherry" now comes first.
        EXPECT_EQ(selected, (std::vector<std::string>{"cherry", "Banana"})) << "column " << column;
        EXPECT_TRUE(table->GetColumn(column)->IsItemAlternate(2)) << "column " << column;
        EXPECT_FALSE(table->GetColumn(column)->IsItemAlternate(0)) << "column " << column;
    }
    EXPECT_TRUE(log->entries.empty());
    // The columns still select in step afterwards.
    table->GetColumn(1)->SetSelectedIndex(1, -1, true);
    EXPECT_EQ(SelectedIn(0), (std::vector<int32_t>{1}));
    // One entry and not none or three: after the sort the table listens to its columns again and
    // still reports a row only once.
    EXPECT_EQ(log->Count("NID_SELECTION_CHANGE"), 1u);
}

TEST_F(ColumnTableSortTest, ASortThatFailsPutsBackTheRegistrationsItTookOut)
{
    // Takes the table's registration with the first column away on both sides, at the column and
    // in the table's own record. PerformSort then finds nothing to remove there and fails on it.
    const RCPtr<LNotificationDistributor> first(table->GetColumn(0).Get());
    table->UnregisterNotification(first, NID_SELECTION_CHANGE);
    table->LNotificationClient::RemoveRegistration(first, NID_SELECTION_CHANGE);
    const std::string error = ErrorText([&] { table->PerformSort(0); });
    EXPECT_NE(error.find("Failed Result"), std::string::npos) << error;
    EXPECT_NE(error.find("KX::LMultiColumnListBox::PerformSort"), std::string::npos) << error;
    // The line number is compared as text, so this has to change whenever PerformSort reports its
    // failure with another number.
    EXPECT_NE(error.find("Line 938"), std::string::npos) << error;
    // Columns 3 and 2 lost nothing: a selection in the last column still reaches the second.
    table->GetColumn(2)->SetSelectedIndex(3, -1, true);
    EXPECT_EQ(SelectedIn(1), (std::vector<int32_t>{3}));
    EXPECT_EQ(log->Count("NID_SELECTION_CHANGE"), 1u);
}

TEST_F(ColumnTableSortTest, AColumnOutOfRangeSortsNothing)
{
    // There are three columns, so 3 is the first index past the end. Neither call may raise an
    // error, move a row or record a sorted column.
    table->PerformSort(3);
    table->PerformSort(-1);
    EXPECT_EQ(ColumnTexts(0), (std::vector<std::string>{"Banana", "apple", "cherry", "Apricot"}));
    EXPECT_EQ(table->GetSortedColumn(), -1);
}

} // namespace
} // namespace KX::Testing
