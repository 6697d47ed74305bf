#pragma once
// KX::LEditorArpPanel ("ZirazoEditor.EditorPanel.Arp"): the arpeggiator section, the view of the
// Arp module (ids 82 to 91) and of its 64 rest steps (ids 92 to 155, the rest modules it makes).
// The sixteen rest buttons of "restSteps" stand for rests 0 to 15; the step-page selector posts
// the page it shows (from 0) as NID_SEQ_PAGE_CHANGED for the sequence editor.

#include "DeviceControl/GeneratedCode/Engine/Src/Arp.h"
#include "DeviceControl/GeneratedCode/Engine/Src/ArpRests.h"
#include "DeviceControl/GeneratedCode/Engine/Src/ParamTable.h"
#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/List/ComboBox.h"
#include "Panel/UI/EditorKnob.h"
#include "Panel/UI/EditorSectionPanel.h"
#include "Panel/UI/IncDecButtonsSelectionControl.h"

inline constexpr KX::WideChar NID_SEQ_PAGE_CHANGED[] = u"NID_SEQ_PAGE_CHANGED";

namespace KX {

class LEditorArpPanel : public LEditorSectionPanel<LEditorArpPanel, IArp> {
public:
    static constexpr char16_t kSkinClassName[] = u"ZirazoEditor.EditorPanel.Arp";
    static constexpr uint32_t kRestCount = ModuleIDs::kArpRests.instances;
    static constexpr uint32_t kFirstRestOffset = 10;

    LEditorArpPanel(LControl* parent, const Text& name) : LEditorSectionPanel(parent, name) {}

    HRESULT Initialize() override;
    // What a rest module hands up: the rest button of that step is checked for a nonzero value.
    // Nothing goes further; always 0.
    int32_t SetParamValue(const Key& key, const Value& value, bool fromDevice) override;
    RCPtr<IArpRests> GetArpRests(uint32_t index) override;

    // 0 shows the pattern and octave choices, 1 hides them; another mode is E_INVALIDARG.
    HRESULT SetSequencerMode(uint32_t mode);

    uint32_t GetRestButtonCount() const noexcept { return m_restButtons.GetCount(); }
    RCPtr<LButton> GetRestButton(uint32_t index) const;
    const RCPtr<LIncDecButtonsSelectionControl>& GetStepPageSelector() const noexcept { return m_stepPage; }
    RCPtr<LIncDecButtonsSelectionControl> GetDirectionSelector() const
    {
        return Attached<LIncDecButtonsSelectionControl>(eDirection);
    }
    RCPtr<LComboBox> GetPatternComboBox() const { return Attached<LComboBox>(ePattern); }
    RCPtr<LComboBox> GetOctaveComboBox() const { return Attached<LComboBox>(eOctave); }
    RCPtr<LComboBox> GetTimeDivisionComboBox() const { return Attached<LComboBox>(eTimeDivision); }
    RCPtr<LComboBox> GetRestStyleComboBox() const { return Attached<LComboBox>(eRestStyle); }
    RCPtr<LButton> GetFwBwButton() const { return Attached<LButton>(eFwBwEnabled); }
    RCPtr<LButton> GetEnabledButton() const { return Attached<LButton>(eEnabled); }
    RCPtr<LEditorKnob> GetTempoKnob() const { return Attached<LEditorKnob>(eTempo); }
    RCPtr<LEditorKnob> GetGateKnob() const { return Attached<LEditorKnob>(eGateLength); }
    RCPtr<LEditorKnob> GetSwingKnob() const { return Attached<LEditorKnob>(eSwing); }

    // The children bound to a parameter of the module; the step pages and the rests are the
    // panel's.
    static const SectionTable& ControlTable();

    // The attached controls' dispatch; a toggle's value outside a module root is an error.
    int OnAttachedArpNotification(const RCPtr<LNotificationDistributor>& distributor,
                                  const RCPtr<LNotification>& notification);
    int OnRestButtonValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
                                             const RCPtr<LNotification>& notification);
    int OnStepPageSelectionChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
                                               const RCPtr<LNotification>& notification);

protected:
    ~LEditorArpPanel() override = default;

private:
    void BindRestButtons();

    RCPtr<LIncDecButtonsSelectionControl> m_stepPage;
    RCPtr<LPanel> m_restSteps;
    RCPtrArray<LArpRests, 1, 0> m_rests;
    RCPtrArray<LButton, 1, 0> m_restButtons;
};

} // namespace KX
