/*
 * Reflects the check states of a drop-down list on the closed combo box: in its look, its check
 * box and its icon. Initialize finds the list and registers for its check changes. A press in the
 * list then arrives in OnItemCheckChange, which updates the combo and passes the notification on,
 * while a program's change goes through SetItemChecked and notifies nobody. Both read the list's
 * checked count, as the combo keeps no check states of its own.
 */
#include "KXFramework/Controls/List/CheckedComboBox.h"

#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/List/CheckedListBox.h"
#include "KXFramework/Controls/MultiStateButton.h"

namespace KX {

namespace {

constexpr char16_t kListBoxName[] = u"listBox";
// UpdateLook's part code for the selected item's icon on the box.
constexpr int32_t kIconPartCode = 0;
// A multi-state box of three states shows none, some or all checked.
constexpr double kThreeStateMaximum = 2.0;

} // namespace

LCheckedComboBox::~LCheckedComboBox() = default;

HRESULT LCheckedComboBox::Initialize()
{
    m_checkedListBox = RCPtr<LCheckedListBox>(dynamic_cast<LCheckedListBox*>(GetChildControl(Text(kListBoxName)).Get()));
    // The list box is tested last, so the combo box still initialises when "listBox" is missing or
    // of another class.
    if (LComboBox::Initialize() < 0 || !m_checkedListBox)
        return E_FAIL;
    const RCPtr<LButton> box = GetCheckBox();
    if (box)
        box->SetUsesParentToolTip(true);
    m_checkedListBox->SetMenuMode(true);
    // Only icons from the list's skin count here; icons set per item with SetItemIcon do not make
    // the box passive.
    if (m_checkedListBox->GetIconCount() > 0) {
        m_checkBoxPassive = true;
        if (box)
            box->m_passive = true;
    }
    // The handler must exist before anything can be registered with it.
    CreateHandler();
    m_handler->RegisterNotification(&LCheckedComboBox::OnItemCheckChange,
        RCPtr<LNotificationDistributor>(m_checkedListBox.Get()), NID_ITEM_CHECK_CHANGE);
    return S_OK;
}

void LCheckedComboBox::PostInitialize()
{
    const int32_t selected = GetSelectedIndex();
    ShowIconOnCheckBox(m_checkedListBox && selected >= 0 ? m_checkedListBox->GetItemIcon(selected) : ConstRCPtr<LBitmap>());
    LComboBox::PostInitialize();
}

LControl::Text LCheckedComboBox::GetLookName(uint32_t index) const
{
    // Indexes 0 to 13 come from the table; higher ones go straight to LControl.
    if (index < std::size(kLookNames))
        return Text(kLookNames[index]);
    return LControl::GetLookName(index);
}

// ---------------------------------------------------------------- the box

RCPtr<LButton> LCheckedComboBox::GetCheckBox() const
{
    return RCPtr<LButton>(dynamic_cast<LButton*>(GetChildControl(Text(kCheckBoxName)).Get()));
}

bool LCheckedComboBox::IsCheckBoxMultiState() const
{
    return dynamic_cast<LMultiStateButton*>(GetChildControl(Text(kCheckBoxName)).Get()) != nullptr;
}

HRESULT LCheckedComboBox::GetCheckBoxSize(int32_t& width, int32_t& height) const
{
    if (!m_checkedListBox)
        return E_FAIL;
    return m_checkedListBox->GetCheckBoxSize(width, height);
}

void LCheckedComboBox::SetCheckBoxPassive(bool passive)
{
    m_checkBoxPassive = passive;
    if (const RCPtr<LButton> box = GetCheckBox())
        box->m_passive = passive;
}

HRESULT LCheckedComboBox::SetItemIcon(int32_t index, const ConstRCPtr<LBitmap>& icon)
{
    if (!m_checkedListBox)
        return E_FAIL;
    return m_checkedListBox->SetItemIcon(index, icon);
}

void LCheckedComboBox::ShowCheckedShare(int32_t checked, int32_t count)
{
    const RCPtr<LButton> box = GetCheckBox();
    // Only a multi-state box whose range ends at exactly 2 is touched; other boxes keep their
    // value.
    if (!box || !IsCheckBoxMultiState() || box->GetRangeMaximum() != kThreeStateMaximum)
        return;
    // None is tested before all, so an empty list (0 of 0) shows as none. With 5 items, 2 checked
    // give 0.5 and 5 give 1.
    box->SetNormalizedValue(checked == 0 ? 0.0 : checked == count ? 1.0 : 0.5);
}

void LCheckedComboBox::ShowIconOnCheckBox(const ConstRCPtr<LBitmap>& icon)
{
    const RCPtr<LButton> box = GetCheckBox();
    if (!box)
        return;
    // Each look carries its own icon, so all existing looks are updated; otherwise the icon would
    // change with the box's look.
    for (uint32_t look = box->GetLookCount(); look-- > 0;)
        if (box->GetLook(int32_t(look)))
            box->UpdateLook(icon, kIconPartCode, int32_t(look), true);
}

// ---------------------------------------------------------------- check changes

int LCheckedComboBox::OnItemCheckChange(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    if (!m_checkedListBox)
        return 1;
    // Holds a reference in case a listener releases the combo during the notification.
    const RCPtr<LControl> self(this);
    const int32_t checked = m_checkedListBox->GetCheckedCount();
    ShowCheckedShare(checked, m_checkedListBox->GetItemCount());
    // A press changes one item, so the signalled looks can only start or end when the new count is
    // 1 or 0. Going from 4 to 5 needs no new look unless the box is multi-state.
    if (checked <= 1 || IsCheckBoxMultiState())
        UpdateComboLook();
    SendControlNotification(NID_ITEM_CHECK_CHANGE, notification ? notification->GetPayload() : ConstRCPtr<LRefCountedObject>());
    return 1;
}

void LCheckedComboBox::SetItemChecked(int32_t index, bool checked)
{
    if (!m_checkedListBox)
        return;
    const int32_t count = m_checkedListBox->GetItemCount();
    const int32_t before = m_checkedListBox->GetCheckedCount();
    m_checkedListBox->SetItemChecked(index, checked);
    const int32_t after = m_checkedListBox->GetCheckedCount();
    // An equal count means the index was out of range or the item already had that state.
    if (after == before)
        return;
    ShowCheckedShare(after, count);
    // A multi-state box also needs a refresh when the list becomes fully checked or stops being
    // so, as when 3 of 4 become 4 of 4.
    const bool multiStateEdge = IsCheckBoxMultiState() && (before == count || after == count);
    if (after == 0 || before == 0 || multiStateEdge)
        UpdateComboLook();
}

// ---------------------------------------------------------------- items, selection and looks

HRESULT LCheckedComboBox::SetItemCount(int32_t count)
{
    const HRESULT result = LComboBox::SetItemCount(count);
    UpdateComboLook();
    return result;
}

int32_t LCheckedComboBox::SetSelectedIndex(int32_t index)
{
    if (const RCPtr<LButton> box = GetCheckBox()) {
        ConstRCPtr<LBitmap> icon;
        // An index outside the list, such as -1, clears the icon but leaves the box's value alone.
        if (m_checkedListBox && index >= 0 && index < m_checkedListBox->GetItemCount()) {
            box->SetNormalizedValue(m_checkedListBox->IsItemChecked(index) ? 1.0 : 0.0);
            icon = m_checkedListBox->GetItemIcon(index);
        }
        ShowIconOnCheckBox(icon);
    }
    return LComboBox::SetSelectedIndex(index);
}

HRESULT LCheckedComboBox::UpdateComboLook()
{
    const bool signalled = m_checkedListBox && m_checkedListBox->GetCheckedCount() > 0;
    // The signalled looks repeat the plain ones in the same order, so look 2 (closed, hover)
    // becomes 9 while anything is checked.
    const int32_t look = ChooseLook(IsEnabled(true), IsDroppedDown(), HasOrContainsFocus(), IsHovered())
        + (signalled ? kSignalledLooks : 0);
    // A skin with too few looks keeps the look it is showing; the unsigned cast rejects negative
    // numbers too.
    if (uint32_t(look) < GetLookCount())
        ShowLook(look);
    return S_OK;
}

} // namespace KX
