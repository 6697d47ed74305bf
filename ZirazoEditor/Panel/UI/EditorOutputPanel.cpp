#include "Panel/UI/EditorOutputPanel.h"

#include "KXFramework/ControlBase/ControlNotifications.h"
#include "Panel/Engine/ParamValueConversion.h"

namespace KX {

LEditorOutputPanel::~LEditorOutputPanel() { m_volume = RCPtr<LEditorKnob>(); }

HRESULT LEditorOutputPanel::Initialize()
{
    HRESULT result = S_OK;
    if (!BeginInitialize(result))
        return result;
    m_volume = RequireChild<LEditorKnob>(*this, u"volumeKnob",
        {"KX::LEditorOutputPanel::Initialize", "ZirazoEditor/Panel/UI/EditorOutputPanel", 38});
    Listen(m_volume, NID_VALUE_CHANGE, &LEditorOutputPanel::OnKnobValueChangedNotification);
    return S_OK;
}

int LEditorOutputPanel::OnKnobValueChangedNotification(const RCPtr<LNotificationDistributor>&,
    const RCPtr<LNotification>& notification)
{
    double value = 0.0;
    if (ReadNotifiedValue(notification, value))
        RequestOwnParamValue(eVolume, value);
    return 1;
}

int32_t LEditorOutputPanel::SetParamValueLocal(const Key& key, const Value& value, bool)
{
    if (OffsetOf(key) == eVolume && m_volume)
        m_volume->SetNormalizedValue(ParamValueToControlValue(key, value));
    return 0;
}

HRESULT LEditorOutputPanel::SetKnobResetValues(std::span<const float> values)
{
    if (values.size() != kOwnParamCount)
        return E_INVALIDARG;
    if (m_volume)
        m_volume->SetResetValue(values[0]);
    return S_OK;
}

} // namespace KX
