#include "Panel/UI/EditorEnvelopPanel.h"

namespace KX {

namespace {

// Binding order and parameter order at once.
constexpr SectionRow kEnvelopeRows[] = {
    {IEnvelope::eAttack, SectionControl::Knob, 39},
    {IEnvelope::eDecay, SectionControl::Knob, 40},
    {IEnvelope::eSustain, SectionControl::Knob, 41},
    {IEnvelope::eRelease, SectionControl::Knob, 42},
};

} // namespace

const SectionTable& LEditorEnvelopPanel::ControlTable()
{
    static constexpr SectionTable kTable{LEnvelope::kFirstParamID, kEnvelopeRows, "KX::LEditorEnvelopPanel::Initialize",
        "ZirazoEditor/Panel/UI/EditorEnvelopPanel"};
    return kTable;
}

HRESULT LEditorEnvelopPanel::SetKnobResetValues(std::span<const float> values)
{
    if (values.size() != kOwnParamCount)
        return E_INVALIDARG;
    for (uint32_t item = 0; item < kOwnParamCount; ++item)
        if (const RCPtr<LEditorKnob> knob = GetKnob(item))
            knob->SetResetValue(values[item]);
    return S_OK;
}

} // namespace KX
