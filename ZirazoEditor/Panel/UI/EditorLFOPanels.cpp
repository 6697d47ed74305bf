#include "Panel/UI/EditorLFOPanels.h"

namespace KX {

namespace {

constexpr const char* kSourcePath = "ZirazoEditor/Panel/UI/EditorLFOPanels";

} // namespace

// ------------------------------------------------------------ LFO 1

namespace {

// In binding order, which is also the order of the error lines.
constexpr SectionRow kLFO1Rows[] = {
    {ILFO1::eRate, SectionControl::Knob, 38},
    {ILFO1::eDepth, SectionControl::Knob, 39},
    {ILFO1::eSync, SectionControl::Button, 40},
    {ILFO1::eKbReset, SectionControl::Button, 41},
    {ILFO1::eWaveshape, SectionControl::Selector, 42},
    {ILFO1::eDestination, SectionControl::Selector, 43},
};

} // namespace

const SectionTable& LEditorLFO1Panel::ControlTable()
{
    static constexpr SectionTable kTable{LLFO1::kFirstParamID, kLFO1Rows, "KX::LEditorLFO1Panel::Initialize", kSourcePath};
    return kTable;
}

int32_t LEditorLFO1Panel::SetParamValueLocal(const Key& key, const Value& value, bool)
{
    // The instrument sends the waveshape and the destination as the position itself.
    const uint32_t offset = OffsetOf(key);
    if (offset != eWaveshape && offset != eDestination)
        ShowAttached(key, value);
    else if (const RCPtr<LIncDecButtonsSelectionControl> selector = Attached<LIncDecButtonsSelectionControl>(offset))
        selector->SetSelectedIndex(value.GetUInt32());
    return 0;
}

HRESULT LEditorLFO1Panel::SetKnobResetValues(std::span<const float> values)
{
    if (values.size() != 2)
        return E_INVALIDARG;
    if (const RCPtr<LEditorKnob> rate = GetRateKnob())
        rate->SetResetValue(values[0]);
    if (const RCPtr<LEditorKnob> depth = GetDepthKnob())
        depth->SetResetValue((values[1] + 1.0) * 0.5);
    return S_OK;
}

// ------------------------------------------------------------ LFO 2

namespace {

// In binding order, which is also the order of the error lines.
constexpr SectionRow kLFO2Rows[] = {
    {ILFO2::eRate, SectionControl::Knob, 38},
    {ILFO2::ePitchEnabled, SectionControl::Button, 39},
    {ILFO2::eCutoff, SectionControl::Button, 40},
    {ILFO2::eAmp, SectionControl::Button, 41},
};

} // namespace

const SectionTable& LEditorLFO2Panel::ControlTable()
{
    static constexpr SectionTable kTable{LLFO2::kFirstParamID, kLFO2Rows, "KX::LEditorLFO2Panel::Initialize", kSourcePath};
    return kTable;
}

HRESULT LEditorLFO2Panel::SetKnobResetValues(std::span<const float> values)
{
    if (values.size() != 1)
        return E_INVALIDARG;
    if (const RCPtr<LEditorKnob> rate = GetRateKnob())
        rate->SetResetValue(values[0]);
    return S_OK;
}

} // namespace KX
