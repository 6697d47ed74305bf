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
    static constexpr SectionTable kTable = MakeSectionTable(kSlotRows,
        "KX::LEditorModulationSourcePanel::Initialize", "ZirazoEditor/Panel/UI/EditorModulationSourcePanel");
    return kTable;
}

} // namespace KX
