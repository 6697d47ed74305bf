#pragma once
// KX::LEditorOutputPanel ("ZirazoEditor.EditorPanel.Output", child "output" of the editor page):
// the output section, view of the Output module (id 51): one knob, the preset's volume.

#include "DeviceControl/GeneratedCode/Engine/Src/Output.h"
#include "Panel/UI/EditorKnob.h"
#include "Panel/UI/EditorSectionPanel.h"

namespace KX {

class LEditorOutputPanel : public LEditorSectionPanel<LEditorOutputPanel, IOutput> {
public:
    static constexpr char16_t kSkinClassName[] = u"ZirazoEditor.EditorPanel.Output";

    LEditorOutputPanel(LControl* parent, const Text& name) : LEditorSectionPanel(parent, name) {}

    RCPtr<LEditorKnob> GetVolumeKnob() const { return Attached<LEditorKnob>(eVolume); }

    // The children, each bound to its parameter.
    static const SectionTable& ControlTable();

protected:
    ~LEditorOutputPanel() override = default;
};

} // namespace KX
