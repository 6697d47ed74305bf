// The list box: its records, the selection with its anchor and current item, removal, matching,
// sorting, items from a string table, and menu mode's silence.

#include "ListBoxTestSupport.h"

#include <gtest/gtest.h>

namespace KX::Testing {
namespace {

class ListBoxTest : public ListWindowFixture {
protected:
    // With items at 0, SetItems is not called, so a list built with a string table keeps what it
    // loaded from it. The result is null if the control was not created as a list box, which is
    // why the tests assert it first. The default height of 140 holds ten rows of 14.
    RCPtr<LListBox> MakeList(int32_t items, Place place = {10, 10, 200, 140}, const RCPtr<LStringTable>& table = {})
    {
        Build({ListDescriptor(u"list", place, table)});
        RCPtr<LListBox> list = Child<LListBox>(u"list");
        if (list && items > 0)
            list->SetItems(NumberedTexts(items));
        return list;
    }
    // Copies the indexes to signed numbers so that they compare directly with the expected lists,
    // which are written in ascending order.
    static std::vector<int32_t> Selected(LListBox& list)
    {
        std::vector<int32_t> out;
        for (uint32_t index : list.GetSelectedIndexes())
            out.push_back(int32_t(index));
        return out;
    }
};

// On an empty list reads fall back to an empty record or 0, while changes that name an item are
// refused with E_INVALIDARG. Removing all items names none, so it reports S_FALSE for nothing
// done.
TEST_F(ListBoxTest, OutOfRangeReadsGiveTheEmptyRecord)
{
    const RCPtr<LListBox> list = MakeList(0);
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->GetItem(0).IsEmpty());
    EXPECT_TRUE(list->GetItem(-1).IsEmpty());
    EXPECT_EQ(list->GetItemValue(3), 0.0);
    EXPECT_EQ(list->SetSelectedIndex(0, -1, true), E_INVALIDARG);
    EXPECT_EQ(list->RemoveAllItems(), S_FALSE);
    EXPECT_EQ(list->RemoveItem(0), E_INVALIDARG);
    EXPECT_EQ(list->SortItems(0, 1), E_INVALIDARG);
    EXPECT_EQ(list->SetItemHidden(0, true), E_INVALIDARG);
}

struct SelectionStep {
    const char* what;
    // The index becomes the anchor and the end becomes the current item, so the end may be the
    // lower of the two. An end of -1 means the index alone.
    int32_t index, end;
    bool exclusive;
    std::vector<int32_t> selected;
    int32_t anchor, current;
    bool notifies;
};

// The steps share one list and each starts from the selection the last one left, so their order
// matters. The notification follows the set of selected items, not the anchor or current item:
// adding 6 to {3, 6, 7} moves the current item from 7 to 6 and sends nothing, while selecting 6
// alone drops 3 and 7 and sends one.
TEST_F(ListBoxTest, SelectionTable)
{
    const RCPtr<LListBox> list = MakeList(8);
    ASSERT_TRUE(list);
    const RCPtr<ListLog> log = MakeListLog(RCPtr<LControl>(list.Get()));
    const SelectionStep steps[] = {
        {"a range selected exclusively", 5, 2, true, {2, 3, 4, 5}, 5, 2, true},
        {"one item alone", 3, -1, true, {3}, 3, 3, true},
        {"the only selected item again sends nothing", 3, -1, true, {3}, 3, 3, false},
        {"a range added", 6, 7, false, {3, 6, 7}, 6, 7, true},
        {"an item already in the selection added", 6, 6, false, {3, 6, 7}, 6, 7, false},
        {"a selected item alone among others", 6, -1, true, {6}, 6, 6, true},
    };
    for (const SelectionStep& step : steps) {
        log->entries.clear();
        EXPECT_EQ(list->SetSelectedIndex(step.index, step.end, step.exclusive), step.index) << step.what;
        EXPECT_EQ(Selected(*list), step.selected) << step.what;
        EXPECT_EQ(list->GetAnchor(), step.anchor) << step.what;
        EXPECT_EQ(list->GetCurrentItem(), step.current) << step.what;
        EXPECT_EQ(list->GetSelectedCount(), int32_t(step.selected.size())) << step.what;
        EXPECT_EQ(log->entries.size(), step.notifies ? 1u : 0u) << step.what;
    }
}

struct DeselectCase {
    const char* what;
    // Added one by one, then the range from anchor to current added, then the gaps deselected.
    std::vector<int32_t> selected;
    // Where the two must stand after the setup, before the removed item is deselected.
    int32_t anchor, current;
    std::vector<int32_t> gaps;
    int32_t removed;
    int32_t anchorAfter, currentAfter;
};

// When the deselected item is the anchor or the current item, that mark moves to an item still
// selected. With {2, 3, 4} and current 3, deselecting 3 gives 4; with {2, 3} nothing follows, so
// it gives 2. In the third case the range 1 to 5 less its gaps leaves {1, 5}, and deselecting 5
// brings the current item back to the anchor, 1.
TEST_F(ListBoxTest, DeselectMovesAnchorAndCurrent)
{
    const DeselectCase cases[] = {
        {"current moves to the next selected", {2, 3, 4}, 2, 3, {}, 3, 2, 4},
        {"current moves to the previous selected", {2, 3}, 2, 3, {}, 3, 2, 2},
        {"current falls back to the anchor", {}, 1, 5, {2, 3, 4}, 5, 1, 1},
        {"anchor moves to the next selected", {4, 5, 6}, 5, 4, {}, 5, 6, 4},
        {"the anchor that was the current follows it", {5, 4}, 4, 4, {}, 4, 5, 5},
        {"the last selected item leaves both at -1", {4}, 4, 4, {}, 4, -1, -1},
    };
    for (const DeselectCase& c : cases) {
        const RCPtr<LListBox> list = MakeList(8);
        ASSERT_TRUE(list);
        for (int32_t index : c.selected)
            list->SetSelectedIndex(index, index, false);
        // Adding the range last sets the anchor and current item that the case needs, whatever the
        // single additions left.
        list->SetSelectedIndex(c.anchor, c.current, false);
        for (int32_t index : c.gaps)
            list->DeselectItem(index);
        // Deselecting the gaps must not have moved either mark, or the case would start from the
        // wrong state.
        ASSERT_EQ(list->GetAnchor(), c.anchor) << c.what;
        ASSERT_EQ(list->GetCurrentItem(), c.current) << c.what;
        // The log is attached after the setup, so it holds just the one notification of the
        // deselection under test.
        const RCPtr<ListLog> log = MakeListLog(RCPtr<LControl>(list.Get()));
        EXPECT_EQ(list->DeselectItem(c.removed), S_OK) << c.what;
        EXPECT_EQ(list->GetAnchor(), c.anchorAfter) << c.what;
        EXPECT_EQ(list->GetCurrentItem(), c.currentAfter) << c.what;
        EXPECT_EQ(log->entries, std::vector<std::string>{"NID_SELECTION_CHANGE"}) << c.what;
        EXPECT_EQ(list->DeselectItem(c.removed), S_FALSE) << c.what << ": not selected any more";
    }
}

// Removing an item below the range shifts both marks down by one: 4 and 6 become 3 and 5. Removing
// one above it changes neither. Removing item 4 from inside the range 2 to 6 drops both to -1
// instead of shifting the current item to 5.
TEST_F(ListBoxTest, RemoveMovesOrDropsAnchorAndCurrent)
{
    struct Case {
        const char* what;
        int32_t anchor, current, removed;
        int32_t anchorAfter, currentAfter;
    };
    const Case cases[] = {
        {"before both", 4, 6, 1, 3, 5},
        {"between them", 2, 6, 4, -1, -1},
        {"after both", 2, 3, 7, 2, 3},
    };
    for (const Case& c : cases) {
        const RCPtr<LListBox> list = MakeList(8);
        ASSERT_TRUE(list);
        list->SetSelectedIndex(c.anchor, c.current, true);
        // The return value is the number of items left, 7 of 8.
        EXPECT_EQ(list->RemoveItem(c.removed), 7) << c.what;
        EXPECT_EQ(list->GetAnchor(), c.anchorAfter) << c.what;
        EXPECT_EQ(list->GetCurrentItem(), c.currentAfter) << c.what;
    }
}

// The search starts after the given index, wraps past the end and tries the given index last. From
// 3 it goes 0, 1, 2, 3: ignoring case it stops at B in 1, and with case it comes back to b in 3.
TEST_F(ListBoxTest, MatchingIgnoresCaseAndWraps)
{
    const RCPtr<LListBox> list = MakeList(0);
    ASSERT_TRUE(list);
    list->SetItems({WideString(u"a"), WideString(u"B"), WideString(u"c"), WideString(u"b")});
    EXPECT_EQ(list->SelectMatchingItem(WideString(u"b"), 2, false), 3);
    EXPECT_EQ(list->SelectMatchingItem(WideString(u"b"), 3, false), 1);
    EXPECT_EQ(list->SelectMatchingItem(WideString(u"b"), 3, true), 3) << "case-sensitive finds only b";
    EXPECT_EQ(list->SelectMatchingItem(WideString(u"d"), -1, false), -1);
    EXPECT_EQ(list->SelectMatchingItem(WideString(u"A"), 99, false), 0) << "an after out of range starts at the top";
    EXPECT_EQ(list->FindItem(WideString(u"b"), false), 3) << "the highest match";
    EXPECT_EQ(list->FindItem(WideString(u"b"), true), 3);
    EXPECT_EQ(list->FindItem(WideString(u"B"), true), 1);
    // FindItem selects nothing, so the selection is still the item 0 that the last successful
    // SelectMatchingItem chose.
    EXPECT_TRUE(list->IsItemSelected(0));
    EXPECT_EQ(list->GetSelectedCount(), 1);
}

// The selection, anchor and current item are indexes, so sorting has to map them to where their
// items went: delta goes from 0 to 3 and bravo from 3 to 1.
TEST_F(ListBoxTest, SortKeepsTheSelectionOnItsItems)
{
    const RCPtr<LListBox> list = MakeList(0);
    ASSERT_TRUE(list);
    list->SetItems({WideString(u"delta"), WideString(u"Alpha"), WideString(u"charlie"), WideString(u"bravo"), WideString(u"echo")});
    list->SetSelectedIndex(0, 0, true);    // delta
    list->SetSelectedIndex(3, 3, false);   // bravo, anchor and current
    EXPECT_EQ(list->SortItems(0, 5), S_OK);
    std::vector<std::string> texts;
    for (int32_t index = 0; index < list->GetItemCount(); ++index)
        texts.push_back(Narrow(list->GetItemText(index)));
    EXPECT_EQ(texts, (std::vector<std::string>{"Alpha", "bravo", "charlie", "delta", "echo"}));
    EXPECT_EQ(Selected(*list), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(list->GetAnchor(), 1);
    EXPECT_EQ(list->GetCurrentItem(), 1);
    // An empty range is valid but leaves nothing to sort, hence S_FALSE and not an error.
    EXPECT_EQ(list->SortItems(0, 0), S_FALSE);
    EXPECT_TRUE(list->SortAllItems());
}

// The number after "ITEM." is the item's index and the highest one sets the count. Here 00 and 02
// make three items, the absent 01 becomes an empty text, and LABEL is not taken as an item.
TEST_F(ListBoxTest, ItemsFromTheStringTable)
{
    const RCPtr<LListBox> list =
        MakeList(0, {10, 10, 200, 140}, Strings({{u"ITEM.00", u"Saw"}, {u"ITEM.02", u"Square"}, {u"LABEL", u"Wave"}}));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(Narrow(list->GetItemText(0)), "Saw");
    EXPECT_EQ(Narrow(list->GetItemText(1)), "");
    EXPECT_EQ(Narrow(list->GetItemText(2)), "Square");
    EXPECT_EQ(list->LoadItemsFromStringTable(ConstRCPtr<LStringTable>()), E_INVALIDARG);
}

// An edited table with a huge or negative number must not make millions of items.
TEST_F(ListBoxTest, TableNumbersOutsideTheRangeAreIgnored)
{
    const RCPtr<LListBox> list = MakeList(0);
    ASSERT_TRUE(list);
    // The highest index accepted is 4095, which makes 4,096 items; 4096 is the first one refused.
    // The entries that are ignored do not make the load fail.
    const ConstRCPtr<LStringTable> table(Strings({{u"ITEM.0", u"Sine"}, {u"ITEM.99999999", u"Flood"},
        {u"ITEM.-1", u"Negative"}, {u"ITEM.4096", u"Past"}, {u"ITEM.4095", u"Last"}, {u"ITEM.x", u"None"}}).Get());
    EXPECT_EQ(list->LoadItemsFromStringTable(table), S_OK);
    ASSERT_EQ(list->GetItemCount(), 4096);
    EXPECT_EQ(Narrow(list->GetItemText(0)), "Sine");
    EXPECT_EQ(Narrow(list->GetItemText(4095)), "Last");
}

TEST_F(ListBoxTest, MenuModeIsSilentAndActivationHides)
{
    const RCPtr<LListBox> list = MakeList(5);
    ASSERT_TRUE(list);
    list->SetMenuMode(true);
    const RCPtr<ListLog> log = MakeListLog(RCPtr<LControl>(list.Get()));
    list->SetSelectedIndex(2, -1, true);
    list->ClearSelection();
    EXPECT_TRUE(log->entries.empty());
    // Activation, unlike selection, is announced in menu mode too. ListLog appends the index when
    // the payload holds one, so the bare name shows that this notification carries none.
    EXPECT_EQ(list->ActivateItem(1), S_OK);
    EXPECT_FALSE(list->GetLayout()->visible);
    EXPECT_EQ(log->entries, std::vector<std::string>{"NID_ITEM_ACTIVATED"});
    EXPECT_EQ(list->ActivateItem(9), 5) << "out of range gives the count";
}

// A hidden item keeps its index and loses its selection. Item 1 is therefore still item 1 but now
// stands in row 0, and the total height falls to 29 * 14 = 406. Hiding it again changes nothing
// and gives S_FALSE.
TEST_F(ListBoxTest, HidingTheFirstShownItemMovesTheTop)
{
    const RCPtr<LListBox> list = MakeList(30);
    ASSERT_TRUE(list);
    list->SetSelectedIndex(0, -1, true);
    EXPECT_EQ(list->SetItemHidden(0, true), S_OK);
    EXPECT_EQ(list->SetItemHidden(0, true), S_FALSE);
    EXPECT_FALSE(list->IsItemSelected(0));
    EXPECT_EQ(list->GetFirstShownItem(), 1);
    EXPECT_EQ(Narrow(list->GetRowControl(0)->GetText()), "Item 1");
    EXPECT_EQ(list->GetTotalItemsHeight(), 29 * int32_t(kRowHeight));
}

TEST_F(ListBoxTest, InsertReturnsWhereTheTextStands)
{
    const RCPtr<LListBox> list = MakeList(3);
    ASSERT_TRUE(list);
    list->SetSelectedIndex(1, -1, true);
    const RCPtr<LRefCountedObject> text = CreateStringable(WideString(u"new"));
    EXPECT_EQ(list->InsertItem(0, text), 0);
    EXPECT_EQ(list->GetItemCount(), 4);
    // Inserting at 0 pushed the selected item from 1 to 2, and the selection moved with it.
    EXPECT_TRUE(list->IsItemSelected(2));
    EXPECT_EQ(list->GetSelectedCount(), 1);
    EXPECT_EQ(list->InsertItem(9, text), E_INVALIDARG);
    // Cutting the list to two items keeps 0 and 1, so the selected item 2 is lost.
    EXPECT_EQ(list->SetItemCount(2), 2);
    EXPECT_EQ(list->GetSelectedCount(), 0) << "the selected item went with the end";
}

} // namespace
} // namespace KX::Testing
