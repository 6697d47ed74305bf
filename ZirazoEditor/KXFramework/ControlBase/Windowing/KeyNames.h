#pragma once
// Key-combination texts: the skin's string tables bind hot keys with texts such as "Ctrl+VKEY_C";
// menus show them as "Ctrl+C". The two name tables behind them (identifier to virtual key,
// virtual key to display name) are built by the first parse and live until the program ends;
// until then the formatters find no key names.

#include "KXFramework/ControlBase/Windowing/KeyCode.h"

namespace KX {

// Never fails: an unknown key name gives virtual key 0, a text without one a character.
KeyCode ParseKeyCombination(const StringT<char16_t, char>& text);

// The display text for menus: modifier prefixes and the key's display name.
StringT<char16_t, char> FormatKeyCombination(const KeyCode& key);

// "Ctrl+", "Alt+", "Shift+", "Cmd+" for the modifier bits of the key, in this order.
StringT<char16_t, char> FormatModifierPrefixes(const KeyCode& key);

// The first identifier of the virtual key in ordinal order, or the empty text.
StringT<char16_t, char> FindKeyIdentifier(uint32_t virtualKey);

// The display name of the virtual key, or the empty text.
StringT<char16_t, char> FindKeyDisplayName(uint32_t virtualKey);

// Sizes of the two tables, 0 until the first parse.
uint32_t GetKeyIdentifierCount();
uint32_t GetKeyDisplayNameCount();

} // namespace KX
