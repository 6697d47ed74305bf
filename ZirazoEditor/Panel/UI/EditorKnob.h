#pragma once
// KX::LEditorKnob ("ZirazoEditor.EditorKnob"): the rotary control of the section panels and the
// editor's wheels. A basic knob that a Ctrl-click puts back to a reset position, whose tool tip
// is its position with three decimals, that shows its child "focusLabel" only while it has the
// keyboard focus, and that explains itself in the status bar while the pointer is over it. It
// never talks to the engine: its section panel listens to its NID_VALUE_CHANGE.

#include "KXFramework/Controls/Knob.h"
#include "Panel/UI/ViewWithHandler.h"

namespace KX {

class LLabel;

class LEditorKnob : public LViewWithHandler<LEditorKnob, LKnob> {
public:
    static constexpr char16_t kSkinClassName[] = u"ZirazoEditor.EditorKnob";

    LEditorKnob(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    // The frame of the new position, then the position becomes the tool tip's text.
    void OnValueChanged() override;
    // The help text on hover, the focus overlay with the focus, then the basic knob's handling.
    void OnConditionsChanged(const RCPtr<LConditionsParam>& conditions) override;
    // Ctrl alone, on a click that is not the second of a double click, applies the reset value.
    void OnLeftClickHook(const RCPtr<LMouseButtonParam>& release) override;
    // The basic knob, then the handler; "focusLabel" starts hidden.
    HRESULT Initialize() override;
    // The position once it changed; the basic knob's tool tip before.
    Text GetToolTipText() const override;

    // Kept only inside [0, 1]; anything else leaves the previous reset value.
    void SetResetValue(double value);
    // Moves the knob to the reset value, by the basic knob's rules (held back during a drag).
    void ApplyResetValue();
    double GetResetValue() const noexcept { return m_resetValue; }

protected:
    ~LEditorKnob() override = default;

private:
    // The direct child "focusLabel" when it is a label; the wheel skin has none.
    RCPtr<LLabel> GetFocusLabel() const;

    double m_resetValue = 0.0;
    Text m_valueToolTip;
};

} // namespace KX
