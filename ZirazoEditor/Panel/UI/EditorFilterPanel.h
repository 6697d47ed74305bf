#pragma once
// KX::LEditorFilterPanel ("ZirazoEditor.EditorPanel.Filter"): the filter section, the view of the
// filter module (ids 6 to 13 of the preset): cutoff, envelope amount (centre zero), oscillator 2
// to cutoff, resonance and feedback/external input on knobs, the filter type on four LED
// positions, keyboard tracking and resonance bass on toggle buttons.

#include "DeviceControl/GeneratedCode/Engine/Src/FilterParameters.h"
#include "KXFramework/Controls/Button.h"
#include "Panel/UI/EditorKnob.h"
#include "Panel/UI/EditorSectionPanel.h"
#include "Panel/UI/IncDecButtonsSelectionControl.h"

namespace KX {

class LEditorFilterPanel : public LEditorSectionPanel<LEditorFilterPanel, IFilterParameters> {
public:
    static constexpr char16_t kSkinClassName[] = u"ZirazoEditor.EditorPanel.Filter";

    LEditorFilterPanel(LControl* parent, const Text& name) : LEditorSectionPanel(parent, name) {}

    RCPtr<LEditorKnob> GetCutoffKnob() const { return Attached<LEditorKnob>(eCutoff); }
    RCPtr<LEditorKnob> GetFbExtIntKnob() const { return Attached<LEditorKnob>(eFbExtIn); }
    RCPtr<LEditorKnob> GetOsc2ToCutoffKnob() const { return Attached<LEditorKnob>(eOsc2ToCutoff); }
    RCPtr<LEditorKnob> GetEgAmountKnob() const { return Attached<LEditorKnob>(eEgAmount); }
    RCPtr<LEditorKnob> GetResonanceKnob() const { return Attached<LEditorKnob>(eResonance); }
    RCPtr<LIncDecButtonsSelectionControl> GetFilterTypeControl() const
    {
        return Attached<LIncDecButtonsSelectionControl>(eFilterType);
    }
    RCPtr<LButton> GetKbTrackingButton() const { return Attached<LButton>(eKbTracking); }
    RCPtr<LButton> GetResBassButton() const { return Attached<LButton>(eResBass); }

    // The children, each bound to its parameter.
    static const SectionTable& ControlTable();

    int OnKnobValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
                                       const RCPtr<LNotification>& notification)
    {
        return OnAttachedControlNotification(distributor, notification);
    }

protected:
    ~LEditorFilterPanel() override = default;
};

} // namespace KX
