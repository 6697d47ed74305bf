#include "Panel/UI/EditorModulationSourcePanel.h"

namespace KX {

namespace {

// In binding order, which is also the order of the error lines.
constexpr SectionRow kSlotRows[] = {
    {IModulatation::eDestination, SectionControl::ComboBox, 39},
    {IModulatation::eAmount, SectionControl::Knob, 40},
};

} // namespace

const SectionTable& LEditorModulationSourcePanel::ControlTable()
{
    static constexpr SectionTable kTable{LModulatation::kFirstParamID, kSlotRows,
        "KX::LEditorModulationSourcePanel::Initialize", "ZirazoEditor/Panel/UI/EditorModulationSourcePanel"};
    return kTable;
}

HRESULT LEditorModulationSourcePanel::SetKnobResetValues(std::span<const float> values)
{
    if (values.size() != 1)
        return E_INVALIDARG;
    if (const RCPtr<LEditorKnob> amount = GetAmountKnob())
        amount->SetResetValue((values[0] + 1.0) * 0.5);
    return S_OK;
}

} // namespace KX
