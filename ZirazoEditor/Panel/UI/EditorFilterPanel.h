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

#include <span>

namespace KX {

class LEditorFilterPanel : public LEditorSectionPanel<LEditorFilterPanel, IFilterParameters> {
public:
    static constexpr char16_t kSkinClassName[] = u"ZirazoEditor.EditorPanel.Filter";
    static constexpr uint32_t kOwnParamCount = LFilterParameters::kParamCount;

    LEditorFilterPanel(LControl* parent, const Text& name) : LEditorSectionPanel(parent, name, kOwnParamCount) {}

    // Binds "cutoffKnob", "fbExtInt", "osc2ToCutoff", "egAmount", "resonance",
    // "filterTypeSelectionControl", "kbTrackingButton" and "resBassButton" and listens to them.
    HRESULT Initialize() override;
    // Moves the control of the offset (the filter type selects its position); other ids are left
    // alone. Always 0.
    int32_t SetParamValueLocal(const Key& key, const Value& value, bool fromDevice) override;
    // Exactly five items, in the patch's order: feedback/external input, cutoff, envelope amount
    // (-1 .. 1), oscillator 2 to cutoff, resonance; another count is E_INVALIDARG.
    HRESULT SetKnobResetValues(std::span<const float> values);

    const RCPtr<LEditorKnob>& GetCutoffKnob() const noexcept { return m_cutoff; }
    const RCPtr<LEditorKnob>& GetFbExtIntKnob() const noexcept { return m_fbExtInt; }
    const RCPtr<LEditorKnob>& GetOsc2ToCutoffKnob() const noexcept { return m_osc2ToCutoff; }
    const RCPtr<LEditorKnob>& GetEgAmountKnob() const noexcept { return m_egAmount; }
    const RCPtr<LEditorKnob>& GetResonanceKnob() const noexcept { return m_resonance; }
    const RCPtr<LIncDecButtonsSelectionControl>& GetFilterTypeControl() const noexcept { return m_filterType; }
    const RCPtr<LButton>& GetKbTrackingButton() const noexcept { return m_kbTracking; }
    const RCPtr<LButton>& GetResBassButton() const noexcept { return m_resBass; }

    int OnKnobValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
                                       const RCPtr<LNotification>& notification);
    int OnSelectorSelectionChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
                                               const RCPtr<LNotification>& notification);
    int OnButtonValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
                                         const RCPtr<LNotification>& notification);

protected:
    ~LEditorFilterPanel() override;

private:
    RCPtr<LEditorKnob> m_cutoff;
    RCPtr<LEditorKnob> m_fbExtInt;
    RCPtr<LEditorKnob> m_osc2ToCutoff;
    RCPtr<LEditorKnob> m_egAmount;
    RCPtr<LEditorKnob> m_resonance;
    RCPtr<LIncDecButtonsSelectionControl> m_filterType;
    RCPtr<LButton> m_kbTracking;
    RCPtr<LButton> m_resBass;
};

} // namespace KX
