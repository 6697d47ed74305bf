// A list box without "templateItem": its children "item1", "item2", ... are its rows, each one's
// text an item, up to the first number missing (a child of such a name that is no list item is
// passed over); the rows never grow. Its CreateChildControl makes
// only a template from a descriptor and gives a fixed row handed to it the row of its number.

#include "ListBoxTestSupport.h"

#include <gtest/gtest.h>

namespace KX::Testing {
namespace {

// Builds a window holding a list whose rows are numbered child descriptors, then checks how the
// list counts, fills, disables and accepts them. FixedRow describes one child and FixedRowList
// replaces the list's sub-controls with the bars plus those children, so the set must be complete
// before Build makes the controls. FixedRowsTest shares one list with a gap and a stranger among
// its names, while HandedRowTest builds a shorter list that still has a next number free.
constexpr Place kFixedRowsListPlace{10, 10, 200, 6 * kRowHeight};

// The row argument sets only the place, so a row of 2 starts at 2 * kRowHeight; the number the
// list reads comes from the name. The two are passed separately so that a test can leave gaps in
// either.
RCPtr<LControlDescriptor> FixedRow(const char16_t* name, int32_t row, const char16_t* label)
{
    RCPtr<LLayoutDescriptor> layout = FixedLayout(0, row * kRowHeight, 150, kRowHeight, 50);
    return Described(u"Framework.ListBoxItem", name, layout, RowLooks(), Strings({{u"LABEL", label}}));
}

// The list's bars and corner as the skins give them, then the fixed rows.
RCPtr<LControlDescriptor> FixedRowList(std::initializer_list<RCPtr<LControlDescriptor>> rows)
{
    // The empty last argument leaves the list without a template, which is what makes it use its
    // numbered children.
    RCPtr<LControlDescriptor> list = ListDescriptor(u"list", kFixedRowsListPlace, {}, RCPtr<LControlDescriptor>());
    RCPtrArray<LControlDescriptor> children;
    // The sub-controls already present are copied first, because SetSubControls below puts the new
    // array in place of the old one and the bars would be lost.
    const RCPtr<SubControlList>& present = list->GetSkinDescriptor()->GetSubControls();
    for (uint32_t index = 0; present && index < present->GetCount(); ++index)
        children.Add(*present->GetAt(index));
    for (const RCPtr<LControlDescriptor>& row : rows)
        children.Add(row);
    list->GetSkinDescriptor()->SetSubControls(children);
    return list;
}

// The list read here ends up with three rows, item1, item2 and item4, though five children are
// described.
class FixedRowsTest : public ListWindowFixture {
protected:
    void SetUp() override
    {
        // "item3" is no list item and is passed over; "item5" comes after a missing "item4": it is no row.
        Build({FixedRowList({FixedRow(u"item1", 0, u"Sine"), FixedRow(u"item2", 1, u"Saw"),
            Described(kPanelClassName, u"item3", FixedLayout(0, 2 * kRowHeight, 150, kRowHeight), TextLooks(0xFF303030u, 0)),
            FixedRow(u"item4", 2, u"Square"), FixedRow(u"item6", 4, u"Noise")})});
        list = Child<LListBox>(u"list");
        ASSERT_TRUE(list);
    }
    static PointT<int32_t> RowPoint(int32_t row)
    {
        // A window point, so the list's own place is added: row 1 gives x = 10 + 20 = 30 and y =
        // 10 + 1.5 * kRowHeight.
        return {int32_t(kFixedRowsListPlace.x) + 20, int32_t(kFixedRowsListPlace.y + row * kRowHeight + kRowHeight / 2)};
    }
    std::vector<std::string> RowTexts() const
    {
        std::vector<std::string> texts;
        // Reads the controls and not the records, so a row that was not refilled shows up as a
        // difference.
        for (int32_t row = 0; row < int32_t(list->GetRowCount()); ++row)
            texts.push_back(Narrow(list->GetRowControl(row)->GetText()));
        return texts;
    }

    RCPtr<LListBox> list;
};

TEST_F(FixedRowsTest, TheNumberedChildrenAreTheRowsAndTheirTextsTheItems)
{
    EXPECT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(Narrow(list->GetItemText(0)), "Sine");
    EXPECT_EQ(Narrow(list->GetItemText(2)), "Square");
    ASSERT_EQ(list->GetRowCount(), 3u);
    EXPECT_EQ(Narrow(list->GetRowControl(1)->GetName()), "item2");
    // The index counts the rows taken, not the number in the name: with item3 passed over, item4
    // is index 2 and not 3.
    EXPECT_EQ(list->GetItemIndexOfControl(list->GetChildControl(WideString(u"item4")).Get()), 2);
    EXPECT_EQ(list->GetItemIndexOfControl(list->GetChildControl(WideString(u"item3")).Get()), -1);
    EXPECT_EQ(list->GetItemIndexOfControl(list->GetChildControl(WideString(u"item6")).Get()), -1);
    EXPECT_TRUE(list->GetRowControl(0)->IsEnabled(false)) << "a row with an item is usable";
    EXPECT_EQ(list->GetClientExtent().y, 3 * kRowHeight);
    EXPECT_EQ(list->GetRowControl(0)->GetRect().width, 150.0) << "the rows keep their places";
}

TEST_F(FixedRowsTest, TheRowsShowTheItemsAndTakeTheMouse)
{
    // The log is made before the click so that it catches the notification the click sends.
    const RCPtr<ListLog> log = MakeListLog(RCPtr<LControl>(list.Get()));
    Click(RowPoint(1));
    EXPECT_TRUE(list->IsItemSelected(1));
    EXPECT_EQ(log->entries, std::vector<std::string>{"NID_SELECTION_CHANGE"});
    EXPECT_EQ(list->GetRowControl(1)->GetStateLookIndex(), LListBoxItem::kSelectedHover);

    list->SetItemText(0, CreateStringable(WideString(u"Triangle")));
    EXPECT_EQ(RowTexts(), (std::vector<std::string>{"Triangle", "Saw", "Square"}));
    // Five of the eight items have no row to show them, yet the count is accepted.
    list->SetItemCount(8);
    EXPECT_EQ(list->GetRowCount(), 3u) << "fixed rows never grow";
    // Going down to two items keeps the third row control, now without text, because the rows are
    // the list's own children and not made to fit.
    list->SetItemCount(2);
    EXPECT_EQ(RowTexts(), (std::vector<std::string>{"Triangle", "Saw", ""}));
    EXPECT_FALSE(list->GetRowControl(2)->IsEnabled(false)) << "a row past the items is disabled";
}

TEST_F(FixedRowsTest, CreateChildControlMakesOnlyATemplateFromADescriptor)
{
    // An empty control asks the list to make the child itself, which it refuses for a row name
    // even when, as here, the descriptor is complete.
    EXPECT_EQ(list->CreateChildControl(RCPtr<LControl>(), FixedRow(u"item7", 3, u"Pulse")), E_FAIL);
    EXPECT_FALSE(list->GetChildControl(WideString(u"item7")));
    EXPECT_EQ(list->CreateChildControl(RCPtr<LControl>(), RCPtr<LControlDescriptor>()), E_FAIL);

    const RCPtr<LControlDescriptor> templateItem = TemplateItem();
    EXPECT_EQ(list->CreateChildControl(RCPtr<LControl>(), templateItem), S_OK);
    // The list holds the very descriptor it was given, not a copy, hence the comparison of
    // pointers.
    EXPECT_EQ(list->GetTemplateDescriptor().Get(), templateItem.Get());
    EXPECT_FALSE(list->GetChildControl(WideString(u"templateItem"))) << "the template made is closed";
}

using HandedRowTest = ListWindowFixture;

TEST_F(HandedRowTest, AFixedRowHandedOverTakesTheRowOfItsNumber)
{
    // Rows 1 and 2 are taken, so item3 is the next number the list can accept.
    Build({FixedRowList({FixedRow(u"item1", 0, u"Sine"), FixedRow(u"item2", 1, u"Saw")})});
    const RCPtr<LListBox> list = Child<LListBox>(u"list");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->GetRowCount(), 2u);
    const RCPtr<LControl> extra = app->GetControlFactory()->CreateControl(FixedRow(u"item3", 2, u"Pulse"), RCPtr<LControl>());
    ASSERT_TRUE(extra);
    EXPECT_EQ(list->CreateChildControl(extra, FixedRow(u"item3", 2, u"Pulse")), S_OK);
    ASSERT_EQ(list->GetRowCount(), 3u);
    // The control handed over becomes the row itself; no second control is made from the
    // descriptor.
    EXPECT_EQ(list->GetRowControl(2).Get(), extra.Get());

    const RCPtr<LControl> beyond = app->GetControlFactory()->CreateControl(FixedRow(u"item9", 5, u"Far"), RCPtr<LControl>());
    ASSERT_TRUE(beyond);
    // With three rows the next number is 4, so item9 leaves a gap. Only the row count is checked,
    // not the result of the call.
    list->CreateChildControl(beyond, FixedRow(u"item9", 5, u"Far"));
    EXPECT_EQ(list->GetRowCount(), 3u) << "a number past the next row takes no row";
}

} // namespace
} // namespace KX::Testing
