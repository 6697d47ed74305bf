// The checked list box: its records, check states, icons and the check boxes of its rows.

#include "KXFramework/Controls/List/CheckedListBox.h"

#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/ControlBase/Looks/LookDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/SkinDescriptor.h"
#include "KXFramework/ControlBase/Looks/VisualPart.h"
#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/List/CheckedListBoxItem.h"
#include "KXFramework/Notification/AutoNotificationDisabler.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>

namespace KX {

namespace {

constexpr char16_t kCheckBoxName[] = u"checkBox";
constexpr int32_t kDefaultCheckBoxSize = 16;
// UpdateLook's part code for an icon: centred over the box's client part.
constexpr int32_t kIconPartCode = 3;

int32_t RoundToInt(double value)
{
    const double rounded = std::round(value);
    // Clamping happens while the value is still a double, because converting one outside the
    // int32_t range is undefined. 15.5 gives 16.
    return int32_t(std::clamp(rounded, double(std::numeric_limits<int32_t>::min()),
        double(std::numeric_limits<int32_t>::max())));
}

} // namespace

// ---------------------------------------------------------------- payloads

StringT<char16_t, char> LIndexedDataParam::ToString() const
{
    StringT<char16_t, char> text = StringT<char16_t, char>::Format(u"LIndexedDataParam: Index = %d, Data = ", m_index);
    // Without a data object the text simply ends after "Data = ".
    if (m_data)
        text += m_data->ToString();
    return text;
}

StringT<char16_t, char> LIndexedDataWithValueParam::ToString() const
{
    return LIndexedDataParam::ToString() + StringT<char16_t, char>::Format(u" Value = %lf", m_value);
}

// ---------------------------------------------------------------- life cycle

LCheckedListBox::~LCheckedListBox() = default;

HRESULT LCheckedListBox::Initialize()
{
    const HRESULT result = LListBox::Initialize();
    // Needed before the loop below, since ListenToCheckBox does nothing without a handler.
    CreateHandler();
    // Rows made while the list box initialised had no handler to register with yet.
    for (uint32_t row = GetRowCount(); row-- > 0;)
        if (LButton* box = CheckBoxOf(GetRowControl(int32_t(row)).Get()))
            ListenToCheckBox(*box, m_autoToggle);
    // Only a plain checked list box takes icons from its skin here; an object of a derived class
    // does not.
    if (typeid(*this) == typeid(LCheckedListBox))
        LoadIconsFromSkin();
    return result;
}

// A fourth look turns the check boxes into icon displays: its images cycle through the items.
void LCheckedListBox::LoadIconsFromSkin()
{
    const ConstRCPtr<LControlDescriptor>& descriptor = GetDescriptor();
    const RCPtr<LookList> looks = descriptor && descriptor->GetSkinDescriptor()
        ? descriptor->GetSkinDescriptor()->GetLookList() : RCPtr<LookList>();
    // The icon look has index 3, so a skin with three looks or fewer leaves the list without skin
    // icons.
    if (!looks || looks->GetCount() <= uint32_t(kIconLook) || !*looks->GetAt(kIconLook))
        return;
    const LLookDescriptor& look = **looks->GetAt(kIconLook);
    // Parts without a bitmap are skipped and take no number, so the icons stay consecutive.
    const auto addIconOf = [this](const ConstRCPtr<LDockedPart>& docked) {
        if (!docked || !docked->GetPart())
            return;
        const ConstRCPtr<LVisualPart> part = docked->GetPart()->GetVisualPart();
        if (part && part->GetBitmap())
            m_icons.Add(part->GetBitmap());
    };
    // The order of adding decides which item gets which icon: the client part is icon 0 and the
    // non-client parts follow in list order.
    addIconOf(look.GetEffectiveClientPart());
    if (const ConstRCPtr<LNonClientList> list = look.GetEffectiveNonClientList())
        for (uint32_t index = 0; index < list->GetCount(); ++index)
            addIconOf(list->GetPart(index));
    SetCheckBoxesPassive(true);
    // Rows already filled were drawn without these icons, so they are filled again from the first
    // shown item.
    RefreshItemControls(GetFirstShownItem());
}

// ---------------------------------------------------------------- notifications

// ---------------------------------------------------------------- records

int32_t LCheckedListBox::GetItemCount() const
{
    return int32_t(m_checkedItems.size());
}

LCheckedListBox::CheckedItem& LCheckedListBox::GetCheckedItem(int32_t index)
{
    return m_checkedItems[size_t(index)];
}

LListBox::Item& LCheckedListBox::GetItemRecord(int32_t index)
{
    // The reference is good only until the next insertion or removal, which may move the records
    // in the vector.
    return m_checkedItems[size_t(index)];
}

const LListBox::Item& LCheckedListBox::GetItemRecord(int32_t index) const
{
    return m_checkedItems[size_t(index)];
}

HRESULT LCheckedListBox::InsertItemRecord(int32_t index)
{
    // An index equal to the item count is allowed and appends. A new record starts unchecked, so
    // the checked count stays as it is.
    if (index < 0 || index > GetItemCount())
        return E_INVALIDARG;
    m_checkedItems.insert(m_checkedItems.begin() + index, CheckedItem());
    return S_OK;
}

HRESULT LCheckedListBox::EraseItemRecord(int32_t index)
{
    if (index < 0 || index >= GetItemCount())
        return E_INVALIDARG;
    // The count is corrected first, while the record still tells whether it was checked.
    if (m_checkedItems[size_t(index)].checked)
        --m_checkedCount;
    m_checkedItems.erase(m_checkedItems.begin() + index);
    return S_OK;
}

HRESULT LCheckedListBox::SwapItems(int32_t a, int32_t b)
{
    const int32_t count = GetItemCount();
    if (a < 0 || b < 0 || a >= count || b >= count)
        return E_INVALIDARG;
    // Whole records change places, so text, check state and icon move together and the checked
    // count is unaffected.
    std::swap(m_checkedItems[size_t(a)], m_checkedItems[size_t(b)]);
    return S_OK;
}

int32_t LCheckedListBox::SetItemCount(int32_t count)
{
    const int32_t result = LListBox::SetItemCount(count);
    // Counts afresh instead of tracking which records the list box added or dropped.
    UpdateCheckedCount();
    return result;
}

void LCheckedListBox::UpdateCheckedCount()
{
    int32_t checked = 0;
    for (size_t index = m_checkedItems.size(); index-- > 0;)
        checked += m_checkedItems[index].checked ? 1 : 0;
    m_checkedCount = checked;
}

// ---------------------------------------------------------------- check states and icons

bool LCheckedListBox::IsItemChecked(int32_t index) const
{
    // The range is tested before the record is read, so an invalid index never reaches the vector.
    return index >= 0 && index < GetItemCount() && m_checkedItems[size_t(index)].checked;
}

void LCheckedListBox::SetItemChecked(int32_t index, bool checked)
{
    // Returning on an unchanged state also keeps the count right, as the step below assumes a real
    // change.
    if (index < 0 || index >= GetItemCount() || m_checkedItems[size_t(index)].checked == checked)
        return;
    m_checkedItems[size_t(index)].checked = checked;
    m_checkedCount += checked ? 1 : -1;
    int32_t row = -1;
    // Called for its side effect: if a row shows the item, its check box is brought in step
    // without a notification. The row number is not used.
    GetItemControl(index, row);
}

ConstRCPtr<LBitmap> LCheckedListBox::GetItemIcon(int32_t index) const
{
    if (index < 0 || index >= GetItemCount())
        return ConstRCPtr<LBitmap>();
    // Skin icons take precedence over the item's own and repeat: with 3 icons, item 7 shows icon 7
    // % 3 = 1.
    if (m_icons.GetCount() > 0)
        return *m_icons.GetAt(uint32_t(index) % m_icons.GetCount());
    return m_checkedItems[size_t(index)].icon;
}

HRESULT LCheckedListBox::SetItemIcon(int32_t index, const ConstRCPtr<LBitmap>& icon)
{
    if (index < 0 || index >= GetItemCount())
        return E_FAIL;
    m_checkedItems[size_t(index)].icon = icon;
    int32_t row = -1;
    // Without rows there is nothing to refresh; GetItemControl reads the icon from the record when
    // a row is filled later.
    if (GetRowCount() > 0)
        GetItemControl(index, row);
    return S_OK;
}

void LCheckedListBox::SetCheckBoxesPassive(bool passive)
{
    // Kept as well as applied, because CreateItemControls gives the setting to rows made later.
    m_passive = passive;
    for (uint32_t row = GetRowCount(); row-- > 0;)
        if (LButton* box = CheckBoxOf(GetRowControl(int32_t(row)).Get()))
            box->m_passive = passive;
}

HRESULT LCheckedListBox::GetCheckBoxSize(int32_t& width, int32_t& height) const
{
    // Set before the checks, so a caller that ignores E_FAIL still gets a usable size.
    width = kDefaultCheckBoxSize;
    height = kDefaultCheckBoxSize;
    const RCPtr<LListBoxItem> first = GetRowControl(0);
    if (!first)
        return E_FAIL;
    const RCPtr<LControl>& box = first->GetChildControl(Text(kCheckBoxName));
    if (!box)
        return E_FAIL;
    width = RoundToInt(box->GetSize().x);
    height = RoundToInt(box->GetSize().y);
    return S_OK;
}

// ---------------------------------------------------------------- rows

LButton* LCheckedListBox::CheckBoxOf(const LControl* row)
{
    // The returned pointer holds no reference; a caller that may lose the row meanwhile must take
    // one.
    return row ? dynamic_cast<LButton*>(row->GetChildControl(Text(kCheckBoxName)).Get()) : nullptr;
}

void LCheckedListBox::ListenToCheckBox(LButton& box, bool autoToggle)
{
    // Rows can be made before Initialize has created the handler; Initialize registers their boxes
    // afterwards.
    if (!m_handler)
        return;
    const RCPtr<LNotificationDistributor> source(&box);
    // An auto-toggling box reports its press as a value change, otherwise the click itself is
    // listened to. One box has just one of the two registrations, or a single press would be
    // handled twice.
    if (autoToggle)
        m_handler->RegisterNotification(&LCheckedListBox::OnCheckBoxValueChanged, source, NID_VALUE_CHANGE, 0);
    else
        m_handler->RegisterNotification(&LCheckedListBox::OnCheckBoxClicked, source, NID_LEFT_CLICK, 0);
}

HRESULT LCheckedListBox::CreateItemControls()
{
    const HRESULT result = LListBox::CreateItemControls();
    // The row just made is the last one, so each call sets up a single box.
    const RCPtr<LListBoxItem> newest = GetRowControl(int32_t(GetRowCount()) - 1);
    LButton* box = CheckBoxOf(newest.Get());
    if (Failed(result) || !box)
        return result;
    // The box takes over the list's current modes, which may have been changed before this row
    // existed.
    box->m_passive = m_passive;
    box->SetAutoValueSet(m_autoToggle);
    if (auto* checkedRow = dynamic_cast<LCheckedListBoxItem*>(newest.Get()))
        checkedRow->SetCheckBoxFollowsLooks(false);
    ListenToCheckBox(*box, m_autoToggle);
    // The list box filled the row before its box was set up.
    int32_t row = -1;
    GetItemControl(GetItemIndexOfControl(newest.Get()), row);
    return result;
}

void LCheckedListBox::SetCheckBoxValueQuietly(LButton& box, double value)
{
    const RCPtr<LNotificationDistributor> source(&box);
    // In auto-toggle mode the list listens to value changes, so its own update would look like a
    // press: it would select the item and send NID_ITEM_CHECK_CHANGE. In click mode value changes
    // are not listened to and need no muting.
    if (m_autoToggle && m_handler && m_handler->IsMapped(&box, NID_VALUE_CHANGE)) {
        // The muting lasts until the end of this block, so the value must be set inside it.
        CAutoNotificationDisabler<LCheckedListBox> quiet(m_handler, source, NID_VALUE_CHANGE);
        box.SetNormalizedValue(value);
    } else {
        box.SetNormalizedValue(value);
    }
}

void LCheckedListBox::SetCheckBoxIcon(LButton& box, const ConstRCPtr<LBitmap>& icon)
{
    // The icon goes into every existing look, so it stays when the box changes its look.
    for (uint32_t look = box.GetLookCount(); look-- > 0;)
        if (box.GetLook(int32_t(look)))
            box.UpdateLook(icon, kIconPartCode, int32_t(look), true);
}

HRESULT LCheckedListBox::GetItemControl(int32_t item, int32_t& row)
{
    // The list box finds and fills the row; this override adds the check box. SetItemChecked,
    // SetItemIcon and CreateItemControls all rely on it to bring a box in step with its record.
    const HRESULT result = LListBox::GetItemControl(item, row);
    // A row of -1 means no row shows the item; the record alone then holds its state.
    if (Failed(result) || row == -1)
        return result;
    LButton* box = CheckBoxOf(GetRowControl(row).Get());
    if (!box)
        return result;
    // Keeps the box alive while its value, looks and visibility are being changed.
    const RCPtr<LButton> keep(box);
    if (item < GetItemCount()) {
        SetCheckBoxValueQuietly(*box, m_checkedItems[size_t(item)].checked ? 1.0 : 0.0);
        SetCheckBoxIcon(*box, GetItemIcon(item));
        box->SetVisible(true);
    } else {
        // A row past the last item has no record to read, so its box is cleared and hidden,
        // leaving no trace of an item shown there before.
        SetCheckBoxValueQuietly(*box, 0.0);
        SetCheckBoxIcon(*box, ConstRCPtr<LBitmap>());
        box->SetVisible(false);
    }
    return result;
}

// ---------------------------------------------------------------- presses of the boxes

int LCheckedListBox::OnCheckBoxValueChanged(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>&)
{
    return HandleCheckBoxPress(distributor, NID_ITEM_CHECK_CHANGE);
}

int LCheckedListBox::OnCheckBoxClicked(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>&)
{
    return HandleCheckBoxPress(distributor, NID_ITEM_CHECKBOX_CLICKED);
}

int LCheckedListBox::HandleCheckBoxPress(const RCPtr<LNotificationDistributor>& distributor, const WideChar* notificationName)
{
    auto* box = dynamic_cast<LControl*>(distributor.Get());
    if (!box)
        return 0;
    // The box is a child of its row, and the row tells which item it shows at the moment.
    const int32_t index = GetItemIndexOfControl(box->GetParent());
    if (index < 0 || index >= GetItemCount())
        return 0;
    // Holds a reference because listeners to the selection or check change may release the list.
    const RCPtr<LControl> self(this);
    // Read before the selection changes, which could refill the row and overwrite the value.
    const double value = box->GetNormalizedValue();
    const RCPtr<LIndexedDataWithValueParam> payload(new LIndexedDataWithValueParam(RCPtr<LRefCountedObject>(), index, value));
    // Half counts as checked, so a three-state box at 0.5 checks its item; the payload still
    // carries 0.5.
    const bool checked = value >= 0.5;
    // The count moves only on a real change, so it stays equal to the number of checked records.
    if (m_checkedItems[size_t(index)].checked != checked) {
        m_checkedItems[size_t(index)].checked = checked;
        m_checkedCount += checked ? 1 : -1;
    }
    SetSelectedIndex(index, index, !IsMultiSelect());
    // Sent last, so listeners already find the new check state, count and selection; the checked
    // combo box reads the count in its handler.
    SendControlNotification(notificationName, ConstRCPtr<LRefCountedObject>(payload.Get()));
    return 1;
}

void LCheckedListBox::SetCheckBoxesAutoToggle(bool on)
{
    // Setting the same mode again must not register every box a second time.
    if (on == m_autoToggle)
        return;
    // Stored before the loop; rows created later take their mode from here.
    m_autoToggle = on;
    for (uint32_t row = GetRowCount(); row-- > 0;) {
        LButton* box = CheckBoxOf(GetRowControl(int32_t(row)).Get());
        if (!box)
            continue;
        const RCPtr<LNotificationDistributor> source(box);
        box->SetAutoValueSet(on);
        // The registration to remove belongs to the mode being left: clicks when turning
        // auto-toggle on, value changes when turning it off.
        const WideChar* old = on ? NID_LEFT_CLICK : NID_VALUE_CHANGE;
        if (m_handler)
            m_handler->UnregisterNotification(box, old);
        // The old registration is removed from the handler's map and from the client before the
        // new one is added, so a press reaches only one of the two handlers.
        LNotificationClient::RemoveRegistration(source, old);
        ListenToCheckBox(*box, on);
    }
}

} // namespace KX
