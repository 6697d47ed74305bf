#include "Panel/UI/EditorFilterPanel.h"

namespace KX {

namespace {

// In binding order, which is also the order of the error lines.
constexpr SectionRow kFilterRows[] = {
    {IFilterParameters::eCutoff, SectionControl::Knob, 38},
    {IFilterParameters::eFbExtIn, SectionControl::Knob, 39},
    {IFilterParameters::eOsc2ToCutoff, SectionControl::Knob, 40},
    {IFilterParameters::eEgAmount, SectionControl::Knob, 41},
    {IFilterParameters::eResonance, SectionControl::Knob, 42},
    {IFilterParameters::eFilterType, SectionControl::Selector, 43},
    {IFilterParameters::eKbTracking, SectionControl::Button, 44},
    {IFilterParameters::eResBass, SectionControl::Button, 45},
};

} // namespace

const SectionTable& LEditorFilterPanel::ControlTable()
{
    static constexpr SectionTable kTable{LFilterParameters::kFirstParamID, kFilterRows,
        "KX::LEditorFilterPanel::Initialize", "ZirazoEditor/Panel/UI/EditorFilterPanel"};
    return kTable;
}

HRESULT LEditorFilterPanel::SetKnobResetValues(std::span<const float> values)
{
    if (values.size() != 5)
        return E_INVALIDARG;
    if (!GetCutoffKnob())
        return S_OK;
    GetFbExtIntKnob()->SetResetValue(values[0]);
    GetCutoffKnob()->SetResetValue(values[1]);
    GetEgAmountKnob()->SetResetValue((values[2] + 1.0) * 0.5);
    GetOsc2ToCutoffKnob()->SetResetValue(values[3]);
    GetResonanceKnob()->SetResetValue(values[4]);
    return S_OK;
}

} // namespace KX
