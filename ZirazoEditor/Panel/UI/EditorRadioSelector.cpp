#include "Panel/UI/EditorRadioSelector.h"

#include "KXFramework/ControlBase/ControlNotifications.h"
#include "Panel/UI/EditorSectionPanel.h"

namespace KX {

namespace {

constexpr const char* kInitializeName = "KX::LEditorRadioSelector::Initialize";
constexpr const char* kSourcePath = "ZirazoEditor/Panel/UI/EditorRadioSelector";
constexpr int32_t kButtonsPanelLine = 36;

} // namespace

LEditorRadioSelector::~LEditorRadioSelector() = default;

HRESULT LEditorRadioSelector::Initialize()
{
    // The radio panel's own gathering is left out: the group lives one level down.
    LPanel::Initialize();
    m_handler = RCPtr<LNotificationHandler<LEditorRadioSelector>>(new LNotificationHandler<LEditorRadioSelector>(this));
    m_buttonsPanel = RequireChild<LControl>(*this, u"buttonsPanel", {kInitializeName, kSourcePath, kButtonsPanelLine});
    for (uint32_t index = 0; index < m_buttonsPanel->GetChildCount(); ++index) {
        auto* button = dynamic_cast<LButton*>(m_buttonsPanel->GetChildAt(index, kTabOrder).Get());
        if (!button)
            continue;
        button->SetIsRadio(true);
        button->SetAutoValueSet(true);
        AppendToGroup(RCPtr<LButton>(button));
        m_handler->RegisterNotification(&LEditorRadioSelector::OnButtonValueChangedNotification,
            RCPtr<LNotificationDistributor>(button), NID_VALUE_CHANGE, 0);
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

void LEditorRadioSelector::ReceiveNotification(const RCPtr<LNotificationDistributor>& distributor,
    const RCPtr<LNotification>& notification)
{
    if (IsInitialized() && m_handler && m_handler->Dispatch(distributor, notification) != 0)
        return;
    LRadioButtonPanel::ReceiveNotification(distributor, notification);
}

HRESULT LEditorRadioSelector::UnregisterNotification(const RCPtr<LNotificationDistributor>& distributor,
    const WideChar* name)
{
    if (m_handler)
        m_handler->UnregisterNotification(distributor.Get(), name);
    return LRadioButtonPanel::UnregisterNotification(distributor, name);
}

HRESULT LEditorRadioSelector::ReleaseInternalReferences()
{
    m_buttonsPanel = RCPtr<LControl>();
    return LRadioButtonPanel::ReleaseInternalReferences();
}

} // namespace KX
