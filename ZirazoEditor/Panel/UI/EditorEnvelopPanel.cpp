#include "Panel/UI/EditorEnvelopPanel.h"

#include "KXFramework/ControlBase/ControlNotifications.h"
#include "Panel/Engine/ParamValueConversion.h"

namespace KX {

namespace {

constexpr const char* kInitializeName = "KX::LEditorEnvelopPanel::Initialize";
constexpr const char* kSourcePath = "ZirazoEditor/Panel/UI/EditorEnvelopPanel";

struct KnobRow {
    const char16_t* name;
    int32_t errorLine;
};
// Binding order and parameter order at once.
constexpr KnobRow kKnobRows[LEditorEnvelopPanel::kOwnParamCount] = {
    {u"attackKnob", 39}, {u"decayKnob", 40}, {u"sustainKnob", 41}, {u"releaseKnob", 42}};

} // namespace

LEditorEnvelopPanel::~LEditorEnvelopPanel()
{
    for (auto it = m_knobs.rbegin(); it != m_knobs.rend(); ++it)
        *it = RCPtr<LEditorKnob>();
}

HRESULT LEditorEnvelopPanel::Initialize()
{
    HRESULT result = S_OK;
    if (!BeginInitialize(result))
        return result;
    for (uint32_t offset = 0; offset < kOwnParamCount; ++offset) {
        // A knob first, then an editor knob: a plain knob of the descriptor is refused as well.
        RCPtr<LKnob> knob = BindSectionChild<LKnob>(*this, kKnobRows[offset].name,
            {kInitializeName, kSourcePath, kKnobRows[offset].errorLine});
        m_knobs[offset] = RCPtr<LEditorKnob>(dynamic_cast<LEditorKnob*>(knob.Get()));
        if (!m_knobs[offset])
            ThrowChildControlNotFound({kInitializeName, kSourcePath, kKnobRows[offset].errorLine});
    }
    for (const RCPtr<LEditorKnob>& knob : m_knobs)
        Listen(knob, NID_VALUE_CHANGE, &LEditorEnvelopPanel::OnKnobValueChangedNotification);
    return S_OK;
}

int LEditorEnvelopPanel::OnKnobValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
    const RCPtr<LNotification>& notification)
{
    double value = 0.0;
    if (ReadNotifiedValue(notification, value))
        RequestFromSource({{m_knobs[0].Get(), 0}, {m_knobs[1].Get(), 1}, {m_knobs[2].Get(), 2}, {m_knobs[3].Get(), 3}},
            distributor, value);
    return 1;
}

int32_t LEditorEnvelopPanel::SetParamValueLocal(const Key& key, const Value& value, bool)
{
    const uint32_t offset = OffsetOf(key);
    if (offset < kOwnParamCount && m_knobs[offset])
        m_knobs[offset]->SetNormalizedValue(ParamValueToControlValue(key, value));
    return 0;
}

HRESULT LEditorEnvelopPanel::SetKnobResetValues(std::span<const float> values)
{
    if (values.size() != kOwnParamCount)
        return E_INVALIDARG;
    for (uint32_t item = 0; item < kOwnParamCount; ++item)
        if (m_knobs[item])
            m_knobs[item]->SetResetValue(values[item]);
    return S_OK;
}

} // namespace KX
