#pragma once
// KX::LEditorOutputPanel ("ZirazoEditor.EditorPanel.Output", child "output" of the editor page):
// the output section, view of the Output module (id 51): one knob, the preset's volume.

#include "DeviceControl/GeneratedCode/Engine/Src/Output.h"
#include "Panel/UI/EditorKnob.h"
#include "Panel/UI/EditorSectionPanel.h"

#include <span>

namespace KX {

class LEditorOutputPanel : public LEditorSectionPanel<LEditorOutputPanel, IOutput> {
public:
    static constexpr char16_t kSkinClassName[] = u"ZirazoEditor.EditorPanel.Output";
    static constexpr uint32_t kOwnParamCount = LOutput::kParamCount;

    LEditorOutputPanel(LControl* parent, const Text& name) : LEditorSectionPanel(parent, name, kOwnParamCount) {}

    // Binds "volumeKnob" and listens to it.
    HRESULT Initialize() override;
    // Moves the volume knob for its id; other ids are left alone. Always 0.
    int32_t SetParamValueLocal(const Key& key, const Value& value, bool fromDevice) override;
    // Exactly one item, the volume's reset value; another count is E_INVALIDARG.
    HRESULT SetKnobResetValues(std::span<const float> values);

    const RCPtr<LEditorKnob>& GetVolumeKnob() const noexcept { return m_volume; }

    int OnKnobValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
                                       const RCPtr<LNotification>& notification);

protected:
    ~LEditorOutputPanel() override;

private:
    RCPtr<LEditorKnob> m_volume;
};

} // namespace KX
