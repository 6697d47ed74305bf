#include "Panel/UI/EditorMixerSettings.h"

#include "KXFramework/ControlBase/ControlNotifications.h"
#include "Panel/Engine/ParamValueConversion.h"

namespace KX {

namespace {

constexpr const char* kInitializeName = "KX::LEditorMixerSettings::Initialize";
constexpr const char* kSourcePath = "ZirazoEditor/Panel/UI/EditorMixerSettings";

struct KnobRow {
    const char16_t* name;
    int32_t errorLine;
};
// Binding order and parameter order at once.
constexpr KnobRow kKnobRows[LEditorMixerSettings::kOwnParamCount] = {
    {u"osc1Knob", 40}, {u"osc2Knob", 41}, {u"subOscKnob", 42}, {u"noiseKnob", 43}};

// The patch gives the levels as osc1, sub oscillator, osc2, noise: the knob offset of each item.
constexpr uint32_t kResetItemOffsets[LEditorMixerSettings::kOwnParamCount] = {0, 2, 1, 3};

} // namespace

LEditorMixerSettings::~LEditorMixerSettings()
{
    for (auto it = m_knobs.rbegin(); it != m_knobs.rend(); ++it)
        *it = RCPtr<LEditorKnob>();
}

HRESULT LEditorMixerSettings::Initialize()
{
    HRESULT result = S_OK;
    if (!BeginInitialize(result))
        return result;
    for (uint32_t offset = 0; offset < kOwnParamCount; ++offset)
        m_knobs[offset] = BindSectionChild<LEditorKnob>(*this, kKnobRows[offset].name,
            {kInitializeName, kSourcePath, kKnobRows[offset].errorLine});
    for (const RCPtr<LEditorKnob>& knob : m_knobs)
        Listen(knob, NID_VALUE_CHANGE, &LEditorMixerSettings::OnKnobValueChangedNotification);
    return S_OK;
}

int LEditorMixerSettings::OnKnobValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
    const RCPtr<LNotification>& notification)
{
    double value = 0.0;
    if (!ReadNotifiedValue(notification, value))
        return 1;
    for (uint32_t offset = 0; offset < kOwnParamCount; ++offset)
        if (static_cast<LNotificationDistributor*>(m_knobs[offset].Get()) == distributor.Get()) {
            RequestOwnParamValue(offset, value);
            break;
        }
    return 1;
}

int32_t LEditorMixerSettings::SetParamValueLocal(const Key& key, const Value& value, bool)
{
    const uint32_t offset = OffsetOf(key);
    if (offset < kOwnParamCount && m_knobs[offset])
        m_knobs[offset]->SetNormalizedValue(ParamValueToControlValue(key, value));
    return 0;
}

HRESULT LEditorMixerSettings::SetKnobResetValues(std::span<const float> values)
{
    if (values.size() != kOwnParamCount)
        return E_INVALIDARG;
    for (uint32_t item = 0; item < kOwnParamCount; ++item)
        if (const RCPtr<LEditorKnob>& knob = m_knobs[kResetItemOffsets[item]])
            knob->SetResetValue(values[item]);
    return S_OK;
}

} // namespace KX
