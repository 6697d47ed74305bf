#pragma once
// KX::LEditorEnvelopesPanel ("ZirazoEditor.EditorPanel.Envelopes"): the envelope section, the
// view of the Envelopes module (ids 24 to 28): five switches on toggle buttons, and the filter
// and amp envelope panels as its two child modules.

#include "DeviceControl/GeneratedCode/Engine/Src/Envelopes.h"
#include "KXFramework/Controls/Button.h"
#include "Panel/UI/EditorEnvelopPanel.h"
#include "Panel/UI/EditorSectionPanel.h"

namespace KX {

class LEditorEnvelopesPanel : public LEditorSectionPanel<LEditorEnvelopesPanel, IEnvelopes> {
public:
    static constexpr char16_t kSkinClassName[] = u"ZirazoEditor.EditorPanel.Envelopes";

    LEditorEnvelopesPanel(LControl* parent, const Text& name) : LEditorSectionPanel(parent, name) {}

    // Binds "filterEnvelope" and "ampEnvelope", then the five switch buttons, and listens to the
    // buttons.
    HRESULT Initialize() override;
    // Offsets 0 to 4 move their button; any other id is E_INVALIDARG and moves nothing.
    int32_t SetParamValueLocal(const Key& key, const Value& value, bool fromDevice) override;

    // 0 the filter envelope, 1 the amp envelope, else empty.
    RCPtr<IEnvelope> GetEnvelope(uint32_t index) override;
    ConstRCPtr<IEnvelope> GetConstEnvelope(uint32_t index) const override;

    const RCPtr<LEditorEnvelopPanel>& GetFilterEnvelope() const noexcept { return m_filterEnvelope; }
    const RCPtr<LEditorEnvelopPanel>& GetAmpEnvelope() const noexcept { return m_ampEnvelope; }
    // The switch of an offset in parameter order; empty before Initialize.
    RCPtr<LButton> GetButton(uint32_t offset) const { return Attached<LButton>(offset); }

    // The switches, each bound to its parameter.
    static const SectionTable& ControlTable();

    int OnButtonValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification)
    {
        return OnAttachedControlNotification(distributor, notification);
    }

protected:
    ~LEditorEnvelopesPanel() override = default;

private:
    RCPtr<LEditorEnvelopPanel> m_filterEnvelope;
    RCPtr<LEditorEnvelopPanel> m_ampEnvelope;
};

} // namespace KX
