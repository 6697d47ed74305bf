/*
 * Keeps the formatted value as the tool tip, refreshed on each value change, and shows the help
 * text before the combo box handles changed conditions.
 */
#include "Panel/UI/EditorComboBox.h"

#include "KXFramework/Controls/EditorButton.h"

namespace KX {

HRESULT LEditorComboBox::Initialize()
{
    // The handler is created only once the combo box itself has initialized; a failed result goes
    // back unchanged.
    if (const HRESULT base = LComboBox::Initialize(); Failed(base))
        return base;
    CreateHandler();
    return S_OK;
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

} // namespace KX
