#pragma once
// KX::LEditorModulationSourcePanel ("ZirazoEditor.EditorPanel.ModulationSource"): one of the nine
// modulation slots of a preset, the view of one Modulatation module. Slot i owns the destination
// id 64 + 2i, chosen in "destinationComboBox" (the item index, 0 "None" to 30 "Glide"), and the
// bipolar amount id 65 + 2i on "amountKnob".

#include "DeviceControl/GeneratedCode/Engine/Src/Modulatation.h"
#include "KXFramework/Controls/List/ComboBox.h"
#include "Panel/UI/EditorKnob.h"
#include "Panel/UI/EditorSectionPanel.h"

namespace KX {

class LEditorModulationSourcePanel : public LEditorSectionPanel<LEditorModulationSourcePanel, IModulatation> {
public:
    static constexpr char16_t kSkinClassName[] = u"ZirazoEditor.EditorPanel.ModulationSource";

    LEditorModulationSourcePanel(LControl* parent, const Text& name)
        : LEditorSectionPanel(parent, name)
    {
    }

    RCPtr<LComboBox> GetDestinationComboBox() const { return Attached<LComboBox>(eDestination); }
    RCPtr<LEditorKnob> GetAmountKnob() const { return Attached<LEditorKnob>(eAmount); }

    // The children, each bound to its parameter.
    static const SectionTable& ControlTable();

    int OnComboBoxSelectionChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
                                               const RCPtr<LNotification>& notification)
    {
        return OnAttachedControlNotification(distributor, notification);
    }

protected:
    ~LEditorModulationSourcePanel() override = default;
};

} // namespace KX
