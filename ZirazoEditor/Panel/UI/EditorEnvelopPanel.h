#pragma once
// KX::LEditorEnvelopPanel ("ZirazoEditor.EditorPanel.Envelopes.Envelope"): one envelope of the
// preset, the view of an Envelope module: attack, decay, sustain and release on four continuous
// knobs. The envelopes section holds two, the filter envelope (ids 29 to 32) and the amp
// envelope (ids 33 to 36).

#include "DeviceControl/GeneratedCode/Engine/Src/Envelope.h"
#include "Panel/UI/EditorKnob.h"
#include "Panel/UI/EditorSectionPanel.h"

namespace KX {

class LEditorEnvelopPanel : public LEditorSectionPanel<LEditorEnvelopPanel, IEnvelope> {
public:
    static constexpr char16_t kSkinClassName[] = u"ZirazoEditor.EditorPanel.Envelopes.Envelope";

    LEditorEnvelopPanel(LControl* parent, const Text& name) : LEditorSectionPanel(parent, name) {}

    // The knob of a stage in parameter order; empty before Initialize.
    RCPtr<LEditorKnob> GetKnob(uint32_t offset) const { return Attached<LEditorKnob>(offset); }

    // The children, each bound to its parameter.
    static const SectionTable& ControlTable();

    int OnKnobValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification)
    {
        return OnAttachedControlNotification(distributor, notification);
    }

protected:
    ~LEditorEnvelopPanel() override = default;
};

} // namespace KX
