#include "KXFramework/Utilities/Storage/NumberParsing.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace KX {
namespace {

template <class C>
bool IsBlank(C c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

template <class C>
const C* SkipBlanksAndSign(const C* p, bool& negative)
{
    while (IsBlank(*p))
        ++p;
    negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    return p;
}

bool IsNumberChar(uint32_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.'
        || c == '+' || c == '-' || c == '(' || c == ')' || c == '_';
}

// The ASCII run that could belong to a number, as narrow text for std::from_chars.
template <class C>
std::string NumberCandidate(const C* p)
{
    std::string text;
    while (*p && IsNumberChar(static_cast<uint32_t>(*p)))
        text.push_back(static_cast<char>(*p++));
    return text;
}

// Exponents beyond this are far past the range of a double either way, so longer ones need not be
// told apart; saturating there keeps every sum below well inside 64 bits.
constexpr int64_t kExponentLimit = int64_t{1} << 40;

// The exponent after its mark: optional sign and decimal digits, of any length.
int64_t SaturatedExponent(const char* p, const char* last)
{
    const bool negative = p < last && *p == '-';
    if (p < last && (*p == '+' || *p == '-'))
        ++p;
    int64_t value = 0;
    for (; p < last && *p >= '0' && *p <= '9'; ++p)
        value = std::min(value * 10 + (*p - '0'), kExponentLimit);
    return negative ? -value : value;
}

// from_chars reports overflow and underflow alike; tell them apart by where the first significant
// digit stands once the exponent is applied (a hexadecimal digit is worth four binary places).
bool Overflows(const char* first, const char* last, bool hex)
{
    int64_t digitsBeforePoint = 0;
    int64_t zerosAfterPoint = 0;
    bool seenPoint = false;
    bool seenSignificant = false;
    const char* p = first;
    const char exponentMark = hex ? 'p' : 'e';
    for (; p < last && (*p | 0x20) != exponentMark; ++p) {
        if (*p == '.') {
            seenPoint = true;
        } else if (!seenSignificant && *p == '0') {
            if (seenPoint)
                ++zerosAfterPoint;
        } else {
            seenSignificant = true;
            if (!seenPoint)
                ++digitsBeforePoint;
        }
    }
    const int64_t exponent = p < last ? SaturatedExponent(p + 1, last) : 0;
    const int64_t digits = digitsBeforePoint > 0 ? digitsBeforePoint : -zerosAfterPoint;
    return (hex ? 4 : 1) * digits + exponent > 0;
}

double ParseMagnitude(const std::string& text)
{
    const char* first = text.data();
    const char* last = first + text.size();
    double value = 0.0;
    bool hex = false;
    std::from_chars_result result {};
    if (text.size() > 2 && text[0] == '0' && (text[1] | 0x20) == 'x') {
        result = std::from_chars(first + 2, last, value, std::chars_format::hex);
        hex = result.ptr != first + 2;
        if (hex)
            first += 2;
    }
    if (!hex)
        result = std::from_chars(first, last, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range)
        return Overflows(first, result.ptr, hex) ? HUGE_VAL : 0.0;
    return result.ec == std::errc() ? value : 0.0;
}

} // namespace

template <class C>
int32_t ParseIntC(const C* text)
{
    if (!text)
        return 0;
    bool negative = false;
    const C* p = SkipBlanksAndSign(text, negative);
    int64_t value = 0;
    const int64_t limit = negative ? 2147483648LL : 2147483647LL;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > limit) {
            value = limit;
            break;
        }
    }
    return static_cast<int32_t>(negative ? -value : value);
}

template <class C>
double ParseDoubleC(const C* text)
{
    if (!text)
        return 0.0;
    bool negative = false;
    const C* p = SkipBlanksAndSign(text, negative);
    if (*p == '+' || *p == '-')
        return 0.0;
    const double magnitude = ParseMagnitude(NumberCandidate(p));
    return negative ? -magnitude : magnitude;
}

template int32_t ParseIntC<char>(const char*);
template int32_t ParseIntC<char16_t>(const char16_t*);
template double ParseDoubleC<char>(const char*);
template double ParseDoubleC<char16_t>(const char16_t*);

} // namespace KX
