#pragma once
// Texts that skins carry (labels, titles, string-table entries) are often printf formats that the
// code fills in. A skin author can write anything there, so a format is used only when its
// conversions are exactly the ones the caller supplies arguments for; any other text is shown as it
// stands, never handed to the formatter.
//
// Conversions compare by their length modifier and conversion letter, in order: flags, width and
// precision digits are free ("%02u" matches "%u"), "%%" is a literal and no conversion, and a "*"
// width or precision, an unknown letter or a "%" at the end make the text no format at all.

#include "KXFramework/Utilities/Storage/StringT.h"

#include <type_traits>

namespace KX {

// True when text holds exactly the conversions that expected holds (e.g. u"%s%s", u"%u"), in the
// same order; an expected list that is itself no valid format matches nothing.
bool HasExactConversions(const WideString& text, const WideString& expected);

// The text with the arguments substituted when it holds exactly the expected conversions,
// otherwise the text as it is. The arguments are what the expected conversions take: integers,
// doubles, and wide strings as const char16_t*.
template <class... Args>
WideString FormatDescriptorText(const WideString& text, const WideString& expected, Args... args)
{
    static_assert(((std::is_arithmetic_v<Args> || std::is_pointer_v<Args>) && ...),
                  "format arguments are numbers or character pointers");
    if (!HasExactConversions(text, expected))
        return text;
    return WideString::Format(text.GetConstBuffer(), args...);
}

} // namespace KX
