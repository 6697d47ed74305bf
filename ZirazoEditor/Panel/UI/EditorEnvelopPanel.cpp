/*
 * Supplies the table that ties four knobs to the envelope parameters; the class declares no
 * Initialize of its own and leaves that to the section panel base.
 */
#include "Panel/UI/EditorEnvelopPanel.h"

namespace KX {

namespace {

// Binding order and parameter order at once.
constexpr SectionRow kEnvelopeRows[] = {
    {IEnvelope::eAttack, SectionControl::Knob, 39},
    {IEnvelope::eDecay, SectionControl::Knob, 40},
    {IEnvelope::eSustain, SectionControl::Knob, 41},
    {IEnvelope::eRelease, SectionControl::Knob, 42},
};

} // namespace

const SectionTable& LEditorEnvelopPanel::ControlTable()
{
    static constexpr SectionTable kTable = MakeSectionTable(kEnvelopeRows, "KX::LEditorEnvelopPanel::Initialize",
        "ZirazoEditor/Panel/UI/EditorEnvelopPanel");
    return kTable;
}

} // namespace KX
