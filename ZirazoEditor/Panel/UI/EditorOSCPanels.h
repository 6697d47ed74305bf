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

#include <span>

namespace KX {

// The octave value a selector position sends (3 - index), and the position a value shows
// (abs(value - 3)); values past 6 or below 0 give a position the selector does not have.
int32_t OctaveValueOfPosition(int32_t index);
uint32_t OctavePositionOfValue(const LParameterizedModule::Key& key, const LParameterizedModule::Value& value);

class LEditorOSC1Panel : public LEditorSectionPanel<LEditorOSC1Panel, IOSC1> {
public:
    static constexpr char16_t kSkinClassName[] = u"ZirazoEditor.EditorPanel.OSC1";
    static constexpr uint32_t kOwnParamCount = LOSC1::kParamCount;

    LEditorOSC1Panel(LControl* parent, const Text& name) : LEditorSectionPanel(parent, name, kOwnParamCount) {}

    // Binds "tuneKnob", "subWaveKnob", "waveshapeKnob" and "octave" and listens to them.
    HRESULT Initialize() override;
    // Moves the control of the offset (the octave reversed); other ids are left alone. Always 0.
    int32_t SetParamValueLocal(const Key& key, const Value& value, bool fromDevice) override;
    // Exactly three items: tune (-1 .. 1), sub wave, waveshape; another count is E_INVALIDARG.
    HRESULT SetKnobResetValues(std::span<const float> values);

    RCPtr<LEditorKnob> GetTuneKnob() const { return Attached<LEditorKnob>(eTune); }
    RCPtr<LEditorKnob> GetSubWaveKnob() const { return Attached<LEditorKnob>(eSubWave); }
    RCPtr<LEditorKnob> GetWaveshapeKnob() const { return Attached<LEditorKnob>(eWaveshape); }
    const RCPtr<LIncDecButtonsSelectionControl>& GetOctaveControl() const noexcept { return m_octave; }

    // The children bound to their parameter; the reversed octave is the panel's own.
    static const SectionTable& ControlTable();

    int OnKnobValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification)
    {
        return OnAttachedControlNotification(distributor, notification);
    }
    int OnSelectorSelectionChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
                                               const RCPtr<LNotification>& notification);

protected:
    ~LEditorOSC1Panel() override = default;

private:
    RCPtr<LIncDecButtonsSelectionControl> m_octave;
};

class LEditorOSC2Panel : public LEditorSectionPanel<LEditorOSC2Panel, IOSC2> {
public:
    static constexpr char16_t kSkinClassName[] = u"ZirazoEditor.EditorPanel.OSC2";
    static constexpr uint32_t kOwnParamCount = LOSC2::kParamCount;

    LEditorOSC2Panel(LControl* parent, const Text& name) : LEditorSectionPanel(parent, name, kOwnParamCount) {}

    // Binds "freqKnob", "modAmountKnob", "waveshapeKnob", "sync12Button",
    // "modDestinationControl" and "octave" and listens to them.
    HRESULT Initialize() override;
    // Moves the control of the offset (the octave reversed); other ids are left alone. Always 0.
    int32_t SetParamValueLocal(const Key& key, const Value& value, bool fromDevice) override;
    // Exactly three items: frequency (-1 .. 1), modulation amount (-1 .. 1), waveshape; another
    // count is E_INVALIDARG.
    HRESULT SetKnobResetValues(std::span<const float> values);

    RCPtr<LEditorKnob> GetFreqKnob() const { return Attached<LEditorKnob>(eFrequency); }
    RCPtr<LEditorKnob> GetModAmountKnob() const { return Attached<LEditorKnob>(eModAmount); }
    RCPtr<LEditorKnob> GetWaveshapeKnob() const { return Attached<LEditorKnob>(eWaveshape); }
    RCPtr<LButton> GetSyncButton() const { return Attached<LButton>(eSync12); }
    RCPtr<LIncDecButtonsSelectionControl> GetModDestinationControl() const
    {
        return Attached<LIncDecButtonsSelectionControl>(eModDestination);
    }
    const RCPtr<LIncDecButtonsSelectionControl>& GetOctaveControl() const noexcept { return m_octave; }

    // The children bound to their parameter; the reversed octave is the panel's own.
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
                                               const RCPtr<LNotification>& notification);

protected:
    ~LEditorOSC2Panel() override = default;

private:
    RCPtr<LIncDecButtonsSelectionControl> m_octave;
};

} // namespace KX
