/*
 * Describes the controls of both oscillator sections as constant tables, one row for each
 * parameter with the kind of control that shows it. Each panel hands out its own table by
 * reference, and the static storage keeps that reference valid.
 */
#include "Panel/UI/EditorOSCPanels.h"

namespace KX {

namespace {

constexpr const char* kSourcePath = "ZirazoEditor/Panel/UI/EditorOSCPanels";

// In binding order, which is also the order of the error lines; the octave binds last.
constexpr SectionRow kOSC1Rows[] = {
    {IOSC1::eTune, SectionControl::Knob, 39},
    {IOSC1::eSubWave, SectionControl::Knob, 40},
    {IOSC1::eWaveshape, SectionControl::Knob, 41},
    {IOSC1::eOctave, SectionControl::ReversedOctave, 42},
};
// Two rows use position selectors of different kinds: the modulation destination is a plain
// selector, while the octave runs backwards, so octave value 1 belongs to the third of its four
// positions.
constexpr SectionRow kOSC2Rows[] = {
    {IOSC2::eFrequency, SectionControl::Knob, 39},
    {IOSC2::eModAmount, SectionControl::Knob, 40},
    {IOSC2::eWaveshape, SectionControl::Knob, 41},
    {IOSC2::eSync12, SectionControl::Button, 42},
    {IOSC2::eModDestination, SectionControl::Selector, 43},
    {IOSC2::eOctave, SectionControl::ReversedOctave, 44},
};

} // namespace

const SectionTable& LEditorOSC1Panel::ControlTable()
{
    static constexpr SectionTable kTable = MakeSectionTable(kOSC1Rows, "KX::LEditorOSC1Panel::Initialize", kSourcePath);
    return kTable;
}

const SectionTable& LEditorOSC2Panel::ControlTable()
{
    static constexpr SectionTable kTable = MakeSectionTable(kOSC2Rows, "KX::LEditorOSC2Panel::Initialize", kSourcePath);
    return kTable;
}

} // namespace KX
