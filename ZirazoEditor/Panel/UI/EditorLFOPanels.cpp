#include "Panel/UI/EditorLFOPanels.h"

namespace KX {

namespace {

constexpr const char* kSourcePath = "ZirazoEditor/Panel/UI/EditorLFOPanels";

} // namespace

// ------------------------------------------------------------ LFO 1

namespace {

// In binding order, which is also the order of the error lines. The instrument sends the
// waveshape and the destination as the position itself.
constexpr SectionRow kLFO1Rows[] = {
    {ILFO1::eRate, SectionControl::Knob, 38},
    {ILFO1::eDepth, SectionControl::Knob, 39},
    {ILFO1::eSync, SectionControl::Button, 40},
    {ILFO1::eKbReset, SectionControl::Button, 41},
    {ILFO1::eWaveshape, SectionControl::RawPosition, 42},
    {ILFO1::eDestination, SectionControl::RawPosition, 43},
};

} // namespace

const SectionTable& LEditorLFO1Panel::ControlTable()
{
    static constexpr SectionTable kTable = MakeSectionTable(kLFO1Rows, "KX::LEditorLFO1Panel::Initialize", kSourcePath);
    return kTable;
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
    static constexpr SectionTable kTable = MakeSectionTable(kLFO2Rows, "KX::LEditorLFO2Panel::Initialize", kSourcePath);
    return kTable;
}

} // namespace KX
