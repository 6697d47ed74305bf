// A list box whose descriptor is applied again, as the control editor does on every edit: the
// rows made from the template stay the same objects, show the same items and selection, and take
// what the template's descriptor changed.

#include "ListBoxTestSupport.h"

#include <gtest/gtest.h>

namespace KX::Testing {
namespace {

// Builds a list from a descriptor the fixture keeps, fills it, selects an item and remembers its
// row controls, then applies that same descriptor again. One test applies it unchanged and the
// other first edits the template inside it. Both compare the rows afterwards with the pointers
// taken in SetUp, so the items and selection must be set before those are read.
constexpr Place kReskinListPlace{10, 10, 200, 10 * kRowHeight};

class ListReskinTest : public ListWindowFixture {
protected:
    void SetUp() override
    {
        listDescriptor = ListDescriptor(u"list", kReskinListPlace);
        Build({listDescriptor});
        list = Child<LListBox>(u"list");
        ASSERT_TRUE(list);
        list->SetItems(NumberedTexts(4));
        list->SetSelectedIndex(2, -1, true);
        // Plain pointers, holding no reference: the tests use them only to compare identity.
        for (uint32_t row = 0; row < list->GetRowCount(); ++row)
            rows.push_back(list->GetRowControl(int32_t(row)).Get());
        // The tests read up to row 5, which lies past the four items.
        ASSERT_GE(rows.size(), 6u);
    }
    LControlDescriptor& TemplateDescriptor() const
    {
        const RCPtr<SubControlList>& children = listDescriptor->GetSkinDescriptor()->GetSubControls();
        // Relies on the template being the last sub-control of the list's descriptor. It is
        // returned by reference, so edits reach the descriptor that is applied again.
        return **children->GetAt(children->GetCount() - 1);
    }
    static uint32_t Fill(const LListBoxItem& row) { return row.GetLook(-1)->GetColorAtPoint({100, 7}); }

    RCPtr<LControlDescriptor> listDescriptor;
    RCPtr<LListBox> list;
    std::vector<const LListBoxItem*> rows;
};

TEST_F(ListReskinTest, TheRowsStayWithTheirItemsAndSelection)
{
    ASSERT_EQ(list->ApplyDescriptor(listDescriptor), S_OK);
    ASSERT_EQ(list->GetRowCount(), rows.size());
    for (uint32_t row = 0; row < rows.size(); ++row)
        EXPECT_EQ(list->GetRowControl(int32_t(row)).Get(), rows[row]) << "row " << row;
    EXPECT_EQ(Narrow(list->GetRowControl(1)->GetText()), "Item 1");
    EXPECT_EQ(list->GetRowControl(2)->GetActiveLookIndex(), LListBoxItem::kSelected);
    EXPECT_EQ(list->GetRowControl(5)->GetActiveLookIndex(), LListBoxItem::kUnselectedDisabled) << "past the last item";
    EXPECT_EQ(list->GetRowControl(3)->GetPosition().y, 3 * kRowHeight);
}

TEST_F(ListReskinTest, KeptRowsShowTheTemplatesNewLookAndHeight)
{
    LControlDescriptor& templateItem = TemplateDescriptor();
    *templateItem.GetSkinDescriptor()->GetLookList()->GetAt(LListBoxItem::kUnselected) = RCPtr<LLookDescriptor>(
        new LLookDescriptor(LLookDescriptorBase::GetAnonymousLook(LookTesting::ClientPart(0xFF20C020u), {}, {})));
    // A clone is changed and set in place of the old layout, so anything else holding the old one
    // keeps its height.
    RCPtr<LLayoutDescriptor> layout = templateItem.GetLayout()->Clone();
    layout->ySize.absOffset = 2 * kRowHeight;
    templateItem.SetLayout(layout);
    ASSERT_EQ(list->ApplyDescriptor(listDescriptor), S_OK);

    // Rows twice as high fill the ten-row list with 10 / 2 = 5 of them.
    ASSERT_GE(list->GetRowCount(), 5u);
    EXPECT_EQ(list->GetRowControl(0).Get(), rows[0]) << "the same object, re-skinned";
    EXPECT_EQ(list->GetRowControl(0)->GetSize().y, 2 * kRowHeight);
    EXPECT_EQ(list->GetRowControl(1)->GetPosition().y, 2 * kRowHeight);
    EXPECT_EQ(Fill(*list->GetRowControl(0)), 0xFF20C020u) << "the template's new unselected look";
    // Only the unselected entry was replaced, and item 2 is still selected.
    EXPECT_EQ(Fill(*list->GetRowControl(2)), RowFill(LListBoxItem::kSelected)) << "the selected look as before";
    EXPECT_LE(list->GetRowCount(), rows.size()) << "rows only to the visible bottom";
}

} // namespace
} // namespace KX::Testing
