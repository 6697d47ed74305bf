// The checked list box: check states and icons travel with their items, the checked count
// follows every record operation, presses of the row boxes become check changes or clicks, and
// refreshing rows never reports a change.

#include "ListBoxTestSupport.h"

#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/List/CheckedListBox.h"

#include <gtest/gtest.h>

#include <functional>

namespace KX::Testing {
namespace {

// Tests a list in which a check state and an icon belong to an item's record while the button in a
// row only shows them. The tests therefore look at both sides: IsItemChecked and GetItemIcon for
// the record, BoxOfRow for the button. Calls on the list act as the program; a click at a BoxPoint
// goes through the window to the row's button and acts as the user. CheckLog turns the resulting
// notifications into text, so a test can compare their order, index and value, or show that none
// were sent.
constexpr Place kListPlace{10, 10, 200, 10 * kRowHeight};
constexpr double kBoxSize = 12;

// A passive-capable check box at the left of the row.
RCPtr<LControlDescriptor> CheckBoxDescriptor()
{
    return Described(kButtonClassName, u"checkBox", FixedLayout(1, 1, kBoxSize, kBoxSize),
        TextLooks(0xFF808080u, 0, LButton::kLookCount));
}

RCPtr<LControlDescriptor> CheckedTemplate()
{
    return TemplateItem(u"Framework.CheckedListBoxItem", {CheckBoxDescriptor()});
}

// A part drawing an 8 x 8 image of one colour, docked over the whole look.
ConstRCPtr<LDockedPart> IconPart(uint32_t argb)
{
    // The tests compare icons by bitmap pointer and not by pixels, so each icon needs a bitmap of
    // its own.
    const ConstRCPtr<LBitmap> image = LBitmap::CreateFilledBitmap({8, 8}, ColorF().SetARGB(argb));
    return LDockedPart::Create(LVisualPartDescriptor::GetAnonymousBitmapPart(image, ResizeType::Stretch, 1.0f,
        ImageReference()), DockedPartPlacement::AllEdges(0, 0, 0, 0));
}

// The checked list; withIcons adds a fourth look whose three image parts become the icons.
RCPtr<LControlDescriptor> CheckedListDescriptor(bool withIcons)
{
    RCPtr<LControlDescriptor> list = ListDescriptor(u"list", kListPlace, {}, CheckedTemplate());
    // ListDescriptor is given no list class here, so the class name is set afterwards to make the
    // factory create a checked list.
    list->SetClassName(WideString(LCheckedListBox::kSkinClassName));
    if (withIcons) {
        // The three ordinary looks come first because the icons are taken from the fourth. One of
        // its image parts is passed by itself and the other two as a list, which makes three
        // icons.
        RCPtr<LookList> looks = TextLooks(0xFF202020u, 0, 3);
        looks->Add(RCPtr<LLookDescriptor>(new LLookDescriptor(LLookDescriptorBase::GetAnonymousLook(
            IconPart(0xFFE05050u), LookTesting::List({IconPart(0xFF50E050u), IconPart(0xFF5080F0u)}),
            {}))));
        list->GetSkinDescriptor()->SetLookList(looks);
    }
    return list;
}

class CheckedListTest : public ListWindowFixture {
protected:
    RCPtr<LCheckedListBox> MakeList(int32_t items, bool withIcons = false)
    {
        for (const char16_t* name : LCheckedListBox::kSkinClassNames)
            app->GetControlFactory()->RegisterControlClass(WideString(name), &LControl::Create<LCheckedListBox>);
        Build({CheckedListDescriptor(withIcons)});
        RCPtr<LCheckedListBox> list = Child<LCheckedListBox>(u"list");
        if (list)
            list->SetItems(NumberedTexts(items));
        return list;
    }
    static LButton* BoxOfRow(const LCheckedListBox& list, int32_t row)
    {
        // Null when the row has no control or its child of that name is not a button. The caller
        // gets a plain pointer and no share in the button's lifetime.
        const RCPtr<LListBoxItem> control = list.GetRowControl(row);
        return control ? dynamic_cast<LButton*>(control->GetChildControl(WideString(u"checkBox")).Get()) : nullptr;
    }
    // A window point inside the check box of the row.
    static PointT<int32_t> BoxPoint(int32_t row)
    {
        // The middle of the box: x is 10 + 1 + 6 = 17 for every row, and y is 17 plus the row
        // number times the row height. The row is a place on the screen and matches the item index
        // only while the list is not scrolled.
        return {int32_t(kListPlace.x + 1 + kBoxSize / 2), int32_t(kListPlace.y + row * kRowHeight + 1 + kBoxSize / 2)};
    }
    static int32_t CountChecked(const LCheckedListBox& list)
    {
        // Asks every item in turn, which gives a figure to hold against GetCheckedCount.
        int32_t count = 0;
        for (int32_t index = 0; index < list.GetItemCount(); ++index)
            count += list.IsItemChecked(index) ? 1 : 0;
        return count;
    }
};

// Watches the two check notifications and keeps their payloads.
class CheckLog : public LNotificationClient {
public:
    explicit CheckLog(const RCPtr<LControl>& source)
    {
        for (const WideChar* name : {NID_ITEM_CHECK_CHANGE, NID_ITEM_CHECKBOX_CLICKED})
            RegisterNotification(RCPtr<LNotificationDistributor>(source.Get()), name, 0);
    }
    void ReceiveNotification(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification) override
    {
        // An entry reads name, item index, value, as in "NID_ITEM_CHECK_CHANGE 2 1" for item 2
        // becoming checked. A payload of another type, or none, leaves "-" in place of the
        // numbers.
        const auto* param = dynamic_cast<const LIndexedDataWithValueParam*>(notification->GetPayload().Get());
        entries.push_back(Narrow(WideString(notification->GetName().GetConstBuffer())) + " "
            + (param ? std::to_string(param->m_index) + " " + std::to_string(int(param->m_value)) : "-"));
    }
    std::vector<std::string> entries;

protected:
    // Protected, so a log can be neither a local object nor deleted directly; it has to be held by
    // a counted pointer.
    ~CheckLog() override = default;
};

TEST_F(CheckedListTest, TheCountFollowsEveryRecordOperation)
{
    const RCPtr<LCheckedListBox> list = MakeList(6);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->GetCheckedCount(), 0);
    EXPECT_FALSE(list->IsItemChecked(0));
    EXPECT_FALSE(list->GetItemIcon(0));
    for (int32_t index : {1, 3, 4})
        list->SetItemChecked(index, true);
    EXPECT_EQ(list->GetCheckedCount(), 3);

    struct Step {
        const char* what;
        std::function<void()> run;
    };
    // The steps share one list, so their order matters. Inserting at 0 moves the checks from 1, 3,
    // 4 to 2, 4, 5, which makes item 2 a checked one when it is removed. Checks at 3 and 4 remain,
    // and the swap moves the first of them to 0. Later, with the count at 8, index 8 is the first
    // one past the end.
    const Step steps[] = {
        {"insert", [&] { list->InsertItem(0, CreateStringable(u"New")); }},
        {"remove a checked item", [&] { list->RemoveItem(2); }},
        {"swap", [&] { list->SwapItems(0, 3); }},
        {"sort", [&] { list->SortAllItems(); }},
        {"set the count lower", [&] { list->SetItemCount(3); }},
        {"set the count higher", [&] { list->SetItemCount(8); }},
        {"check past the end", [&] { list->SetItemChecked(8, true); }},
        {"remove all", [&] { list->RemoveAllItems(); }},
    };
    for (const Step& step : steps) {
        step.run();
        // Compared after each step, so a count that drifts is reported with the operation that
        // caused it.
        EXPECT_EQ(list->GetCheckedCount(), CountChecked(*list)) << step.what;
    }
    EXPECT_EQ(list->GetCheckedCount(), 0);
}

TEST_F(CheckedListTest, StatesAndIconsTravelWithTheirItems)
{
    const RCPtr<LCheckedListBox> list = MakeList(3);
    ASSERT_TRUE(list);
    const ConstRCPtr<LBitmap> icon = LBitmap::CreateFilledBitmap({8, 8}, ColorF().SetARGB(0xFFFFCC00u));
    list->SetItemChecked(0, true);
    EXPECT_EQ(list->SetItemIcon(0, icon), S_OK);
    // Index 3 is one past the last of three items, so the icon is refused.
    EXPECT_EQ(list->SetItemIcon(3, icon), E_FAIL);
    // The insertion moves the checked item from 0 to 1 and makes a fourth item, without which the
    // swap with index 3 would have no partner.
    list->InsertItem(0, CreateStringable(u"Top"));
    EXPECT_TRUE(list->IsItemChecked(1));
    EXPECT_EQ(list->GetItemIcon(1).Get(), icon.Get());
    list->SwapItems(1, 3);
    // The record operation moves records; the list refreshes its rows when it is done.
    list->RefreshItemControls(0);
    EXPECT_TRUE(list->IsItemChecked(3));
    EXPECT_EQ(list->GetItemIcon(3).Get(), icon.Get());
    EXPECT_FALSE(list->IsItemChecked(1));
    LButton* box = BoxOfRow(*list, 3);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->GetNormalizedValue(), 1.0) << "the row shows its item's state";
    // The icon reaches the button as the overlay part of its look. Row 1 showed it before the swap
    // and must have lost the overlay afterwards.
    ASSERT_TRUE(box->GetLook(0)->GetOverlayPart());
    EXPECT_EQ(box->GetLook(0)->GetOverlayPart()->GetBitmap().Get(), icon.Get());
    EXPECT_FALSE(BoxOfRow(*list, 1)->GetLook(0)->GetOverlayPart());
}

TEST_F(CheckedListTest, AnIconSetBeforeAnyRowWaitsInItsRecord)
{
    for (const char16_t* name : LCheckedListBox::kSkinClassNames)
        app->GetControlFactory()->RegisterControlClass(WideString(name), &LControl::Create<LCheckedListBox>);
    RCPtr<LControlDescriptor> descriptor = CheckedListDescriptor(false);
    // Without sub-controls there is no row template, so the list keeps its item records but has no
    // row to show them.
    descriptor->GetSkinDescriptor()->SetSubControls(RCPtrArray<LControlDescriptor>());
    Build({descriptor});
    const RCPtr<LCheckedListBox> list = Child<LCheckedListBox>(u"list");
    ASSERT_TRUE(list);
    list->SetItems(NumberedTexts(2));
    ASSERT_EQ(list->GetRowCount(), 0u);
    const ConstRCPtr<LBitmap> icon = LBitmap::CreateFilledBitmap({8, 8}, ColorF().SetARGB(0xFF00CCFFu));
    EXPECT_EQ(list->SetItemIcon(1, icon), S_OK);
    EXPECT_EQ(list->GetItemIcon(1).Get(), icon.Get());
    int32_t width = 0;
    int32_t height = 0;
    // There is no box to measure, so the call fails, but it still sets both values to 16; the
    // zeros put in above do not survive.
    EXPECT_EQ(list->GetCheckBoxSize(width, height), E_FAIL);
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 16);
}

TEST_F(CheckedListTest, APressChecksSelectsAndReportsOnce)
{
    const RCPtr<LCheckedListBox> list = MakeList(5);
    ASSERT_TRUE(list);
    const RCPtr<CheckLog> log(new CheckLog(list));
    Click(BoxPoint(2));
    EXPECT_TRUE(list->IsItemChecked(2));
    EXPECT_EQ(list->GetCheckedCount(), 1);
    EXPECT_TRUE(list->IsItemSelected(2));
    Click(BoxPoint(2));
    EXPECT_FALSE(list->IsItemChecked(2));
    // One entry for each press, carrying the new state: 1 when the item becomes checked, then 0.
    EXPECT_EQ(log->entries, (std::vector<std::string>{"NID_ITEM_CHECK_CHANGE 2 1", "NID_ITEM_CHECK_CHANGE 2 0"}));
    int32_t width = 0;
    int32_t height = 0;
    // With rows present the size comes from the box itself, 12, and not from the 16 reported when
    // there are none.
    EXPECT_EQ(list->GetCheckBoxSize(width, height), S_OK);
    EXPECT_EQ(width, int32_t(kBoxSize));
}

TEST_F(CheckedListTest, RefreshingRowsNeverReportsAChange)
{
    const RCPtr<LCheckedListBox> list = MakeList(40);
    ASSERT_TRUE(list);
    const RCPtr<CheckLog> log(new CheckLog(list));
    for (int32_t index = 0; index < 40; index += 3)
        list->SetItemChecked(index, true);
    // Seven rows of scrolling bring other items into view, so the boxes have to show other states:
    // item 7 at the top is unchecked where item 0 was checked. Such an update of a button must not
    // be taken for a press.
    list->SetScrollOffset({0, 7 * kRowHeight});
    // At this offset items 8 and 9 are in view, so both calls have a visible row to refresh. Item
    // 9 was checked as a multiple of three, so unchecking it is a real change.
    list->SetItemIcon(8, LBitmap::CreateFilledBitmap({8, 8}, ColorF().SetARGB(0xFFFFFFFFu)));
    list->SetItemChecked(9, false);
    list->SetScrollOffset({0, 0});
    EXPECT_TRUE(log->entries.empty());
    // Back at offset 0 the row number is the item index again: 3 is a multiple of three, 4 is not.
    EXPECT_EQ(BoxOfRow(*list, 3)->GetNormalizedValue(), 1.0);
    EXPECT_EQ(BoxOfRow(*list, 4)->GetNormalizedValue(), 0.0);
    Click(BoxPoint(1));
    EXPECT_EQ(log->entries, (std::vector<std::string>{"NID_ITEM_CHECK_CHANGE 1 1"})) << "presses still arrive";
}

TEST_F(CheckedListTest, ClickModeReportsWithoutToggling)
{
    const RCPtr<LCheckedListBox> list = MakeList(4);
    ASSERT_TRUE(list);
    const RCPtr<CheckLog> log(new CheckLog(list));
    list->SetCheckBoxesAutoToggle(false);
    // Setting the same mode twice must not double the reports; the press below gives a single
    // entry.
    list->SetCheckBoxesAutoToggle(false);
    Click(BoxPoint(1));
    EXPECT_FALSE(list->IsItemChecked(1));
    EXPECT_EQ(log->entries, (std::vector<std::string>{"NID_ITEM_CHECKBOX_CLICKED 1 0"}));
    list->SetCheckBoxesAutoToggle(true);
    Click(BoxPoint(1));
    EXPECT_TRUE(list->IsItemChecked(1));
    // Back in toggle mode a press sends the change in place of the click, so the total is two and
    // not three.
    EXPECT_EQ(log->entries.size(), 2u);
    EXPECT_EQ(log->entries.back(), "NID_ITEM_CHECK_CHANGE 1 1");
}

TEST_F(CheckedListTest, APressAddsToTheSelectionOfAMultiSelectList)
{
    const RCPtr<LCheckedListBox> list = MakeList(4);
    ASSERT_TRUE(list);
    list->SetMultiSelect(true);
    list->SetSelectedIndex(0, 0, true);
    Click(BoxPoint(2));
    EXPECT_TRUE(list->IsItemSelected(0));
    EXPECT_TRUE(list->IsItemSelected(2));
}

TEST_F(CheckedListTest, AFourthLookGivesIconsThatCycleByIndex)
{
    const RCPtr<LCheckedListBox> list = MakeList(9, true);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->GetIconCount(), 3u);
    EXPECT_TRUE(list->AreCheckBoxesPassive());
    const ConstRCPtr<LBitmap> own = LBitmap::CreateFilledBitmap({8, 8}, ColorF().SetARGB(0xFFFFFFFFu));
    // An icon set for one item does not replace those of the look: item 4 must still show icon 4 %
    // 3 = 1, the same as item 1.
    list->SetItemIcon(4, own);
    for (int32_t index = 0; index < 9; ++index) {
        EXPECT_EQ(list->GetItemIcon(index).Get(), list->GetItemIcon(index % 3).Get()) << index;
        LButton* box = BoxOfRow(*list, index);
        ASSERT_TRUE(box);
        EXPECT_TRUE(box->m_passive);
        ASSERT_TRUE(box->GetLook(0)->GetOverlayPart()) << index;
        EXPECT_EQ(box->GetLook(0)->GetOverlayPart()->GetBitmap().Get(), list->GetItemIcon(index).Get()) << index;
    }
    EXPECT_NE(list->GetItemIcon(0).Get(), list->GetItemIcon(1).Get());
    EXPECT_NE(list->GetItemIcon(1).Get(), list->GetItemIcon(2).Get());
    // Nine items fill rows 0 to 8 of a list ten rows high, so row 9 has a control but no item.
    EXPECT_FALSE(BoxOfRow(*list, 9)->IsDisplayed(false)) << "a row past the last item hides its box";
}

TEST(IndexedDataParamTest, TextForms)
{
    // The value is printed with six decimals, and the text starts with LIndexedDataParam although
    // the class is the one with a value.
    const RCPtr<LIndexedDataWithValueParam> param(new LIndexedDataWithValueParam(CreateStringable(u"data"), 3, 1.0));
    EXPECT_EQ(Narrow(param->ToString()), "LIndexedDataParam: Index = 3, Data = data Value = 1.000000");
    // Null data prints as empty text after "Data = ", and an index of -1 is printed as it stands.
    const RCPtr<LIndexedDataParam> bare(new LIndexedDataParam(RCPtr<LRefCountedObject>(), -1));
    EXPECT_EQ(Narrow(bare->ToString()), "LIndexedDataParam: Index = -1, Data = ");
}

} // namespace
} // namespace KX::Testing
