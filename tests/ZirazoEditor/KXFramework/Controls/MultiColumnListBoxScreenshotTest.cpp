// A picture of the table, written to build/screenshots/list-3/: 1,000 presets in four columns,
// sorted by the second column descending, three rows selected and one row under the mouse.

#include "ListScreenshotSupport.h"
#include "MultiColumnListBoxTestSupport.h"

#include <gtest/gtest.h>

namespace KX::Testing {
namespace {

constexpr double kColumnWidth = 128;
// The width is four columns of 128 units, 512 in all, plus the bar. The height is the header strip
// plus exactly fifteen rows, so no row is cut off at the bottom and the row count checked after
// the shot is 15.
constexpr Place kShotTable{10, 10, 4 * kColumnWidth + kBarThickness, kHeaderHeight + 15 * kTallRow};

class TableScreenshot : public TableFixtureT<ListScreenshot> {
protected:
    TableScreenshot() { folder = "list-3"; }
};

TEST_F(TableScreenshot, SortedDescendingWithASelectionAndAHoveredRow)
{
    std::vector<ColumnSpec> columns;
    for (int32_t number = 1; number <= 4; ++number)
        columns.push_back({number, kColumnWidth, ColumnTemplate(u"Framework.ListBoxItem", {}, kTallRow)});
    BuildTable(columns, 4, kShotTable, {0, 0, 560, 340});
    const char16_t* categories[] = {u"Bass", u"Lead", u"Pad", u"Keys", u"Arp", u"FX", u"Sequence", u"Drone"};
    const char16_t* authors[] = {u"Factory", u"M. Oduya", u"T. Lindqvist", u"R. Castellan", u"S. Park"};
    const char16_t* tags[] = {u"warm", u"bright, dark", u"mono", u"poly, wide", u"evolving"};
    // The factor 7 shares no divisor with 8, so the categories come up as Bass, Drone, Sequence
    // and so on, each 125 times in 1,000 rows. The rows therefore start out unsorted by category.
    for (int32_t row = 0; row < 1000; ++row) {
        RCPtrArray<LRefCountedObject> texts;
        texts.Add(CreateStringable(WideString::Format(u"Preset %03d", row)));
        texts.Add(CreateStringable(WideString(categories[(row * 7) % 8])));
        texts.Add(CreateStringable(WideString(authors[(row * 3) % 5])));
        texts.Add(CreateStringable(WideString(tags[row % 5])));
        ASSERT_GE(table->InsertRow(row, texts), 0);
    }
    for (int32_t column = 0; column < 4; ++column)
        table->SetColumnHeaderText(column, WideString(std::vector<const char16_t*>{u"Name", u"Category", u"Author", u"Tags"}[size_t(column)]));
    // Descending order puts the 125 "Sequence" rows on top and the "Arp" rows last, which the two
    // text checks below rely on.
    table->SortByColumn(1, false);
    EXPECT_EQ(table->GetSortedColumn(), 1);
    EXPECT_EQ(Narrow(table->GetItemText(1, 0)), "Sequence");
    EXPECT_EQ(Narrow(table->GetItemText(1, 999)), "Arp");
    // The alternate mark travels with its row in a sort, so the stripes are set after sorting. Set
    // earlier, they would be scattered.
    for (int32_t row = 0; row < 1000; ++row)
        table->SetItemAlternate(row, row % 2 == 1);
    table->SetMultiSelect(true);
    // Only the first column is told. The passed false keeps the rows selected before, and the loop
    // below checks that the other columns followed.
    for (int32_t row : {2, 3, 6})
        table->GetColumn(0)->SetSelectedIndex(row, -1, false);
    for (int32_t column = 0; column < 4; ++column)
        EXPECT_EQ(SelectedIn(column), (std::vector<int32_t>{2, 3, 6}));
    window->OnMouseMove(CellPoint(2, 4), 0);
    const RCPtr<LGDIRenderContextInfo> shot = Shoot("table-sorted", 560, 340);
    EXPECT_EQ(table->GetColumn(0)->GetRowCount(), 15u);
    const int32_t rowTop = int32_t(kShotTable.y + kHeaderHeight);
    const auto rowY = [&](int32_t row) { return rowTop + int32_t(row * kTallRow) + 2; };
    for (int32_t column = 0; column < 4; ++column) {
        // Samples 4 units in from each column's right edge: x is 134, 262, 390 and 518.
        const int32_t x = int32_t(kShotTable.x + column * kColumnWidth + kColumnWidth - 4);
        // Even rows take the plain fill and odd rows the alternate one, so rows 2 and 3 cover both
        // selected fills. Row 4 is under the mouse in column 2 only, yet must show hover in all
        // four columns.
        EXPECT_EQ(Pixel(shot, x, rowY(2)), RowFill(LListBoxItem::kSelected)) << column;
        EXPECT_EQ(Pixel(shot, x, rowY(3)), RowFill(LListBoxItem::kSelectedAlt)) << column;
        EXPECT_EQ(Pixel(shot, x, rowY(4)), RowFill(LListBoxItem::kUnselectedHover)) << column;
        EXPECT_EQ(Pixel(shot, x, rowY(5)), RowFill(LListBoxItem::kUnselectedAlt)) << column;
    }
}

} // namespace
} // namespace KX::Testing
