// Pictures of the list controls, written to build/screenshots/list-1/: the 14 row looks one per
// row, a list of 1,000 items scrolled so that item 500 sits in its last row, a combo box open
// below and, near the window's bottom, above, and a row editing its value in a number field.

#include "ListScreenshotSupport.h"
#include "NumericUpDownTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace KX::Testing {
namespace {

TEST_F(ListScreenshot, OneRowPerLook)
{
    // Fourteen rows of 20 make the list 280 high, so from y 10 it ends at 290, inside the 300
    // picture, and no look has to be scrolled to.
    constexpr Place place{10, 10, 260, 14 * kTallRow};
    Build({ListDescriptor(u"list", place, {}, TemplateItem(u"Framework.ListBoxItem", {}, kTallRow))}, {0, 0, 280, 300});
    const RCPtr<LListBox> list = Child<LListBox>(u"list");
    ASSERT_TRUE(list);
    // The names are read from row control 0 while the list is still empty. Used as the item texts,
    // they label each row with the look it is about to show.
    std::vector<WideString> names;
    for (uint32_t look = 0; look < LListBoxItem::kLookCount; ++look)
        names.push_back(list->GetRowControl(0)->GetLookName(look));
    list->SetItems(names);
    ASSERT_EQ(list->GetRowCount(), 14u);
    for (int32_t look = 0; look < LListBoxItem::kLookCount; ++look)
        EXPECT_EQ(list->ShowItemLook(look, look), S_OK);
    const RCPtr<LGDIRenderContextInfo> shot = Shoot("listbox-looks", 280, 300);
    // The sample lies two pixels below the row's top and near its right end, clear of the text
    // that starts at the left. Row 13, for example, is read at y 10 + 13 * 20 + 2 = 272.
    for (int32_t look = 0; look < LListBoxItem::kLookCount; ++look)
        EXPECT_EQ(Pixel(shot, 250, int32_t(place.y + look * kTallRow) + 2), RowFill(look)) << "row " << look;
}

TEST_F(ListScreenshot, ItemFiveHundredInTheLastRow)
{
    constexpr Place place{10, 10, 220, 12 * kTallRow};
    Build({ListDescriptor(u"list", place, {}, TemplateItem(u"Framework.ListBoxItem", {}, kTallRow))}, {0, 0, 240, 260});
    const RCPtr<LListBox> list = Child<LListBox>(u"list");
    ASSERT_TRUE(list);
    list->SetItems(NumberedTexts(1000, u"Preset "));
    // Selecting also scrolls, just far enough to bring the item in at the bottom. With 12 rows in
    // view the first shown item becomes 489, so item 500 falls in row 11.
    list->SetSelectedIndex(500, -1, true);
    EXPECT_EQ(list->GetItemControlIndex(500), 11);
    EXPECT_EQ(Narrow(list->GetRowControl(11)->GetText()), "Preset 500");
    // Row controls are reused for the items in view: the 12 that fit and at most one more, however
    // long the list is.
    EXPECT_LE(list->GetRowCount(), 13u);
    const RCPtr<LGDIRenderContextInfo> shot = Shoot("listbox-scrolled", 240, 260);
    EXPECT_EQ(Pixel(shot, 200, int32_t(place.y + 11 * kTallRow) + 2), RowFill(LListBoxItem::kSelected));
    EXPECT_EQ(Pixel(shot, 200, int32_t(place.y + 10 * kTallRow) + 2), RowFill(LListBoxItem::kUnselected));
}

RCPtr<LControlDescriptor> ShotCombo(double y)
{
    RCPtr<LLayoutDescriptor> listLayout = Layout(1, 1);
    listLayout->xPosition = {0.0f, kPositionClient, {}, 0.0f, 0.0};
    listLayout->yPosition = {0.0f, kPositionParent, {}, 1.0f, 0.0};
    listLayout->xSize = {kSizeParent, {}, 1.0f, 0.0};
    listLayout->ySize = {kSizeSelf, {}, 0.0f, 8 * kTallRow};
    // The list is 160 high and hangs outside its 24 high parent, so clipping it to the combo box
    // would hide it.
    listLayout->clip = false;
    listLayout->zOrder = 20;
    RCPtr<LControlDescriptor> list = ListDescriptor(u"listBox", {0, 0, 160, 8 * kTallRow}, {},
        TemplateItem(u"Framework.ListBoxItem", {}, kTallRow));
    // This replaces the fixed layout that ListDescriptor gave the list, so the place passed to it
    // above no longer counts.
    list->SetLayout(listLayout);
    RCPtr<LControlDescriptor> combo = Described(LComboBox::kSkinClassName, u"combo", FixedLayout(30, y, 160, 24),
        TextLooks(0xFF2A2D33u, 0xFFE8EAEDu, LComboBox::kLookCount));
    combo->GetLayout()->tabStop = 1;
    return WithChildren(combo, {list});
}

class ComboScreenshot : public ListScreenshot {
protected:
    // The y decides the side. From 20 the combo box ends at 44 and a 160 high list would end at
    // 204, inside the 240 window. From 196 it would end at 380, so the list has to go above, where
    // 196 - 160 = 36 still fits.
    void Open(double y, const char* name)
    {
        Build({ShotCombo(y)}, {0, 0, 220, 240});
        const RCPtr<LComboBox> combo = Child<LComboBox>(u"combo");
        ASSERT_TRUE(combo);
        combo->SetItems({WideString(u"Sine"), WideString(u"Triangle"), WideString(u"Saw"), WideString(u"Square"),
            WideString(u"Pulse"), WideString(u"Noise")});
        combo->SetSelectedIndex(2);
        combo->OpenDropDownList(true);
        ASSERT_TRUE(combo->IsDroppedDown());
        list = combo->GetListBox();
        Shoot(name, 220, 240);
    }
    RCPtr<LListBox> list;
};

TEST_F(ComboScreenshot, OpenBelow)
{
    Open(20, "combo-open-below");
    // The position is measured from the list's parent, so its sign tells the side: positive below
    // the combo box's top edge, negative above it.
    EXPECT_GT(list->GetPositionInParent().y, 0);
}

TEST_F(ComboScreenshot, OpenAboveNearTheBottom)
{
    Open(196, "combo-open-above");
    EXPECT_LT(list->GetPositionInParent().y, 0);
}

// The second row edits its value in a number field over the right part of the row; the first
// and third show theirs.
TEST_F(ListScreenshot, ARowEditingItsValueInANumberField)
{
    constexpr double kRow = 24;
    constexpr Place place{10, 10, 220, 5 * kRow};
    // RegisterListClasses does not cover the number field, so its class is registered here, before
    // Build creates controls from the descriptors.
    app->GetControlFactory()->RegisterControlClass(WideString(kNumericUpDownClassName), &LControl::Create<LNumericUpDown>);
    RCPtr<LControlDescriptor> field = NumberFieldDescriptor(kNumericUpDownClassName, {}, 80, 0, true, u"editable");
    field->GetLayout()->tabStop = 1;
    RCPtr<LControlDescriptor> descriptor = ListDescriptor(u"list", place, {}, TemplateItem(u"Framework.EditableListBoxItem", {field}, kRow));
    CreateParamEntries entries;
    entries[WideString(u"LIST_ITEM_RANGE_MAX")] = {WideString(u"127"), WideString(u"Integer")};
    descriptor->SetCreateParams(LCreateParamTable::Create(entries));
    Build({descriptor}, {0, 0, 240, 150});
    const RCPtr<LListBox> list = Child<LListBox>(u"list");
    ASSERT_TRUE(list);
    list->SetItems({WideString(u"64"), WideString(u"100"), WideString(u"12")});
    // The point is (30, 46), halfway down the second row and near its left end. One click both
    // selects the row and starts the edit.
    Click({int32_t(place.x) + 20, int32_t(place.y + kRow + kRow / 2)});
    ASSERT_TRUE(list->GetRowControl(1)->IsEditing());
    const RCPtr<LGDIRenderContextInfo> shot = Shoot("listbox-number-editor", 240, 150);
    // The click left the mouse on the row, hence the hover look. The sample at x 14 lies left of
    // the text, which starts 6 into the row at x 16.
    EXPECT_EQ(Pixel(shot, int32_t(place.x) + 4, int32_t(place.y + kRow) + 2), RowFill(LListBoxItem::kSelectedHover))
        << "the row being edited is selected, under the mouse";
    EXPECT_EQ(Pixel(shot, int32_t(place.x) + 80 + 50, int32_t(place.y + kRow) + 2), 0xFF131417u) << "the field's box";
}

} // namespace
} // namespace KX::Testing
