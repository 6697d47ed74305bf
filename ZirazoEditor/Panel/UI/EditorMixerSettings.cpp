/*
 * Supplies the constant table that ties the four mixer levels to knobs; it has static storage, so
 * the reference handed out stays valid for the whole run.
 */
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

} // namespace

const SectionTable& LEditorMixerSettings::ControlTable()
{
    static constexpr SectionTable kTable = MakeSectionTable(kMixerRows, "KX::LEditorMixerSettings::Initialize",
        "ZirazoEditor/Panel/UI/EditorMixerSettings");
    return kTable;
}

} // namespace KX
