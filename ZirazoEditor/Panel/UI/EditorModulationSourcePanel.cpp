#include "Panel/UI/EditorModulationSourcePanel.h"

#include "KXFramework/ControlBase/ControlNotifications.h"
#include "KXFramework/Controls/ListBox.h"
#include "Panel/Engine/ParamValueConversion.h"

#include <cmath>

namespace KX {

namespace {

constexpr const char* kInitializeName = "KX::LEditorModulationSourcePanel::Initialize";
constexpr const char* kSourcePath = "ZirazoEditor/Panel/UI/EditorModulationSourcePanel";

} // namespace

LEditorModulationSourcePanel::~LEditorModulationSourcePanel() = default;

HRESULT LEditorModulationSourcePanel::Initialize()
{
    HRESULT result = S_OK;
    if (!BeginInitialize(result))
        return result;
    m_destination = RequireChild<LComboBox>(*this, u"destinationComboBox", {kInitializeName, kSourcePath, 39});
    m_amount = RequireChild<LEditorKnob>(*this, u"amountKnob", {kInitializeName, kSourcePath, 40});
    Listen(m_destination, NID_SELECTION_CHANGE, &LEditorModulationSourcePanel::OnComboBoxSelectionChangedNotification);
    Listen(m_amount, NID_VALUE_CHANGE, &LEditorModulationSourcePanel::OnKnobValueChangedNotification);
    return S_OK;
}

int LEditorModulationSourcePanel::OnComboBoxSelectionChangedNotification(const RCPtr<LNotificationDistributor>&,
    const RCPtr<LNotification>&)
{
    const int32_t index = m_destination ? m_destination->GetSelectedIndex() : -1;
    if (index >= 0)
        RequestOwnParamValue(eDestination, static_cast<double>(index));
    return 1;
}

int LEditorModulationSourcePanel::OnKnobValueChangedNotification(const RCPtr<LNotificationDistributor>&,
    const RCPtr<LNotification>& notification)
{
    double value = 0.0;
    if (ReadNotifiedValue(notification, value))
        RequestOwnParamValue(eAmount, value);
    return 1;
}

int32_t LEditorModulationSourcePanel::SetParamValueLocal(const Key& key, const Value& value, bool)
{
    const double x = ParamValueToControlValue(key, value);
    switch (OffsetOf(key)) {
    case eDestination:
        if (m_destination)
            m_destination->SetSelectedIndex(static_cast<int32_t>(std::trunc(x)));
        break;
    case eAmount:
        if (m_amount)
            m_amount->SetNormalizedValue(x);
        break;
    default:
        break;
    }
    return 0;
}

HRESULT LEditorModulationSourcePanel::SetKnobResetValues(std::span<const float> values)
{
    if (values.size() != 1)
        return E_INVALIDARG;
    if (m_amount)
        m_amount->SetResetValue((values[0] + 1.0) * 0.5);
    return S_OK;
}

} // namespace KX
