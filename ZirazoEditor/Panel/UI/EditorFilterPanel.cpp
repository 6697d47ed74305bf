/*
 * Supplies the table that ties the filter section's knobs, type selector and toggle buttons to
 * their parameters. The getters in the class look controls up by parameter offset, so the row
 * order affects binding and not lookup.
 */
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
    // Static storage keeps the returned reference valid after the call.
    static constexpr SectionTable kTable = MakeSectionTable(kFilterRows,
        "KX::LEditorFilterPanel::Initialize", "ZirazoEditor/Panel/UI/EditorFilterPanel");
    return kTable;
}

} // namespace KX
