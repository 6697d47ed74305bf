/*
 * Appends printf-style text to a FormatOutput, for narrow and UTF-16 formats alike. FormatAppendV
 * copies literal runs and hands each '%' to ParseConversion, which fills a Conversion;
 * WriteConversion then fetches the matching argument and picks a writer. Numbers are first made as
 * ASCII digits and go out through WriteField, while strings and characters go through WriteText,
 * converted first if their width differs from the format's. One va_list is passed by reference
 * through all of these steps, so arguments must be taken in format order and with the type the
 * conversion names.
 */
#include "KXFramework/Utilities/Storage/PrintfFormatter.h"

#include "KXFramework/Utilities/Storage/UtfConversion.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace KX {
namespace {

// Pointer stands for the pointer-sized integers of z, j, t and a bare I. None also covers I32,
// since a plain int is read in both cases.
enum class SizePrefix { None, Char, Short, Long, LongLong, Pointer, LongDouble };

// One parsed conversion. A precision of -1 means none was given, which differs from 0: "%.0d"
// prints nothing for the value 0, while "%d" prints "0". A width of 0 means no padding.
struct Conversion {
    bool left = false;
    bool plus = false;
    bool space = false;
    bool alternate = false;
    bool zero = false;
    int width = 0;
    int precision = -1;
    SizePrefix size = SizePrefix::None;
    char conversion = 0;
};

// Floating-point precision beyond this only adds zeros the double does not carry.
constexpr int kMaxFloatPrecision = 4096;

template <class C>
bool IsDigit(C c) { return c >= '0' && c <= '9'; }

// Reads decimal digits and leaves p on the first other character; no digits give 0. The value
// stops growing once it reaches the int limit, but the remaining digits are still consumed so that
// they don't appear as text.
template <class C>
int ParseNumber(const C*& p)
{
    int64_t value = 0;
    while (IsDigit(*p)) {
        if (value < 0x7FFFFFFF)
            value = value * 10 + (*p - '0');
        ++p;
    }
    return value > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(value);
}

// Flags may come in any order and may repeat. A leading 0 is taken here as the flag, so in "%08d"
// the width that follows is 8.
template <class C>
void ParseFlags(const C*& p, Conversion& conversion)
{
    for (;; ++p) {
        switch (*p) {
        case '-': conversion.left = true; break;
        case '+': conversion.plus = true; break;
        case ' ': conversion.space = true; break;
        case '#': conversion.alternate = true; break;
        case '0': conversion.zero = true; break;
        default: return;
        }
    }
}

// Stops at the first difference, so a format that ends inside the word is not read past its
// terminator.
template <class C>
bool Matches(const C* p, const char* word)
{
    for (; *word; ++p, ++word)
        if (*p != static_cast<C>(*word))
            return false;
    return true;
}

template <class C>
void ParseSize(const C*& p, Conversion& conversion)
{
    switch (*p) {
    case 'h':
        ++p;
        conversion.size = SizePrefix::Short;
        if (*p == 'h') {
            ++p;
            conversion.size = SizePrefix::Char;
        }
        return;
    case 'l':
        ++p;
        conversion.size = SizePrefix::Long;
        if (*p == 'l') {
            ++p;
            conversion.size = SizePrefix::LongLong;
        }
        return;
    case 'w': ++p; conversion.size = SizePrefix::Long; return;
    case 'L': ++p; conversion.size = SizePrefix::LongDouble; return;
    case 'q': ++p; conversion.size = SizePrefix::LongLong; return;
    case 'z': case 'j': case 't': ++p; conversion.size = SizePrefix::Pointer; return;
    case 'I':
        // The longer forms must be tried before the bare I, or "I64" would leave "64" behind to be
        // read as the conversion type.
        if (Matches(p, "I32")) {
            p += 3;
            conversion.size = SizePrefix::None;
        } else if (Matches(p, "I64")) {
            p += 3;
            conversion.size = SizePrefix::LongLong;
        } else {
            ++p;
            conversion.size = SizePrefix::Pointer;
        }
        return;
    default: return;
    }
}

// Reads one conversion (flags, width, precision, size, type) after its '%'; the '*' arguments are taken from args.
template <class C>
Conversion ParseConversion(const C*& p, va_list& args)
{
    Conversion conversion;
    ParseFlags(p, conversion);
    if (*p == '*') {
        ++p;
        conversion.width = va_arg(args, int);
        if (conversion.width < 0) {
            conversion.left = true;
            // INT32_MIN has no positive int counterpart, so it is clamped instead of negated.
            conversion.width = conversion.width == INT32_MIN ? 0x7FFFFFFF : -conversion.width;
        }
    } else {
        conversion.width = ParseNumber(p);
    }
    if (*p == '.') {
        ++p;
        if (*p == '*') {
            ++p;
            conversion.precision = va_arg(args, int);
            if (conversion.precision < 0)
                conversion.precision = -1;
        } else {
            // A point without digits gives precision 0, not "none": "%.f" rounds to a whole
            // number.
            conversion.precision = ParseNumber(p);
        }
    }
    ParseSize(p, conversion);
    // A unit outside ASCII, or the end of the format, becomes '\0', which WriteConversion answers
    // by copying the conversion's text as it stands.
    conversion.conversion = (*p > 0 && *p < 0x80) ? static_cast<char>(*p) : '\0';
    // The terminator is not stepped over, so the loop in FormatAppendV still sees the end after a
    // trailing '%'.
    if (*p)
        ++p;
    return conversion;
}

// Appends the fill needed to bring used units up to width, and nothing if the field is already
// full. Width is tested for being positive before the cast to an unsigned type.
template <class C>
void Pad(FormatOutput<C>& out, int width, size_t used, C fill = ' ')
{
    if (width > 0 && static_cast<size_t>(width) > used)
        out.AppendFill(fill, static_cast<size_t>(width) - used);
}

// Writes prefix + zeros + body with the width and the '-' flag; all parts are ASCII.
template <class C>
void WriteField(FormatOutput<C>& out, const Conversion& conversion, const char* prefix, size_t prefixLength,
    size_t zeros, const char* body, size_t bodyLength)
{
    const size_t used = prefixLength + zeros + bodyLength;
    if (!conversion.left)
        Pad(out, conversion.width, used);
    // The room is taken in one step and filled in place, so the three loops below must write
    // exactly used units.
    C* place = out.Extend(used);
    for (size_t i = 0; i < prefixLength; ++i)
        *place++ = static_cast<C>(prefix[i]);
    for (size_t i = 0; i < zeros; ++i)
        *place++ = '0';
    for (size_t i = 0; i < bodyLength; ++i)
        *place++ = static_cast<C>(static_cast<unsigned char>(body[i]));
    if (conversion.left)
        Pad(out, conversion.width, used);
}

// Writes the digits backwards so that they finish just before end, and returns their number; the
// first digit is at end minus that number. The do loop gives value 0 its one digit.
size_t ToDigits(uint64_t value, unsigned base, bool upper, char* end)
{
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char* p = end;
    do {
        *--p = digits[value % base];
        value /= base;
    } while (value != 0);
    return static_cast<size_t>(end - p);
}

// Puts together sign or base prefix, leading zeros and digits. For "%+.3d" and 7 the prefix is
// "+", there is one digit and two zeros, which gives "+007".
template <class C>
void WriteInteger(FormatOutput<C>& out, const Conversion& conversion, uint64_t magnitude, bool negative, bool isSigned)
{
    const char conv = conversion.conversion;
    const unsigned base = (conv == 'x' || conv == 'X' || conv == 'p') ? 16 : (conv == 'o' ? 8 : 10);
    // The longest case is a 64-bit value in octal, which takes 22 digits.
    char digitBuffer[24];
    char* end = digitBuffer + sizeof digitBuffer;
    size_t digitCount = (conversion.precision == 0 && magnitude == 0) ? 0 : ToDigits(magnitude, base, conv != 'x', end);

    char prefix[3];
    size_t prefixLength = 0;
    if (isSigned && negative)
        prefix[prefixLength++] = '-';
    else if (isSigned && conversion.plus)
        prefix[prefixLength++] = '+';
    else if (isSigned && conversion.space)
        prefix[prefixLength++] = ' ';
    // Zero gets no 0x prefix, so "%#x" prints "0" for it.
    if (conversion.alternate && base == 16 && conv != 'p' && magnitude != 0) {
        prefix[prefixLength++] = '0';
        prefix[prefixLength++] = conv;
    }

    size_t zeros = 0;
    if (conversion.precision > 0 && static_cast<size_t>(conversion.precision) > digitCount)
        zeros = static_cast<size_t>(conversion.precision) - digitCount;
    // The '#' flag makes octal text start with 0. A zero is added only if the precision brought
    // none and the digits don't already begin with one; "%#.0o" of 0 therefore still prints "0".
    if (conversion.alternate && base == 8 && zeros == 0 && (digitCount == 0 || end[-static_cast<ptrdiff_t>(digitCount)] != '0'))
        zeros = 1;
    // Zero padding gives way to '-' and to an explicit precision. It is counted as zeros rather
    // than fill so that it lands after the sign: "%06d" of -42 has 3 units used and gets 3 zeros,
    // giving "-00042".
    if (conversion.zero && !conversion.left && conversion.precision < 0) {
        const size_t used = prefixLength + zeros + digitCount;
        if (static_cast<size_t>(conversion.width) > used)
            zeros += static_cast<size_t>(conversion.width) - used;
    }
    WriteField(out, conversion, prefix, prefixLength, zeros, end - digitCount, digitCount);
}

// Types narrower than int arrive promoted to int, so they are read as int and cut back: "%hhd" of
// 255 prints -1. Long falls under the default and is read as a 32-bit int.
int64_t ReadSigned(const Conversion& conversion, va_list& args)
{
    switch (conversion.size) {
    case SizePrefix::Char: return static_cast<signed char>(va_arg(args, int));
    case SizePrefix::Short: return static_cast<short>(va_arg(args, int));
    case SizePrefix::LongLong: return va_arg(args, long long);
    case SizePrefix::Pointer: return va_arg(args, ptrdiff_t);
    default: return va_arg(args, int);
    }
}

uint64_t ReadUnsigned(const Conversion& conversion, va_list& args)
{
    switch (conversion.size) {
    case SizePrefix::Char: return static_cast<unsigned char>(va_arg(args, unsigned));
    case SizePrefix::Short: return static_cast<unsigned short>(va_arg(args, unsigned));
    case SizePrefix::LongLong: return va_arg(args, unsigned long long);
    case SizePrefix::Pointer: return va_arg(args, size_t);
    default: return va_arg(args, unsigned);
    }
}

// Expects a lower-case letter; g, and whatever else is not listed, gets the general style.
std::chars_format FloatStyle(char lower)
{
    switch (lower) {
    case 'e': return std::chars_format::scientific;
    case 'f': return std::chars_format::fixed;
    case 'a': return std::chars_format::hex;
    default: return std::chars_format::general;
    }
}

// The printf text of |value| (no sign), without locale.
std::string FloatBody(const Conversion& conversion, double magnitude)
{
    const char lower = static_cast<char>(conversion.conversion | 0x20);
    const bool upper = conversion.conversion != lower;
    std::string body;
    if (!std::isfinite(magnitude)) {
        body = std::isnan(magnitude) ? "nan" : "inf";
    } else if (conversion.alternate && lower != 'a') {
        // Builds a format such as "%#.*f". The first snprintf call only measures, and the second
        // writes into a body of that size; its terminator falls on the string's own.
        char format[16];
        std::snprintf(format, sizeof format, "%%#.*%c", lower);
        const int precision = conversion.precision < 0 ? 6 : std::min(conversion.precision, kMaxFloatPrecision);
        body.resize(static_cast<size_t>(std::snprintf(nullptr, 0, format, precision, magnitude)));
        std::snprintf(body.data(), body.size() + 1, format, precision, magnitude);
    } else {
        const int precision = std::min(conversion.precision < 0 ? 6 : conversion.precision, kMaxFloatPrecision);
        // The largest double has 309 digits before the point in fixed style, so 330 leaves room
        // for these, the point and an exponent, with the precision on top.
        body.resize(static_cast<size_t>(330 + precision));
        char* first = body.data();
        char* last = first + body.size();
        const auto style = FloatStyle(lower);
        // "%a" without a precision uses the overload that writes the shortest exact hexadecimal
        // form; the default of 6 would round it.
        const auto result = (lower == 'a' && conversion.precision < 0)
            ? std::to_chars(first, last, magnitude, style)
            : std::to_chars(first, last, magnitude, style, precision);
        body.resize(static_cast<size_t>(result.ptr - first));
    }
    if (upper)
        for (char& c : body)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 0x20);
    return body;
}

// Works from the magnitude and adds the sign itself. For "%08.2f" and -3.14159 the body is "3.14",
// so 5 units are used and 3 zeros make "-0003.14".
template <class C>
void WriteFloat(FormatOutput<C>& out, const Conversion& conversion, double value)
{
    const std::string body = FloatBody(conversion, std::fabs(value));
    char prefix[4];
    size_t prefixLength = 0;
    // signbit also catches negative zero, which prints as "-0.000000". A NaN never gets a minus.
    if (std::signbit(value) && !std::isnan(value))
        prefix[prefixLength++] = '-';
    else if (conversion.plus)
        prefix[prefixLength++] = '+';
    else if (conversion.space)
        prefix[prefixLength++] = ' ';
    // std::to_chars writes hexadecimal digits without 0x, so it is added here, ahead of any zero
    // padding.
    if ((conversion.conversion | 0x20) == 'a' && std::isfinite(value)) {
        prefix[prefixLength++] = '0';
        prefix[prefixLength++] = conversion.conversion == 'A' ? 'X' : 'x';
    }
    size_t zeros = 0;
    const size_t used = prefixLength + body.size();
    // Infinity and NaN are padded with blanks even if the 0 flag is set.
    if (conversion.zero && !conversion.left && std::isfinite(value) && static_cast<size_t>(conversion.width) > used)
        zeros = static_cast<size_t>(conversion.width) - used;
    WriteField(out, conversion, prefix, prefixLength, zeros, body.data(), body.size());
}

// The limit is checked before the unit is read, so text of the format's own width needs no
// terminator if the precision ends it first.
template <class C>
size_t BoundedLength(const C* text, int precision)
{
    size_t length = 0;
    const size_t limit = precision < 0 ? SIZE_MAX : static_cast<size_t>(precision);
    while (length < limit && text[length])
        ++length;
    return length;
}

template <class C>
void WriteText(FormatOutput<C>& out, const Conversion& conversion, const C* text, size_t length)
{
    if (!conversion.left)
        Pad(out, conversion.width, length);
    out.Append(text, length);
    if (conversion.left)
        Pad(out, conversion.width, length);
}

std::u16string Widen(const char* text, size_t length)
{
    // UTF-16 never needs more units than UTF-8 has bytes, so length units are enough; the surplus
    // is cut off afterwards.
    std::u16string wide(length, u'\0');
    const char* source = text;
    char16_t* target = wide.data();
    Utf8ToUtf16(source, text + length, target, wide.data() + wide.size());
    wide.resize(static_cast<size_t>(target - wide.data()));
    return wide;
}

std::string Narrow(const char16_t* text, size_t length)
{
    // One UTF-16 unit becomes at most 3 bytes; a surrogate pair takes 4 for its two units.
    std::string narrow(length * 3, '\0');
    const char16_t* source = text;
    char* target = narrow.data();
    Utf16ToUtf8(source, text + length, target, narrow.data() + narrow.size());
    narrow.resize(static_cast<size_t>(target - narrow.data()));
    return narrow;
}

// Text of the other width, converted; the precision counts units of the result.
template <class C, class O>
void WriteOtherText(FormatOutput<C>& out, const Conversion& conversion, const O* text)
{
    // The whole source is converted before the precision cuts it, so it must be terminated
    // whatever the precision.
    size_t length = 0;
    while (text[length])
        ++length;
    std::basic_string<C> converted;
    if constexpr (sizeof(C) == 2)
        converted = Widen(text, length);
    else
        converted = Narrow(text, length);
    WriteText(out, conversion, converted.data(), BoundedLength(converted.c_str(), conversion.precision));
}

// Whether a %s / %S / %c / %C argument has the other width than the format.
template <class C>
bool TakesOtherWidth(const Conversion& conversion)
{
    const bool upper = conversion.conversion == 'S' || conversion.conversion == 'C';
    // An h or l/w prefix fixes the width outright and overrides the letter's case. Without one,
    // capital S or C means the other width: "%S" in a UTF-16 format takes char text, and in a char
    // format UTF-16 text.
    if (conversion.size == SizePrefix::Short)
        return sizeof(C) == 2;
    if (conversion.size == SizePrefix::Long)
        return sizeof(C) == 1;
    return upper;
}

template <class C>
void WriteString(FormatOutput<C>& out, const Conversion& conversion, va_list& args)
{
    using O = std::conditional_t<sizeof(C) == 2, char, char16_t>;
    if (TakesOtherWidth<C>(conversion)) {
        const O* text = va_arg(args, const O*);
        // A null pointer prints as "(null)", which width and precision treat like other text:
        // "%.3s" gives "(nu".
        if (!text) {
            static constexpr O kNull[] = { '(', 'n', 'u', 'l', 'l', ')', 0 };
            text = kNull;
        }
        WriteOtherText(out, conversion, text);
        return;
    }
    const C* text = va_arg(args, const C*);
    if (!text) {
        static constexpr C kNull[] = { '(', 'n', 'u', 'l', 'l', ')', 0 };
        text = kNull;
    }
    WriteText(out, conversion, text, BoundedLength(text, conversion.precision));
}

// The length is passed explicitly, so a zero character is handed on as one unit instead of ending
// the text. Precision has no effect here.
template <class C>
void WriteChar(FormatOutput<C>& out, const Conversion& conversion, va_list& args)
{
    const unsigned value = va_arg(args, unsigned);
    if (!TakesOtherWidth<C>(conversion)) {
        const C unit = static_cast<C>(value);
        WriteText(out, conversion, &unit, 1);
        return;
    }
    if constexpr (sizeof(C) == 2) {
        const char byte = static_cast<char>(value);
        const std::u16string wide = Widen(&byte, 1);
        WriteText(out, conversion, wide.data(), wide.size());
    } else {
        const char16_t unit = static_cast<char16_t>(value);
        const std::string narrow = Narrow(&unit, 1);
        WriteText(out, conversion, narrow.data(), narrow.size());
    }
}

template <class C>
void WriteLiteral(FormatOutput<C>& out, const C* from, const C* to)
{
    out.Append(from, static_cast<size_t>(to - from));
}

template <class C>
void WriteConversion(FormatOutput<C>& out, Conversion conversion, const C* conversionStart, const C* conversionEnd, va_list& args)
{
    switch (conversion.conversion) {
    case 'd': case 'i': {
        const int64_t value = ReadSigned(conversion, args);
        // Negating in unsigned arithmetic also works for the smallest 64-bit value, whose
        // magnitude does not fit in int64_t.
        const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
        WriteInteger(out, conversion, magnitude, value < 0, true);
        return;
    }
    case 'u': case 'o': case 'x': case 'X':
        WriteInteger(out, conversion, ReadUnsigned(conversion, args), false, false);
        return;
    case 'p':
        // Pointers print at full width in capitals without 0x, 16 digits where pointers have 8
        // bytes. Setting a precision also turns off the 0 flag.
        conversion.precision = static_cast<int>(sizeof(void*) * 2);
        WriteInteger(out, conversion, reinterpret_cast<uintptr_t>(va_arg(args, void*)), false, false);
        return;
    case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A':
        WriteFloat(out, conversion, va_arg(args, double));
        return;
    case 's': case 'S': WriteString(out, conversion, args); return;
    case 'c': case 'C': WriteChar(out, conversion, args); return;
    // Writes nothing and stores nothing through the pointer, but the argument is consumed so that
    // later conversions stay in step.
    case 'n': (void)va_arg(args, void*); return;
    case '%': out.Append('%'); return;
    // An unknown conversion appears in the output as written, from its '%' on. No argument is read
    // for it, except those already taken by '*'.
    default: WriteLiteral(out, conversionStart, conversionEnd); return;
    }
}

} // namespace

// Appends to out; a null format adds nothing.
template <class C>
void FormatAppendV(FormatOutput<C>& out, const C* format, va_list args)
{
    if (!format)
        return;
    // Working on a copy leaves the caller's args untouched. It also gives the helpers a real
    // va_list to bind by reference, since a va_list parameter decays to a pointer on platforms
    // where the type is an array.
    va_list ap;
    va_copy(ap, args);
    const C* p = format;
    while (*p) {
        const C* literal = p;
        while (*p && *p != '%')
            ++p;
        WriteLiteral(out, literal, p);
        if (!*p)
            break;
        const C* conversionStart = p++;
        const Conversion conversion = ParseConversion(p, ap);
        WriteConversion(out, conversion, conversionStart, p, ap);
    }
    va_end(ap);
}

// The template body is visible only in this unit, so each character type in use needs its
// instantiation here.
template void FormatAppendV<char>(FormatOutput<char>&, const char*, va_list);
template void FormatAppendV<char16_t>(FormatOutput<char16_t>&, const char16_t*, va_list);

} // namespace KX
