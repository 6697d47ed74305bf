// The characters the text box takes as typed: printable ones in the program's locale (the user's
// letters, not only ASCII), compared with the box's character filter; a character beyond the
// 16-bit range comes as two halves and is judged and inserted whole.

#include "KXFramework/Controls/TextBox.h"

#include <cwctype>

namespace KX {

namespace {

constexpr char16_t kTabCharacter = 9;
constexpr char16_t kBackspaceCharacter = 8;

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

char32_t CombineSurrogates(char16_t high, char16_t low)
{
    return 0x10000 + ((char32_t(high) - 0xD800) << 10) + (char32_t(low) - 0xDC00);
}

} // namespace

HRESULT LTextBox::OnCharacter(char16_t character)
{
    if (character == kTabCharacter)
        return S_FALSE;
    if (IsHighSurrogate(character)) {
        m_pendingHighSurrogate = character;
        return S_OK;
    }
    const char16_t high = m_pendingHighSurrogate;
    m_pendingHighSurrogate = 0;
    if (IsLowSurrogate(character)) {
        // A lone second half names no character.
        if (high == 0)
            return S_OK;
        if (TakesTypedCharacter(CombineSurrogates(high, character)))
            InsertTypedText(Text(high) + Text(character));
        return S_OK;
    }
    if (std::iswprint(static_cast<wint_t>(character)) == 0)
        return character == kBackspaceCharacter ? S_OK : S_FALSE;
    if (TakesTypedCharacter(character))
        InsertTypedText(Text(character));
    return S_OK;
}

bool LTextBox::TakesTypedCharacter(char32_t character) const
{
    if (std::iswprint(static_cast<wint_t>(character)) == 0)
        return false;
    if (!m_characterFilter.IsEmpty()) {
        const bool found = character <= 0xFFFF && m_characterFilter.Find(char16_t(character), 0) >= 0;
        if (found != m_filterAllows)
            return false;
    }
    return !m_readOnly;
}

void LTextBox::InsertTypedText(const Text& typed)
{
    const RCPtr<LTextBox> keepAlive(this);
    Text newText = GetText();
    if (m_selectionLength != 0) {
        newText = newText.Mid(0, uint32_t(m_selectionStart)) + newText.Mid(m_selectionStart + m_selectionLength);
        SetCaretPosition(m_selectionStart, false);
        ClearSelection();
    }
    // A negative limit lets nothing in; a character of two halves goes in whole or not at all.
    const int32_t length = int32_t(newText.GetLength());
    const int32_t added = int32_t(typed.GetLength());
    const bool inserts = m_maxLength == 0 || length + added <= m_maxLength;
    if (inserts)
        newText = newText.Mid(0, uint32_t(m_caret)) + typed + newText.Mid(m_caret);
    // The caret passes the new character only; a selection replaced by nothing leaves it at its start.
    if (SetText(newText, false) == S_OK && inserts)
        SetCaretPosition(m_caret + added, true);
}

} // namespace KX
