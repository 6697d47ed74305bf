/*
 * Extends the button with help text in the application's status bar while hovered, a tooltip
 * showing its normalised value, and checking by Return on a virtual keyboard. The help and
 * formatting code are free functions that take any control or value. Value and condition changes
 * still run LButton's handling as well.
 */
#include "KXFramework/Controls/EditorButton.h"

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/ControlBase/Control/ControlConditions.h"
#include "KXFramework/ControlBase/Descriptors/ControlDescriptor.h"
#include "KXFramework/ControlBase/Windowing/KeyCode.h"
#include "KXFramework/ControlBase/Text/StringTable.h"
#include "KXFramework/Controls/KnobValueSteps.h"

#include <cstdio>

namespace KX {

namespace {

const LControl::Text kVirtualKeyboardName(u"virtualKeyboard");

} // namespace

WideString GetEditorControlHelpText(const LControl& control)
{
    static const WideString kExampleText(u"Example Description Helper Text");
    // The control's own table is the copy of its descriptor's; one it inherits does not count.
    const ConstRCPtr<LControlDescriptor>& descriptor = control.GetDescriptor();
    const ConstRCPtr<LStringTable>& table = control.GetStringTable();
    WideString text;
    // The tests run left to right, so the lookup happens only with both tables present; if it
    // fails, the example text is returned.
    if (descriptor && descriptor->GetStringTable() && table && table->GetString(WideString(u"HELP_TEXT_ENTRY"), text))
        return text;
    return kExampleText;
}

void ShowEditorHelpOnConditions(const LControl& control, const LConditionsParam& conditions)
{
    LFrameworkApp* app = LFrameworkApp::GetFrameworkApp();
    if (!app)
        return;
    // Both are posted: they take effect when the UI thread drains the status bar's queue.
    if (ValueSteps::BitCame(conditions, ControlConditions::kHoverOrHot))
        app->SetStatusText(GetEditorControlHelpText(control), false);
    else if (ValueSteps::BitWent(conditions, ControlConditions::kHoverOrHot))
        app->RefreshStatusText(false);
}

LControl::Text FormatEditorValueText(double value)
{
    char digits[64];
    // Three decimals: 0.5 gives "0.500" in the C locale. A number too long for the buffer is cut
    // off, not written past its end.
    std::snprintf(digits, sizeof digits, "%.*Lf", 3, static_cast<long double>(value));
    return LControl::Text(digits);
}

void LEditorButton::OnValueChanged()
{
    LButton::OnValueChanged();
    // Cached here for GetToolTipText, which uses LButton's text as long as no value change has
    // filled it.
    m_valueToolTip = FormatEditorValueText(GetNormalizedValue());
}

LControl::Text LEditorButton::GetToolTipText() const
{
    return m_valueToolTip.IsEmpty() ? LButton::GetToolTipText() : m_valueToolTip;
}

void LEditorButton::OnConditionsChanged(const RCPtr<LConditionsParam>& conditions)
{
    if (conditions)
        ShowEditorHelpOnConditions(*this, *conditions);
    LButton::OnConditionsChanged(conditions);
}

HRESULT LEditorButton::OnKeyHook(const RCPtr<LKeyParam>& key)
{
    // Only a direct child of a control with that name takes Return this way; other keys and other
    // parents go to LButton.
    const bool onKeyboard = GetParent() && GetParent()->GetName() == kVirtualKeyboardName;
    if (!onKeyboard || !key || key->GetKeyCode().GetVirtualKey() != VirtualKeys::kReturn)
        return LButton::OnKeyHook(key);
    // The button is checked while Return is held and unchecked on its release.
    SetChecked(key->GetKeyCode().IsKeyDown());
    return S_OK;
}

HRESULT LEditorButton::Initialize()
{
    // On failure no handler is created.
    if (const HRESULT base = LButton::Initialize(); Failed(base))
        return base;
    CreateHandler();
    return S_OK;
}

} // namespace KX
