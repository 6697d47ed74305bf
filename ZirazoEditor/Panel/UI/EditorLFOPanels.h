#pragma once
// The two LFO sections of the preset. KX::LEditorLFO1Panel ("ZirazoEditor.EditorPanel.LFO1", ids
// 14 to 19): sync and keyboard reset on toggle buttons, the waveshape and the destination on
// four LED positions each (shown from the raw received value), rate and a centre-zero depth on
// knobs. KX::LEditorLFO2Panel ("ZirazoEditor.EditorPanel.LFO2", ids 20 to 23): the pitch,
// cutoff and amp destinations on toggle buttons and the rate on a knob.

#include "DeviceControl/GeneratedCode/Engine/Src/LFO1.h"
#include "DeviceControl/GeneratedCode/Engine/Src/LFO2.h"
#include "KXFramework/Controls/Button.h"
#include "Panel/UI/EditorKnob.h"
#include "Panel/UI/EditorSectionPanel.h"
#include "Panel/UI/IncDecButtonsSelectionControl.h"

namespace KX {

class LEditorLFO1Panel : public LEditorSectionPanel<LEditorLFO1Panel, ILFO1> {
public:
    static constexpr char16_t kSkinClassName[] = u"ZirazoEditor.EditorPanel.LFO1";

    LEditorLFO1Panel(LControl* parent, const Text& name) : LEditorSectionPanel(parent, name) {}

    RCPtr<LEditorKnob> GetRateKnob() const { return Attached<LEditorKnob>(eRate); }
    RCPtr<LEditorKnob> GetDepthKnob() const { return Attached<LEditorKnob>(eDepth); }
    RCPtr<LButton> GetSyncButton() const { return Attached<LButton>(eSync); }
    RCPtr<LButton> GetKbResetButton() const { return Attached<LButton>(eKbReset); }
    RCPtr<LIncDecButtonsSelectionControl> GetWaveshapeControl() const
    {
        return Attached<LIncDecButtonsSelectionControl>(eWaveshape);
    }
    RCPtr<LIncDecButtonsSelectionControl> GetDestinationControl() const
    {
        return Attached<LIncDecButtonsSelectionControl>(eDestination);
    }

    // The children, each bound to its parameter; the two selectors shown from the raw value.
    static const SectionTable& ControlTable();

protected:
    ~LEditorLFO1Panel() override = default;
};

class LEditorLFO2Panel : public LEditorSectionPanel<LEditorLFO2Panel, ILFO2> {
public:
    static constexpr char16_t kSkinClassName[] = u"ZirazoEditor.EditorPanel.LFO2";

    LEditorLFO2Panel(LControl* parent, const Text& name) : LEditorSectionPanel(parent, name) {}

    RCPtr<LEditorKnob> GetRateKnob() const { return Attached<LEditorKnob>(eRate); }
    RCPtr<LButton> GetPitchButton() const { return Attached<LButton>(ePitchEnabled); }
    RCPtr<LButton> GetCutoffButton() const { return Attached<LButton>(eCutoff); }
    RCPtr<LButton> GetAmpButton() const { return Attached<LButton>(eAmp); }

    // The children, each bound to its parameter.
    static const SectionTable& ControlTable();

    int OnButtonValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification)
    {
        return OnAttachedControlNotification(distributor, notification);
    }
    int OnKnobValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification)
    {
        return OnAttachedControlNotification(distributor, notification);
    }

protected:
    ~LEditorLFO2Panel() override = default;
};

} // namespace KX
