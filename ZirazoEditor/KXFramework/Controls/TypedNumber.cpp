/*
 * Reads a typed number in two steps: the trimmed text is rewritten as plain ASCII, refusing any
 * foreign character, and from_chars then converts the result independently of the locale. The
 * caller's value is written only on success.
 */
#include "KXFramework/Controls/TypedNumber.h"

#include <charconv>
#include <cmath>
#include <string>

namespace KX {

namespace {

bool IsBlank(char16_t character) { return character == u' ' || character == u'\t'; }

std::u16string_view Trimmed(std::u16string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The typed number in the one form the reading takes: ASCII digits, a point for the separator.
bool ToPlainNumber(std::u16string_view text, bool fractionAllowed, std::string& plain)
{
    if (!text.empty() && text.front() == u'-') {
        plain += '-';
        text.remove_prefix(1);
    }
    bool separatorSeen = false;
    int digits = 0;
    for (const char16_t character : text) {
        if (character >= u'0' && character <= u'9') {
            plain += char(character);
            ++digits;
        } else if (IsDecimalSeparator(character) && !separatorSeen && fractionAllowed) {
            plain += '.';
            separatorSeen = true;
        } else {
            // A second separator ends up here too, so "1.234,5" is refused rather than taken as
            // grouped digits. So does a plus sign, or a minus after the first character.
            return false;
        }
    }
    // Refuses an empty text, a lone "-" and a lone separator.
    return digits > 0;
}

} // namespace

bool ReadTypedNumber(std::u16string_view text, bool fractionAllowed, double& value)
{
    std::string plain;
    if (!ToPlainNumber(Trimmed(text), fractionAllowed, plain))
        return false;
    // from_chars takes neither ".5" nor "5." in every library: the digits around the point are made whole.
    const size_t point = plain.find('.');
    // ",5" arrives as ".5" and becomes "0.5"; "-.5" becomes "-0.5" and "5," becomes "5.0".
    if (point != std::string::npos) {
        if (point == 0 || plain[point - 1] == '-')
            plain.insert(point, "0");
        if (plain.back() == '.')
            plain += '0';
    }
    double reading = 0.0;
    // A number outside the range of double sets error and is refused.
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), reading);
    if (error != std::errc() || end != plain.data() + plain.size() || !std::isfinite(reading))
        return false;
    value = reading;
    return true;
}

} // namespace KX
