// The checked combo box: the signalled looks while anything is checked, check changes passed
// on, the three-state box, a program's checks, and the box of a list with icons.

#include "KnobTestSupport.h"
#include "ListScreenshotSupport.h"

#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/List/CheckedComboBox.h"
#include "KXFramework/Controls/List/CheckedListBox.h"
#include "KXFramework/Controls/MultiStateButton.h"

#include <gtest/gtest.h>

namespace KX::Testing {
namespace {

// Builds a combo box whose drop-down list has checkable rows, and follows its looks, its own box
// and its notifications as items are checked. Descriptors are made from the inside out: the row
// template with its box, the list that uses it, then the combo holding the list and, if asked for,
// a plain or three-state box. BuildCombo registers the classes, creates the window, fills the
// items and only then attaches the log, so the log holds what the test itself causes. From there
// SetItemChecked acts as the program and CheckInList as the user, and much of the testing is about
// the difference between the two.
enum class CheckBoxKind { kNone, kPlain, kThreeState };

// The row's box: grey while unchecked, the accent while checked.
RCPtr<LControlDescriptor> RowCheckBox(double rowHeight)
{
    RCPtr<LookList> looks = LookList::Create();
    // The button's looks fall into an unchecked run, 0 to 6, and a checked run from 7 on.
    for (uint32_t look = 0; look < LButton::kLookCount; ++look)
        looks->Add(RCPtr<LLookDescriptor>(new LLookDescriptor(LLookDescriptorBase::GetAnonymousLook(
            LookTesting::ClientPart(look < 7 ? 0xFF5C636Du : 0xFFD8A66Au), {}, {}))));
    return Described(kButtonClassName, u"checkBox", FixedLayout(2, (rowHeight - 12) / 2, 12, 12), looks);
}

// The combo's 14 looks: the plain face, and the librarian's accent while something is checked.
RCPtr<LookList> FilterLooks()
{
    RCPtr<LookList> looks = LookList::Create();
    for (int32_t look = 0; look < 14; ++look) {
        // kSignalledLooks is both the number of plain looks and the distance from a plain look to
        // its signalled partner: disabled is 6, and 6 + 7 = 13 when something is checked.
        const bool signalled = look >= LCheckedComboBox::kSignalledLooks;
        const ConstRCPtr<LLookTextDescriptor> text = LookTesting::Text(LookTesting::Axis(0, 8, 1, -28, 0.0f),
            LookTesting::Axis(0, 0, 1, 0, 0.5f), LookTesting::ColorPart(signalled ? 0xFF1B1D21u : 0xFFE8EAEDu));
        looks->Add(RCPtr<LLookDescriptor>(new LLookDescriptor(LLookDescriptorBase::GetAnonymousLook(
            LookTesting::ClientPart(signalled ? 0xFFD8A66Au : 0xFF2A2D33u), {}, text))));
    }
    return looks;
}

RCPtr<LControlDescriptor> CheckedComboDescriptor(CheckBoxKind box, const char16_t* listClass = LCheckedListBox::kSkinClassName,
    double rowHeight = kRowHeight)
{
    RCPtr<LLayoutDescriptor> listLayout = FixedLayout(0, 0, 160, 6 * rowHeight, 1);
    // The list's top is set at the full height of its parent, so it hangs directly below the
    // combo. There it lies outside the combo's rectangle, hence the clipping turned off and the
    // raised z-order.
    listLayout->yPosition = {0.0f, kPositionParent, {}, 1.0f, 0.0};
    listLayout->clip = false;
    listLayout->zOrder = 20;
    RCPtr<LControlDescriptor> row = TemplateItem(u"Framework.CheckedListBoxItem", {RowCheckBox(rowHeight)}, rowHeight);
    row->GetSkinDescriptor()->SetLookList(RowLooks(18));
    RCPtr<LControlDescriptor> list = ListDescriptor(u"listBox", {0, 0, 160, 6 * rowHeight}, {}, row, listClass);
    // This replaces the layout ListDescriptor made from the rectangle; the size, 160 by six rows,
    // is the same in both.
    list->SetLayout(listLayout);
    RCPtr<LControlDescriptor> combo = Described(LCheckedComboBox::kSkinClassName, u"combo", FixedLayout(20, 20, 160, 24),
        FilterLooks());
    combo->GetLayout()->tabStop = 1;
    WithChildren(combo, {list});
    // The variants with a box hand over the list again beside it, so each call carries the
    // complete set of children.
    if (box == CheckBoxKind::kPlain)
        WithChildren(combo, {list, Described(kButtonClassName, u"checkBox", FixedLayout(140, 4, 16, 16),
                                       TextLooks(0xFF5C636Du, 0, LButton::kLookCount))});
    // Three states with seven looks each make the 21 looks. The number of states is a create
    // parameter and has to agree with the number of looks.
    if (box == CheckBoxKind::kThreeState)
        WithChildren(combo, {list, WithTextParams(Described(kMultiStateButtonClassName, u"checkBox",
                                                      FixedLayout(140, 4, 16, 16), TextLooks(0xFF5C636Du, 0, 21)),
                                       {{u"NUMBER_OF_STATES", u"3"}})});
    return combo;
}

// The base is a parameter so that the window tests and the screenshot test share one builder.
// Because the base depends on the parameter, its members are reached through this->; a bare name
// would not be looked up there.
template <class Base>
class CheckedComboFixtureT : public Base {
protected:
    RCPtr<LCheckedComboBox> BuildCombo(CheckBoxKind box, int32_t items = 5, const char16_t* listClass = LCheckedListBox::kSkinClassName,
        double rowHeight = kRowHeight, Place mainPlace = {0, 0, 400, 300})
    {
        const RCPtr<LControlFactory>& factory = this->app->GetControlFactory();
        // The class names have to be registered before Build, which creates the controls from
        // descriptors that carry them.
        for (const char16_t* name : LCheckedListBox::kSkinClassNames)
            factory->RegisterControlClass(WideString(name), &LControl::Create<LCheckedListBox>);
        for (const char16_t* name : LCheckedComboBox::kSkinClassNames)
            factory->RegisterControlClass(WideString(name), &LControl::Create<LCheckedComboBox>);
        factory->RegisterControlClass(WideString(kMultiStateButtonClassName), &LControl::Create<LMultiStateButton>);
        this->Build({CheckedComboDescriptor(box, listClass, rowHeight)}, mainPlace);
        RCPtr<LCheckedComboBox> combo = this->template Child<LCheckedComboBox>(u"combo");
        EXPECT_TRUE(combo);
        if (combo) {
            // If the combo was not created, log stays null, so a test has to check the returned
            // pointer before it reads the entries.
            combo->SetItems(NumberedTexts(items, u"tag"));
            log = MakeLog();
            log->Watch(RCPtr<LControl>(combo.Get()), {NID_ITEM_CHECK_CHANGE});
        }
        return combo;
    }
    // The user's press on the box of an item's row in the open list.
    void CheckInList(LCheckedComboBox& combo, int32_t item, bool checked)
    {
        const RCPtr<LCheckedListBox>& list = combo.GetCheckedListBox();
        // The item index is first turned into the index of the row control that shows it; the two
        // are different numberings.
        const RCPtr<LListBoxItem> row = list->GetRowControl(list->GetItemControlIndex(item));
        // A failed assertion leaves only this helper; the calling test carries on with its next
        // statement.
        ASSERT_TRUE(row) << item;
        auto* box = dynamic_cast<LButton*>(row->GetChildControl(WideString(u"checkBox")).Get());
        ASSERT_TRUE(box);
        // Setting the value of a row's button has the effect of a press: the list takes it as the
        // user's change and the combo sends a notification, which SetItemChecked does not.
        box->SetNormalizedValue(checked ? 1.0 : 0.0);
    }
    RCPtr<NotificationLog> log;
};

using CheckedComboTest = CheckedComboFixtureT<ListWindowFixture>;

TEST_F(CheckedComboTest, TheFirstCheckSignalsAndEveryCheckIsPassedOn)
{
    const RCPtr<LCheckedComboBox> combo = BuildCombo(CheckBoxKind::kPlain);
    ASSERT_TRUE(combo && combo->GetCheckedListBox());
    EXPECT_EQ(Narrow(combo->GetLookName(13)), "CHECKED_COMBO_SIGNALED_DISABLED");
    combo->OpenDropDownList(true);
    ASSERT_TRUE(combo->IsDroppedDown());
    // The look of the open combo is read, not assumed, and later looks are compared as offsets
    // from it, so the test holds for whichever plain look an open combo shows.
    const int32_t open = combo->GetActiveLookIndex();
    EXPECT_LT(open, LCheckedComboBox::kSignalledLooks);
    CheckInList(*combo, 1, true);
    EXPECT_EQ(combo->GetActiveLookIndex(), open + LCheckedComboBox::kSignalledLooks);
    EXPECT_EQ(log->entries, (std::vector<std::string>{"combo:NID_ITEM_CHECK_CHANGE"}));
    CheckInList(*combo, 3, true);
    EXPECT_EQ(combo->GetActiveLookIndex(), open + LCheckedComboBox::kSignalledLooks);
    EXPECT_EQ(log->entries.size(), 2u);
    // The signalled look goes only with the last check. Unchecking is reported like checking, so
    // two of each make four entries.
    CheckInList(*combo, 1, false);
    CheckInList(*combo, 3, false);
    EXPECT_EQ(combo->GetActiveLookIndex(), open);
    EXPECT_EQ(log->entries.size(), 4u);
}

TEST_F(CheckedComboTest, AThreeStateBoxShowsNoneSomeOrAll)
{
    const RCPtr<LCheckedComboBox> combo = BuildCombo(CheckBoxKind::kThreeState);
    ASSERT_TRUE(combo);
    ASSERT_TRUE(combo->IsCheckBoxMultiState());
    const RCPtr<LButton> box = combo->GetCheckBox();
    struct Step {
        int32_t checked;
        double shown;
    };
    for (const Step& step : {Step{2, 0.5}, Step{5, 1.0}, Step{0, 0.0}, Step{1, 0.5}}) {
        // Each step sets all five items, so the number checked does not depend on the step before:
        // 2 of 5 gives 0.5, all 5 give 1, none gives 0.
        for (int32_t item = 0; item < 5; ++item)
            combo->SetItemChecked(item, item < step.checked);
        EXPECT_DOUBLE_EQ(box->GetNormalizedValue(), step.shown) << step.checked << " checked";
        EXPECT_EQ(combo->GetActiveLookIndex() >= LCheckedComboBox::kSignalledLooks, step.checked > 0) << step.checked;
    }
    EXPECT_TRUE(log->entries.empty()) << "a program's checks send nothing";
    // The user's checks set the box as well.
    combo->OpenDropDownList(true);
    // Item 0 is still checked from the last step, so checking items 1 to 4 makes five of five with
    // only four notifications.
    for (int32_t item = 1; item < 5; ++item)
        CheckInList(*combo, item, true);
    EXPECT_DOUBLE_EQ(box->GetNormalizedValue(), 1.0);
    EXPECT_EQ(log->entries.size(), 4u);
}

TEST_F(CheckedComboTest, ACheckToTheCurrentStateChangesNothing)
{
    const RCPtr<LCheckedComboBox> combo = BuildCombo(CheckBoxKind::kThreeState);
    ASSERT_TRUE(combo);
    combo->SetItemChecked(2, true);
    const int32_t look = combo->GetActiveLookIndex();
    const double shown = combo->GetCheckBox()->GetNormalizedValue();
    // Three calls without effect: an item already checked, an item already unchecked, and index 9,
    // past the last of five items.
    combo->SetItemChecked(2, true);
    combo->SetItemChecked(4, false);
    combo->SetItemChecked(9, true);
    EXPECT_EQ(combo->GetActiveLookIndex(), look);
    EXPECT_EQ(combo->GetCheckBox()->GetNormalizedValue(), shown);
    EXPECT_EQ(combo->GetCheckedListBox()->GetCheckedCount(), 1);
    EXPECT_TRUE(log->entries.empty());
}

TEST_F(CheckedComboTest, DisabledWithACheckShowsTheSignalledDisabledLook)
{
    const RCPtr<LCheckedComboBox> combo = BuildCombo(CheckBoxKind::kPlain);
    ASSERT_TRUE(combo);
    combo->SetItemChecked(0, true);
    combo->SetEnabled(false);
    // The checks are still followed while the combo is disabled: with one it shows 13, and
    // clearing it brings back 6.
    EXPECT_EQ(combo->GetActiveLookIndex(), 13);
    combo->SetItemChecked(0, false);
    EXPECT_EQ(combo->GetActiveLookIndex(), 6);
}

TEST_F(CheckedComboTest, SelectingAnItemShowsItsCheckStateOnThePlainBox)
{
    const RCPtr<LCheckedComboBox> combo = BuildCombo(CheckBoxKind::kPlain);
    ASSERT_TRUE(combo);
    combo->SetItemChecked(3, true);
    EXPECT_EQ(combo->SetSelectedIndex(3), 3);
    EXPECT_DOUBLE_EQ(combo->GetCheckBox()->GetNormalizedValue(), 1.0);
    // Item 3 is still checked, yet the box goes to 0, because a plain box shows the state of the
    // selected item and not whether anything is checked.
    combo->SetSelectedIndex(2);
    EXPECT_DOUBLE_EQ(combo->GetCheckBox()->GetNormalizedValue(), 0.0);
    EXPECT_EQ(combo->SetSelectedIndex(-1), -1);
    EXPECT_FALSE(combo->IsCheckBoxPassive());
}

TEST_F(CheckedComboTest, AListThatIsNoCheckedListFailsAndChecksNothing)
{
    // A plain list box in the list's place does not stop the combo from being created. The failure
    // shows in the null checked list and in the result of Initialize.
    const RCPtr<LCheckedComboBox> combo = BuildCombo(CheckBoxKind::kPlain, 3, LListBox::kSkinClassName);
    ASSERT_TRUE(combo);
    EXPECT_FALSE(combo->GetCheckedListBox());
    EXPECT_EQ(combo->Initialize(), E_FAIL);
    combo->SetItemChecked(0, true);
    EXPECT_TRUE(log->entries.empty());
}

TEST_F(CheckedComboTest, WithoutABoxLooksAndNotificationsStillWork)
{
    const RCPtr<LCheckedComboBox> combo = BuildCombo(CheckBoxKind::kNone);
    ASSERT_TRUE(combo);
    EXPECT_FALSE(combo->GetCheckBox());
    combo->SetItemChecked(1, true);
    EXPECT_GE(combo->GetActiveLookIndex(), LCheckedComboBox::kSignalledLooks);
    combo->OpenDropDownList(true);
    CheckInList(*combo, 2, true);
    // Only the user's check of item 2 is logged; the program's check of item 1 changed the look
    // without a notification.
    EXPECT_EQ(log->entries, (std::vector<std::string>{"combo:NID_ITEM_CHECK_CHANGE"}));
}

// ---------------------------------------------------------------- the picture

class CheckedComboScreenshot : public CheckedComboFixtureT<ListScreenshot> {
protected:
    CheckedComboScreenshot() { folder = "list-3"; }
};

TEST_F(CheckedComboScreenshot, TheTagsFilterOpenWithTwoTagsChecked)
{
    // The combo starts with no numbered items; the six names set next exactly fill the list, which
    // is six rows high.
    const RCPtr<LCheckedComboBox> combo = BuildCombo(CheckBoxKind::kPlain, 0, LCheckedListBox::kSkinClassName, kTallRow, {0, 0, 220, 200});
    ASSERT_TRUE(combo);
    combo->SetItems({WideString(u"Bass"), WideString(u"Lead"), WideString(u"Pad"), WideString(u"Keys"),
        WideString(u"Arp"), WideString(u"FX")});
    combo->SetText(WideString(u"Tags"));
    combo->OpenDropDownList(true);
    ASSERT_TRUE(combo->IsDroppedDown());
    CheckInList(*combo, 1, true);
    CheckInList(*combo, 2, true);
    EXPECT_GE(combo->GetActiveLookIndex(), LCheckedComboBox::kSignalledLooks);
    EXPECT_EQ(combo->GetCheckedListBox()->GetCheckedCount(), 2);
    const RCPtr<LGDIRenderContextInfo> shot = Shoot("tags-filter-open", 220, 200);
    // The combo covers (20, 20) to (180, 44), so this point lies on its face, two pixels above the
    // edge where the open list begins.
    EXPECT_EQ(Pixel(shot, 100, 42), 0xFFD8A66Au) << "the signalled face";
}

} // namespace
} // namespace KX::Testing
