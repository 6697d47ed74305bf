/*
 * Turns parsed JSON values into the plain types the skin reader works with, or throws. A record
 * goes through Required or Optional to a value, and a converter such as ToInt32 or ToWide then
 * checks its type; the RequiredXxx helpers chain the two steps. Whole numbers outside the int32
 * range are clamped by Saturate instead of failing. Failures leave as nlohmann type errors, so one
 * catch of Json::exception covers both the library's errors and those from ThrowReaderError.
 */
#include "KXFramework/ControlBase/SkinStorage/JsonValues.h"

#include <bit>
#include <cmath>
#include <limits>

namespace KX::JsonValues {

namespace {

// Drops the fraction toward zero, then clamps: 2.9 gives 2, -2.9 gives -2 and 3e9 gives
// 2147483647. The clamp must come before the cast, because converting an out-of-range double to
// int32_t is undefined behaviour.
int32_t Saturate(double value)
{
    const double truncated = std::trunc(value);
    if (truncated >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (truncated <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(truncated);
}

int32_t Saturate(int64_t value)
{
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

} // namespace

// The typed null pointer means that no JSON value is attached to the error as context.
void ThrowReaderError(const std::string& message, int id)
{
    throw Json::type_error::create(id, message, static_cast<const Json*>(nullptr));
}

const Json& Required(const Json& record, const char* key)
{
    return record.at(key);
}

// The pointer refers into the record, so it is valid only while the record lives unchanged. A key
// that is present with a JSON null gives a non-null pointer to that null value.
const Json* Optional(const Json& record, const char* key)
{
    if (!record.is_object())
        return nullptr;
    const auto found = record.find(key);
    return found == record.end() ? nullptr : &*found;
}

WideString ToWide(const Json& value)
{
    return WideString(value.get_ref<const std::string&>().c_str());
}

// Booleans are taken first because get<double>() at the end would reject them with 302.
int32_t ToInt32(const Json& value)
{
    if (value.is_boolean())
        return value.get<bool>() ? 1 : 0;
    // Must precede the signed test, since is_number_integer() is also true for unsigned values.
    // Read as int64_t, 18446744073709551615 would become -1; here it is clamped to 2147483647.
    if (value.is_number_unsigned()) {
        const uint64_t unsignedValue = value.get<uint64_t>();
        return unsignedValue > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
            ? std::numeric_limits<int32_t>::max()
            : static_cast<int32_t>(unsignedValue);
    }
    if (value.is_number_integer())
        return Saturate(value.get<int64_t>());
    return Saturate(value.get<double>()); // other types throw 302
}

float ToReal(const Json& value)
{
    if (value.is_boolean())
        return value.get<bool>() ? 1.0f : 0.0f;
    return static_cast<float>(value.get<double>());
}

bool ToBool(const Json& value)
{
    return value.get<bool>();
}

// Whole numbers wrap instead of saturating, unlike in ToInt32: the cast keeps the low 32 bits, so
// -1 becomes 0xFFFFFFFF.
uint32_t ToUInt32(const Json& value)
{
    if (value.is_boolean())
        return value.get<bool>() ? 1u : 0u;
    if (value.is_number_integer() || value.is_number_unsigned())
        return static_cast<uint32_t>(value.get<int64_t>());
    return static_cast<uint32_t>(static_cast<int64_t>(value.get<double>()));
}

const Json& ExpectArray(const Json& value)
{
    if (!value.is_array())
        ThrowReaderError("array expected");
    return value;
}

const Json& ExpectArrayType(const Json& value)
{
    if (!value.is_array())
        throw Json::type_error::create(302, "type must be array, but is " + std::string(value.type_name()), &value);
    return value;
}

// Keeps the array's order and duplicates. An element that is no string throws 303 out of the loop,
// so the caller never gets a partial list.
WideStringArray ToStringList(const Json& value)
{
    WideStringArray list;
    for (const Json& element : ExpectArray(value))
        list.Add(ToWide(element));
    return list;
}

WideString RequiredString(const Json& record, const char* key) { return ToWide(Required(record, key)); }
const std::string& RequiredText(const Json& record, const char* key)
{
    return Required(record, key).get_ref<const std::string&>();
}
int32_t RequiredInt(const Json& record, const char* key) { return ToInt32(Required(record, key)); }
float RequiredReal(const Json& record, const char* key) { return ToReal(Required(record, key)); }
bool RequiredBool(const Json& record, const char* key) { return ToBool(Required(record, key)); }

ColorF ColorFromJson(const Json& value)
{
    const std::string& text = value.get_ref<const std::string&>();
    if (text.empty() || text[0] != '#')
        ThrowReaderError("color must start with '#'");
    // At most eight digits are shifted in, four bits each, so the 32-bit number cannot overflow.
    // The text's length is judged only afterwards, by the switch.
    uint32_t number = 0;
    for (size_t index = 1; index < text.size() && index <= 8; ++index) {
        const char digit = text[index];
        int nibble = -1;
        if (digit >= '0' && digit <= '9')
            nibble = digit - '0';
        else if (digit >= 'a' && digit <= 'f')
            nibble = digit - 'a' + 10;
        else if (digit >= 'A' && digit <= 'F')
            nibble = digit - 'A' + 10;
        if (nibble < 0)
            break;
        number = (number << 4) | static_cast<uint32_t>(nibble);
    }
    // The bit pattern pins the exact float used for 1/255; with it 255 scales to exactly 1.0f.
    const float scale = std::bit_cast<float>(0x3B808081u);
    auto byteAt = [&](int shift) { return static_cast<float>((number >> shift) & 0xFFu) * scale; };
    ColorF color;
    // The length includes the '#' and decides where each byte sits. "#FF800040" gives 0xFF800040,
    // hence r 1.0, g about 0.502, b 0 and a about 0.251, while "#80" sets only a, to about 0.502.
    // "#FFF" has length 4 and throws kColorLengthError.
    switch (text.size()) {
    case 3:
        color.a = byteAt(0);
        break;
    case 7:
        color.r = byteAt(16);
        color.g = byteAt(8);
        color.b = byteAt(0);
        break;
    case 9:
        color.r = byteAt(24);
        color.g = byteAt(16);
        color.b = byteAt(8);
        color.a = byteAt(0);
        break;
    default:
        ThrowReaderError("unexpected color length", kColorLengthError);
    }
    return color;
}

} // namespace KX::JsonValues
