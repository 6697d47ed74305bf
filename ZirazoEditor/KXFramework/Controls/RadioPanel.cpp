#include "KXFramework/Controls/RadioPanel.h"

#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/ControlBase/Windowing/KeyParam.h"
#include "KXFramework/Controls/KnobValueSteps.h"
#include "KXFramework/ObjectBase/Holder.h"

namespace KX {

LRadioButtonPanel::~LRadioButtonPanel() = default;

HRESULT LRadioButtonPanel::Initialize()
{
    const HRESULT result = LPanel::Initialize();
    CreateHandler();
    // The group is the button children in tab order, fixed from here on.
    for (uint32_t index = 0; index < GetChildCount(); ++index)
        if (auto* button = dynamic_cast<LButton*>(GetChildAt(index, kTabOrder).Get()))
            JoinGroup(RCPtr<LButton>(button));
    m_suppressSelectionChange = true;
    if (m_buttons.GetCount() > 0)
        (*m_buttons.GetAt(0))->SetChecked(true);
    m_suppressSelectionChange = false;
    (void)result;
    return S_OK;
}

void LRadioButtonPanel::JoinGroup(const RCPtr<LButton>& button)
{
    // A multi-state button refuses to be a radio button and still joins.
    button->SetIsRadio(true);
    button->SetAutoValueSet(true);
    m_buttons.Add(button);
    m_handler->RegisterNotification(&LRadioButtonPanel::OnButtonValueChange,
        RCPtr<LNotificationDistributor>(button.Get()), NID_VALUE_CHANGE);
}

int32_t LRadioButtonPanel::GetSelectedIndex() const
{
    for (uint32_t index = 0; index < m_buttons.GetCount(); ++index)
        if ((*m_buttons.GetAt(index))->GetNormalizedValue() >= 0.5)
            return int32_t(index);
    return -1;
}

HRESULT LRadioButtonPanel::SetSelectedIndex(int32_t index)
{
    if (uint32_t(index) >= m_buttons.GetCount())
        return E_FAIL;
    (*m_buttons.GetAt(uint32_t(index)))->SetChecked(true);
    return S_OK;
}

HRESULT LRadioButtonPanel::OnKeyHook(const RCPtr<LKeyParam>& key)
{
    if (!key)
        return S_FALSE;
    const int32_t step = ValueSteps::OptionArrowStep(key->GetKeyCode());
    if (step == 0)
        return S_FALSE;
    const int32_t selected = GetSelectedIndex();
    const int32_t next = selected < 0 ? NextEnabledButton(-1, 1) : NextEnabledButton(selected, step);
    if (next >= 0)
        SetSelectedIndex(next);
    return S_OK;
}

int32_t LRadioButtonPanel::NextEnabledButton(int32_t from, int32_t step) const
{
    for (int32_t index = from + step; index >= 0 && uint32_t(index) < m_buttons.GetCount(); index += step)
        if ((*m_buttons.GetAt(uint32_t(index)))->IsEnabled(false))
            return index;
    return -1;
}

// A button turning off reports nothing (ReportButtonTurnedOn), so no selection goes out.
void LRadioButtonPanel::ClearSelection()
{
    for (uint32_t index = 0; index < m_buttons.GetCount(); ++index)
        (*m_buttons.GetAt(index))->SetChecked(false);
}

// The radio switch-off of the others runs before the switched-on button's own NID_VALUE_CHANGE,
// so the first button on is the one just switched on and a click gives one notification.
int LRadioButtonPanel::OnButtonValueChange(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>&)
{
    if (!m_suppressSelectionChange)
        ReportButtonTurnedOn(distributor.Get());
    return 1;
}

void LRadioButtonPanel::ReportButtonTurnedOn(const LNotificationDistributor* distributor)
{
    const auto* button = dynamic_cast<const LButton*>(distributor);
    if (!button || button->GetNormalizedValue() < 0.5)
        return;
    const RCPtr<LHolder<unsigned int>> selected(new LHolder<unsigned int>());
    **selected = uint32_t(GetSelectedIndex());
    ValueSteps::Send(*this, kSelectionChange, ConstRCPtr<LRefCountedObject>(selected));
}

HRESULT LRadioButtonPanel::ReleaseInternalReferences()
{
    m_buttons.SetCount(0);
    return LPanel::ReleaseInternalReferences();
}

} // namespace KX
