#pragma once
// KX::LEditorMixerSettings ("ZirazoEditor.EditorPanel.MixerSettings"): the mixer section, the
// view of the Mixer module. Four continuous level knobs: oscillator 1, oscillator 2, the sub
// oscillator and the noise source (ids 47 to 50 of the preset).

#include "DeviceControl/GeneratedCode/Engine/Src/Mixer.h"
#include "Panel/UI/EditorKnob.h"
#include "Panel/UI/EditorSectionPanel.h"

namespace KX {

class LEditorMixerSettings : public LEditorSectionPanel<LEditorMixerSettings, IMixer> {
public:
    static constexpr char16_t kSkinClassName[] = u"ZirazoEditor.EditorPanel.MixerSettings";

    LEditorMixerSettings(LControl* parent, const Text& name)
        : LEditorSectionPanel(parent, name)
    {
    }

    // The knob of a level in parameter order; empty before Initialize.
    RCPtr<LEditorKnob> GetKnob(uint32_t offset) const { return Attached<LEditorKnob>(offset); }

    // The children, each bound to its parameter.
    static const SectionTable& ControlTable();

    int OnKnobValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
                                       const RCPtr<LNotification>& notification)
    {
        return OnAttachedControlNotification(distributor, notification);
    }

protected:
    ~LEditorMixerSettings() override = default;
};

} // namespace KX
