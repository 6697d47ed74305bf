#include "Panel/UI/EditorRadioSelector.h"

#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/ControlBase/Control/ChildBinding.h"

namespace KX {

namespace {

constexpr const char* kInitializeName = "KX::LEditorRadioSelector::Initialize";
constexpr const char* kSourcePath = "ZirazoEditor/Panel/UI/EditorRadioSelector";
constexpr int32_t kButtonsPanelLine = 36;

} // namespace

HRESULT LEditorRadioSelector::Initialize()
{
    // The radio panel's own gathering is left out: the group lives one level down.
    if (const HRESULT base = LPanel::Initialize(); Failed(base))
        return base;
    CreateHandler();
    m_buttonsPanel = RequireChild<LControl>(*this, u"buttonsPanel", {kInitializeName, kSourcePath, kButtonsPanelLine});
    for (uint32_t index = 0; index < m_buttonsPanel->GetChildCount(); ++index) {
        auto* button = dynamic_cast<LButton*>(m_buttonsPanel->GetChildAt(index, kTabOrder).Get());
        if (!button)
            continue;
        button->SetIsRadio(true);
        button->SetAutoValueSet(true);
        AppendToGroup(RCPtr<LButton>(button));
        Listen(RCPtr<LControl>(button), NID_VALUE_CHANGE, &LEditorRadioSelector::OnButtonValueChangedNotification);
    }
    m_selecting = true;
    SetSelectedIndex(0);
    m_selecting = false;
    return S_OK;
}

// The radio switch-off of the others runs before the switched-on button's own value change, so
// the first button on is the new one and a click reports once.
int LEditorRadioSelector::OnButtonValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
    const RCPtr<LNotification>&)
{
    if (!m_selecting)
        ReportButtonTurnedOn(distributor.Get());
    return 0;
}

HRESULT LEditorRadioSelector::ReleaseInternalReferences()
{
    m_buttonsPanel = RCPtr<LControl>();
    return LRadioButtonPanel::ReleaseInternalReferences();
}

} // namespace KX
