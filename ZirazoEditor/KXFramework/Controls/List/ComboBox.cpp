// The combo box: its looks, opening and sizing its list, selection and text, and set-up.

#include "KXFramework/Controls/List/ComboBox.h"

#include "KXFramework/Controls/TextBox.h"

#include "KXFramework/ControlBase/Control/ControlConditions.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/ControlBase/Windowing/KeyCode.h"
#include "KXFramework/Notification/Notification.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace KX {

using namespace ControlConditions;

namespace {

constexpr char16_t kListBoxName[] = u"listBox";
constexpr char16_t kTextBoxName[] = u"textBox";
constexpr char16_t kInitialSelectedIndex[] = u"INITIAL_SELECTED_INDEX";

// The names stand in the order of the Look values, because GetLookName uses the look's number as
// the index here. A change to one order needs the same change in the other.
constexpr const char16_t* kLookNames[LComboBox::kLookCount] = {u"COMBO_CLOSED", u"COMBO_CLOSED_FOCUSED",
    u"COMBO_CLOSED_HOVER", u"COMBO_CLOSED_HOVER_FOCUSED", u"COMBO_OPEN_FOCUSED", u"COMBO_OPEN_HOVER_FOCUSED",
    u"COMBO_DISABLED"};

// The descriptor's layout is preferred because SizeOpeningList and FitListLimits change the list's
// own limits at run time, and a limit set for one opening must not be read back as the skin's. The
// control's current layout is the fallback, and the result is null when there is neither.
const LLayoutDescriptor* SkinLayout(const LControl& control)
{
    const ConstRCPtr<LControlDescriptor>& descriptor = control.GetDescriptor();
    return descriptor && descriptor->GetLayout() ? descriptor->GetLayout().Get() : control.GetLayout().Get();
}

// The integer at the start of a text, as the C library reads it; 0 when it begins with no number.
int32_t LeadingInteger(const WideString& text)
{
    return int32_t(std::strtol(text.ToNarrow().GetConstBuffer(), nullptr, 10));
}

} // namespace

LComboBox::~LComboBox() = default;

// ---------------------------------------------------------------- looks

int32_t LComboBox::ChooseLook(bool enabled, bool open, bool focus, bool hover)
{
    // Disabled wins over the other three flags. While the list is open the focus flag is ignored,
    // as both open looks are focused ones.
    if (!enabled)
        return kDisabled;
    if (open)
        return hover ? kOpenHoverFocused : kOpenFocused;
    // The closed looks are numbered so that they add up: focus gives 1, hover gives 2, and both
    // give 1 + 2 = 3, which is kClosedHoverFocused. Renumbering the enum would break this sum.
    return (focus ? kClosedFocused : kClosed) + (hover ? kClosedHover : kClosed);
}

bool LComboBox::IsTransparentAt(PointT<double>)
{
    return false;
}

LControl::Text LComboBox::GetLookName(uint32_t index) const
{
    if (index < uint32_t(kLookCount))
        return Text(kLookNames[index]);
    return LControl::GetLookName(index);
}

HRESULT LComboBox::UpdateComboLook()
{
    const int32_t look = ChooseLook(IsEnabled(true), IsDroppedDown(), HasOrContainsFocus(), IsHovered());
    // A skin may have fewer looks than the enum; when the chosen one is missing, the look already
    // shown stays.
    if (uint32_t(look) < GetLookCount())
        ShowLook(look);
    return S_OK;
}

// ---------------------------------------------------------------- children

RCPtr<LListBox> LComboBox::GetListBox() const
{
    // A child with the right name but another type gives null, just as a missing child does.
    return RCPtr<LListBox>(dynamic_cast<LListBox*>(GetChildControl(Text(kListBoxName)).Get()));
}

RCPtr<LTextBox> LComboBox::GetTextBox() const
{
    return RCPtr<LTextBox>(dynamic_cast<LTextBox*>(GetChildControl(Text(kTextBoxName)).Get()));
}

bool LComboBox::HasTextBox() const
{
    return bool(GetTextBox());
}

const LListBox::Item& LComboBox::GetItem(int32_t index) const
{
    // The empty item is static so that a reference to it stays valid after the return when there
    // is no list box.
    static const LListBox::Item empty;
    return m_listBox ? m_listBox->GetItem(index) : empty;
}

bool LComboBox::IsDroppedDown() const
{
    // There is no separate open flag: the state is read from the list itself. A list that is
    // visible but has no width or no height counts as closed.
    return m_listBox && m_listBox->GetLayout() && m_listBox->GetLayout()->visible && m_listBox->GetSize().x > 0.0
        && m_listBox->GetSize().y > 0.0;
}

HRESULT LComboBox::ShowDropDown(bool open)
{
    return OpenDropDownList(open);
}

RCPtr<LControl> LComboBox::GetDropDownControl() const
{
    return RCPtr<LControl>(GetListBox().Get());
}

int32_t LComboBox::GetDropDownHeight(float availableSpace) const
{
    const RCPtr<LListBox> list = GetListBox();
    return list ? list->GetHeightForRows(availableSpace) : 0;
}

// ---------------------------------------------------------------- opening

HRESULT LComboBox::OpenDropDownList(bool open)
{
    const RCPtr<LListBox> list = m_listBox;
    if (!list)
        return E_FAIL;
    // Owners' handlers run during the opening; this reference keeps the combo box alive until the
    // method is done.
    const RCPtr<LControl> self(this);
    // Closing returns right after hiding, without touching the focus. Opening without a parent
    // skips the notification, placing, sizing and selecting, but still goes on to the capture and
    // focus steps.
    if (!open || !GetParent()) {
        list->SetVisible(open);
        if (!open)
            return S_OK;
    } else {
        // The order matters. Owners hear of the opening first, so items they change now are still
        // measured. Placing comes before sizing, which reads the list's anchor, and the list is
        // shown last, once its size and selection are set.
        SendControlNotification(NID_DROPDOWN_OPENING, ConstRCPtr<LRefCountedObject>());
        PlaceDropDown();
        SizeOpeningList(*list);
        SelectShownTextInList(*list);
        list->SetVisible(true);
    }
    // When the button is still down from the press that opened the list, the list takes over that
    // press, so one drag can open it and pick an item. The point is relative to the list, as
    // OnConditionsChanged stored it.
    if (list->IsMenuMode() && (GetConditions() & kLeftPressed) != 0)
        list->BeginCapture(MouseButtons::kLeft, int32_t(std::lround(m_pressPoint.x)), int32_t(std::lround(m_pressPoint.y)));
    list->SetFocus(true);
    return S_OK;
}

void LComboBox::SizeOpeningList(LListBox& list)
{
    const Room room = MeasureRoom();
    const LLayoutDescriptor* skin = SkinLayout(list);
    // The skin's largest height is in the units the list is laid out in, the room in the window's.
    const double maxHeight = skin ? skin->yMaxSize.absOffset * list.GetScaleFactor() : 0.0;
    const double content = double(std::max(list.GetItemCount(), 0)) * list.GetShownItemHeight();
    PositionPlacement position;
    SizePlacement size;
    // Without a vertical placement the side the list opens to is unknown, so its limits and size
    // are left as they were.
    if (Failed(list.GetPlacement(1, position, size)))
        return;
    // An anchor of exactly 0 means the list hangs below the combo box; with another value the room
    // above counts.
    const double available = position.anchor == 0.0f ? room.below : room.above;
    LimitPlacement minimum;
    LimitPlacement maximum;
    list.GetSizeLimits(1, minimum, maximum);
    // With 200 available, a skin maximum of 120 gives a limit of 120. With no skin maximum,
    // content of 300 gives 200, while content of 150 gives 0, which stands for no limit.
    maximum.absOffset = maxHeight > 0.0 ? std::min(available, maxHeight) : content > available ? available : 0.0;
    list.SetSizeLimits(1, minimum, maximum);
    // The height asked for is the content cut to the room; the skin's maximum is held only by the
    // limit set above.
    size = {kSizeSelf, Text(), 0.0f, std::min(content, available)};
    list.SetPlacement(1, position, size);
    list.FitHeightToRows();
}

// Every equal item is selected from the last down, so the lowest one stays selected.
void LComboBox::SelectShownTextInList(LListBox& list)
{
    bool matched = false;
    // The test comes before the decrement, so three items are visited as 2, 1, 0 and an empty list
    // not at all.
    for (int32_t index = list.GetItemCount(); index-- > 0;) {
        // The second test keeps an item that has no text object from matching an empty combo box
        // text.
        if (list.GetItemText(index) == GetText() && list.GetItem(index).text) {
            list.SetSelectedIndex(index, -1, true);
            list.ScrollToItem(index);
            matched = true;
        }
    }
    // Without a match the first item is marked in the list only; m_selectedIndex and the shown
    // text are not set here.
    if (!matched && list.GetItemCount() > 0) {
        list.SetSelectedIndex(0, -1, true);
        list.ScrollToItem(0);
    }
}

// ---------------------------------------------------------------- selection and text

int32_t LComboBox::SetSelectedIndex(int32_t index)
{
    if (!m_listBox) {
        m_selectedIndex = -1;
        return -1;
    }
    const RCPtr<LControl> self(this);
    // Clearing drops the index and the list's selection but leaves the shown text as it is, and
    // sends no NID_SELECTION_CHANGE from here.
    if (index < 0) {
        m_selectedIndex = -1;
        m_listBox->ClearSelection();
        return -1;
    }
    // The list has the last word: the index it returns is the one kept, and a negative one means
    // nothing is selected.
    const int32_t selected = m_listBox->SetSelectedIndex(index, index, true);
    // The comparison must come before m_selectedIndex is overwritten, or no change would ever be
    // seen.
    const bool changed = selected != m_selectedIndex;
    m_selectedIndex = selected < 0 ? -1 : selected;
    if (selected < 0)
        return -1;
    const WideString text = m_listBox->GetItemText(selected);
    // ApplyText is used instead of SetText, which would look the text up and call this method
    // again. The text is applied even when the index is the same, so choosing item 2 twice
    // refreshes the text but notifies once.
    ApplyText(text, true);
    if (const RCPtr<LTextBox> textBox = GetTextBox())
        textBox->SetText(text);
    if (changed)
        SendControlNotification(NID_SELECTION_CHANGE, ConstRCPtr<LRefCountedObject>());
    // The member is returned, not the local, because a handler of the notification may have
    // selected something else meanwhile.
    return m_selectedIndex;
}

void LComboBox::SelectText(const WideString& text)
{
    // A negative result for no match goes through SetSelectedIndex and sets m_selectedIndex to -1,
    // which the next test relies on.
    if (m_listBox)
        SetSelectedIndex(m_listBox->SelectMatchingItem(text, -1, false));
    if (m_selectedIndex == -1 && m_addsTypedText && !text.IsEmpty()) {
        const int32_t added = AddString(text);
        // InsertItem may have selected the new item already, when its text is the one shown.
        // Selecting the same index again then sends no second notification.
        if (added >= 0)
            SetSelectedIndex(added);
    }
}

LControl::Text LComboBox::GetToolTipText() const
{
    return IsTextClipped() ? GetText() : LDropDownControl::GetToolTipText();
}

bool LComboBox::SetText(const Text& text)
{
    const RCPtr<LControl> self(this);
    if (const RCPtr<LTextBox> textBox = GetTextBox()) {
        textBox->SetText(text);
        SelectText(text);
    }
    const bool changed = ApplyText(text, true);
    // The search runs only when the text really changed. A negative result clears the selection
    // but keeps the text just applied, so the combo box can show a text that is not in its list.
    if (changed)
        SetSelectedIndex(m_listBox ? m_listBox->FindItem(text, false) : -1);
    return changed;
}

int32_t LComboBox::InsertItem(int32_t index, const RCPtr<LRefCountedObject>& item)
{
    // The error codes are negative as int32_t, so callers can tell them from an index with a
    // single test for less than 0.
    if (!item)
        return E_INVALIDARG;
    if (!m_listBox)
        return E_FAIL;
    const int32_t at = m_listBox->InsertItem(index, item);
    if (at < 0)
        return at;
    // With item 2 selected, an insertion at 1 or 2 moves it to 3, while one at 3 leaves it at 2.
    // With nothing selected, a new item whose text is the one shown becomes the selection.
    if (at <= m_selectedIndex)
        ++m_selectedIndex;
    else if (m_selectedIndex < 0 && TextOfStringable(item.Get()) == GetText())
        SetSelectedIndex(at);
    return at;
}

int32_t LComboBox::AddString(const WideString& text)
{
    return InsertItem(m_listBox ? m_listBox->GetItemCount() : 0, CreateStringable(text));
}

HRESULT LComboBox::SetItemString(int32_t index, const WideString& text)
{
    const RCPtr<LRefCountedObject> item = CreateStringable(text);
    if (!m_listBox || index < 0 || index >= m_listBox->GetItemCount() || !item)
        return E_INVALIDARG;
    const HRESULT result = m_listBox->SetItemText(index, item);
    // The list is given the new text first, so the search that SetText makes can find the item
    // under it.
    if (index == m_selectedIndex)
        SetText(text);
    return result;
}

HRESULT LComboBox::SetItemCount(int32_t count)
{
    if (!m_listBox)
        return E_FAIL;
    const RCPtr<LControl> self(this);
    const int32_t result = m_listBox->SetItemCount(count);
    // Valid indices end at count - 1, so with a count of 5 a selected index of 5 is dropped and
    // one of 4 stays.
    if (m_selectedIndex >= count)
        SetSelectedIndex(-1);
    // An open list is opened again to place and size it for the new count; this also sends
    // NID_DROPDOWN_OPENING again.
    if (IsDroppedDown())
        OpenDropDownList(true);
    return result;
}

HRESULT LComboBox::SetItems(const std::vector<WideString>& texts)
{
    const RCPtr<LRCPtrArray<LRefCountedObject>> items = LRCPtrArray<LRefCountedObject>::Create();
    for (const WideString& text : texts)
        items->Add(CreateStringable(text));
    return SetItemTexts(items);
}

// Without a list box the items have nowhere to go: nothing happens and the result says so.
HRESULT LComboBox::SetItemTexts(const RCPtr<LRCPtrArray<LRefCountedObject>>& items)
{
    if (!items)
        return E_INVALIDARG;
    if (!m_listBox)
        return E_FAIL;
    m_listBox->SetItemTexts(items.Get());
    // The array's name serves as the text of the item to select. When no item matches, the old
    // selection is cleared, since its index meant an item of the previous set.
    SetSelectedIndex(m_listBox->SelectMatchingItem(items->GetName(), -1, true));
    return S_OK;
}

HRESULT LComboBox::SetTextBoxReadOnly(bool readOnly)
{
    const RCPtr<LTextBox> textBox = GetTextBox();
    return textBox ? textBox->SetReadOnly(readOnly) : E_FAIL;
}

// ---------------------------------------------------------------- notifications

int LComboBox::OnListVisibilityChange(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    // The look depends on whether the list is shown, so it is chosen again whenever that
    // visibility changes.
    UpdateComboLook();
    return 0;
}

int LComboBox::OnListItemActivated(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    const int32_t current = m_listBox ? m_listBox->GetCurrentItem() : -1;
    // A current item past the end of the list is turned into -1, which clears the selection.
    SetSelectedIndex(m_listBox && current < m_listBox->GetItemCount() ? current : -1);
    return 1;
}

int LComboBox::OnTextBoxValidating(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    SendControlNotification(NID_TEXTBOX_VALIDATING, notification ? notification->GetPayload() : ConstRCPtr<LRefCountedObject>());
    return 0;
}

int LComboBox::OnTextBoxValidated(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    const RCPtr<LControl> self(this);
    const ConstRCPtr<LRefCountedObject> payload = notification ? notification->GetPayload() : ConstRCPtr<LRefCountedObject>();
    // The typed text is selected before the owners are told, so their handlers already find the
    // new index.
    if (const auto* validation = dynamic_cast<const LTextValidationParams*>(payload.Get()))
        SelectText(validation->m_text);
    SendControlNotification(NID_TEXTBOX_VALIDATED, payload);
    return 0;
}

int LComboBox::OnTextBoxTextChange(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    SendControlNotification(NID_TEXTBOX_TEXT_CHANGE, notification ? notification->GetPayload() : ConstRCPtr<LRefCountedObject>());
    return 0;
}

int LComboBox::OnTextBoxFocusChange(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    const auto* conditions = notification ? dynamic_cast<const LConditionsParam*>(notification->GetPayload().Get()) : nullptr;
    // Only gaining the focus closes the list. The closing path of OpenDropDownList does not set
    // the focus, so the text box keeps it.
    if (conditions && (conditions->m_currentConditions & kHasFocus) != 0 && (conditions->m_previousConditions & kHasFocus) == 0)
        OpenDropDownList(false);
    return 0;
}

void LComboBox::RegisterTextBoxNotifications()
{
    const RCPtr<LTextBox> textBox = GetTextBox();
    // The text box is optional; a combo box without one simply gets none of these four
    // registrations.
    if (!textBox)
        return;
    const RCPtr<LNotificationDistributor> source(textBox.Get());
    m_handler->RegisterNotification(&LComboBox::OnTextBoxValidating, source, NID_TEXTBOX_VALIDATING);
    m_handler->RegisterNotification(&LComboBox::OnTextBoxValidated, source, NID_TEXTBOX_VALIDATED);
    m_handler->RegisterNotification(&LComboBox::OnTextBoxTextChange, source, NID_TEXTBOX_TEXT_CHANGE);
    m_handler->RegisterNotification(&LComboBox::OnTextBoxFocusChange, source, NID_HAS_FOCUS_CONDITION_CHANGE);
}

// ---------------------------------------------------------------- mouse and keys

// The drop-down base opens the list (beginning its press at the point of the press before);
// then this press's point is kept for the next opening.
void LComboBox::OnConditionsChanged(const RCPtr<LConditionsParam>& conditions)
{
    const RCPtr<LControl> self(this);
    LDropDownControl::OnConditionsChanged(conditions);
    if (conditions && (conditions->m_currentConditions & kLeftPressed) != 0
        && (conditions->m_previousConditions & kLeftPressed) == 0) {
        const PointT<double> listAt = m_listBox ? m_listBox->GetPosition() : PointT<double>{};
        // The point is kept relative to the list's corner: a press at (30, 8) with the list at (0,
        // 20) gives (30, -12), which lies above the list. Only a new press updates it, not a
        // button that stays down.
        m_pressPoint = {conditions->m_pressPosition.x - listAt.x, conditions->m_pressPosition.y - listAt.y};
    }
    UpdateComboLook();
}

HRESULT LComboBox::OnKeyHook(const RCPtr<LKeyParam>& key)
{
    if (!key)
        return S_FALSE;
    const uint32_t code = key->m_key.PressCode();
    const bool open = m_listBox && IsDroppedDown();
    // S_OK reports a key as used and S_FALSE leaves it to others. Down and Enter are taken only
    // while the list is closed, so an open list can still use them itself.
    if (!open && (code == KeyCode::KeyDownCode(VirtualKeys::kDown) || code == KeyCode::KeyDownCode(VirtualKeys::kReturn))) {
        OpenDropDownList(true);
        return S_OK;
    }
    if (open && code == KeyCode::KeyDownCode(VirtualKeys::kEscape)) {
        OpenDropDownList(false);
        return S_OK;
    }
    return S_FALSE;
}

HRESULT LComboBox::OnKeyDown(const RCPtr<LKeyParam>& key)
{
    if (key && key->m_key.PressCode() == KeyCode::KeyDownCode(VirtualKeys::kEscape))
        OpenDropDownList(false);
    return S_OK;
}

// ---------------------------------------------------------------- set-up

HRESULT LComboBox::ApplyCreateParams()
{
    const HRESULT result = LDropDownControl::ApplyCreateParams();
    // Without the parameter the first item is the initial one. A negative number leaves the combo
    // box without a selection, because Initialize accepts only indices within the list.
    m_initialSelectedIndex = 0;
    Text value;
    if (FindCreateParam(Text(kInitialSelectedIndex), value))
        m_initialSelectedIndex = LeadingInteger(value);
    return result;
}

HRESULT LComboBox::Initialize()
{
    if (LDropDownControl::Initialize() < 0)
        return E_FAIL;
    m_listBox = GetListBox();
    if (!m_listBox)
        return E_FAIL;
    CreateHandler();
    const RCPtr<LNotificationDistributor> list(m_listBox.Get());
    m_handler->RegisterNotification(&LComboBox::OnListVisibilityChange, list, NID_VISIBLITY_CONDITION_CHANGE);
    m_handler->RegisterNotification(&LComboBox::OnListItemActivated, list, NID_ITEM_ACTIVATED);
    RegisterTextBoxNotifications();
    m_listBox->SetMenuMode(true);
    OpenDropDownList(false);
    // The items must be loaded before the initial index is checked against their count below.
    if (const ConstRCPtr<LStringTable>& table = GetStringTable())
        m_listBox->LoadItemsFromStringTable(table);
    const int32_t initial = m_initialSelectedIndex;
    // The members are set directly instead of through SetSelectedIndex, so no NID_SELECTION_CHANGE
    // is sent during set-up.
    if (initial >= 0 && initial < m_listBox->GetItemCount() && m_listBox->SetSelectedIndex(initial, -1, true) >= 0) {
        ApplyText(m_listBox->GetItemText(initial), true);
        m_selectedIndex = initial;
    }
    return S_OK;
}

void LComboBox::PostInitialize()
{
    LDropDownControl::PostInitialize();
    // Closing fails only when there is no list box, so past this test m_listBox can be
    // dereferenced.
    if (Failed(OpenDropDownList(false)))
        return;
    FitListLimits(*m_listBox);
}

// A list whose skin leaves its minimum width or height open is at least as wide as the combo
// box and one item high.
void LComboBox::FitListLimits(LListBox& list)
{
    const LLayoutDescriptor* skin = SkinLayout(list);
    if (!skin)
        return;
    LimitPlacement minimum;
    LimitPlacement maximum;
    if ((skin->xMinSize.absOffset == 0.0 || skin->xMaxSize.absOffset == 0.0) && Succeeded(list.GetSizeLimits(0, minimum, maximum))) {
        // The fraction is cut off: a combo box 120.7 wide gives a minimum of 120. When only the
        // maximum is open, the limits are written back unchanged.
        if (skin->xMinSize.absOffset == 0.0)
            minimum.absOffset = std::trunc(GetSize().x);
        list.SetSizeLimits(0, minimum, maximum);
    }
    if ((skin->yMinSize.absOffset == 0.0 || skin->yMaxSize.absOffset == 0.0) && Succeeded(list.GetSizeLimits(1, minimum, maximum))) {
        if (skin->yMinSize.absOffset == 0.0) {
            // The relative part is cleared so that the minimum is exactly one item's height.
            minimum.relOffset = 0.0f;
            minimum.absOffset = list.GetItemHeight();
        }
        list.SetSizeLimits(1, minimum, maximum);
    }
    if (list.GetLayout() && list.GetLayout()->yMaxSize.absOffset > 0.0)
        list.FitHeightToRows();
}

} // namespace KX
