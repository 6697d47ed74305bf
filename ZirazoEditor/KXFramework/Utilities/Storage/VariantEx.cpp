/*
 * Keeps the data block of a variant in a counted buffer, reads texts as numbers, orders values and
 * renders them as text. The base class's setters reach the storage through Allocate and Free,
 * while ShareValue hands one block to several values. For blocks, m_value.p points into the buffer
 * that m_storage keeps alive, so the two must change together. The typed getters parse when the
 * value is a text, and operator< uses them to order values of different kinds. Arrays are rendered
 * by walking the element offsets and reading each element into a temporary value.
 */
#include "KXFramework/Utilities/Storage/VariantEx.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "KXFramework/ObjectBase/Exception.h"

namespace KX {

namespace {

// The range from tab to carriage return also covers line feed, vertical tab and form feed. The NUL
// is no blank, so the walk ends at the end of the text at the latest.
const char* SkipBlanks(const char* text)
{
    while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
        ++text;
    return text;
}

// Leading blanks, an optional sign, the longest run of decimal digits; overflow clamps.
int64_t ParseInt64(const char* text)
{
    text = SkipBlanks(text);
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    uint64_t magnitude = 0;
    // A negative number may reach one further than a positive one, so that 9223372036854775808
    // with a minus sign is still exact.
    const uint64_t limit = uint64_t(std::numeric_limits<int64_t>::max()) + (negative ? 1 : 0);
    for (; *text >= '0' && *text <= '9'; ++text) {
        const uint64_t digit = uint64_t(*text - '0');
        // The test comes before the multiplication, which could otherwise wrap. With the positive
        // limit and 922337203685477580 read so far, a digit 7 still fits exactly, while an 8
        // clamps. Once clamped, further digits leave the magnitude at the limit.
        magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
    }
    // Negating in unsigned arithmetic avoids a signed overflow when the magnitude is 2^63.
    return negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
}

int32_t ParseInt32(const char* text)
{
    return static_cast<int32_t>(std::clamp<int64_t>(ParseInt64(text), INT32_MIN, INT32_MAX));
}

// Blanks, a sign, digits with an optional point and an optional exponent; the rest is ignored.
double ParseReal(const char* text)
{
    text = SkipBlanks(text);
    const char* end = text;
    if (*end == '-' || *end == '+')
        ++end;
    const char* digits = end;
    // The cast matters for bytes from 0x80 up: isdigit is undefined for negative arguments other
    // than EOF, and char may be signed.
    while (std::isdigit(static_cast<unsigned char>(*end)))
        ++end;
    if (*end == '.')
        for (++end; std::isdigit(static_cast<unsigned char>(*end));)
            ++end;
    // At least one digit is needed before or after the point: ".5" goes on, while "-", "." and
    // "abc" give 0.
    if (end == digits || (end == digits + 1 && *digits == '.'))
        return 0.0;
    if (*end == 'e' || *end == 'E') {
        const char* exponent = end + 1;
        if (*exponent == '-' || *exponent == '+')
            ++exponent;
        // The exponent counts only with a digit in it; "2e" and "2e+" are read as 2.
        if (std::isdigit(static_cast<unsigned char>(*exponent))) {
            while (std::isdigit(static_cast<unsigned char>(*exponent)))
                ++exponent;
            end = exponent;
        }
    }
    // from_chars accepts a minus but no plus, so a plus has to be skipped here.
    const char* start = *text == '+' ? text + 1 : text;
    double value = 0.0;
    std::from_chars(start, end, value);
    return value;
}

// The whole text must be the word: "TRUE" matches, " true" and "1" do not. A shorter text fails at
// its NUL at the latest, so nothing behind it is read.
bool EqualsTrueIgnoringCase(const char* text)
{
    static constexpr char word[] = "true";
    for (size_t i = 0; i < 4; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != word[i])
            return false;
    return text[4] == '\0';
}

// Longer output would be cut at 63 characters. The longest here is a large float under %f, with 39
// digits before the point, which fits; doubles do not and have their own buffer in ToText.
std::string Formatted(const char* format, auto... arguments)
{
    char text[64];
    std::snprintf(text, sizeof text, format, arguments...);
    return text;
}

} // namespace

VariantEx::VariantEx(const VariantEx& other) : IVariant(), IVariantT<VariantEx>(), VariantBase() { ShareValue(other); }

// Virtual calls made while the base is being constructed reach the base's own Allocate, so the
// value is set in the body, where the override and m_storage are in place.
VariantEx::VariantEx(const VariantBase& other) : IVariant() { Set(other); }

VariantEx& VariantEx::operator=(const VariantEx& other)
{
    if (this != &other)
        ShareValue(other);
    return *this;
}

VariantEx::~VariantEx()
{
    // The base's destructor must find nothing to free: the block belongs to the storage.
    m_storage = nullptr;
    // ~VariantBase runs after this and its virtual calls no longer reach the Free of this class.
    // The type must therefore not name a kind that owns a block, which OwnsBlock decides by the
    // tag alone.
    m_value.u64 = 0;
    m_size = 0;
    m_type = VariantEmpty;
}

void VariantEx::ShareValue(const VariantEx& other)
{
    if (this == &other)
        return;
    Clear();
    m_storage = other.m_storage;
    // For a block this copies the pointer, which stays valid because m_storage now holds a
    // reference to the same buffer.
    m_value = other.m_value;
    m_size = other.m_size;
    m_type = other.m_type;
}

// A new buffer is made each time instead of reusing the old one, so values that share the old
// block keep their bytes.
void* VariantEx::Allocate(uint32_t count)
{
    m_storage = LIBuffer::Create(count, 0, true);
    return m_storage->GetData();
}

// Drops this value's reference alone; the block lives on while another value shares it. The
// argument is not needed, since m_storage already knows the block.
void VariantEx::Free(void*) { m_storage = nullptr; }

// The result refers to the member itself, so it follows later changes of this value; copy the
// pointer to hold on to the block.
const ConstRCPtr<LIBuffer>& VariantEx::GetBuffer() const
{
    if (m_type != VariantBuffer && m_type != VariantString)
        ThrowRuntimeError("Runtime Error : KX::VariantEx::GetBuffer : "
                          "ZirazoEditor/KXFramework/Utilities/Storage/VariantEx : Line 483");
    return m_storage;
}

bool VariantEx::GetBool() const { return IsText() ? EqualsTrueIgnoringCase(GetStringA()) : VariantBase::GetBool(); }
// Texts for the narrow kinds are clamped to 32 bits and then cut to their low bits: "300" read as
// int8 gives 44.
int8_t VariantEx::GetInt8() const { return IsText() ? static_cast<int8_t>(ParseInt32(GetStringA())) : VariantBase::GetInt8(); }
int16_t VariantEx::GetInt16() const { return IsText() ? static_cast<int16_t>(ParseInt32(GetStringA())) : VariantBase::GetInt16(); }
int32_t VariantEx::GetInt32() const { return IsText() ? ParseInt32(GetStringA()) : VariantBase::GetInt32(); }
int64_t VariantEx::GetInt64() const { return IsText() ? ParseInt64(GetStringA()) : VariantBase::GetInt64(); }
uint8_t VariantEx::GetUInt8() const { return IsText() ? static_cast<uint8_t>(ParseInt32(GetStringA())) : VariantBase::GetUInt8(); }
uint16_t VariantEx::GetUInt16() const { return IsText() ? static_cast<uint16_t>(ParseInt32(GetStringA())) : VariantBase::GetUInt16(); }
// Parsed with 64 bits, because the 32-bit parser would clamp "3000000000" to 2147483647. "-1"
// gives 4294967295.
uint32_t VariantEx::GetUInt32() const { return IsText() ? static_cast<uint32_t>(ParseInt64(GetStringA())) : VariantBase::GetUInt32(); }
uint64_t VariantEx::GetUInt64() const { return IsText() ? static_cast<uint64_t>(ParseInt64(GetStringA())) : VariantBase::GetUInt64(); }
float VariantEx::GetFloat() const { return IsText() ? static_cast<float>(ParseReal(GetStringA())) : VariantBase::GetFloat(); }
double VariantEx::GetDouble() const { return IsText() ? ParseReal(GetStringA()) : VariantBase::GetDouble(); }

VariantType VariantEx::SetArray(const IVariant* const* items, uint32_t count)
{
    return VariantBase::SetArray(items, count);
}

VariantEx& VariantEx::SetArray(const VariantEx* const* items, uint32_t count)
{
    // The pointers are converted one by one: IVariant is a virtual base, so its address may differ
    // from the VariantEx's and the array cannot simply be cast. Null entries stay null.
    std::vector<const IVariant*> pointers(items, items + count);
    VariantBase::SetArray(pointers.data(), count);
    return *this;
}

VariantEx& VariantEx::SetArray(const VariantEx* items, uint32_t count)
{
    std::vector<const IVariant*> pointers(count);
    // Addresses are taken with the stride of VariantEx; a walk through a pointer to a base type
    // would step by the wrong size.
    for (uint32_t i = 0; i < count; ++i)
        pointers[i] = &items[i];
    VariantBase::SetArray(pointers.data(), count);
    return *this;
}

int32_t VariantEx::GetElement(uint32_t index, VariantEx& receiver) const
{
    return VariantBase::GetElement(index, static_cast<VariantBase&>(receiver));
}

bool VariantEx::operator==(const VariantEx& other) const
{
    return VariantBase::operator==(static_cast<const VariantBase&>(other));
}


int32_t VariantEx::Compare(const VariantEx& other) const
{
    // Zero means that neither side orders first, not that the kinds agree: the text "5" and the
    // integer 5 compare as 0.
    if (*this < other)
        return -1;
    return other < *this ? 1 : 0;
}

bool VariantEx::operator<(const VariantEx& other) const
{
    if (m_type != other.m_type) {
        if (m_type == VariantEmpty || other.m_type == VariantEmpty)
            return m_type < other.m_type;
        // Different kinds meet as doubles, texts by parsing, so the integer 9 orders before the
        // text "10". Integers beyond 2^53 may tie, since a double cannot tell all of them apart.
        return GetDouble() < other.GetDouble();
    }
    switch (m_type) {
    case VariantBool: return m_value.u8 < other.m_value.u8;
    case VariantInt8: case VariantInt16: case VariantInt32: case VariantInt64:
        return VariantBase::GetInt64() < other.VariantBase::GetInt64();
    case VariantUInt8: case VariantUInt16: case VariantUInt32: case VariantUInt64:
        // Compares the full 8-byte field for all widths, which relies on the bytes above a narrow
        // value being zero.
        return m_value.u64 < other.m_value.u64;
    case VariantFloat: return m_value.f < other.m_value.f;
    case VariantDouble: return m_value.d < other.m_value.d;
    case VariantReference12: case VariantReference13: case VariantBuffer:
        // Buffers order by size first, texts by content first: the single byte "b" precedes "aa"
        // as a buffer but follows it as a text.
        if (m_size != other.m_size)
            return m_size < other.m_size;
        return m_size && std::memcmp(m_value.p, other.m_value.p, m_size) < 0;
    case VariantString: {
        const int order = std::memcmp(m_value.p, other.m_value.p, std::min(m_size, other.m_size));
        return order < 0 || (order == 0 && m_size < other.m_size);
    }
    // Two arrays order as the base variant orders them, element by element by its rules: the
    // texts inside an array are compared by size first, and mixed kinds as the base compares them.
    case VariantArray: return VariantBase::operator<(other);
    default: return false;
    }
}

VariantType VariantEx::SetBuffer(const ConstRCPtr<LIBuffer>& buffer)
{
    Clear();
    if (!buffer)
        return VariantEmpty;
    // A buffer of size 0 still makes a VariantBuffer value; a null pointer has already returned as
    // empty.
    const uint32_t size = buffer->GetSize();
    void* block = Allocate(size);
    if (size)
        std::memcpy(block, buffer->GetData(), size);
    m_value.p = block;
    m_size = size;
    m_type = VariantBuffer;
    return m_type;
}

VariantType VariantEx::Set(const StringT<char, char16_t>& text)
{
    return SetText(text.GetConstBuffer(), text.GetLength());
}

int32_t VariantEx::SerializeInto(ConstRCPtr<LIBuffer>& buffer, uint32_t offset) const
{
    uint32_t needed = GetSerializedSize() + offset;
    if (buffer) {
        // Growing happens in the caller's buffer itself, so its other holders see it too. A larger
        // buffer keeps its size, and all of it behind the offset counts as capacity: a 20-byte
        // blob at offset 4 needs 24 bytes, while an existing 100 leave a capacity of 96.
        if (buffer->GetSize() < needed)
            const_cast<LIBuffer*>(buffer.Get())->SetSize(needed);
        else
            needed = buffer->GetSize();
    } else {
        buffer = CreateByteBuffer(needed, 0, true);
    }
    // Reached with too small a buffer when it could not be grown; serializing to null writes
    // nothing and returns the usual error.
    if (buffer->GetSize() < needed || buffer->GetSize() < offset + 1)
        return Serialize(nullptr, 0);
    return Serialize(buffer->GetData() + offset, needed - offset);
}

void VariantEx::ToStringA(StringT<char, char16_t>& receiver) const
{
    // A text hands its own block to the string, which copies it only when it comes to change it.
    if (m_type == VariantString && m_storage)
        receiver = StringT<char, char16_t>(m_storage);
    else
        receiver = ToText().c_str();
}

void VariantEx::ToStringIndented(StringT<char, char16_t>& receiver, uint32_t depth) const
{
    std::string text;
    ToTextIndented(text, depth);
    receiver = text.c_str();
}

StringT<char16_t, char> VariantEx::ToString() const
{
    StringT<char, char16_t> narrow;
    ToStringA(narrow);
    return narrow.ToWide();
}

std::string VariantEx::ToText() const
{
    switch (m_type) {
    case VariantEmpty: return "<empty>";
    case VariantBool: return m_value.u8 ? "true" : "false";
    // The value is widened with its sign before the hexadecimal form, and the 02 is a minimum
    // width: 5 gives "5 (0x05)", -1 gives "-1 (0xFFFFFFFF)".
    case VariantInt8: return Formatted("%" PRId32 " (0x%02X)", int32_t(m_value.i8), uint32_t(int32_t(m_value.i8)));
    case VariantUInt8: return Formatted("%" PRIu32 " (0x%02X)", uint32_t(m_value.u8), uint32_t(m_value.u8));
    case VariantInt16: return Formatted("%" PRId32 " (0x%04X)", int32_t(m_value.i16), uint32_t(int32_t(m_value.i16)));
    case VariantUInt16: return Formatted("%" PRIu32 " (0x%04X)", uint32_t(m_value.u16), uint32_t(m_value.u16));
    case VariantInt32: return Formatted("%" PRId32 " (0x%08X)", m_value.i32, m_value.u32);
    case VariantUInt32: return Formatted("%" PRIu32 " (0x%08X)", m_value.u32, m_value.u32);
    case VariantFloat: return Formatted("%f", double(m_value.f));
    case VariantDouble: {
        // The largest double has 309 digits before the point; with sign, point and six decimals
        // that is 317 characters.
        std::string text(400, '\0');
        text.resize(std::snprintf(text.data(), text.size(), "%f", m_value.d));
        return text;
    }
    case VariantInt64: return Formatted("%" PRId64 " (0x%" PRIX64 ")", m_value.i64, m_value.u64);
    // Prints the 8-byte field in hexadecimal alone, so 255 as uint64 gives "FF". For a buffer the
    // field holds the block's address, not its content.
    case VariantUInt64: case VariantReference12: case VariantReference13: case VariantBuffer:
        return Formatted("%" PRIX64, m_value.u64);
    case VariantString: return std::string(static_cast<const char*>(m_value.p));
    case VariantArray: {
        std::string text;
        ToTextIndented(text, 0);
        return text;
    }
    default: return {};
    }
}

void VariantEx::ToTextIndented(std::string& receiver, uint32_t depth) const
{
    if (m_type != VariantArray) {
        receiver = ToText();
        return;
    }
    const std::vector<uint32_t> offsets = ElementOffsets();
    if (offsets.empty()) {
        receiver = "<empty array>";
        return;
    }
    receiver = Formatted("array(%u):", static_cast<uint32_t>(offsets.size()));
    if (depth >= MaxNesting)
        return; // deeper than any stored value may be: the elements are not shown
    // Two blanks per level: elements of the outermost array are indented by 2, those of an array
    // inside it by 4.
    const std::string indentation((size_t(depth) + 1) * 2, ' ');
    // Both temporaries serve all rounds, as each round overwrites them completely.
    VariantEx element;
    std::string text;
    for (uint32_t i = 0; i < offsets.size(); ++i) {
        ReadElementAt(offsets[i], element);
        element.ToTextIndented(text, depth + 1);
        receiver += "\n" + indentation + "[" + std::to_string(i) + "] " + text;
    }
}

} // namespace KX
