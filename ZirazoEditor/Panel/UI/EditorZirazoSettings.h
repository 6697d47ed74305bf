#pragma once
// KX::LEditorZirazoSettings ("ZirazoEditor.EditorPanel.ZirazoSettings", child "zirazoSettings"
// of the editor page): the preset settings section, view of the ZirazoSettings module (ids 52 to
// 63): glide, envelope and play modes, the pitch-bend ranges and the LFO settings. Its
// "arpNoteSkipButton" sets the arpeggiator's rest style (the arpeggiator's first id + 5), which
// the arpeggiator section shows; values coming down do not move that button.

#include "DeviceControl/GeneratedCode/Engine/Src/ZirazoSettings.h"
#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/ComboBox.h"
#include "Panel/UI/EditorKnob.h"
#include "Panel/UI/EditorSectionPanel.h"
#include "Panel/UI/IncDecButtonsSelectionControl.h"

#include <span>

namespace KX {

class LEditorZirazoSettings : public LEditorSectionPanel<LEditorZirazoSettings, IZirazoSettings> {
public:
    static constexpr char16_t kSkinClassName[] = u"ZirazoEditor.EditorPanel.ZirazoSettings";
    static constexpr uint32_t kOwnParamCount = LZirazoSettings::kParamCount;
    // The arpeggiator parameter the note-skip button sets, from the arpeggiator's first id.
    static constexpr uint32_t kArpNoteSkipOffset = 5;

    LEditorZirazoSettings(LControl* parent, const Text& name) : LEditorSectionPanel(parent, name, kOwnParamCount) {}

    // Binds the thirteen children, listens to them and names the selectors' positions.
    HRESULT Initialize() override;
    // Moves the control of the offset; other ids are left alone. Always 0.
    int32_t SetParamValueLocal(const Key& key, const Value& value, bool fromDevice) override;
    // Exactly one item, the LFO fade (-1 .. 1); another count is E_INVALIDARG.
    HRESULT SetKnobResetValues(std::span<const float> values);

    const RCPtr<LComboBox>& GetPitchBendDownComboBox() const noexcept { return m_pitchBendDown; }
    const RCPtr<LComboBox>& GetPitchBendUpComboBox() const noexcept { return m_pitchBendUp; }
    // The toggle of an own offset (0 to 3, 9, 11); empty for another offset.
    RCPtr<LButton> GetToggleButton(uint32_t offset) const;
    // The selector of an own offset (4, 5, 8); empty for another offset.
    RCPtr<LIncDecButtonsSelectionControl> GetSelector(uint32_t offset) const;
    const RCPtr<LEditorKnob>& GetLfoFadeKnob() const noexcept { return m_lfoFade; }
    const RCPtr<LButton>& GetArpNoteSkipButton() const noexcept { return m_arpNoteSkip; }

    int OnKnobValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
                                       const RCPtr<LNotification>& notification);
    int OnButtonValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
                                         const RCPtr<LNotification>& notification);
    int OnSelectionChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
                                       const RCPtr<LNotification>& notification);
    int OnComboBoxSelectionChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
                                               const RCPtr<LNotification>& notification);

protected:
    ~LEditorZirazoSettings() override;

private:
    void BindChildren();
    void ListenToChildren();
    void NameSelectorPositions();
    // The arpeggiator's first id + 5 on the page that holds this section; false without a page.
    bool FindArpNoteSkipParam(uint32_t& paramId) const;

    RCPtr<LComboBox> m_pitchBendDown;
    RCPtr<LComboBox> m_pitchBendUp;
    RCPtr<LButton> m_legatoGlide;
    RCPtr<LButton> m_glidedGate;
    RCPtr<LButton> m_filterEnvReset;
    RCPtr<LButton> m_ampEnvReset;
    RCPtr<LButton> m_cumulativeEnvelopes;
    RCPtr<LButton> m_duophonic;
    RCPtr<LIncDecButtonsSelectionControl> m_glideType;
    RCPtr<LIncDecButtonsSelectionControl> m_seqPlayMode;
    RCPtr<LEditorKnob> m_lfoFade;
    RCPtr<LIncDecButtonsSelectionControl> m_lfo1Range;
    RCPtr<LButton> m_arpNoteSkip;
};

} // namespace KX
