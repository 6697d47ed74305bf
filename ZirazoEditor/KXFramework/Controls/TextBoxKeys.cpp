// The text box's keys: caret moves, selection by the keyboard, deleting and Enter; the characters
// typed are TextBoxTyping.cpp's.
// A result of 0 means the box took the event; 1 lets the control base go on with it (Tab
// navigation, the parent, the hot keys).

#include "KXFramework/Controls/TextBox.h"

#include "KXFramework/ControlBase/Windowing/KeyCode.h"

namespace KX {

namespace {

constexpr uint32_t kCtrl = KeyCode::kCtrlBit;
constexpr uint32_t kShift = KeyCode::kShiftBit;
constexpr uint32_t kModifierBits = KeyCode::kCtrlBit | KeyCode::kShiftBit | KeyCode::kAltBit | KeyCode::kCmdBit;

// A virtual key with exactly these modifiers.
constexpr uint32_t Press(uint32_t virtualKey, uint32_t modifiers = 0)
{
    return (virtualKey << KeyCode::kVirtualKeyShift) | modifiers;
}

bool IsVerticalArrow(uint32_t virtualKey)
{
    return virtualKey == VirtualKeys::kUp || virtualKey == VirtualKeys::kDown;
}

// Keys whose characters follow as character events: Space, the digits and the letters.
bool TypesACharacter(uint32_t virtualKey)
{
    return virtualKey == VirtualKeys::kSpace || (virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z');
}

} // namespace

HRESULT LTextBox::OnKeyHook(const RCPtr<LKeyParam>& key)
{
    if (!key)
        return S_FALSE;
    const KeyCode& code = key->GetKeyCode();
    if (code.IsEmpty())
        return S_FALSE;
    if (code.GetVirtualKey() != 0)
        return code.IsKeyDown() ? OnKeyPress(code) : S_OK;
    return OnCharacter(code.GetCharacter());
}

HRESULT LTextBox::OnKeyPress(const KeyCode& key)
{
    const RCPtr<LTextBox> keepAlive(this);
    const uint32_t virtualKey = key.GetVirtualKey();
    const uint32_t modifiers = key.code & kModifierBits;
    const int32_t length = GetTextLength();
    if (IsVerticalArrow(virtualKey) && (modifiers & ~(kCtrl | kShift)) == 0)
        return m_multiLine ? S_OK : S_FALSE;
    switch (Press(virtualKey, modifiers)) {
    case Press(VirtualKeys::kA, kCtrl):
        m_anchor = 0;
        SetSelection(0, length);
        return S_FALSE;
    case Press(VirtualKeys::kLeft):
        ClearSelection();
        if (m_caret > 0)
            SetCaretPosition(m_caret - 1, false);
        return S_OK;
    case Press(VirtualKeys::kRight):
        ClearSelection();
        if (m_caret < length)
            SetCaretPosition(m_caret + 1, false);
        return S_OK;
    case Press(VirtualKeys::kLeft, kShift):
        ExtendOneLeft();
        return S_OK;
    case Press(VirtualKeys::kRight, kShift):
        ExtendOneRight();
        return S_OK;
    case Press(VirtualKeys::kLeft, kCtrl):
        ClearSelection();
        SetCaretPosition(GetPreviousWordStart(), false);
        return S_OK;
    case Press(VirtualKeys::kRight, kCtrl):
        ClearSelection();
        SetCaretPosition(GetNextWordStart(), false);
        return S_OK;
    case Press(VirtualKeys::kLeft, kCtrl | kShift):
        ExtendSelectionTo(GetPreviousWordStart());
        return S_OK;
    case Press(VirtualKeys::kRight, kCtrl | kShift):
        ExtendSelectionTo(GetNextWordStart());
        return S_OK;
    case Press(VirtualKeys::kHome):
        ClearSelection();
        SetCaretPosition(0, false);
        return S_OK;
    case Press(VirtualKeys::kEnd):
        ClearSelection();
        SetCaretPosition(length, false);
        return S_OK;
    case Press(VirtualKeys::kHome, kShift):
        SelectHomeFromAnchor();
        return S_OK;
    case Press(VirtualKeys::kEnd, kShift):
        SelectEndFromAnchor();
        return S_OK;
    case Press(VirtualKeys::kBack):
    case Press(VirtualKeys::kDelete, kShift):
        DeleteBackwards();
        return S_OK;
    case Press(VirtualKeys::kDelete):
        if (m_selectionLength != 0)
            DeleteRange(m_selectionStart, m_selectionLength);
        else if (m_caret < length)
            DeleteRange(m_caret, 1);
        return S_OK;
    case Press(VirtualKeys::kDelete, kCtrl):
        if (m_selectionLength != 0)
            DeleteRange(m_selectionStart, m_selectionLength);
        else
            DeleteRange(m_caret, length - m_caret);
        return S_OK;
    case Press(VirtualKeys::kReturn):
    // Tab confirms the text as leaving the box does, also where the tab order has no other
    // control to go to; a rejected text keeps the key and the focus.
    case Press(VirtualKeys::kTab):
    case Press(VirtualKeys::kTab, kShift):
        return Validate()->m_accepted ? S_FALSE : S_OK;
    default:
        break;
    }
    const bool commandModifier = (modifiers & (kCtrl | KeyCode::kAltBit | KeyCode::kCmdBit)) != 0;
    return TypesACharacter(virtualKey) && !commandModifier ? S_OK : S_FALSE;
}

void LTextBox::DeleteBackwards()
{
    if (m_selectionLength != 0)
        DeleteRange(m_selectionStart, m_selectionLength);
    else if (m_caret > 0)
        DeleteRange(m_caret - 1, 1);
}

// Shift+Left: the selection grows or shrinks by the character before the caret.
void LTextBox::ExtendOneLeft()
{
    if (m_caret == 0)
        return;
    if (m_selectionLength == 0) {
        SetSelection(m_caret - 1, 1);
        m_anchor = m_caret;
    } else if (m_anchor < m_caret) {
        SetSelection(m_selectionStart, m_selectionLength - 1);
    } else {
        SetSelection(m_selectionStart - 1, m_selectionLength + 1);
    }
    SetCaretPosition(m_caret - 1, false);
}

// Shift+Right: the selection grows or shrinks by the character after the caret.
void LTextBox::ExtendOneRight()
{
    if (m_caret == GetTextLength())
        return;
    if (m_selectionLength == 0) {
        SetSelection(m_caret, 1);
        m_anchor = m_caret;
    } else if (m_caret < m_anchor) {
        SetSelection(m_selectionStart + 1, m_selectionLength - 1);
    } else {
        SetSelection(m_selectionStart, m_selectionLength + 1);
    }
    SetCaretPosition(m_caret + 1, false);
}

void LTextBox::SelectHomeFromAnchor()
{
    if (m_caret == 0)
        return;
    const int32_t anchor = m_anchor;
    if (anchor > 0)
        SetSelection(0, anchor);
    else
        SetSelection(0, 0);
    m_anchor = anchor;
    SetCaretPosition(0, false);
}

void LTextBox::SelectEndFromAnchor()
{
    const int32_t length = GetTextLength();
    if (m_caret == length)
        return;
    const int32_t anchor = m_anchor;
    if (anchor < length)
        SetSelection(anchor, length - anchor);
    else
        SetSelection(anchor, 0);
    m_anchor = anchor;
    SetCaretPosition(length, false);
}

} // namespace KX
