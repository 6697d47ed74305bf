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

enum class SizePrefix { None, Char, Short, Long, LongLong, Pointer, LongDouble };

struct Spec {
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

template <class C>
void ParseFlags(const C*& p, Spec& spec)
{
    for (;; ++p) {
        switch (*p) {
        case '-': spec.left = true; break;
        case '+': spec.plus = true; break;
        case ' ': spec.space = true; break;
        case '#': spec.alternate = true; break;
        case '0': spec.zero = true; break;
        default: return;
        }
    }
}

template <class C>
bool Matches(const C* p, const char* word)
{
    for (; *word; ++p, ++word)
        if (*p != static_cast<C>(*word))
            return false;
    return true;
}

template <class C>
void ParseSize(const C*& p, Spec& spec)
{
    switch (*p) {
    case 'h':
        ++p;
        spec.size = SizePrefix::Short;
        if (*p == 'h') {
            ++p;
            spec.size = SizePrefix::Char;
        }
        return;
    case 'l':
        ++p;
        spec.size = SizePrefix::Long;
        if (*p == 'l') {
            ++p;
            spec.size = SizePrefix::LongLong;
        }
        return;
    case 'w': ++p; spec.size = SizePrefix::Long; return;
    case 'L': ++p; spec.size = SizePrefix::LongDouble; return;
    case 'q': ++p; spec.size = SizePrefix::LongLong; return;
    case 'z': case 'j': case 't': ++p; spec.size = SizePrefix::Pointer; return;
    case 'I':
        if (Matches(p, "I32")) {
            p += 3;
            spec.size = SizePrefix::None;
        } else if (Matches(p, "I64")) {
            p += 3;
            spec.size = SizePrefix::LongLong;
        } else {
            ++p;
            spec.size = SizePrefix::Pointer;
        }
        return;
    default: return;
    }
}

// Reads one conversion specification after its '%'; the '*' arguments are taken from args.
template <class C>
Spec ParseSpec(const C*& p, va_list& args)
{
    Spec spec;
    ParseFlags(p, spec);
    if (*p == '*') {
        ++p;
        spec.width = va_arg(args, int);
        if (spec.width < 0) {
            spec.left = true;
            spec.width = spec.width == INT32_MIN ? 0x7FFFFFFF : -spec.width;
        }
    } else {
        spec.width = ParseNumber(p);
    }
    if (*p == '.') {
        ++p;
        if (*p == '*') {
            ++p;
            spec.precision = va_arg(args, int);
            if (spec.precision < 0)
                spec.precision = -1;
        } else {
            spec.precision = ParseNumber(p);
        }
    }
    ParseSize(p, spec);
    spec.conversion = (*p > 0 && *p < 0x80) ? static_cast<char>(*p) : '\0';
    if (*p)
        ++p;
    return spec;
}

template <class C>
void Pad(FormatOutput<C>& out, int width, size_t used, C fill = ' ')
{
    if (width > 0 && static_cast<size_t>(width) > used)
        out.AppendFill(fill, static_cast<size_t>(width) - used);
}

// Writes prefix + zeros + body with the width and the '-' flag; all parts are ASCII.
template <class C>
void WriteField(FormatOutput<C>& out, const Spec& spec, const char* prefix, size_t prefixLength,
    size_t zeros, const char* body, size_t bodyLength)
{
    const size_t used = prefixLength + zeros + bodyLength;
    if (!spec.left)
        Pad(out, spec.width, used);
    C* place = out.Extend(used);
    for (size_t i = 0; i < prefixLength; ++i)
        *place++ = static_cast<C>(prefix[i]);
    for (size_t i = 0; i < zeros; ++i)
        *place++ = '0';
    for (size_t i = 0; i < bodyLength; ++i)
        *place++ = static_cast<C>(static_cast<unsigned char>(body[i]));
    if (spec.left)
        Pad(out, spec.width, used);
}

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

template <class C>
void WriteInteger(FormatOutput<C>& out, const Spec& spec, uint64_t magnitude, bool negative, bool isSigned)
{
    const char conv = spec.conversion;
    const unsigned base = (conv == 'x' || conv == 'X' || conv == 'p') ? 16 : (conv == 'o' ? 8 : 10);
    char digitBuffer[24];
    char* end = digitBuffer + sizeof digitBuffer;
    size_t digitCount = (spec.precision == 0 && magnitude == 0) ? 0 : ToDigits(magnitude, base, conv != 'x', end);

    char prefix[3];
    size_t prefixLength = 0;
    if (isSigned && negative)
        prefix[prefixLength++] = '-';
    else if (isSigned && spec.plus)
        prefix[prefixLength++] = '+';
    else if (isSigned && spec.space)
        prefix[prefixLength++] = ' ';
    if (spec.alternate && base == 16 && conv != 'p' && magnitude != 0) {
        prefix[prefixLength++] = '0';
        prefix[prefixLength++] = conv;
    }

    size_t zeros = 0;
    if (spec.precision > 0 && static_cast<size_t>(spec.precision) > digitCount)
        zeros = static_cast<size_t>(spec.precision) - digitCount;
    if (spec.alternate && base == 8 && zeros == 0 && (digitCount == 0 || end[-static_cast<ptrdiff_t>(digitCount)] != '0'))
        zeros = 1;
    if (spec.zero && !spec.left && spec.precision < 0) {
        const size_t used = prefixLength + zeros + digitCount;
        if (static_cast<size_t>(spec.width) > used)
            zeros += static_cast<size_t>(spec.width) - used;
    }
    WriteField(out, spec, prefix, prefixLength, zeros, end - digitCount, digitCount);
}

int64_t ReadSigned(const Spec& spec, va_list& args)
{
    switch (spec.size) {
    case SizePrefix::Char: return static_cast<signed char>(va_arg(args, int));
    case SizePrefix::Short: return static_cast<short>(va_arg(args, int));
    case SizePrefix::LongLong: return va_arg(args, long long);
    case SizePrefix::Pointer: return va_arg(args, ptrdiff_t);
    default: return va_arg(args, int);
    }
}

uint64_t ReadUnsigned(const Spec& spec, va_list& args)
{
    switch (spec.size) {
    case SizePrefix::Char: return static_cast<unsigned char>(va_arg(args, unsigned));
    case SizePrefix::Short: return static_cast<unsigned short>(va_arg(args, unsigned));
    case SizePrefix::LongLong: return va_arg(args, unsigned long long);
    case SizePrefix::Pointer: return va_arg(args, size_t);
    default: return va_arg(args, unsigned);
    }
}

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
std::string FloatBody(const Spec& spec, double magnitude)
{
    const char lower = static_cast<char>(spec.conversion | 0x20);
    const bool upper = spec.conversion != lower;
    std::string body;
    if (!std::isfinite(magnitude)) {
        body = std::isnan(magnitude) ? "nan" : "inf";
    } else if (spec.alternate && lower != 'a') {
        char format[16];
        std::snprintf(format, sizeof format, "%%#.*%c", lower);
        const int precision = spec.precision < 0 ? 6 : std::min(spec.precision, kMaxFloatPrecision);
        body.resize(static_cast<size_t>(std::snprintf(nullptr, 0, format, precision, magnitude)));
        std::snprintf(body.data(), body.size() + 1, format, precision, magnitude);
    } else {
        const int precision = std::min(spec.precision < 0 ? 6 : spec.precision, kMaxFloatPrecision);
        body.resize(static_cast<size_t>(330 + precision));
        char* first = body.data();
        char* last = first + body.size();
        const auto style = FloatStyle(lower);
        const auto result = (lower == 'a' && spec.precision < 0)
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

template <class C>
void WriteFloat(FormatOutput<C>& out, const Spec& spec, double value)
{
    const std::string body = FloatBody(spec, std::fabs(value));
    char prefix[4];
    size_t prefixLength = 0;
    if (std::signbit(value) && !std::isnan(value))
        prefix[prefixLength++] = '-';
    else if (spec.plus)
        prefix[prefixLength++] = '+';
    else if (spec.space)
        prefix[prefixLength++] = ' ';
    if ((spec.conversion | 0x20) == 'a' && std::isfinite(value)) {
        prefix[prefixLength++] = '0';
        prefix[prefixLength++] = spec.conversion == 'A' ? 'X' : 'x';
    }
    size_t zeros = 0;
    const size_t used = prefixLength + body.size();
    if (spec.zero && !spec.left && std::isfinite(value) && static_cast<size_t>(spec.width) > used)
        zeros = static_cast<size_t>(spec.width) - used;
    WriteField(out, spec, prefix, prefixLength, zeros, body.data(), body.size());
}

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
void WriteText(FormatOutput<C>& out, const Spec& spec, const C* text, size_t length)
{
    if (!spec.left)
        Pad(out, spec.width, length);
    out.Append(text, length);
    if (spec.left)
        Pad(out, spec.width, length);
}

std::u16string Widen(const char* text, size_t length)
{
    std::u16string wide(length, u'\0');
    const char* source = text;
    char16_t* target = wide.data();
    Utf8ToUtf16(source, text + length, target, wide.data() + wide.size());
    wide.resize(static_cast<size_t>(target - wide.data()));
    return wide;
}

std::string Narrow(const char16_t* text, size_t length)
{
    std::string narrow(length * 3, '\0');
    const char16_t* source = text;
    char* target = narrow.data();
    Utf16ToUtf8(source, text + length, target, narrow.data() + narrow.size());
    narrow.resize(static_cast<size_t>(target - narrow.data()));
    return narrow;
}

// Text of the other width, converted; the precision counts units of the result.
template <class C, class O>
void WriteOtherText(FormatOutput<C>& out, const Spec& spec, const O* text)
{
    size_t length = 0;
    while (text[length])
        ++length;
    std::basic_string<C> converted;
    if constexpr (sizeof(C) == 2)
        converted = Widen(text, length);
    else
        converted = Narrow(text, length);
    WriteText(out, spec, converted.data(), BoundedLength(converted.c_str(), spec.precision));
}

// Whether a %s / %S / %c / %C argument has the other width than the format.
template <class C>
bool TakesOtherWidth(const Spec& spec)
{
    const bool upper = spec.conversion == 'S' || spec.conversion == 'C';
    if (spec.size == SizePrefix::Short)
        return sizeof(C) == 2;
    if (spec.size == SizePrefix::Long)
        return sizeof(C) == 1;
    return upper;
}

template <class C>
void WriteString(FormatOutput<C>& out, const Spec& spec, va_list& args)
{
    using O = std::conditional_t<sizeof(C) == 2, char, char16_t>;
    if (TakesOtherWidth<C>(spec)) {
        const O* text = va_arg(args, const O*);
        if (!text) {
            static constexpr O kNull[] = { '(', 'n', 'u', 'l', 'l', ')', 0 };
            text = kNull;
        }
        WriteOtherText(out, spec, text);
        return;
    }
    const C* text = va_arg(args, const C*);
    if (!text) {
        static constexpr C kNull[] = { '(', 'n', 'u', 'l', 'l', ')', 0 };
        text = kNull;
    }
    WriteText(out, spec, text, BoundedLength(text, spec.precision));
}

template <class C>
void WriteChar(FormatOutput<C>& out, const Spec& spec, va_list& args)
{
    const unsigned value = va_arg(args, unsigned);
    if (!TakesOtherWidth<C>(spec)) {
        const C unit = static_cast<C>(value);
        WriteText(out, spec, &unit, 1);
        return;
    }
    if constexpr (sizeof(C) == 2) {
        const char byte = static_cast<char>(value);
        const std::u16string wide = Widen(&byte, 1);
        WriteText(out, spec, wide.data(), wide.size());
    } else {
        const char16_t unit = static_cast<char16_t>(value);
        const std::string narrow = Narrow(&unit, 1);
        WriteText(out, spec, narrow.data(), narrow.size());
    }
}

template <class C>
void WriteLiteral(FormatOutput<C>& out, const C* from, const C* to)
{
    out.Append(from, static_cast<size_t>(to - from));
}

template <class C>
void WriteConversion(FormatOutput<C>& out, Spec spec, const C* specStart, const C* specEnd, va_list& args)
{
    switch (spec.conversion) {
    case 'd': case 'i': {
        const int64_t value = ReadSigned(spec, args);
        const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
        WriteInteger(out, spec, magnitude, value < 0, true);
        return;
    }
    case 'u': case 'o': case 'x': case 'X':
        WriteInteger(out, spec, ReadUnsigned(spec, args), false, false);
        return;
    case 'p':
        spec.precision = static_cast<int>(sizeof(void*) * 2);
        WriteInteger(out, spec, reinterpret_cast<uintptr_t>(va_arg(args, void*)), false, false);
        return;
    case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A':
        WriteFloat(out, spec, va_arg(args, double));
        return;
    case 's': case 'S': WriteString(out, spec, args); return;
    case 'c': case 'C': WriteChar(out, spec, args); return;
    case 'n': (void)va_arg(args, void*); return;
    case '%': out.Append('%'); return;
    default: WriteLiteral(out, specStart, specEnd); return;
    }
}

} // namespace

template <class C>
void FormatAppendV(FormatOutput<C>& out, const C* format, va_list args)
{
    if (!format)
        return;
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
        const C* specStart = p++;
        const Spec spec = ParseSpec(p, ap);
        WriteConversion(out, spec, specStart, p, ap);
    }
    va_end(ap);
}

template void FormatAppendV<char>(FormatOutput<char>&, const char*, va_list);
template void FormatAppendV<char16_t>(FormatOutput<char16_t>&, const char16_t*, va_list);

} // namespace KX
