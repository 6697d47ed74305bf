// The checked row: its check box, the check box's looks and the hover it lends the row.

#include "KXFramework/Controls/List/CheckedListBoxItem.h"

#include "KXFramework/ControlBase/Control/ControlConditions.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/Notification/Notification.h"

namespace KX {

using namespace ControlConditions;

namespace {

// The child is looked up by this exact name, so a skin that calls its check box anything else gets
// a row without one.
constexpr char16_t kCheckBoxName[] = u"checkBox";
constexpr char16_t kSetCheckBoxText[] = u"SET_CHECKBOX_CONTROL_TEXT";

} // namespace

LCheckedListBoxItem::~LCheckedListBoxItem() = default;

// A row whose skin has no check box child still initializes with the base's result. m_checkBox
// then stays null, which is why the other methods test it before use.
HRESULT LCheckedListBoxItem::Initialize()
{
    const HRESULT result = LListBoxItem::Initialize();
    CreateHandler();
    m_checkBox = GetChildControl(Text(kCheckBoxName));
    Text value;
    // Both conditions must hold: a missing parameter, or one that does not read as true, leaves
    // the check box's text alone in SetItem.
    m_setCheckBoxText = FindCreateParam(Text(kSetCheckBoxText), value) && IsTrueText(value);
    if (m_checkBox) {
        m_handler->RegisterNotification(&LCheckedListBoxItem::OnCheckBoxHoverChange,
            RCPtr<LNotificationDistributor>(m_checkBox.Get()), NID_HOVER_CONDITION_CHANGE);
        m_checkBox->SetNotFocusable(true);
        m_checkBox->SetUsesParentToolTip(true);
    }
    return result;
}

int LCheckedListBoxItem::OnCheckBoxHoverChange(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    const auto* conditions = notification ? dynamic_cast<const LConditionsParam*>(notification->GetPayload().Get()) : nullptr;
    // Only the step from not hovered to hovered makes the row hot. Leaving, a change with kHover
    // set both before and after, or a payload of another type all give false and clear it.
    const bool entered = conditions && (conditions->m_currentConditions & kHover) != 0
        && (conditions->m_previousConditions & kHover) == 0;
    SetHot(entered);
    return 0;
}

HRESULT LCheckedListBoxItem::SetItem(const LListBox::Item& record, bool updateNow)
{
    if (record.IsEmpty())
        HideCheckBoxForEmptyRecord();
    const HRESULT result = LListBoxItem::SetItem(record, updateNow);
    // The text is asked for after the base has been given the record, so the check box is not
    // handed the previous record's text.
    if (m_setCheckBoxText && m_checkBox)
        m_checkBox->SetText(GetDisplayText());
    return result;
}

// A row past the last item shows no icon and no check box.
void LCheckedListBoxItem::HideCheckBoxForEmptyRecord()
{
    if (!m_checkBox)
        return;
    for (uint32_t look = 0; look < m_checkBox->GetLookCount(); ++look)
        if (const RCPtr<LLook>& present = m_checkBox->GetLook(int32_t(look)))
            present->SetOverlayPart(ConstRCPtr<LVisualPart>());
    m_checkBox->SetVisible(false);
}

bool LCheckedListBoxItem::ShowLookWithCheckBox(int32_t look, bool flag)
{
    // The check box's result is joined with "&& ok" at the end, so its step runs even when the
    // row's own look failed. With ok in front, a failed row would skip the check box.
    bool ok = Succeeded(ShowLook(look));
    if (IsInitialized() && m_checkBoxFollowsLooks && m_checkBox)
        ok = Succeeded(flag ? m_checkBox->ShowLook(look) : m_checkBox->SetLookOpacity(uint32_t(look), 1.0f, false)) && ok;
    return ok;
}

HRESULT LCheckedListBoxItem::ShowCheckBoxLook(int32_t look, bool flag)
{
    // S_FALSE is a success code, so a caller that tests only for failure cannot tell this case
    // from a look that was shown.
    if (!IsInitialized() || !m_checkBox)
        return S_FALSE;
    return flag ? m_checkBox->ShowLook(look) : m_checkBox->SetLookOpacity(uint32_t(look), 1.0f, false);
}

} // namespace KX
