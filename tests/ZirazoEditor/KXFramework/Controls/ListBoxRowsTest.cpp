// The rows of a list box: few item controls for many items, refilled as the list scrolls,
// scrolling an item into view, the 14 row looks, the mouse on rows and the keys.

#include "ListBoxTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace KX::Testing {
namespace {

using namespace ControlConditions;

// The list sits at (10, 10) of the window, ten rows high.
constexpr Place kRowsListPlace{10, 10, 200, 10 * kRowHeight};

// Gives the tests a list of numbered items and addresses its rows by position on screen. Row and
// item numbers agree only while the list is unscrolled; after scrolling, row 0 shows the first
// shown item.
class ListRowsTest : public ListWindowFixture {
protected:
    // Item texts count from 0, so MakeList(3) gives "Item 0" to "Item 2". An empty pointer comes
    // back if the list was not built; the tests assert on it, since a fatal gtest assertion cannot
    // be used in a function that returns a value.
    RCPtr<LListBox> MakeList(int32_t items)
    {
        Build({ListDescriptor(u"list", kRowsListPlace)});
        RCPtr<LListBox> list = Child<LListBox>(u"list");
        if (list)
            list->SetItems(NumberedTexts(items));
        return list;
    }
    // A window point inside the row.
    static PointT<int32_t> RowPoint(int32_t row)
    {
        return {int32_t(kRowsListPlace.x) + 40, int32_t(kRowsListPlace.y + row * kRowHeight + kRowHeight / 2)};
    }
    // A missing row gives a text of its own, so that it cannot pass for a row that is there but
    // empty.
    static std::string RowText(const LListBox& list, int32_t row)
    {
        const RCPtr<LListBoxItem> control = list.GetRowControl(row);
        return control ? Narrow(control->GetText()) : "<no row>";
    }
    // The code goes in whole, modifiers included: the tests pass 0x20280000 for Down and
    // 0x22280000 for Shift with Down.
    static RCPtr<LKeyParam> KeyOf(uint32_t code)
    {
        KeyCode key;
        key.code = code;
        return RCPtr<LKeyParam>(new LKeyParam(key, 1));
    }
};

TEST_F(ListRowsTest, AThousandItemsUseAtMostElevenRows)
{
    const RCPtr<LListBox> list = MakeList(1000);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->GetItemHeight(), int32_t(kRowHeight));
    EXPECT_GE(list->GetRowCount(), 10u);
    EXPECT_LE(list->GetRowCount(), 11u);
    // Names of rows made from the template count from 1, while row indexes count from 0.
    EXPECT_EQ(Narrow(list->GetRowControl(0)->GetName()), "ItemControl1");
    EXPECT_EQ(RowText(*list, 0), "Item 0");
    EXPECT_EQ(RowText(*list, 9), "Item 9");
    // The extent covers every item, not just the rows made, so that the scroll range is right for
    // all 1000.
    EXPECT_EQ(list->GetClientExtent().y, 1000 * kRowHeight);

    // An offset of 100 row heights brings item 100 to row 0 and item 109 to row 9.
    list->SetScrollOffset({0, 100 * kRowHeight});
    EXPECT_EQ(list->GetFirstShownItem(), 100);
    EXPECT_EQ(RowText(*list, 0), "Item 100");
    EXPECT_EQ(RowText(*list, 9), "Item 109");
    EXPECT_LE(list->GetRowCount(), 11u) << "scrolling refills the rows";
    EXPECT_EQ(list->GetRowControl(0)->GetPositionInParent().y, 0) << "the rows stay in place";
}

// A setter of one item told an index out of range says so, as insertion and removal do, and
// leaves every item as it was.
TEST_F(ListRowsTest, ItemSettersRefuseAnIndexOutOfRange)
{
    const RCPtr<LListBox> list = MakeList(3);
    ASSERT_TRUE(list);
    const RCPtr<LRefCountedObject> text = CreateStringable(WideString(u"Other"));
    // One entry for each setter, so that all go through the same indexes and checks. The lambdas
    // hold list and text by reference, which is fine as both outlive the table.
    const struct {
        const char* setter;
        std::function<HRESULT(int32_t)> set;
    } setters[] = {
        {"value", [&](int32_t i) { return list->SetItemValue(i, 5.0); }},
        {"text", [&](int32_t i) { return list->SetItemText(i, text); }},
        {"record", [&](int32_t i) { return list->SetItemRecord(i, text, 5.0, true, true); }},
        {"alternate", [&](int32_t i) { return list->SetItemAlternate(i, true); }},
        {"separator", [&](int32_t i) { return list->SetItemSeparator(i, true); }},
    };
    // The indexes are one below the range, the count itself, which is the first past the end, and
    // one far beyond. After each refused call all three items are read, so a write to a neighbour
    // would show too.
    for (const auto& setter : setters)
        for (const int32_t index : {-1, 3, 1000}) {
            EXPECT_EQ(setter.set(index), E_INVALIDARG) << setter.setter << " at " << index;
            for (int32_t i = 0; i < 3; ++i) {
                EXPECT_EQ(Narrow(list->GetItemText(i)), "Item " + std::to_string(i)) << setter.setter;
                EXPECT_EQ(list->GetItemValue(i), 0.0) << setter.setter;
                EXPECT_FALSE(list->IsItemAlternate(i)) << setter.setter;
            }
        }
    // Any success code will do here, hence the comparison with 0 instead of S_OK.
    EXPECT_GE(list->SetItemValue(2, 5.0), 0) << "the last item is in range";
}

// Scrolling moves no further than needed. With ten full rows, item 500 from below lands in row 9,
// so the first shown item is 500 - 9 = 491; item 495 then lies within 491 to 500 and nothing
// moves; item 20 is above and becomes the first.
TEST_F(ListRowsTest, ScrollToItemBelowPutsItInTheLastRowAndAboveInTheTop)
{
    const RCPtr<LListBox> list = MakeList(1000);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->GetFullyVisibleRowCount(), 10);
    EXPECT_EQ(list->ScrollToItem(500), S_OK);
    EXPECT_EQ(list->GetFirstShownItem(), 491);
    EXPECT_EQ(RowText(*list, 9), "Item 500");
    EXPECT_EQ(list->GetItemControlIndex(500), 9);
    EXPECT_EQ(list->ScrollToItem(495), S_OK);
    EXPECT_EQ(list->GetFirstShownItem(), 491) << "an item in view stays where it is";
    EXPECT_EQ(list->ScrollToItem(20), S_OK);
    EXPECT_EQ(list->GetFirstShownItem(), 20);
    EXPECT_EQ(list->ScrollToItem(999), S_OK);
    EXPECT_EQ(list->GetFirstShownItem(), 990) << "the last item ends in the last row";
    EXPECT_EQ(list->ScrollToItem(1000), E_INVALIDARG);
}

TEST_F(ListRowsTest, RowsPastTheLastItemAreEmptyAndDisabled)
{
    const RCPtr<LListBox> list = MakeList(3);
    ASSERT_TRUE(list);
    // Three items fill rows 0 to 2; row 5 exists only because the rows fill the height of the
    // list.
    const RCPtr<LListBoxItem> past = list->GetRowControl(5);
    ASSERT_TRUE(past);
    EXPECT_EQ(Narrow(past->GetText()), "");
    EXPECT_FALSE(past->IsEnabled(false));
    EXPECT_EQ(past->GetActiveLookIndex(), LListBoxItem::kUnselectedDisabled);
    EXPECT_FALSE(past->SetText(WideString(u"typed"))) << "a row's text comes only from its record";
    EXPECT_EQ(Narrow(past->GetText()), "");
    // A separator shows the selected-disabled look without being selected, and its row hides the
    // text the item had.
    list->SetItemSeparator(1, true);
    EXPECT_EQ(list->GetRowControl(1)->GetActiveLookIndex(), LListBoxItem::kSelectedDisabled);
    EXPECT_EQ(Narrow(list->GetRowControl(1)->GetText()), "");
}

// A bulk fill (SetItemTexts) puts the texts into the records and lays the list out once; it
// ends as the count set first and every text set alone would, from an empty, a scrolled and
// selected, a shrinking and a growing list alike.
TEST_F(ListRowsTest, ABulkFillEndsAsTextsSetOneByOne)
{
    // The second list starts at x = 220, clear of the first, which ends at 210. Both have the same
    // size, so their rows and widths can be compared directly.
    Build({ListDescriptor(u"bulk", kRowsListPlace), ListDescriptor(u"single", {220, 10, 200, 10 * kRowHeight})});
    const RCPtr<LListBox> bulk = Child<LListBox>(u"bulk");
    const RCPtr<LListBox> single = Child<LListBox>(u"single");
    ASSERT_TRUE(bulk && single);
    // The count is set first for the single list, because SetItemText refuses an index past the
    // count.
    const auto fill = [&](const std::vector<WideString>& texts) {
        bulk->SetItems(texts);
        single->SetItemCount(int32_t(texts.size()));
        for (size_t index = 0; index < texts.size(); ++index)
            single->SetItemText(int32_t(index), CreateStringable(texts[index]));
    };
    // The row counts are asserted before the loop, which uses one list's count to index both.
    // SCOPED_TRACE adds the step to each failure, since the same lines run for every step.
    const auto expectSame = [&](const char* step) {
        SCOPED_TRACE(step);
        ASSERT_EQ(bulk->GetItemCount(), single->GetItemCount());
        EXPECT_EQ(bulk->GetListWidth(), single->GetListWidth());
        EXPECT_EQ(bulk->GetClientExtent().y, single->GetClientExtent().y);
        EXPECT_EQ(bulk->GetScrollOffset().y, single->GetScrollOffset().y);
        EXPECT_EQ(bulk->GetFirstShownItem(), single->GetFirstShownItem());
        EXPECT_EQ(bulk->GetSelectedIndexes(), single->GetSelectedIndexes());
        ASSERT_EQ(bulk->GetRowCount(), single->GetRowCount());
        for (uint32_t row = 0; row < bulk->GetRowCount(); ++row) {
            EXPECT_EQ(RowText(*bulk, int32_t(row)), RowText(*single, int32_t(row))) << "row " << row;
            EXPECT_EQ(bulk->GetRowControl(int32_t(row))->GetActiveLookIndex(),
                      single->GetRowControl(int32_t(row))->GetActiveLookIndex()) << "row " << row;
        }
    };
    fill(NumberedTexts(1000));
    expectSame("from empty");
    EXPECT_GT(bulk->GetListWidth(), 0);
    EXPECT_EQ(RowText(*bulk, 9), "Item 9");

    // Both lists are brought to the same state by the same calls. Item 905 is then selected and in
    // view, in row 5 of a list that starts at item 900.
    for (const RCPtr<LListBox>& list : {bulk, single}) {
        list->SetSelectedIndex(905, -1, true);
        list->SetScrollOffset({0, 900 * kRowHeight});
    }
    // With the count unchanged, the refill must keep the offset while every shown text changes.
    fill(NumberedTexts(1000, u"Longer item "));
    expectSame("the same count, new texts, scrolled and selected");
    EXPECT_EQ(bulk->GetFirstShownItem(), 900);
    EXPECT_EQ(RowText(*bulk, 0), "Longer item 900");

    // The old offset of 900 rows lies past the end of 300 items, so both lists have to pull it
    // back, and the selected item 905 is gone.
    fill(NumberedTexts(300));
    expectSame("shrinking past the shown items");
    fill(NumberedTexts(2000, u"x"));
    expectSame("growing");
    // No items is a valid fill; the width must drop to 0 and not stay at that of the widest former
    // text.
    fill({});
    expectSame("emptied");
    EXPECT_EQ(bulk->GetListWidth(), 0);
}

// One row of the table below: the flags of a row and the index of the look expected for them.
struct RowLookCase {
    LListBoxItem::LookState state;
    int32_t look;
};

// The 14 looks are two runs of seven, unselected from 0 and selected from 7. Within a run, 0 to 2
// are normal, hover and pressed, 3 to 5 the same for alternate rows, and 6 is disabled. A selected
// alternate row that is pressed gives 7 + 3 + 2 = 12. Disabled wins over hover and capture, and a
// separator gives 13 even when enabled and unselected.
TEST(ListBoxItemLook, StateTable)
{
    // separator, enabled, selected, alternate, hover, capture with drag.
    const RowLookCase cases[] = {
        {{false, true, false, false, false, false}, 0},
        {{false, true, false, false, true, false}, 1},
        {{false, true, false, false, true, true}, 2},
        {{false, true, false, true, false, false}, 3},
        {{false, true, false, true, true, false}, 4},
        {{false, true, false, true, true, true}, 5},
        {{false, false, false, false, true, true}, 6},
        {{false, true, true, false, false, false}, 7},
        {{false, true, true, false, true, false}, 8},
        {{false, true, true, false, true, true}, 9},
        {{false, true, true, true, false, false}, 10},
        {{false, true, true, true, true, false}, 11},
        {{false, true, true, true, true, true}, 12},
        {{false, false, true, false, false, false}, 13},
        {{true, true, false, false, true, false}, 13},
        // Captured and dragged with the mouse gone: the hover look.
        {{false, true, false, false, false, true}, 1},
        {{false, true, true, true, false, true}, 11},
    };
    // The six digits printed on failure are the flags in the order of the table's columns.
    for (const RowLookCase& c : cases)
        EXPECT_EQ(LListBoxItem::ChooseLook(c.state), c.look)
            << c.state.separator << c.state.enabled << c.state.selected << c.state.alternate << c.state.hover
            << c.state.captureWithDrag;
}

TEST(ListBoxItemLook, Names)
{
    // An item made without a list or window is enough, as the names depend only on the index.
    const RCPtr<LListBoxItem> item(new LListBoxItem(nullptr, WideString(u"item")));
    EXPECT_EQ(Narrow(item->GetLookName(0)), "LB_ITEM_UNSELECTED");
    EXPECT_EQ(Narrow(item->GetLookName(8)), "LB_ITEM_SELECTED_HOVER");
    EXPECT_EQ(Narrow(item->GetLookName(12)), "LB_ITEM_SELECTED_ALT_PRESSED");
    EXPECT_EQ(Narrow(item->GetLookName(13)), "LB_ITEM_SELECTED_DISABLED");
    // Index 14 is one past the last look and gets a placeholder text with the number in it.
    EXPECT_EQ(Narrow(item->GetLookName(14)), "Undefined Look Index 14:");
}

TEST_F(ListRowsTest, AClickSelectsAndARightClickLeavesTheSelection)
{
    const RCPtr<LListBox> list = MakeList(50);
    ASSERT_TRUE(list);
    const RCPtr<ListLog> log = MakeListLog(RCPtr<LControl>(list.Get()));
    Click(RowPoint(3));
    EXPECT_TRUE(list->IsItemSelected(3));
    EXPECT_EQ(list->GetCurrentItem(), 3);
    EXPECT_EQ(log->entries, std::vector<std::string>{"NID_SELECTION_CHANGE"});
    // The mouse is still over the row after the release, so the look is selected hover and not
    // plain selected.
    EXPECT_EQ(list->GetRowControl(3)->GetActiveLookIndex(), LListBoxItem::kSelectedHover);

    // Emptied so that the next comparison sees only what the right click sends, with the number of
    // the item hit.
    log->entries.clear();
    Click(RowPoint(6), MouseButtons::kRight);
    EXPECT_EQ(log->entries, std::vector<std::string>{"NID_ITEM_RIGHT_CLICK 6"});
    EXPECT_TRUE(list->IsItemSelected(3));
    EXPECT_FALSE(list->IsItemSelected(6));
    EXPECT_EQ(list->GetSelectedCount(), 1);
}

// The points are relative to the list, not the window: (5, 5) is in its first row although the
// list starts at (10, 10).
TEST_F(ListRowsTest, HitTestFindsTheItemUnderAPoint)
{
    const RCPtr<LListBox> list = MakeList(50);
    ASSERT_TRUE(list);
    // Scrolled by 20 rows, the first row is item 20, and a point just inside row 3 is item 23.
    list->SetScrollOffset({0, 20 * kRowHeight});
    EXPECT_EQ(list->HitTestItem({5, 5}), 20);
    EXPECT_EQ(list->HitTestItem({5, int32_t(3 * kRowHeight) + 1}), 23);
    EXPECT_EQ(list->HitTestItem({5, -1}), -1);
    // Items go on below the visible part, yet a point past the list's height hits none of them.
    EXPECT_EQ(list->HitTestItem({5, int32_t(kRowsListPlace.height) + 2}), -1);
}

TEST_F(ListRowsTest, KeysMoveTheSelection)
{
    const RCPtr<LListBox> list = MakeList(30);
    ASSERT_TRUE(list);
    const RCPtr<ListLog> log = MakeListLog(RCPtr<LControl>(list.Get()));
    // The key is taken, with S_OK, even when it changes nothing; S_FALSE is kept for keys the list
    // has no use for.
    EXPECT_EQ(list->OnKeyHook(KeyOf(0x20260000u)), S_OK);
    EXPECT_EQ(list->GetSelectedCount(), 0) << "Up without a current item does nothing";
    list->OnKeyHook(KeyOf(0x20280000u));
    EXPECT_TRUE(list->IsItemSelected(0)) << "Down without a current item starts at the top";
    list->OnKeyHook(KeyOf(0x20280000u));
    EXPECT_TRUE(list->IsItemSelected(1));
    EXPECT_EQ(list->GetSelectedCount(), 1);
    list->OnKeyHook(KeyOf(0x20260000u));
    EXPECT_TRUE(list->IsItemSelected(0));
    list->SetSelectedIndex(29, -1, true);
    // Setting the selection may have been logged, so the log is emptied to prove that the next key
    // sends nothing.
    log->entries.clear();
    list->OnKeyHook(KeyOf(0x20280000u));
    EXPECT_TRUE(list->IsItemSelected(29));
    EXPECT_TRUE(log->entries.empty()) << "Down on the last item does nothing";
    // Activation is sent for the current item without a change of selection, so it is the only
    // entry.
    list->OnKeyHook(KeyOf(0x200d0000u));
    EXPECT_EQ(log->entries, std::vector<std::string>{"NID_ITEM_ACTIVATED"});
    EXPECT_EQ(list->OnKeyHook(KeyOf(0x20410000u)), S_FALSE) << "another key is left alone";
}

TEST_F(ListRowsTest, HomeAndEndReachBothEndsOfAListScrolledBothWays)
{
    const RCPtr<LListBox> list = MakeList(30);
    ASSERT_TRUE(list);
    // A client width of 600 in a list 200 wide forces the horizontal bar, so that End and Home
    // have to move both ways. The height is passed through unchanged to keep all 30 items
    // reachable.
    list->SetClientExtent({600, list->GetClientExtent().y});
    ASSERT_TRUE(LScrollView::IsBarShown(list->GetHorizontalBar().Get()));
    ASSERT_TRUE(LScrollView::IsBarShown(list->GetVerticalBar().Get()));
    // The width and height of this rectangle serve as the farthest offsets of the two bars. It is
    // read before the key is sent.
    const RectT<double> range = list->GetClientInsets();
    EXPECT_EQ(list->OnKeyHook(KeyOf(0x20230000u)), S_OK);
    EXPECT_EQ(list->GetScrollOffset().x, range.width) << "End: the right edge";
    // The list steps by whole rows, so its last step may lie past the unstepped range.
    EXPECT_GE(list->GetScrollOffset().y, range.height) << "and the last item";
    EXPECT_EQ(list->OnKeyHook(KeyOf(0x20240000u)), S_OK);
    EXPECT_EQ(list->GetScrollOffset().x, 0.0) << "Home: the left edge";
    EXPECT_EQ(list->GetScrollOffset().y, 0.0) << "and the first item";
}

// An open menu (a drop-down list) takes Home and End as its first and last choices, shown, as
// its arrows choose the next one; Enter then activates that choice.
TEST_F(ListRowsTest, HomeAndEndChooseAMenusFirstAndLastItem)
{
    const RCPtr<LListBox> list = MakeList(30);
    ASSERT_TRUE(list);
    list->SetMenuMode(true);
    // Starting from item 4, neither end is chosen yet, so each key has to move the selection.
    list->SetSelectedIndex(4, -1, true);
    EXPECT_EQ(list->OnKeyHook(KeyOf(0x20230000u)), S_OK);
    EXPECT_TRUE(list->IsItemSelected(29)) << "End: the last item";
    EXPECT_EQ(list->GetSelectedCount(), 1);
    // Item 29 lies below the ten visible rows, so selecting it must also scroll.
    EXPECT_GT(list->GetFirstShownItem(), 0) << "and in view";
    EXPECT_EQ(list->OnKeyHook(KeyOf(0x20240000u)), S_OK);
    EXPECT_TRUE(list->IsItemSelected(0)) << "Home: the first item";
    EXPECT_EQ(list->GetFirstShownItem(), 0);
    EXPECT_EQ(list->GetCurrentItem(), 0) << "the item Enter activates";
}

TEST_F(ListRowsTest, RowsAndTheirCheckBoxesShowTheListsToolTip)
{
    // Neither the check box nor the template is given a tool tip text here; only the list has one.
    // The lookup must therefore climb from the box through its row to the list.
    RCPtr<LControlDescriptor> box = Described(kButtonClassName, u"checkBox", FixedLayout(2, 2, 10, 10));
    Build({ListDescriptor(u"list", kRowsListPlace, Strings({{u"TOOLTIP", u"Presets of the library"}}),
        TemplateItem(LCheckedListBoxItem::kSkinClassNames[0], {box}, 2 * kRowHeight))});
    const RCPtr<LListBox> list = Child<LListBox>(u"list");
    ASSERT_TRUE(list);
    list->SetItems(NumberedTexts(3));
    const RCPtr<LListBoxItem> row = list->GetRowControl(0);
    ASSERT_TRUE(row);
    const RCPtr<LControl> check = row->GetChildControl(WideString(u"checkBox"));
    ASSERT_TRUE(check);
    // The row is a child of the list and the box a child of the row, so the two cover a climb of
    // one step and of two.
    for (const RCPtr<LControl>& under : {RCPtr<LControl>(row.Get()), check}) {
        const RCPtr<LControl> owner = window->GetToolTipControl(under);
        ASSERT_TRUE(owner) << Narrow(under->GetName());
        EXPECT_EQ(owner.Get(), static_cast<LControl*>(list.Get())) << Narrow(under->GetName());
        EXPECT_EQ(Narrow(owner->GetToolTipText()), "Presets of the library");
    }
}

// The anchor stays where the selection began while the current item moves: from 4, two presses
// select 4, 5 and 6, three items.
TEST_F(ListRowsTest, ShiftDownExtendsAMultipleSelection)
{
    const RCPtr<LListBox> list = MakeList(30);
    ASSERT_TRUE(list);
    list->SetMultiSelect(true);
    list->SetSelectedIndex(4, -1, true);
    list->OnKeyHook(KeyOf(0x22280000u));
    list->OnKeyHook(KeyOf(0x22280000u));
    EXPECT_EQ(list->GetSelectedCount(), 3);
    EXPECT_EQ(list->GetAnchor(), 4);
    EXPECT_EQ(list->GetCurrentItem(), 6);
}

TEST_F(ListRowsTest, MultiSelectClicks)
{
    const RCPtr<LListBox> list = MakeList(30);
    ASSERT_TRUE(list);
    list->SetMultiSelect(true);
    Click(RowPoint(2));
    // The first click set the anchor at 2, so Shift at 5 selects 2 to 5, four items.
    Click(RowPoint(5), 1, 0x08);
    EXPECT_EQ(list->GetSelectedCount(), 4) << "Shift selects the range from the anchor";
    // Taking 3 out leaves 2, 4 and 5, which shows that a selection may have gaps.
    Click(RowPoint(3), 1, 0x01);
    EXPECT_FALSE(list->IsItemSelected(3)) << "Ctrl on a selected item deselects it";
    EXPECT_EQ(list->GetSelectedCount(), 3);
    Click(RowPoint(4));
    EXPECT_EQ(list->GetSelectedCount(), 1) << "a press and release on a selected item selects it alone";
    EXPECT_TRUE(list->IsItemSelected(4));
}

TEST_F(ListRowsTest, MenuModeHoverSelectsAndReleaseActivates)
{
    const RCPtr<LListBox> list = MakeList(20);
    ASSERT_TRUE(list);
    list->SetMenuMode(true);
    const RCPtr<ListLog> log = MakeListLog(RCPtr<LControl>(list.Get()));
    // The position the services report is set along with each move, so that code asking for the
    // mouse and code handed the point agree.
    services.mouse = RowPoint(4);
    window->OnMouseMove(RowPoint(4), 0);
    EXPECT_TRUE(list->IsItemSelected(4)) << "hovering selects";
    // The press lands on a row, but the list must hold the capture for a drag to select the other
    // rows passed over.
    Press(RowPoint(4));
    EXPECT_TRUE(list->HasCapture()) << "the row hands the capture to its list";
    services.mouse = RowPoint(6);
    window->OnMouseMove(RowPoint(6), 0);
    EXPECT_TRUE(list->IsItemSelected(6));
    Release(RowPoint(6));
    // The log was there before the first hover, so this also shows that hovering in menu mode
    // sends no NID_SELECTION_CHANGE.
    EXPECT_EQ(log->entries, std::vector<std::string>{"NID_ITEM_ACTIVATED"});
    // The release also hides the list, as a menu closes once a choice is made.
    EXPECT_FALSE(list->GetLayout()->visible);
}

// A window resized again and again rescales the rows each time: their height follows the scale
// the window ends at, never creeping up by a rounding kept from each step on the way.
TEST_F(ListRowsTest, RowsRescaledThroughManySizesTakeTheHeightOfTheLastScale)
{
    // The first scale is the one the list starts at, and each later one is a resize; height is
    // what the rows must have after the last.
    struct Case {
        const char* path;
        std::vector<double> scales;
        int32_t height;
    };
    const int32_t row = int32_t(kRowHeight);
    // Rounding up from the previous result would creep: a row of 15 at 0.3333 becomes 5, and 5 /
    // 0.3333 = 15.0015 rounds up to 16 on the way back. Each round trip must instead end at the
    // unscaled height.
    const Case cases[] = {
        {"once down, rounded up", {1.0, 0.75}, int32_t(std::ceil(kRowHeight * 0.75))},
        {"down and back", {1.0, 0.8, 1.0}, row},
        {"through six sizes and back", {1.0, 0.8, 1.2, 0.5333, 1.5, 0.6667, 1.0}, row},
        {"ten times to a third and back", {1.0, 0.3333, 1.0, 0.3333, 1.0, 0.3333, 1.0, 0.3333, 1.0, 0.3333, 1.0}, row},
        {"to twice by small steps", {1.0, 1.1, 1.3, 1.7, 1.9, 2.0}, 2 * row},
    };
    for (const Case& sizes : cases) {
        SCOPED_TRACE(sizes.path);
        // A new list for each case, so that no scale is carried over from the one before.
        const RCPtr<LListBox> list = MakeList(100);
        ASSERT_TRUE(list);
        ASSERT_EQ(list->GetItemHeight(), row);
        // Each step passes the old and the new scale, so the loop starts at 1: {1.0, 0.8, 1.0}
        // makes the calls (1.0, 0.8) and (0.8, 1.0).
        for (size_t step = 1; step < sizes.scales.size(); ++step)
            list->SetScaleXY(sizes.scales[step - 1], sizes.scales[step]);
        EXPECT_EQ(list->GetItemHeight(), sizes.height);
    }
}

} // namespace
} // namespace KX::Testing
