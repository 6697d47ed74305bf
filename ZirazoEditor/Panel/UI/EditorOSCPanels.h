#pragma once
// The two oscillator sections of the preset, children of the "oscilators" panel. Both show the
// octave on four LED positions that run opposite to the value: the first position is octave
// value 3, the fourth 0. KX::LEditorOSC1Panel ("ZirazoEditor.EditorPanel.OSC1", ids 37 to 40):
// octave, tune (centre zero), waveshape and sub wave. KX::LEditorOSC2Panel
// ("ZirazoEditor.EditorPanel.OSC2", ids 41 to 46): sync 1->2, octave, frequency (centre zero),
// waveshape, a centre-zero modulation amount and its destination on four positions.

#include "DeviceControl/GeneratedCode/Engine/Src/OSC1.h"
#include "DeviceControl/GeneratedCode/Engine/Src/OSC2.h"
#include "KXFramework/Controls/Button.h"
#include "Panel/UI/EditorKnob.h"
#include "Panel/UI/EditorSectionPanel.h"
#include "Panel/UI/IncDecButtonsSelectionControl.h"

namespace KX {

class LEditorOSC1Panel : public LEditorSectionPanel<LEditorOSC1Panel, IOSC1> {
public:
    static constexpr char16_t kSkinClassName[] = u"ZirazoEditor.EditorPanel.OSC1";

    LEditorOSC1Panel(LControl* parent, const Text& name) : LEditorSectionPanel(parent, name) {}

    RCPtr<LEditorKnob> GetTuneKnob() const { return Attached<LEditorKnob>(eTune); }
    RCPtr<LEditorKnob> GetSubWaveKnob() const { return Attached<LEditorKnob>(eSubWave); }
    RCPtr<LEditorKnob> GetWaveshapeKnob() const { return Attached<LEditorKnob>(eWaveshape); }
    RCPtr<LIncDecButtonsSelectionControl> GetOctaveControl() const
    {
        return Attached<LIncDecButtonsSelectionControl>(eOctave);
    }

    // The children, each bound to its parameter; the octave reversed.
    static const SectionTable& ControlTable();

    int OnKnobValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification)
    {
        return OnAttachedControlNotification(distributor, notification);
    }
    int OnSelectorSelectionChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
                                               const RCPtr<LNotification>& notification)
    {
        return OnAttachedControlNotification(distributor, notification);
    }

protected:
    ~LEditorOSC1Panel() override = default;
};

class LEditorOSC2Panel : public LEditorSectionPanel<LEditorOSC2Panel, IOSC2> {
public:
    static constexpr char16_t kSkinClassName[] = u"ZirazoEditor.EditorPanel.OSC2";

    LEditorOSC2Panel(LControl* parent, const Text& name) : LEditorSectionPanel(parent, name) {}

    RCPtr<LEditorKnob> GetFreqKnob() const { return Attached<LEditorKnob>(eFrequency); }
    RCPtr<LEditorKnob> GetModAmountKnob() const { return Attached<LEditorKnob>(eModAmount); }
    RCPtr<LEditorKnob> GetWaveshapeKnob() const { return Attached<LEditorKnob>(eWaveshape); }
    RCPtr<LButton> GetSyncButton() const { return Attached<LButton>(eSync12); }
    RCPtr<LIncDecButtonsSelectionControl> GetModDestinationControl() const
    {
        return Attached<LIncDecButtonsSelectionControl>(eModDestination);
    }
    RCPtr<LIncDecButtonsSelectionControl> GetOctaveControl() const
    {
        return Attached<LIncDecButtonsSelectionControl>(eOctave);
    }

    // The children, each bound to its parameter; the octave reversed.
    static const SectionTable& ControlTable();

    int OnKnobValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification)
    {
        return OnAttachedControlNotification(distributor, notification);
    }
    int OnButtonValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification)
    {
        return OnAttachedControlNotification(distributor, notification);
    }
    // The modulation destination through its attachment, the octave reversed.
    int OnSelectorSelectionChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
                                               const RCPtr<LNotification>& notification)
    {
        return OnAttachedControlNotification(distributor, notification);
    }

protected:
    ~LEditorOSC2Panel() override = default;
};

} // namespace KX
