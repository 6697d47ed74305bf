/*
 * Keeps one normalized value in step between a drop-down control and the slider in its panel. A
 * move of the slider reaches the control through OnSliderValueChange, while a value set on the
 * control is passed to the slider first. OnValueChanged then copies the value to the slider again
 * and rewrites the shown text. The panel is found once, in Initialize; without it the control
 * still initializes, but has no slider and cannot open.
 */
#include "KXFramework/Controls/List/ComboSlider.h"

#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/ControlBase/Windowing/KeyCode.h"
#include "KXFramework/Controls/List/ComboView.h"
#include "KXFramework/Controls/Panel.h"
#include "KXFramework/Controls/Slider.h"

#include <algorithm>

namespace KX {

LComboSlider::~LComboSlider() = default;

HRESULT LComboSlider::Initialize()
{
    if (LDropDownControl::Initialize() < 0)
        return E_FAIL;
    m_dropDownPanel = RCPtr<LPanel>(dynamic_cast<LPanel*>(GetChildControl(Text(kPanelName)).Get()));
    if (!m_dropDownPanel)
        return S_OK;
    m_dropDownPanel->SetVisible(false);
    CreateHandler();
    const RCPtr<LSlider> slider = GetSlider();
    // Without a slider there is no distributor, and the registration is refused.
    m_handler->RegisterNotification(&LComboSlider::OnSliderValueChange, RCPtr<LNotificationDistributor>(slider.Get()),
        NID_VALUE_CHANGE);
    // This makes the slider report the end of a drag too, the case in which OnSliderValueChange
    // may find both values equal.
    if (slider)
        slider->notifyOnDragEnd = true;
    return S_OK;
}

void LComboSlider::PostInitialize()
{
    LDropDownControl::PostInitialize();
    if (m_dropDownPanel)
        m_dropDownPanel->SetVisible(false);
}

RCPtr<LSlider> LComboSlider::GetSlider() const
{
    if (!m_dropDownPanel)
        return RCPtr<LSlider>();
    return RCPtr<LSlider>(dynamic_cast<LSlider*>(m_dropDownPanel->GetChildControl(Text(kSliderName)).Get()));
}

// Owners hear of every slider change, and of every drag's end even when nothing changed.
int LComboSlider::OnSliderValueChange(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    const RCPtr<LSlider> slider = GetSlider();
    if (!slider)
        return 1;
    const RCPtr<LControl> self(this);
    // The base's setter is called directly, since the override would write the value back to the
    // slider it came from. No notification is sent from here in this case.
    if (slider->GetNormalizedValue() != GetNormalizedValue()) {
        LControl::SetNormalizedValue(slider->GetNormalizedValue());
        return 1;
    }
    // Both values are equal, as when a drag that began at 0.5 ends at 0.5. Setting the value would
    // change nothing, so the notification is sent by hand, with the normalized and the converted
    // value.
    const RCPtr<LValueParam> payload(new LValueParam(GetNormalizedValue(), NormalizedToValue(GetNormalizedValue())));
    SendControlNotification(NID_VALUE_CHANGE, ConstRCPtr<LRefCountedObject>(payload));
    return 1;
}

// ---------------------------------------------------------------- the value

double LComboSlider::SetNormalizedValue(double value)
{
    if (const RCPtr<LSlider> slider = GetSlider())
        slider->SetNormalizedValue(value);
    return LControl::SetNormalizedValue(value);
}

void LComboSlider::OnValueChanged()
{
    if (const RCPtr<LSlider> slider = GetSlider())
        slider->SetNormalizedValue(GetNormalizedValue());
    SetText(ComboParts::ValueText(*this));
}

// ---------------------------------------------------------------- the drop-down panel

bool LComboSlider::IsDroppedDown() const
{
    return ComboParts::IsPartShown(m_dropDownPanel.Get());
}

HRESULT LComboSlider::ShowDropDown(bool open)
{
    if (!m_dropDownPanel)
        return E_FAIL;
    const RCPtr<LControl> self(this);
    if (open) {
        // The panel is fitted to the root's width before it is placed, so that placing works with
        // the corrected panel. Closing needs neither step.
        ComboParts::KeepInsideRootWidth(*this, *m_dropDownPanel, 1.0, false);
        PlaceDropDown();
    }
    m_dropDownPanel->SetVisible(open);
    return S_OK;
}

RCPtr<LControl> LComboSlider::GetDropDownControl() const
{
    return RCPtr<LControl>(m_dropDownPanel.Get());
}

int32_t LComboSlider::GetDropDownHeight(float availableSpace) const
{
    // The smaller height wins and its fraction is cut off: with 300 available, a panel 180.5 high
    // gives 180.
    return m_dropDownPanel ? int32_t(std::min(double(availableSpace), m_dropDownPanel->GetSize().y)) : 0;
}

// ---------------------------------------------------------------- looks and keys

void LComboSlider::OnConditionsChanged(const RCPtr<LConditionsParam>& conditions)
{
    const RCPtr<LControl> self(this);
    LDropDownControl::OnConditionsChanged(conditions);
    ComboParts::ShowConditionLook(*this);
}

HRESULT LComboSlider::OnKeyHook(const RCPtr<LKeyParam>& key)
{
    // A null key is read as code 0, which matches none of the keys below and ends in S_FALSE.
    const uint32_t code = key ? key->m_key.PressCode() : 0u;
    const bool open = IsDroppedDown();
    if (!open && (code == KeyCode::KeyDownCode(VirtualKeys::kDown) || code == KeyCode::KeyDownCode(VirtualKeys::kReturn))) {
        ShowDropDown(true);
        return S_OK;
    }
    if (open && code == KeyCode::KeyDownCode(VirtualKeys::kEscape)) {
        ShowDropDown(false);
        return S_OK;
    }
    return S_FALSE;
}

HRESULT LComboSlider::OnKeyDown(const RCPtr<LKeyParam>& key)
{
    // Unlike Escape, which is used up here, other keys and a null key go on to the base.
    if (!key || key->m_key.PressCode() != KeyCode::KeyDownCode(VirtualKeys::kEscape))
        return LDropDownControl::OnKeyDown(key);
    ShowDropDown(false);
    return S_OK;
}

} // namespace KX
