#pragma once
// KX::LEditorModulationSourcePanel ("ZirazoEditor.EditorPanel.ModulationSource"): one of the nine
// modulation slots of a preset, the view of one Modulatation module. Slot i owns the destination
// id 64 + 2i, chosen in "destinationComboBox" (the item index, 0 "None" to 30 "Glide"), and the
// bipolar amount id 65 + 2i on "amountKnob".

#include "DeviceControl/GeneratedCode/Engine/Src/Modulatation.h"
#include "KXFramework/Controls/ComboBox.h"
#include "Panel/UI/EditorKnob.h"
#include "Panel/UI/EditorSectionPanel.h"

#include <span>

namespace KX {

class LEditorModulationSourcePanel : public LEditorSectionPanel<LEditorModulationSourcePanel, IModulatation> {
public:
    static constexpr char16_t kSkinClassName[] = u"ZirazoEditor.EditorPanel.ModulationSource";
    static constexpr uint32_t kOwnParamCount = LModulatation::kParamCount;

    LEditorModulationSourcePanel(LControl* parent, const Text& name)
        : LEditorSectionPanel(parent, name, kOwnParamCount)
    {
    }

    HRESULT Initialize() override;
    // Offset 0 selects the destination item (a value past the items leaves no selection),
    // offset 1 moves the amount knob; other ids are left alone. Always 0.
    int32_t SetParamValueLocal(const Key& key, const Value& value, bool fromDevice) override;
    // Exactly one item, the amount in device form scaled to -1 .. 1; E_INVALIDARG otherwise.
    HRESULT SetKnobResetValues(std::span<const float> values);

    const RCPtr<LComboBox>& GetDestinationComboBox() const noexcept { return m_destination; }
    const RCPtr<LEditorKnob>& GetAmountKnob() const noexcept { return m_amount; }

    int OnComboBoxSelectionChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
                                               const RCPtr<LNotification>& notification);
    int OnKnobValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
                                       const RCPtr<LNotification>& notification);

protected:
    ~LEditorModulationSourcePanel() override;

private:
    RCPtr<LComboBox> m_destination;
    RCPtr<LEditorKnob> m_amount;
};

} // namespace KX
