#pragma once
// KX::LEditorZirazoSettings ("ZirazoEditor.EditorPanel.ZirazoSettings", child "zirazoSettings"
// of the editor page): the preset settings section, view of the ZirazoSettings module (ids 52 to
// 63): glide, envelope and play modes, the pitch-bend ranges and the LFO settings. Its
// "arpNoteSkipButton" sets the arpeggiator's rest style (the arpeggiator's first id + 5), which
// the arpeggiator section shows; values coming down do not move that button.

#include "DeviceControl/GeneratedCode/Engine/Src/ZirazoSettings.h"
#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/List/ComboBox.h"
#include "Panel/UI/EditorKnob.h"
#include "Panel/UI/EditorSectionPanel.h"
#include "Panel/UI/IncDecButtonsSelectionControl.h"

namespace KX {

class LEditorZirazoSettings : public LEditorSectionPanel<LEditorZirazoSettings, IZirazoSettings> {
public:
    static constexpr char16_t kSkinClassName[] = u"ZirazoEditor.EditorPanel.ZirazoSettings";
    // The arpeggiator parameter the note-skip button sets, from the arpeggiator's first id.
    static constexpr uint32_t kArpNoteSkipOffset = 5;

    LEditorZirazoSettings(LControl* parent, const Text& name) : LEditorSectionPanel(parent, name) {}

    // Binds the thirteen children, listens to them and names the selectors' positions.
    HRESULT Initialize() override;

    RCPtr<LComboBox> GetPitchBendDownComboBox() const { return Attached<LComboBox>(ePitchBendDownRange); }
    RCPtr<LComboBox> GetPitchBendUpComboBox() const { return Attached<LComboBox>(ePitchBendUpRange); }
    // The toggle of an own offset (0 to 3, 9, 11); empty for another offset.
    RCPtr<LButton> GetToggleButton(uint32_t offset) const { return Attached<LButton>(offset); }
    // The selector of an own offset (4, 5, 8); empty for another offset.
    RCPtr<LIncDecButtonsSelectionControl> GetSelector(uint32_t offset) const
    {
        return Attached<LIncDecButtonsSelectionControl>(offset);
    }
    RCPtr<LEditorKnob> GetLfoFadeKnob() const { return Attached<LEditorKnob>(eLfoFade); }
    const RCPtr<LButton>& GetArpNoteSkipButton() const noexcept { return m_arpNoteSkip; }

    // The children bound to a parameter of the section; the note-skip button is the panel's.
    static const SectionTable& ControlTable();

    int OnSelectionChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
                                       const RCPtr<LNotification>& notification)
    {
        return OnAttachedControlNotification(distributor, notification);
    }
    // Sends the note-skip button's value for the arpeggiator's parameter.
    int OnArpNoteSkipValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
                                              const RCPtr<LNotification>& notification);

protected:
    ~LEditorZirazoSettings() override = default;

private:
    void NameSelectorPositions();
    // The arpeggiator's first id + 5 on the page that holds this section; false without a page.
    bool FindArpNoteSkipParam(uint32_t& paramId) const;

    RCPtr<LButton> m_arpNoteSkip;
};

} // namespace KX
