#include "Panel/UI/EditorMixerSettings.h"

namespace KX {

namespace {

// Binding order and parameter order at once.
constexpr SectionRow kMixerRows[] = {
    {IMixer::eOsc1Level, SectionControl::Knob, 40},
    {IMixer::eOsc2Level, SectionControl::Knob, 41},
    {IMixer::eSubOscLevel, SectionControl::Knob, 42},
    {IMixer::eNoiseLevel, SectionControl::Knob, 43},
};

// The patch gives the levels as osc1, sub oscillator, osc2, noise: the knob offset of each item.
constexpr uint32_t kResetItemOffsets[LEditorMixerSettings::kOwnParamCount] = {0, 2, 1, 3};

} // namespace

const SectionTable& LEditorMixerSettings::ControlTable()
{
    static constexpr SectionTable kTable{LMixer::kFirstParamID, kMixerRows, "KX::LEditorMixerSettings::Initialize",
        "ZirazoEditor/Panel/UI/EditorMixerSettings"};
    return kTable;
}

HRESULT LEditorMixerSettings::SetKnobResetValues(std::span<const float> values)
{
    if (values.size() != kOwnParamCount)
        return E_INVALIDARG;
    for (uint32_t item = 0; item < kOwnParamCount; ++item)
        if (const RCPtr<LEditorKnob> knob = GetKnob(kResetItemOffsets[item]))
            knob->SetResetValue(values[item]);
    return S_OK;
}

} // namespace KX
