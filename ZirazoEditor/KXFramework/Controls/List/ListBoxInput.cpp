// The list box's input: the mouse on its rows, menu mode on the list itself, the keys, and the
// list's own look.

#include "KXFramework/Controls/List/ListBox.h"

#include "KXFramework/ControlBase/Control/ControlConditions.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/ControlBase/Windowing/KeyCode.h"
#include "KXFramework/Controls/DropDownControl.h"
#include "KXFramework/Controls/List/ListBoxEditor.h"
#include "KXFramework/Controls/List/ListBoxItem.h"
#include "KXFramework/Controls/Scrollbar.h"
#include "KXFramework/Notification/Notification.h"
#include "KXFramework/Notification/NotificationPayload.h"
#include "KXFramework/ObjectBase/Holder.h"
#include "KXFramework/Utilities/Storage/LRCPtrArray.h"

namespace KX {

using namespace ControlConditions;

namespace {

// Gives the row that sent a notification, or null when the sender is no list item; the row
// handlers below then return 0 without acting.
LListBoxItem* RowOf(const RCPtr<LNotificationDistributor>& distributor)
{
    return dynamic_cast<LListBoxItem*>(distributor.Get());
}

// True just for the change from clear to set. A bit that was already set, or that is being
// cleared, gives false, so a condition that merely persists does not count again.
bool BecameSet(const LConditionsParam& conditions, uint32_t bit)
{
    return (uint32_t(conditions.m_previousConditions) & bit) == 0 && (uint32_t(conditions.m_currentConditions) & bit) != 0;
}

} // namespace

// ---------------------------------------------------------------- notifications

// ---------------------------------------------------------------- the list's look

void LListBox::ShowListLook()
{
    // Disabled is tested before focus, so a disabled list that still has the focus shows the
    // disabled look.
    int32_t look = !IsEnabled(true) ? kLookDisabled : HasFocus() ? kLookFocused : kLookNormal;
    // A list may define fewer looks than the three states. One it lacks falls back to the normal
    // look, and a list with no looks at all shows nothing.
    if (uint32_t(look) >= GetLookCount())
        look = kLookNormal;
    if (GetLookCount() > 0)
        ShowLook(look);
}

void LListBox::OnConditionsChanged(const RCPtr<LConditionsParam>& conditions)
{
    LScrollView::OnConditionsChanged(conditions);
    // The exclusive-or leaves the bits that differ between the two states, so the look is chosen
    // again when focus or enabling changes and not on other changes such as hover.
    if (conditions && ((conditions->m_previousConditions ^ conditions->m_currentConditions) & (kHasFocus | kEnabled)) != 0)
        ShowListLook();
}

// ---------------------------------------------------------------- the mouse on rows

PointT<int32_t> LListBox::ToListPoint(const LControl& row, PointT<int32_t> point) const
{
    const PointT<double> origin = row.GetPositionInParent();
    return {point.x + int32_t(origin.x), point.y + int32_t(origin.y)};
}

// Menu mode ignores the press, since there the release picks the item in OnLeftButtonUp. With
// multiple selection, a press on an item that is already selected changes nothing yet;
// OnItemMouseUp acts on it, so the selected group survives while the button is down.
int LListBox::OnItemMouseDown(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification)
{
    LListBoxItem* row = RowOf(distributor);
    const auto* press = NotificationPayload<LMouseButtonParam>(notification);
    if (!row || !press || m_menuMode)
        return 0;
    // Selecting can scroll the list and run handlers; this reference keeps the row alive until the
    // method is done with it.
    const RCPtr<LListBoxItem> keep(row);
    if (press->m_button == MouseButtons::kLeft) {
        const RCPtr<LMouseButtonParam> converted = LMouseButtonParam::Create(press->m_button,
            ToListPoint(*row, press->GetPoint()), press->m_modifiers, press->m_doubleClick, press->m_buttonsDown,
            press->m_sourceIndex);
        // Read before the click is handled, because the selection may scroll another item into
        // this row.
        const int32_t item = GetItemIndexOfControl(row);
        if (!m_multiSelect) {
            OnItemClicked(*row, *converted);
        } else if (!IsItemSelected(item)) {
            OnItemClicked(*row, *converted);
            // Marks the item as handled on the press, so that its release does not click it again.
            // Without this, a Ctrl press would select the item and the release would deselect it
            // at once.
            m_pendingItem = item;
        }
    } else if (press->m_button == MouseButtons::kRight) {
        OnItemRightClicked(*row, *press);
    }
    return 0;
}

// Completes the clicks that OnItemMouseDown put off. With items 2, 3 and 4 selected, a plain press
// on 3 does nothing and the release clicks 3; a press on unselected item 5 has set m_pendingItem
// to 5, so its release is skipped.
int LListBox::OnItemMouseUp(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification)
{
    LListBoxItem* row = RowOf(distributor);
    const auto* release = NotificationPayload<LMouseButtonParam>(notification);
    if (!row || !release || m_menuMode || release->m_button != MouseButtons::kLeft)
        return 0;
    const RCPtr<LListBoxItem> keep(row);
    if (m_multiSelect) {
        const int32_t item = GetItemIndexOfControl(row);
        if (IsItemSelected(item) && item != m_pendingItem) {
            const RCPtr<LMouseButtonParam> converted = LMouseButtonParam::Create(release->m_button,
                ToListPoint(*row, release->GetPoint()), release->m_modifiers, release->m_doubleClick,
                release->m_buttonsDown, release->m_sourceIndex);
            OnItemClicked(*row, *converted);
        }
    }
    // The mark lasts for one press and release. Left in place, it would swallow the next click on
    // the same item once that is selected.
    m_pendingItem = -1;
    return 0;
}

// Turns a click and its modifier keys into a selection change. It expects the press in list
// coordinates, as the mouse handlers convert it, and does nothing for a row that shows no item.
void LListBox::OnItemClicked(LListBoxItem& control, const LMouseButtonParam& press)
{
    const int32_t item = GetItemIndexOfControl(&control);
    if (item < 0)
        return;
    // The notifications sent from here may lead a handler to drop the list, so it holds itself
    // until the end.
    const RCPtr<LControl> self(this);
    const bool ctrl = (press.m_modifiers & int32_t(KeyModifiers::kCtrl)) != 0;
    const bool shift = (press.m_modifiers & int32_t(KeyModifiers::kShift)) != 0;
    if (m_multiSelect) {
        // Both keys together have to be tested before either alone, or the Shift branch would take
        // this case.
        if (shift && ctrl) {
            SetSelectedIndex(item, item, false);
        } else if (shift) {
            // The range runs from the anchor to the clicked item: anchor 2 and a click on 5 give 2
            // to 5. Without an anchor the clicked item is both ends.
            SetSelectedIndex(m_anchor >= 0 ? m_anchor : item, item, true);
            // The arrow keys continue from m_currentItem, so it is set to the clicked end of the
            // range, whichever direction the range runs.
            m_currentItem = item;
        } else if (ctrl) {
            if (IsItemSelected(item))
                DeselectItem(item);
            else
                SetSelectedIndex(item, item, false);
        } else {
            SetSelectedIndex(item, item, true);
        }
    } else {
        SetSelectedIndex(item, item, true);
        MovePressToItemRow(control, item, press);
    }
    // Sent after the selection has changed, so a handler that asks for the selection sees the
    // result of this click.
    if (press.m_doubleClick != 0)
        SendControlNotification(NID_ITEM_DOUBLE_CLICKED, ConstRCPtr<LRefCountedObject>());
}

// Leaves the selection alone and reports the item's index. A double click sends no second
// notification, though the press still follows the item to its row.
void LListBox::OnItemRightClicked(LListBoxItem& control, const LMouseButtonParam& press)
{
    const int32_t item = GetItemIndexOfControl(&control);
    if (press.m_doubleClick == 0) {
        RCPtr<LHolder<int>> payload(new LHolder<int>());
        **payload = item;
        SendControlNotification(NID_ITEM_RIGHT_CLICK, ConstRCPtr<LRefCountedObject>(payload.Get()));
    }
    MovePressToItemRow(control, item, press);
}

// The selection may have scrolled the item into another row: the press and the focus follow it.
void LListBox::MovePressToItemRow(LListBoxItem& pressed, int32_t item, const LMouseButtonParam& press)
{
    // Rows are reused as the list scrolls, so the item is looked up again; if the pressed row
    // still shows it, nothing has to move.
    const RCPtr<LListBoxItem> now = GetRowControl(GetItemControlIndex(item));
    if (!now || now.Get() == &pressed)
        return;
    const RCPtr<LRootWindow> root = GetRootWindowRef();
    // The old row gives up the mouse before the new one takes it, and is asked to do so just when
    // it really holds it.
    if (root && root->GetCaptureControl().Get() == &pressed)
        root->ReleaseCaptureControl(RCPtr<LControl>(&pressed));
    const PointT<double> at = now->GetPositionInParent();
    // Turns list coordinates into the new row's own, the reverse of ToListPoint: a press at y 43
    // taken over by a row at y 60 becomes -17, outside the row.
    now->BeginCapture(press.m_button, press.m_x - int32_t(at.x), press.m_y - int32_t(at.y));
    // Focus moves just when the pressed row had it, so a control elsewhere that holds the focus
    // keeps it.
    if (root && root->GetFocusControl().Get() == &pressed)
        now->SetFocus(true);
}

int LListBox::OnItemHoverConditionChange(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification)
{
    LListBoxItem* row = RowOf(distributor);
    const auto* conditions = NotificationPayload<LConditionsParam>(notification);
    if (!row || !conditions)
        return 0;
    const RCPtr<LListBoxItem> keep(row);
    const int32_t item = GetItemIndexOfControl(row);
    // In an open menu the selection follows the pointer. It reacts to the moment the hover bit is
    // set, so further changes while the pointer stays on the row do not select again.
    if (m_menuMode && item >= 0 && BecameSet(*conditions, kHoverOrHot) && IsItemSelectable(item))
        SetSelectedIndex(item, -1, true);
    RCPtr<LItemConditionsParam> param(new LItemConditionsParam());
    param->m_previousConditions = conditions->m_previousConditions;
    param->m_currentConditions = conditions->m_currentConditions;
    param->m_pressPosition = conditions->m_pressPosition;
    param->m_itemIndex = item;
    // The look and hover state are read after a menu selection, so they describe the row as that
    // selection left it, while the two condition values are those of the original notification.
    param->m_activeLook = row->GetActiveLookIndex();
    param->m_hover = row->IsHovered();
    SendControlNotification(NID_ITEM_HOVER_CONDITION_CHANGE, ConstRCPtr<LRefCountedObject>(param.Get()));
    return 0;
}

// Passes a row's drag conditions on with the item's index and the row's look added, in the same
// payload type as the hover notification. The selection is not touched.
int LListBox::OnItemLeftDragConditionChange(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification)
{
    LListBoxItem* row = RowOf(distributor);
    const auto* conditions = NotificationPayload<LConditionsParam>(notification);
    if (!row || !conditions)
        return 0;
    RCPtr<LItemConditionsParam> param(new LItemConditionsParam());
    param->m_previousConditions = conditions->m_previousConditions;
    param->m_currentConditions = conditions->m_currentConditions;
    param->m_pressPosition = conditions->m_pressPosition;
    param->m_itemIndex = GetItemIndexOfControl(row);
    param->m_activeLook = row->GetActiveLookIndex();
    param->m_hover = row->IsHovered();
    SendControlNotification(NID_ITEM_LEFT_DRAG_CONDITION_CHANGE, ConstRCPtr<LRefCountedObject>(param.Get()));
    return 0;
}

// Carries a text committed in a row's editor into the row, then the list's own record, then
// reports it. Returns 0 when the sender is no row, and 1 otherwise, even when the row shows no
// item and nothing is stored.
int LListBox::OnItemEdited(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification)
{
    LListBoxItem* row = RowOf(distributor);
    if (!row)
        return 0;
    const RCPtr<LListBoxItem> keep(row);
    const int32_t item = GetItemIndexOfControl(row);
    if (item < 0)
        return 1;
    const LRefCountedObject* edited = notification ? notification->GetPayload().Get() : nullptr;
    Item record = row->GetRecord();
    RCPtr<LRefCountedObject> text = CreateStringable(TextOfStringable(edited));
    // A combo editor's list of choices keeps its place; only its own text changes.
    auto* choices = dynamic_cast<LRCPtrArray<LTaggableObject>*>(record.text.Get());
    if (choices && ListBoxEditor::AsComboBox(row->GetEditor().Get())) {
        // The text becomes the name of the existing choice list, and that same object stays the
        // record's text. Storing the new string object instead would lose the choices.
        choices->SetName(TextOfStringable(edited));
        text = record.text;
    }
    record.text = text;
    row->SetItem(record, true);
    // The row works on a copy of the record, so the list's own record needs the text too;
    // otherwise the old text would return when the item is next shown from it.
    GetItemRecord(item).text = text;
    RefreshItem(item);
    RCPtr<LHolder<int>> payload(new LHolder<int>());
    **payload = item;
    // Sent last, so that a handler reading the item by this index finds the new text.
    SendControlNotification(NID_ITEM_EDITED, ConstRCPtr<LRefCountedObject>(payload.Get()));
    return 1;
}

// ---------------------------------------------------------------- menu mode on the list itself

void LListBox::OnLeftButtonUp(const RCPtr<LMouseButtonParam>& release)
{
    LScrollView::OnLeftButtonUp(release);
    if (!m_menuMode || !release)
        return;
    // Activating an item can run handlers that let go of the list; this reference keeps it alive
    // until the method returns.
    const RCPtr<LControl> self(this);
    const int32_t item = HitTestItem(release->GetPoint());
    if (item >= 0 && GetParent()) {
        ActivateItem(item);
        return;
    }
    LControl* parent = GetParent();
    if (!parent || !dynamic_cast<LDropDownControl*>(parent))
        return;
    const PointT<double> origin = GetPositionInParent();
    const double x = release->m_x + origin.x;
    const double y = release->m_y + origin.y;
    // The release is now in the parent's coordinates, with the right and bottom edges counting as
    // outside. For a list at (0, 20), a release at (50, -10) gives y 10, on the parent, and stays
    // open; one at (50, -30) gives y -10 and closes it.
    const bool overParent = x >= 0.0 && y >= 0.0 && x < parent->GetSize().x && y < parent->GetSize().y;
    if (!overParent)
        SetVisible(false);
}

void LListBox::OnMouseMoveHook(const RCPtr<LPointWithModifiersParam>& move)
{
    LScrollView::OnMouseMoveHook(move);
    // Both bits have to be set, capture and left drag; comparing with the whole mask rejects a
    // move that has just one of them.
    if (!m_menuMode || !move || (GetConditions() & (kCapture | kLeftDrag)) != (kCapture | kLeftDrag))
        return;
    const int32_t item = HitTestItem(move->GetPoint());
    if (item >= 0) {
        // An item that can't be selected leaves the previous selection standing, whereas a point
        // on no item clears it.
        if (IsItemSelectable(item))
            SetSelectedIndex(item, -1, true);
    } else {
        ClearSelection();
    }
}

// ---------------------------------------------------------------- keys

int32_t LListBox::FindSelectable(int32_t from, int32_t step) const
{
    for (int32_t index = from; index >= 0 && index < GetItemCount(); index += step)
        if (!GetItemRecord(index).hidden && IsItemSelectable(index))
            return index;
    return -1;
}

HRESULT LListBox::SelectForKey(int32_t found, bool extend)
{
    // Nothing selectable in that direction keeps the selection, yet the key still counts as
    // handled.
    if (found < 0)
        return S_OK;
    if (extend && m_multiSelect)
        SetSelectedIndex(m_anchor >= 0 ? m_anchor : found, found, false);
    else
        SetSelectedIndex(found, -1, true);
    return S_OK;
}

// The scroll view whose bars the list's keys move: its own, or, for a list without bars inside
// a scroll view that scrolls it (a table's column), that view's.
const LScrollView* LListBox::ScrollerForKeys() const
{
    if (GetVerticalBar() || GetHorizontalBar())
        return this;
    const auto* parent = dynamic_cast<const LScrollView*>(GetParent());
    // The parent qualifies by its vertical bar alone; one with just a horizontal bar is passed
    // over and the list remains its own scroller.
    return parent != nullptr && parent->GetVerticalBar() ? parent : this;
}

// Returns S_OK for each key it knows, even when that key has nothing to do, and S_FALSE for the
// rest and for a null key. Shift is part of the press code, so the arrows that extend the
// selection have case labels of their own.
HRESULT LListBox::OnKeyHook(const RCPtr<LKeyParam>& key)
{
    if (!key)
        return S_FALSE;
    const RCPtr<LControl> self(this);
    switch (const uint32_t code = key->m_key.PressCode()) {
    case KeyCode::KeyDownCode(VirtualKeys::kUp):
    case KeyCode::KeyDownCode(VirtualKeys::kUp, KeyCode::kShiftBit):
        // At the first item, or with no current item, Up does nothing.
        if (m_currentItem > 0)
            SelectForKey(FindSelectable(m_currentItem - 1, -1), (code & KeyCode::kShiftBit) != 0);
        return S_OK;
    case KeyCode::KeyDownCode(VirtualKeys::kDown):
    case KeyCode::KeyDownCode(VirtualKeys::kDown, KeyCode::kShiftBit):
        // With no current item (-1) the search starts at item 0. In an empty list the test is -1 <
        // -1, so nothing is searched.
        if (m_currentItem < GetItemCount() - 1)
            SelectForKey(FindSelectable(m_currentItem < 0 ? 0 : m_currentItem + 1, 1), (code & KeyCode::kShiftBit) != 0);
        return S_OK;
    case KeyCode::KeyDownCode(VirtualKeys::kLeft):
    case KeyCode::KeyDownCode(VirtualKeys::kRight):
    case KeyCode::KeyDownCode(VirtualKeys::kPageUp):
    case KeyCode::KeyDownCode(VirtualKeys::kPageDown):
        // The bars are the clients of the list's own sibling keys; a table's column has none,
        // the table's bars scroll it.
        if (const LScrollView* scroller = ScrollerForKeys(); scroller != this) {
            for (const RCPtr<LScrollbar>* bar : {&scroller->GetHorizontalBar(), &scroller->GetVerticalBar()})
                if (*bar)
                    (*bar)->MoveForKey(code);
            return S_OK;
        }
        OnSiblingKey(key);
        return S_OK;
    case KeyCode::KeyDownCode(VirtualKeys::kHome):
    case KeyCode::KeyDownCode(VirtualKeys::kEnd): {
        // An open menu's ends are its first and last choices, as its arrows choose the next one.
        if (m_menuMode) {
            const bool home = code == KeyCode::KeyDownCode(VirtualKeys::kHome);
            // Home searches forward from the first item and End backward from the last, so hidden
            // or unselectable ends are skipped: with 5 items and the last one hidden, End selects
            // item 3.
            return SelectForKey(FindSelectable(home ? 0 : GetItemCount() - 1, home ? 1 : -1), false);
        }
        // Both ends: the left or right edge and the first or last item.
        const LScrollView* scroller = ScrollerForKeys();
        // Outside menu mode these keys move the bars and leave the current item where it is.
        // Either bar may be absent and is then skipped.
        for (const RCPtr<LScrollbar>* bar : {&scroller->GetHorizontalBar(), &scroller->GetVerticalBar()})
            if (*bar)
                (*bar)->MoveForKey(code);
        return S_OK;
    }
    case KeyCode::KeyDownCode(VirtualKeys::kReturn):
        // Return activates the current item just as a menu release does; with no current item the
        // key is still taken.
        if (m_currentItem >= 0)
            ActivateItem(m_currentItem);
        return S_OK;
    default:
        return S_FALSE;
    }
}

} // namespace KX
