/*
 * Turns attribute text into flags, numbers, language ids and colours, keeping no state between
 * calls. The floating and decimal readers narrow the text and leave the parsing to the C library,
 * while the hexadecimal paths walk the UTF-16 units through HexDigitValue. ReadShortHexOrDecimal
 * falls back on ReadWholeNumber, which clamps; ReadLanguageId checks its own range and gives 0
 * instead. A caller cannot tell a malformed number from a written 0.
 */
#include "KXFramework/ControlBase/SkinStorage/XmlSkinValues.h"

#include <climits>
#include <cstdlib>
#include <string>

namespace KX::XmlSkinValues {

namespace {

std::string Narrow(const WideString& text)
{
    // The copy is needed because the narrowed string is a temporary that ends with this statement.
    return std::string(text.ToNarrow().GetConstBuffer());
}

int32_t HexDigitValue(char16_t character)
{
    if (character >= u'0' && character <= u'9')
        return character - u'0';
    if (character >= u'a' && character <= u'f')
        return character - u'a' + 10;
    if (character >= u'A' && character <= u'F')
        return character - u'A' + 10;
    // The terminating zero also gives -1, which is what ends the digit loops at the end of the
    // text.
    return -1;
}

int32_t Saturate(long long value)
{
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

bool HasPrefix(const WideString& text, bool upperCaseX)
{
    const char16_t* units = text.GetConstBuffer();
    // An empty text fails at the first unit, so the second is read only when it exists.
    return units[0] == u'0' && (units[1] == u'x' || (upperCaseX && units[1] == u'X'));
}

} // namespace

bool ReadFlag(const WideString& text)
{
    return text == WideString("True");
}

float ReadNumber(const WideString& text)
{
    const std::string narrow = Narrow(text);
    char* end = nullptr;
    const double value = std::strtod(narrow.c_str(), &end);
    // An unmoved end pointer means no number was found. Trailing text is ignored, so "1.5px" gives
    // 1.5.
    return end == narrow.c_str() ? 0.0f : static_cast<float>(value);
}

int32_t ReadWholeNumber(const WideString& text)
{
    const std::string narrow = Narrow(text);
    const long long value = std::strtoll(narrow.c_str(), nullptr, 10);
    return Saturate(value);
}

int32_t ReadShortHexOrDecimal(const WideString& text)
{
    if (!HasPrefix(text, false))
        return ReadWholeNumber(text);
    const char16_t* digits = text.GetConstBuffer() + 2;
    int32_t value = 0;
    // "0x12345" stops after four digits and gives 0x1234, which is 4660.
    for (int count = 0; count < 4; ++count) {
        const int32_t digit = HexDigitValue(digits[count]);
        if (digit < 0)
            break;
        value = value * 16 + digit;
    }
    return value;
}

int32_t ReadLanguageId(const WideString& text)
{
    const bool hexadecimal = text.GetLength() > 2 && HasPrefix(text, true);
    const char16_t* units = text.GetConstBuffer() + (hexadecimal ? 2 : 0);
    const int base = hexadecimal ? 16 : 10;
    bool negative = false;
    if (!hexadecimal && *units == u'-') {
        negative = true;
        ++units;
    }
    long long value = 0;
    bool anyDigit = false;
    for (; *units; ++units) {
        const int32_t digit = HexDigitValue(*units);
        if (digit < 0 || digit >= base)
            break;
        value = value * base + digit;
        anyDigit = true;
        // Checked after every digit, so the 64-bit value cannot overflow however long the text is.
        if (value > UINT32_MAX)
            return 0;
    }
    if (!anyDigit)
        return 0;
    // All 32 bits are kept, so "0xFFFFFFFF" comes out as -1.
    if (hexadecimal)
        return static_cast<int32_t>(static_cast<uint32_t>(value));
    // The range is tested in 64 bits before narrowing: "-2147483648" passes, "2147483648" gives 0.
    if (negative ? -value < INT32_MIN : value > INT32_MAX)
        return 0;
    return static_cast<int32_t>(negative ? -value : value);
}

ColorF ReadColor(const WideString& text)
{
    ColorF color;
    color.SetFromHexText(Narrow(text).c_str());
    return color;
}

} // namespace KX::XmlSkinValues
