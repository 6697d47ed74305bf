/*
 * Keeps a knob's reset position, tool tip and focus overlay in step with clicks, focus and value
 * changes. Initialize runs the basic knob first, then creates the handler and hides the overlay;
 * later focus changes show or hide it. Each value change refreshes the stored tool tip text, and a
 * Ctrl-click or ApplyResetValue moves the knob to the stored reset value.
 */
#include "Panel/UI/EditorKnob.h"

#include "KXFramework/ControlBase/Control/ControlConditions.h"
#include "KXFramework/ControlBase/Windowing/KeyCode.h"
#include "KXFramework/Controls/EditorButton.h"
#include "KXFramework/Controls/KnobValueSteps.h"
#include "KXFramework/Controls/Label.h"

namespace KX {

namespace {

const LControl::Text kFocusLabelName(u"focusLabel");
// Ctrl alone in the mouse modifier word, so that Ctrl+Shift or Ctrl+Alt do not reset.
constexpr int32_t kCtrlAlone = static_cast<int32_t>(KeyModifiers::kCtrl);

} // namespace

HRESULT LEditorKnob::Initialize()
{
    if (const HRESULT base = LKnob::Initialize(); Failed(base))
        return base;
    CreateHandler();
    if (const RCPtr<LLabel> overlay = GetFocusLabel())
        overlay->SetVisible(false);
    return S_OK;
}

RCPtr<LLabel> LEditorKnob::GetFocusLabel() const
{
    // The cast of a null pointer is null, so a missing child and a child of another class both
    // give an empty result.
    return RCPtr<LLabel>(dynamic_cast<LLabel*>(GetChildControl(kFocusLabelName).Get()));
}

void LEditorKnob::SetResetValue(double value)
{
    // NaN fails both comparisons, so it is refused just like -0.1 or 1.2.
    if (value >= 0.0 && value <= 1.0)
        m_resetValue = value;
}

void LEditorKnob::ApplyResetValue()
{
    SetNormalizedValue(m_resetValue);
}

void LEditorKnob::OnValueChanged()
{
    LKnob::OnValueChanged();
    m_valueToolTip = FormatEditorValueText(GetNormalizedValue());
}

LControl::Text LEditorKnob::GetToolTipText() const
{
    return m_valueToolTip.IsEmpty() ? LKnob::GetToolTipText() : m_valueToolTip;
}

void LEditorKnob::OnConditionsChanged(const RCPtr<LConditionsParam>& conditions)
{
    if (conditions) {
        ShowEditorHelpOnConditions(*this, *conditions);
        // Only a change of the focus bit touches the overlay; other condition changes do not even
        // look the child up.
        if (ValueSteps::BitChanged(*conditions, ControlConditions::kHasFocus))
            if (const RCPtr<LLabel> overlay = GetFocusLabel())
                overlay->SetVisible((uint32_t(conditions->m_currentConditions) & ControlConditions::kHasFocus) != 0);
    }
    LKnob::OnConditionsChanged(conditions);
}

void LEditorKnob::OnLeftClickHook(const RCPtr<LMouseButtonParam>& release)
{
    LKnob::OnLeftClickHook(release);
    if (release && release->m_doubleClick == 0 && release->m_modifiers == kCtrlAlone)
        SetNormalizedValue(m_resetValue);
}

} // namespace KX
