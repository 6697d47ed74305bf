#include "Panel/UI/EditorComboBox.h"

#include "KXFramework/Controls/EditorButton.h"

namespace KX {

LEditorComboBox::~LEditorComboBox()
{
    m_editorHandlers = RCPtr<LNotificationHandler<LEditorComboBox>>();
}

HRESULT LEditorComboBox::Initialize()
{
    const HRESULT result = LComboBox::Initialize();
    m_editorHandlers = RCPtr<LNotificationHandler<LEditorComboBox>>(new LNotificationHandler<LEditorComboBox>(this));
    return m_editorHandlers ? S_OK : result;
}

void LEditorComboBox::OnValueChanged()
{
    m_valueToolTip = FormatEditorValueText(GetNormalizedValue());
}

LControl::Text LEditorComboBox::GetToolTipText() const
{
    return m_valueToolTip.IsEmpty() ? LComboBox::GetToolTipText() : m_valueToolTip;
}

void LEditorComboBox::OnConditionsChanged(const RCPtr<LConditionsParam>& conditions)
{
    if (conditions)
        ShowEditorHelpOnConditions(*this, *conditions);
    LComboBox::OnConditionsChanged(conditions);
}

void LEditorComboBox::ReceiveNotification(const RCPtr<LNotificationDistributor>& distributor,
    const RCPtr<LNotification>& notification)
{
    if (IsInitialized() && m_editorHandlers && m_editorHandlers->Dispatch(distributor, notification) != 0)
        return;
    LComboBox::ReceiveNotification(distributor, notification);
}

HRESULT LEditorComboBox::UnregisterNotification(const RCPtr<LNotificationDistributor>& distributor, const WideChar* name)
{
    if (m_editorHandlers)
        m_editorHandlers->UnregisterNotification(distributor.Get(), name);
    return LComboBox::UnregisterNotification(distributor, name);
}

} // namespace KX
