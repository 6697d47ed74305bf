#include "Panel/UI/EditorOutputPanel.h"

namespace KX {

namespace {

constexpr SectionRow kOutputRows[] = {
    {IOutput::eVolume, SectionControl::Knob, 38},
};

} // namespace

const SectionTable& LEditorOutputPanel::ControlTable()
{
    static constexpr SectionTable kTable{LOutput::kFirstParamID, kOutputRows, "KX::LEditorOutputPanel::Initialize",
        "ZirazoEditor/Panel/UI/EditorOutputPanel"};
    return kTable;
}

HRESULT LEditorOutputPanel::SetKnobResetValues(std::span<const float> values)
{
    if (values.size() != kOwnParamCount)
        return E_INVALIDARG;
    if (const RCPtr<LEditorKnob> volume = GetVolumeKnob())
        volume->SetResetValue(values[0]);
    return S_OK;
}

} // namespace KX
