// The drop-down control and the combo box: where the list opens, the press that closes for good,
// keys, the selection and the shown text, and the initial selection from the create parameters.

#include "ListBoxTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace KX::Testing {
namespace {

using namespace ControlConditions;

// Box size used by the tests. The height also gives expected values: a list opened directly below
// its box must sit at y 20 in the box's own coordinates.
constexpr double kComboWidth = 150;
constexpr double kComboHeight = 20;

// Builds the layout of the list as a child of the box: the vertical position is tied to the parent
// with factor 1, its lower edge, the width follows the parent, and the height is the fixed number
// passed in. Opening may then move and resize the list, so these are starting values.
RCPtr<LLayoutDescriptor> DropDownListLayout(double height)
{
    RCPtr<LLayoutDescriptor> layout = Layout(1, 1);
    layout->xPosition = {0.0f, kPositionClient, {}, 0.0f, 0.0};
    layout->yPosition = {0.0f, kPositionParent, {}, 1.0f, 0.0};
    layout->xSize = {kSizeParent, {}, 1.0f, 0.0};
    layout->ySize = {kSizeSelf, {}, 0.0f, height};
    // The open list lies outside the rectangle of the box that is its parent, directly below or
    // directly above it.
    layout->clip = false;
    layout->zOrder = 20;
    return layout;
}

// Describes a combo box with one child, a list named "listBox". The string table goes to the combo
// box, not the list, and supplies the initial items under keys such as ITEM.00. listHiddenBySkin
// makes the list's own layout invisible from the start.
inline RCPtr<LControlDescriptor> ComboDescriptor(const char16_t* name, Place place, double listHeight = 100,
    const RCPtr<LStringTable>& table = {}, std::initializer_list<std::pair<const char16_t*, const char16_t*>> params = {},
    bool listHiddenBySkin = false)
{
    RCPtr<LControlDescriptor> list = ListDescriptor(u"listBox", {0, 0, kComboWidth, listHeight});
    // The new layout has to be attached before the visible flag is written, since the flag goes
    // into whichever layout the list holds at that moment.
    list->SetLayout(DropDownListLayout(listHeight));
    list->GetLayout()->visible = !listHiddenBySkin;
    RCPtr<LControlDescriptor> combo = Described(LComboBox::kSkinClassName, name,
        FixedLayout(place.x, place.y, place.width, place.height), TextLooks(0xFF2A2D33u, 0xFFE8EAEDu, LComboBox::kLookCount), table);
    combo->GetLayout()->tabStop = 1;
    // Without parameters the descriptor is left as it is, so plain combo boxes carry no create
    // parameters from here.
    if (params.size() > 0)
        WithParams(combo, params);
    return WithChildren(combo, {list});
}

class ComboBoxTest : public ListWindowFixture {
protected:
    // Builds a window with a single combo box at x 20 and returns it, filled with "Choice 0"
    // onwards. Passing 0 items leaves it empty for tests that need their own texts. The ASSERT
    // macros need a void function, so a missing control comes back as null and the calling test
    // asserts on it.
    RCPtr<LComboBox> MakeCombo(double y, double windowHeight = 400, double listHeight = 100, int32_t items = 6)
    {
        Build({ComboDescriptor(u"combo", {20, y, kComboWidth, kComboHeight}, listHeight)}, {0, 0, 400, windowHeight});
        RCPtr<LComboBox> combo = Child<LComboBox>(u"combo");
        if (combo && items > 0)
            combo->SetItems(NumberedTexts(items, u"Choice "));
        return combo;
    }
    // A point 10 units in from the top left corner, half way down the 20-high box. It stays on the
    // box and off the list, which opens above or below it.
    static PointT<int32_t> ComboPoint(const LComboBox& combo)
    {
        return {int32_t(combo.GetPosition().x) + 10, int32_t(combo.GetPosition().y) + 10};
    }
    // The key's modifiers are part of the code: the Shift+Down code used below differs from the
    // one pressed right after it in the single bit 0x02000000.
    static RCPtr<LKeyParam> KeyOf(uint32_t code)
    {
        KeyCode key;
        key.code = code;
        return RCPtr<LKeyParam>(new LKeyParam(key, 1));
    }
};

struct SideCase {
    const char* what;
    bool anchorBelow;
    // The height the list wants, then the room on each side of the box, in the same units.
    double want, above, below;
    bool opensBelow;
};

// The preferred side wins when the wanted height fits there, even if the other side is larger: 80
// fits the 100 above although 400 is free below. Otherwise the other side is taken if the height
// fits there: 150 does not fit 100 below but fits 300 above. When neither side fits, the larger
// one is used, and equal sides go below whatever the preference.
TEST(DropDownPlacement, SideTable)
{
    const SideCase cases[] = {
        {"room below", true, 80, 50, 100, true},
        {"not below, room above", true, 150, 300, 100, false},
        {"room nowhere: the larger side", true, 500, 300, 100, false},
        {"room nowhere, a tie: below", false, 500, 200, 200, true},
        {"anchored above with room", false, 80, 100, 400, false},
        {"anchored above without room", false, 150, 100, 400, true},
    };
    // An EXPECT rather than an ASSERT, so one wrong row does not hide the result of the rows after
    // it.
    for (const SideCase& c : cases)
        EXPECT_EQ(LDropDownControl::ChooseBelow(c.anchorBelow, c.want, {c.above, c.below}), c.opensBelow) << c.what;
}

// The look depends on four flags alone and needs no control. Being disabled outranks the other
// three: with open, focus and hover all set, the result is still the disabled look.
TEST(ComboLook, Table)
{
    // enabled, open, focus, hover.
    EXPECT_EQ(LComboBox::ChooseLook(true, false, false, false), LComboBox::kClosed);
    EXPECT_EQ(LComboBox::ChooseLook(true, false, true, false), LComboBox::kClosedFocused);
    EXPECT_EQ(LComboBox::ChooseLook(true, false, false, true), LComboBox::kClosedHover);
    EXPECT_EQ(LComboBox::ChooseLook(true, false, true, true), LComboBox::kClosedHoverFocused);
    EXPECT_EQ(LComboBox::ChooseLook(true, true, true, false), LComboBox::kOpenFocused);
    EXPECT_EQ(LComboBox::ChooseLook(true, true, true, true), LComboBox::kOpenHoverFocused);
    EXPECT_EQ(LComboBox::ChooseLook(false, true, true, true), LComboBox::kDisabled);
    // A combo box with neither parent nor window is enough here, because look names are found by
    // index.
    const RCPtr<LComboBox> combo(new LComboBox(nullptr, WideString(u"combo")));
    EXPECT_EQ(Narrow(combo->GetLookName(4)), "COMBO_OPEN_FOCUSED");
    // An index that has no look yields a placeholder text with the number padded to two digits,
    // not an error or an empty name.
    EXPECT_EQ(Narrow(combo->GetLookName(7)), "Undefined Look Index 07:");
}

TEST_F(ComboBoxTest, AChoiceTheClosedBoxCutsOffIsItsToolTip)
{
    const RCPtr<LComboBox> combo = MakeCombo(20, 400, 100, 0);
    ASSERT_TRUE(combo);
    // Sixty letters in a box 150 wide would leave 2.5 units for each, so this text is certain to
    // be cut off while "Cutoff" fits.
    const std::u16string longest(60, u'W');
    combo->SetItems({WideString(u"Cutoff"), WideString(longest.c_str())});
    combo->SetSelectedIndex(0);
    // The tip depends on whether the current choice fits, so it has to be asked again after each
    // selection: empty for the short text, the full text for the long one.
    EXPECT_EQ(Narrow(combo->GetToolTipText()), "") << "a choice that fits has no tip of its own";
    combo->SetSelectedIndex(1);
    EXPECT_EQ(combo->GetToolTipText(), WideString(longest.c_str())) << "the whole choice";
}

// With the box at y 10 in a window 400 high, the space below far exceeds the height of six rows,
// so the preferred side is used.
TEST_F(ComboBoxTest, OpensBelowWithRoomAndAboveNearTheBottom)
{
    const RCPtr<LComboBox> top = MakeCombo(10);
    ASSERT_TRUE(top);
    const RCPtr<LListBox> list = top->GetListBox();
    ASSERT_TRUE(list);
    EXPECT_FALSE(top->IsDroppedDown());
    EXPECT_EQ(top->OpenDropDownList(true), S_OK);
    EXPECT_TRUE(top->IsDroppedDown());
    // The position is relative to the combo box, so this compares with the box's height and not
    // with its place in the window.
    EXPECT_EQ(list->GetPositionInParent().y, kComboHeight) << "directly below";
    // The layout asks for 100, but six rows need less, and the list shrinks to them so that no
    // empty strip shows under the last item.
    EXPECT_EQ(list->GetSize().y, 6 * kRowHeight) << "as high as its items";
}

// The box ends at 350 in a window 400 high. The 50 units left cannot hold six rows of 14, which
// need 84, while more than 300 are free above.
TEST_F(ComboBoxTest, OpensAboveNearTheWindowsBottom)
{
    const RCPtr<LComboBox> combo = MakeCombo(330);
    ASSERT_TRUE(combo);
    combo->OpenDropDownList(true);
    const RCPtr<LListBox> list = combo->GetListBox();
    EXPECT_TRUE(combo->IsDroppedDown());
    // A y of minus the list's own height puts its lower edge exactly on the box's upper edge. This
    // must use the height after opening, since opening may change it.
    EXPECT_EQ(list->GetPositionInParent().y, -list->GetSize().y) << "directly above";
}

TEST_F(ComboBoxTest, AListTooLongForEitherSideTakesTheLargerAndFitsIt)
{
    // 100 below and 300 above, after the margins; 40 items want 560.
    const RCPtr<LComboBox> combo = MakeCombo(305, 430, 560, 40);
    ASSERT_TRUE(combo);
    // Room can be measured while the list is closed. The box spans 305 to 325 in a window 430
    // high, so 305 lie above and 105 below; the expected 300 and 100 mean that 5 units are kept
    // free on each side.
    const LDropDownControl::Room room = combo->MeasureRoom();
    EXPECT_EQ(room.above, 300);
    EXPECT_EQ(room.below, 100);
    combo->OpenDropDownList(true);
    const RCPtr<LListBox> list = combo->GetListBox();
    EXPECT_LT(list->GetPositionInParent().y, 0) << "above";
    // Fitting into the room and holding whole rows work together: at 14 a row, 300 has space for
    // 21 full rows, or 294, and the remaining 6 units must not show part of another row.
    EXPECT_LE(list->GetSize().y, 300);
    EXPECT_EQ(int32_t(list->GetSize().y) % int32_t(kRowHeight), 0) << "whole rows";
}

// In a panel drawn at half its size, the list's largest height and its rows are half as tall
// on screen too: it opens with as many rows as at full size, not twice as many.
TEST_F(ComboBoxTest, AListInAScaledPanelOpensWithTheRowsOfItsLargestHeight)
{
    // 40 items; the skin's largest height holds 5 rows.
    RCPtr<LControlDescriptor> list = ListDescriptor(u"listBox", {0, 0, kComboWidth, 100});
    list->SetLayout(DropDownListLayout(100));
    // The limit is set on the layout before the window is built from it. This is why the
    // descriptor is put together here and not by the shared helper, which has no argument for a
    // largest height.
    list->GetLayout()->yMaxSize.absOffset = 5 * kRowHeight;
    RCPtr<LControlDescriptor> descriptor = Described(LComboBox::kSkinClassName, u"combo",
        FixedLayout(20, 10, kComboWidth, kComboHeight), TextLooks(0xFF2A2D33u, 0xFFE8EAEDu, LComboBox::kLookCount));
    Build({WithChildren(descriptor, {list})}, {0, 0, 400, 400});
    const RCPtr<LComboBox> combo = Child<LComboBox>(u"combo");
    ASSERT_TRUE(combo);
    combo->SetItems(NumberedTexts(40, u"Choice "));
    const RCPtr<LListBox> shown = combo->GetListBox();
    for (const double scale : {1.0, 0.5}) {
        // The scale changes while the list is closed, and the list is closed again after each
        // check, so both heights come from a fresh opening. With 14 a row they are 70 at full size
        // and 35 at half; a limit left unscaled would give 70 again, room for ten half-size rows.
        combo->SetScaleFactor(scale);
        combo->OpenDropDownList(true);
        EXPECT_DOUBLE_EQ(shown->GetSize().y, 5 * kRowHeight * scale) << "at " << scale;
        combo->OpenDropDownList(false);
    }
}

// A window that changes size closes the list its focus is in; anything else is left alone.
TEST_F(ComboBoxTest, TheDropDownHoldingTheFocusCloses)
{
    // The call answers whether it closed something. It looks for an open list that contains the
    // given control, so the combo box itself does not count even while its list is open, but the
    // list does. Null is accepted and closes nothing.
    const RCPtr<LComboBox> combo = MakeCombo(10);
    ASSERT_TRUE(combo);
    EXPECT_FALSE(LDropDownControl::CloseDropDownHolding(combo.Get())) << "a closed combo box";
    combo->OpenDropDownList(true);
    EXPECT_FALSE(LDropDownControl::CloseDropDownHolding(combo.Get())) << "the combo box is not in its list";
    EXPECT_TRUE(combo->IsDroppedDown());
    EXPECT_TRUE(LDropDownControl::CloseDropDownHolding(combo->GetListBox().Get()));
    EXPECT_FALSE(combo->IsDroppedDown());
    EXPECT_FALSE(LDropDownControl::CloseDropDownHolding(nullptr));
}

TEST_F(ComboBoxTest, PressPressPressOpensClosesOpens)
{
    const RCPtr<LComboBox> combo = MakeCombo(10);
    ASSERT_TRUE(combo);
    // One point serves the three clicks, since opening the list does not move the box.
    const PointT<int32_t> point = ComboPoint(*combo);
    Click(point);
    EXPECT_TRUE(combo->IsDroppedDown()) << "the first press opens";
    // This press lands on the box and outside the open list. It has to count once: if it closed
    // the list and then also acted as a press on a closed box, the list would be open again at
    // this check.
    Click(point);
    EXPECT_FALSE(combo->IsDroppedDown()) << "the second press closes";
    Click(point);
    EXPECT_TRUE(combo->IsDroppedDown()) << "the third press opens again";
}

TEST_F(ComboBoxTest, ReleasingOnAnItemChoosesIt)
{
    const RCPtr<LComboBox> combo = MakeCombo(10);
    ASSERT_TRUE(combo);
    // The log is attached before the first click so that it also catches the notification sent on
    // opening.
    const RCPtr<ListLog> log = MakeListLog(RCPtr<LControl>(combo.Get()));
    Click(ComboPoint(*combo));
    ASSERT_TRUE(combo->IsDroppedDown());
    // Aims 5 units into the third row: the box ends at 30, two rows of 14 add 28, so y is 63.
    // Items count from 0, which makes this item 2.
    const PointT<int32_t> third{int32_t(combo->GetPosition().x) + 20,
        int32_t(combo->GetPosition().y + kComboHeight + 2 * kRowHeight + 5)};
    // The position the services report and the one passed with the move have to agree before the
    // click, so that the list sees the same place whichever it reads.
    services.mouse = third;
    window->OnMouseMove(third, 0);
    Click(third);
    EXPECT_FALSE(combo->IsDroppedDown());
    EXPECT_EQ(combo->GetSelectedIndex(), 2);
    EXPECT_EQ(Narrow(combo->GetText()), "Choice 2");
    // The exact sequence matters: one opening, then one selection change, with nothing extra from
    // the list or from the closing.
    EXPECT_EQ(log->entries, (std::vector<std::string>{"NID_DROPDOWN_OPENING", "NID_SELECTION_CHANGE"}));
}

// S_OK means the hook used the key and S_FALSE that it left it alone. The steps build on each
// other, as each key acts on the open or closed state the one before left behind.
TEST_F(ComboBoxTest, KeysOpenAndClose)
{
    const RCPtr<LComboBox> combo = MakeCombo(10);
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->OnKeyHook(KeyOf(0x22280000u)), S_FALSE) << "Shift+Down does nothing";
    EXPECT_FALSE(combo->IsDroppedDown());
    EXPECT_EQ(combo->OnKeyHook(KeyOf(0x20280000u)), S_OK);
    EXPECT_TRUE(combo->IsDroppedDown());
    EXPECT_EQ(combo->OnKeyHook(KeyOf(0x201b0000u)), S_OK);
    EXPECT_FALSE(combo->IsDroppedDown());
    EXPECT_EQ(combo->OnKeyHook(KeyOf(0x200d0000u)), S_OK);
    EXPECT_TRUE(combo->IsDroppedDown());
    // This key arrives through OnKeyDown and not the hook, the second route by which the open list
    // can be closed.
    combo->OnKeyDown(KeyOf(0x201b0000u));
    EXPECT_FALSE(combo->IsDroppedDown()) << "Escape the list leaves closes it too";
}

TEST_F(ComboBoxTest, SelectionAndShownText)
{
    const RCPtr<LComboBox> combo = MakeCombo(10);
    ASSERT_TRUE(combo);
    const RCPtr<ListLog> log = MakeListLog(RCPtr<LControl>(combo.Get()));
    // The return value is the index now selected, or -1 when the request selected nothing, so
    // callers can tell a refused index from an accepted one.
    EXPECT_EQ(combo->SetSelectedIndex(3), 3);
    EXPECT_EQ(Narrow(combo->GetText()), "Choice 3");
    EXPECT_EQ(combo->SetSelectedIndex(3), 3);
    EXPECT_EQ(log->entries.size(), 1u) << "the selected item again sends nothing";
    // An index past the end is refused without touching the current state: item 3 stays selected
    // and its text stays shown. Passing -1 is different, as it does clear the selection, though it
    // keeps the text and sends no notification.
    EXPECT_EQ(combo->SetSelectedIndex(9), -1) << "past the end";
    EXPECT_EQ(Narrow(combo->GetText()), "Choice 3");
    EXPECT_TRUE(combo->GetListBox()->IsItemSelected(3));
    EXPECT_EQ(combo->SetSelectedIndex(-1), -1);
    EXPECT_EQ(Narrow(combo->GetText()), "Choice 3") << "clearing keeps the text";
    EXPECT_EQ(combo->GetListBox()->GetSelectedCount(), 0);
    EXPECT_EQ(log->entries.size(), 1u);

    // Setting a text looks for a matching item without regard to case, so the selection can change
    // without an index being given.
    EXPECT_TRUE(combo->SetText(WideString(u"CHOICE 4")));
    EXPECT_EQ(combo->GetSelectedIndex(), 4) << "a text differing only in case selects its item";

    // Starts from an empty log so that the check after the insertion sees nothing left over from
    // selecting by text.
    log->entries.clear();
    // Inserting at 1 pushes the selected item from 4 to 5. The index changes but the chosen item
    // does not, so no selection change may be sent.
    EXPECT_EQ(combo->InsertItem(1, CreateStringable(WideString(u"Inserted"))), 1);
    EXPECT_EQ(combo->GetSelectedIndex(), 5) << "the selection moves with its item";
    EXPECT_TRUE(log->entries.empty());
    EXPECT_EQ(combo->InsertItem(0, RCPtr<LRefCountedObject>()), E_INVALIDARG);

    combo->SetSelectedIndex(3);
    // Item 3 is selected and only items 0 and 1 survive the cut, so the selection becomes empty
    // rather than moving to the last item left.
    EXPECT_EQ(combo->SetItemCount(2), 2);
    EXPECT_EQ(combo->GetSelectedIndex(), -1);
}

TEST_F(ComboBoxTest, OpeningSelectsTheLowestEqualItemOrTheFirst)
{
    const RCPtr<LComboBox> combo = MakeCombo(10, 400, 100, 0);
    ASSERT_TRUE(combo);
    // The text "x" occurs at 2 and at 5, which shows that the search takes the lowest match and
    // selects just that one.
    combo->SetItems({WideString(u"a"), WideString(u"b"), WideString(u"x"), WideString(u"c"), WideString(u"d"), WideString(u"x")});
    // With no item selected, the shown text alone decides what opening selects.
    combo->SetSelectedIndex(-1);
    combo->ApplyText(WideString(u"x"), true);
    combo->OpenDropDownList(true);
    EXPECT_TRUE(combo->GetListBox()->IsItemSelected(2));
    EXPECT_EQ(combo->GetListBox()->GetSelectedCount(), 1);
    // The item is picked at the moment of opening, so the list must close before a new text can
    // have an effect. "none" matches no item, which leads to the first one.
    combo->OpenDropDownList(false);
    combo->ApplyText(WideString(u"none"), true);
    combo->OpenDropDownList(true);
    EXPECT_TRUE(combo->GetListBox()->IsItemSelected(0));
}

// The helper gives the combo box a list as its only child and no text box. A text that matches no
// item then clears the selection and leaves the six items as they were.
TEST_F(ComboBoxTest, WithoutATextBoxAnUnknownTextAddsNothing)
{
    const RCPtr<LComboBox> combo = MakeCombo(10);
    ASSERT_TRUE(combo);
    combo->SetText(WideString(u"Unknown"));
    EXPECT_EQ(combo->GetSelectedIndex(), -1);
    EXPECT_EQ(combo->GetListBox()->GetItemCount(), 6);
}

// ---------------------------------------------------------------- a closed list's rows

// What a list shows: its top, offset and bar, and per row the text, the selection, the look and
// the rectangle.
std::vector<std::string> ShownRows(LListBox& list)
{
    // The state is written out as text so that two lists can be compared with one EXPECT_EQ and a
    // failure prints the rows that differ.
    std::vector<std::string> rows;
    // A list without a scroll bar is recorded as -1, so a missing bar cannot pass for one standing
    // at 0.
    const RCPtr<LScrollbar> bar(dynamic_cast<LScrollbar*>(list.GetChildControl(WideString(u"vBar")).Get()));
    rows.push_back("top " + std::to_string(list.GetFirstShownItem()) + " offset "
        + std::to_string(list.GetScrollOffset().y) + " bar " + std::to_string(bar ? bar->GetNormalizedValue() : -1.0)
        + " anchor " + std::to_string(list.GetAnchor()) + " current " + std::to_string(list.GetCurrentItem()));
    for (uint32_t row = 0; row < list.GetRowCount(); ++row) {
        const RCPtr<LListBoxItem> control = list.GetRowControl(int32_t(row));
        if (!control)
            continue;
        const RectT<double> r = control->GetRect();
        // Hidden and disabled are added only when they apply. std::to_string writes six decimals,
        // so smaller differences in position do not show.
        rows.push_back(Narrow(WideString(control->GetText())) + " value " + std::to_string(control->GetNormalizedValue())
            + " look " + std::to_string(control->GetActiveLookIndex()) + " at " + std::to_string(r.x) + ","
            + std::to_string(r.y) + " " + std::to_string(r.width) + "x" + std::to_string(r.height)
            + (control->GetLayout() && control->GetLayout()->visible ? "" : " hidden")
            + (control->IsEnabled(false) ? "" : " disabled"));
    }
    return rows;
}

// The item of a text in the rows shown fully; -1 when no such row shows.
int32_t FullyShownRowOf(LListBox& list, const std::string& text)
{
    // Rows that are partly cut off are not searched. The result is a row number to pass to
    // GetRowControl, not an item index: an item far down the list can be in row 0 after scrolling.
    for (int32_t row = 0; row < list.GetFullyVisibleRowCount(); ++row)
        if (const RCPtr<LListBoxItem> control = list.GetRowControl(row); control && Narrow(WideString(control->GetText())) == text)
            return row;
    return -1;
}

class ClosedComboRows : public ComboBoxTest {
protected:
    // Two combo boxes of 141 items side by side, their lists hidden by the skin as the shipped
    // skins hide them: "lazy" as combo boxes are, "eager" making and refilling the rows of its
    // closed list at once, as every list box does while it is shown.
    void MakePair()
    {
        // The two descriptors differ in name and x alone, and at 150 wide they do not overlap, so
        // a difference between the lists comes from how their rows are made.
        Build({ComboDescriptor(u"lazy", {20, 10, kComboWidth, kComboHeight}, 100, {}, {}, true),
                  ComboDescriptor(u"eager", {220, 10, kComboWidth, kComboHeight}, 100, {}, {}, true)},
            {0, 0, 400, 400});
        lazy = Child<LComboBox>(u"lazy");
        eager = Child<LComboBox>(u"eager");
        // A failed ASSERT leaves just this helper and not the test that called it, which is why
        // the tests check lazy again after the call.
        ASSERT_TRUE(lazy && eager);
        // This has to come before the items are set; otherwise the eager list would be filled with
        // the postponing still switched on.
        eager->GetListBox()->SetRefreshesRowsWhenShown(false);
        for (const RCPtr<LComboBox>& combo : {lazy, eager})
            combo->SetItems(NumberedTexts(141, u"Colour "));
    }
    RCPtr<LComboBox> lazy;
    RCPtr<LComboBox> eager;
};

struct OpenAtCase {
    const char* what;
    // The index to select before opening; -1 stands for no selection.
    int32_t selected;
    const char* shown;
};

TEST_F(ClosedComboRows, OpeningShowsTheSelectedItem)
{
    const OpenAtCase cases[] = {
        {"first", 0, "Colour 0"},
        {"middle", 70, "Colour 70"},
        {"last", 140, "Colour 140"},
        {"none: the first item", -1, "Colour 0"},
    };
    MakePair();
    ASSERT_TRUE(lazy);
    const RCPtr<LListBox> list = lazy->GetListBox();
    for (const OpenAtCase& c : cases) {
        lazy->SetSelectedIndex(c.selected);
        // Clearing the selection keeps the old text, here "Colour 140" from the case before, and
        // opening would select the item equal to it. A text that matches nothing is what makes the
        // first item the expected one.
        if (c.selected < 0)
            lazy->ApplyText(WideString(u"Not a colour"), true);
        lazy->OpenDropDownList(true);
        ASSERT_TRUE(lazy->IsDroppedDown()) << c.what;
        const int32_t row = FullyShownRowOf(*list, c.shown);
        EXPECT_GE(row, 0) << c.what << ": " << ::testing::PrintToString(ShownRows(*list));
        const RCPtr<LListBoxItem> control = list->GetRowControl(row);
        // A row shows its selection through its value, and from 0.5 up it counts as selected. This
        // checks the row control itself, which could be out of date even when the list's index is
        // right.
        EXPECT_TRUE(control && control->GetNormalizedValue() >= 0.5) << c.what << ": the row shows it selected";
        lazy->OpenDropDownList(false);
    }
}

TEST_F(ClosedComboRows, SelectingWhileClosedNotifiesAndReportsTheIndex)
{
    MakePair();
    ASSERT_TRUE(lazy);
    // One log listens to the combo box and one to its list, to show that a selection is announced
    // once, by the combo box.
    const RCPtr<ListLog> log = MakeListLog(RCPtr<LControl>(lazy.Get()));
    const RCPtr<ListLog> listLog = MakeListLog(RCPtr<LControl>(lazy->GetListBox().Get()));
    // The indexes jump down and up again, so the scroll position has to follow in both directions
    // while the list is closed.
    for (int32_t index : {90, 3, 140}) {
        EXPECT_EQ(lazy->SetSelectedIndex(index), index);
        EXPECT_EQ(lazy->GetSelectedIndex(), index);
        EXPECT_EQ(Narrow(lazy->GetText()), "Colour " + std::to_string(index));
        EXPECT_EQ(lazy->GetListBox()->GetSelectedIndexes(), std::vector<uint32_t>{uint32_t(index)});
        EXPECT_EQ(lazy->GetListBox()->GetCurrentItem(), index);
        // The eager combo box makes the same moves, and its scroll position serves as the expected
        // value further down.
        eager->SetSelectedIndex(index);
    }
    EXPECT_EQ(log->entries, (std::vector<std::string>(3, "NID_SELECTION_CHANGE")));
    EXPECT_TRUE(listLog->entries.empty()) << "a list in menu mode sends none of its own";
    EXPECT_FALSE(lazy->IsDroppedDown());
    EXPECT_EQ(lazy->GetListBox()->GetFirstShownItem(), eager->GetListBox()->GetFirstShownItem())
        << "the scroll position follows while closed";
    // The index, text and scroll position are already current, and the row controls alone lag
    // behind until the list is shown.
    EXPECT_TRUE(lazy->GetListBox()->AreRowsBehind());
    EXPECT_FALSE(eager->GetListBox()->AreRowsBehind());
}

TEST_F(ClosedComboRows, TheOpenedListIsLaidOutAsWhenItsRowsFollowedEveryChange)
{
    MakePair();
    ASSERT_TRUE(lazy);
    // Runs a step on both combo boxes, so they go through identical changes and the eager one
    // gives the expected result.
    const auto both = [this](const std::function<void(LComboBox&)>& step) {
        step(*lazy);
        step(*eager);
    };
    // Selections, a removal, a text change and a shorter list, all while closed; then opened.
    both([](LComboBox& c) { c.SetSelectedIndex(120); });
    both([](LComboBox& c) { c.SetSelectedIndex(60); });
    // The removal goes to the list directly and moves later items up by one, so index 61, renamed
    // next, then holds the former "Colour 62".
    both([](LComboBox& c) { c.GetListBox()->RemoveItem(2); });
    both([](LComboBox& c) { c.SetItemString(61, WideString(u"Renamed")); });
    both([](LComboBox& c) { c.OpenDropDownList(true); });
    EXPECT_EQ(ShownRows(*lazy->GetListBox()), ShownRows(*eager->GetListBox()));
    both([](LComboBox& c) { c.OpenDropDownList(false); });
    // By now the list has been open and has its rows. Cutting it to 30 items leaves fewer than the
    // position it was scrolled to, so the second opening tests existing rows being brought up to
    // date, not new ones being made.
    both([](LComboBox& c) { c.SetItemCount(30); });
    both([](LComboBox& c) { c.SetSelectedIndex(29); });
    both([](LComboBox& c) { c.OpenDropDownList(true); });
    EXPECT_EQ(ShownRows(*lazy->GetListBox()), ShownRows(*eager->GetListBox()));
    EXPECT_FALSE(lazy->GetListBox()->AreRowsBehind());
}

TEST_F(ClosedComboRows, ANeverOpenedListMakesItsRowsWhenFirstShownAndMeasuresAsBefore)
{
    MakePair();
    ASSERT_TRUE(lazy);
    LListBox& closed = *lazy->GetListBox();
    LListBox& made = *eager->GetListBox();
    // Heights and widths must come out the same with one row made as with the full set, since the
    // drop-down is sized from them. The rows still to be made are counted, so made and postponed
    // together equal the eager list's rows.
    EXPECT_EQ(closed.GetRowCount(), 1u) << "the first row is made at once";
    EXPECT_GT(closed.GetPostponedRowCount(), 0);
    EXPECT_EQ(int32_t(closed.GetRowCount()) + closed.GetPostponedRowCount(), int32_t(made.GetRowCount()));
    EXPECT_EQ(closed.GetFullyVisibleRowCount(), made.GetFullyVisibleRowCount());
    EXPECT_EQ(closed.GetHeightForRows(300), made.GetHeightForRows(300));
    EXPECT_EQ(lazy->GetDropDownHeight(250.0f), eager->GetDropDownHeight(250.0f));
    EXPECT_EQ(closed.GetListWidth(), made.GetListWidth());
    EXPECT_EQ(closed.MeasureItemWidth(140), made.MeasureItemWidth(140));
    EXPECT_EQ(closed.GetItemCount(), 141);
    EXPECT_EQ(Narrow(closed.GetItemText(70)), "Colour 70");

    int32_t created = 0;
    const RCPtr<ListLog> log = MakeListLog(RCPtr<LControl>(&closed));
    // Registered before the list opens, so that the rows made by opening are the ones heard.
    log->RegisterNotification(RCPtr<LNotificationDistributor>(&closed), NID_ITEM_CONTROL_CREATED, 0);
    lazy->SetSelectedIndex(100);
    eager->SetSelectedIndex(100);
    lazy->OpenDropDownList(true);
    eager->OpenDropDownList(true);
    for (const std::string& entry : log->entries)
        created += entry == "NID_ITEM_CONTROL_CREATED" ? 1 : 0;
    EXPECT_EQ(closed.GetPostponedRowCount(), 0);
    EXPECT_EQ(closed.GetRowCount(), made.GetRowCount());
    // The first row existed before the log was attached and is not among the counted entries,
    // hence the 1 added.
    EXPECT_EQ(uint32_t(created) + 1u, closed.GetRowCount()) << "each row made on opening is announced";
    EXPECT_EQ(ShownRows(closed), ShownRows(made));
}

// A control editor's update re-skins every control of the tree: a closed list keeps postponing
// its rows and, once opened, shows what a list that made them at once shows.
TEST_F(ClosedComboRows, AReSkinWhileClosedKeepsTheRowsPostponed)
{
    MakePair();
    ASSERT_TRUE(lazy);
    LListBox& closed = *lazy->GetListBox();
    LListBox& made = *eager->GetListBox();
    // A second pass is needed because a count that adds up would look right after the first
    // re-skin and show the error after the next.
    for (int pass = 0; pass < 2; ++pass) {
        for (const RCPtr<LComboBox>& combo : {lazy, eager}) {
            combo->SetSelectedIndex(90);
            // Applying the control's own descriptor again runs the whole re-skin without changing
            // what is described.
            ASSERT_EQ(combo->ApplyDescriptor(combo->GetDescriptor()), S_OK);
        }
        EXPECT_EQ(closed.GetRowCount(), 1u) << "pass " << pass;
        EXPECT_EQ(int32_t(closed.GetRowCount()) + closed.GetPostponedRowCount(), int32_t(made.GetRowCount()))
            << "pass " << pass << ": counted once, not again on top";
    }
    lazy->OpenDropDownList(true);
    eager->OpenDropDownList(true);
    EXPECT_EQ(closed.GetRowCount(), made.GetRowCount());
    EXPECT_EQ(ShownRows(closed), ShownRows(made));
}

class ComboInitialSelection : public ListWindowFixture {};

TEST_F(ComboInitialSelection, SelectsTheInitialItemQuietly)
{
    const RCPtr<LStringTable> three = Strings({{u"ITEM.00", u"Off"}, {u"ITEM.01", u"Up"}, {u"ITEM.02", u"Down"}});
    const RCPtr<LStringTable> two = Strings({{u"ITEM.00", u"Off"}, {u"ITEM.01", u"Up"}});
    // Both combo boxes ask for index 2, passed as text. The first has three items and can meet it;
    // the second has only 0 and 1.
    Build({ComboDescriptor(u"three", {20, 10, kComboWidth, kComboHeight}, 100, three, {{u"INITIAL_SELECTED_INDEX", u"2"}}),
        ComboDescriptor(u"two", {20, 60, kComboWidth, kComboHeight}, 100, two, {{u"INITIAL_SELECTED_INDEX", u"2"}})});
    const RCPtr<LComboBox> withThree = Child<LComboBox>(u"three");
    const RCPtr<LComboBox> withTwo = Child<LComboBox>(u"two");
    ASSERT_TRUE(withThree && withTwo);
    EXPECT_EQ(withThree->GetInitialSelectedIndex(), 2);
    EXPECT_EQ(withThree->GetSelectedIndex(), 2);
    EXPECT_EQ(Narrow(withThree->GetText()), "Down");
    EXPECT_TRUE(withThree->GetListBox()->IsItemSelected(2));
    // An initial index without an item selects nothing; it is not moved to the nearest valid item.
    EXPECT_EQ(withTwo->GetSelectedIndex(), -1);
    EXPECT_EQ(withTwo->GetListBox()->GetSelectedCount(), 0);
    EXPECT_FALSE(withThree->IsDroppedDown()) << "the list starts closed";
}

} // namespace
} // namespace KX::Testing
