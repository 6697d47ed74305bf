#pragma once
// KX::LEditorModWheelPanel ("ZirazoEditor.EditorPanel.ModWheel"): the view of the ModWheel
// module, one continuous parameter (id 159 of the preset) shown on the wheel-skinned knob
// "modWheel".

#include "DeviceControl/GeneratedCode/Engine/Src/ModWheel.h"
#include "Panel/UI/EditorKnob.h"
#include "Panel/UI/EditorSectionPanel.h"

namespace KX {

class LEditorModWheelPanel : public LEditorSectionPanel<LEditorModWheelPanel, IModWheel> {
public:
    static constexpr char16_t kSkinClassName[] = u"ZirazoEditor.EditorPanel.ModWheel";

    LEditorModWheelPanel(LControl* parent, const Text& name)
        : LEditorSectionPanel(parent, name)
    {
    }

    // Binds "modWheel" and listens to it.
    HRESULT Initialize() override;
    // Only the panel's own id moves the wheel; any other id is E_INVALIDARG.
    int32_t SetParamValueLocal(const Key& key, const Value& value, bool fromDevice) override;

    RCPtr<LEditorKnob> GetWheel() const { return Attached<LEditorKnob>(eModWheel); }

    // The children, each bound to its parameter.
    static const SectionTable& ControlTable();

    // Sends the value and leaves the notification to the panel as well (result 0).
    int OnKnobValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
                                       const RCPtr<LNotification>& notification);

protected:
    ~LEditorModWheelPanel() override = default;
};

} // namespace KX
