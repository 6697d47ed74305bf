#pragma once
// The reading of a number a player typed into a number field: digits with an optional leading
// minus and one decimal separator, the point or the comma (which a German keyboard's keypad
// types), with white space around it. Anything else names no number: the field then keeps its
// value instead of reading a leading part or the digits left over as another number.

#include <cstdint>
#include <string_view>

namespace KX {

// False when the text is not such a number, or has a fraction where the field shows none.
bool ReadTypedNumber(std::u16string_view text, bool fractionAllowed, double& value);

// Whether the character is one of the decimal separators a typed number may hold.
constexpr bool IsDecimalSeparator(char16_t character) { return character == u'.' || character == u','; }

} // namespace KX
