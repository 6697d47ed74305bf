#pragma once
// KX::LEditorButton: the button of the editor panels. While the pointer is over it, it explains
// itself in the main window's status bar; it shows its value as its tool tip; and on the
// on-screen keyboard ("virtualKeyboard") it follows the Enter key as a momentary key.
// KX::GetEditorControlHelpText is the help-text rule the other editor controls share, with the
// hover behaviour and the value tool-tip text beside it.

#include "KXFramework/ControlBase/Control/ViewWithHandler.h"
#include "KXFramework/Controls/Button.h"

namespace KX {

// The text of HELP_TEXT_ENTRY in the control's own string table (an inherited table does not
// count); "Example Description Helper Text" without one.
WideString GetEditorControlHelpText(const LControl& control);
// The editor help behaviour: the pointer coming onto the control (or the control turning hot)
// posts its help text to the status bar, leaving posts the bar's own text again; nothing else.
void ShowEditorHelpOnConditions(const LControl& control, const LConditionsParam& conditions);
// A control value as the editor controls show it in their tool tips: three decimals ("0.500").
LControl::Text FormatEditorValueText(double value);

class LEditorButton : public LViewWithHandler<LEditorButton, LButton> {
public:
    LEditorButton(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    // The button's value change, then the tool tip shows the value with three decimals.
    void OnValueChanged() override;
    // Entering posts the help text to the status bar, leaving posts the bar's own text again.
    void OnConditionsChanged(const RCPtr<LConditionsParam>& conditions) override;
    // Inside "virtualKeyboard", Enter with any modifiers holds the key on while it is down.
    HRESULT OnKeyHook(const RCPtr<LKeyParam>& key) override;
    HRESULT Initialize() override;
    // The value once it changed; the button's tool tip before.
    Text GetToolTipText() const override;

protected:
    ~LEditorButton() override = default;

private:
    Text m_valueToolTip;
};

} // namespace KX
