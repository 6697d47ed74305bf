#pragma once
// The value forms of the XML skin documents' attributes: flags ("True" only), numbers, whole
// numbers, short hexadecimal or decimal values, language ids and colours. Each reads the text
// as the documents have always been read and never fails: a text that is not a number gives 0.

#include "KXFramework/Utilities/Storage/ColorF.h"
#include "KXFramework/Utilities/Storage/StringT.h"

#include <cstdint>

namespace KX::XmlSkinValues {

// Exactly "True"; every other text (lower-case "true" included) is false.
bool ReadFlag(const WideString& text);
// A decimal floating number with optional sign and exponent, as a 32-bit float; 0 without one.
float ReadNumber(const WideString& text);
// A decimal whole number with optional sign after leading blanks; 0 without one, saturating
// at the 32-bit limits.
int32_t ReadWholeNumber(const WideString& text);
// "0x" (lower-case x) and at most four hexadecimal digits, stopping at the first other
// character; else a decimal whole number.
int32_t ReadShortHexOrDecimal(const WideString& text);
// "0x"/"0X" and a hexadecimal number when the text is longer than two characters, else a
// decimal number with optional minus; no digits, or more than 32 bits, give 0.
int32_t ReadLanguageId(const WideString& text);
// "0x"/"0X" optional, then AARRGGBB, RRGGBB (alpha 0) or AA (black); another length gives all 0.
ColorF ReadColor(const WideString& text);

} // namespace KX::XmlSkinValues
