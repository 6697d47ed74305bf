/*
 * Ties the output volume to a knob through a one-row constant table, handed out by reference from
 * static storage.
 */
#include "Panel/UI/EditorOutputPanel.h"

namespace KX {

namespace {

constexpr SectionRow kOutputRows[] = {
    {IOutput::eVolume, SectionControl::Knob, 38},
};

} // namespace

const SectionTable& LEditorOutputPanel::ControlTable()
{
    static constexpr SectionTable kTable = MakeSectionTable(kOutputRows, "KX::LEditorOutputPanel::Initialize",
        "ZirazoEditor/Panel/UI/EditorOutputPanel");
    return kTable;
}

} // namespace KX
