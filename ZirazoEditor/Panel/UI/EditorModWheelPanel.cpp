#include "Panel/UI/EditorModWheelPanel.h"

#include "KXFramework/ControlBase/ControlNotifications.h"
#include "Panel/Engine/ParamValueConversion.h"

namespace KX {

LEditorModWheelPanel::~LEditorModWheelPanel() = default;

HRESULT LEditorModWheelPanel::Initialize()
{
    HRESULT result = S_OK;
    if (!BeginInitialize(result))
        return result;
    m_wheel = RequireChild<LEditorKnob>(*this, u"modWheel",
        {"KX::LEditorModWheelPanel::Initialize", "ZirazoEditor/Panel/UI/EditorModWheelPanel", 39});
    Listen(m_wheel, NID_VALUE_CHANGE, &LEditorModWheelPanel::OnKnobValueChangedNotification);
    return S_OK;
}

int LEditorModWheelPanel::OnKnobValueChangedNotification(const RCPtr<LNotificationDistributor>&,
    const RCPtr<LNotification>& notification)
{
    double value = 0.0;
    if (ReadNotifiedValue(notification, value))
        RequestOwnParamValue(0, value);
    return 0;
}

int32_t LEditorModWheelPanel::SetParamValueLocal(const Key& key, const Value& value, bool)
{
    if (GetKeyParamID(key) != GetFirstParamID())
        return E_INVALIDARG;
    if (m_wheel)
        m_wheel->SetNormalizedValue(ParamValueToControlValue(key, value));
    return 0;
}

HRESULT LEditorModWheelPanel::SetKnobResetValues(std::span<const float> values)
{
    if (values.size() != kOwnParamCount)
        return E_INVALIDARG;
    if (m_wheel)
        m_wheel->SetResetValue(values[0]);
    return S_OK;
}

} // namespace KX
