/*
 * Stores one tagged value, either a scalar inside an eight-byte union or a pointer to a block of
 * m_size bytes, and copies, converts and compares it. Setters go through Clear, which releases an
 * owned block and zeroes the union, and they set the tag last. An array is one block of serialized
 * elements laid end to end, each starting with its own size, so elements are found by walking and
 * read by deserializing. Getters convert between kinds instead of failing. Equality requires the
 * same tag, whereas ordering also works across tags.
 */
#include "KXFramework/Utilities/Storage/VariantBase.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <typeinfo>
#include <vector>

#include "KXFramework/Utilities/Storage/VariantBlob.h"

// SetScalar copies a value to the front of the union, and wider reads expect it in the low-order
// bytes. On a big-endian machine a uint8_t of 1 would not read as 1 through u64.
static_assert(std::endian::native == std::endian::little, "the blob and the readings assume little-endian memory");

namespace KX {

namespace {

bool IsRealTag(VariantType type) { return type == VariantFloat || type == VariantDouble; }

double RoundHalfAway(double value) { return value < 0 ? value - 0.5 : value + 0.5; }
float RoundHalfAway(float value) { return value < 0 ? value - 0.5f : value + 0.5f; }

// Reals outside the target range saturate (and NaN reads 0), so no conversion is undefined.
int32_t TruncateInt32(double r)
{
    if (std::isnan(r))
        return 0;
    if (r >= 2147483648.0)
        return std::numeric_limits<int32_t>::max();
    // Truncation drops the fraction, so -2147483648.5 still fits and only -2147483649 and below
    // must be clamped.
    if (r <= -2147483649.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

int64_t TruncateInt64(double r)
{
    if (std::isnan(r))
        return 0;
    // The largest int64_t has no exact double, so the test uses 2^63, the first value that no
    // longer fits. The lower limit, -2^63, is exact and passes through.
    if (r >= 9223372036854775808.0)
        return std::numeric_limits<int64_t>::max();
    if (r < -9223372036854775808.0)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(r);
}

uint64_t TruncateUInt64(double r)
{
    // Negative values wrap by way of the signed conversion instead of clamping to 0: -3.0 gives
    // 2^64 - 3.
    if (r < 0)
        return static_cast<uint64_t>(TruncateInt64(r));
    if (std::isnan(r))
        return 0;
    if (r >= 18446744073709551616.0)
        return std::numeric_limits<uint64_t>::max();
    return static_cast<uint64_t>(r);
}

// Size decides before content, so a shorter block sorts first whatever its bytes are. The
// zero-size exit keeps null pointers of empty values away from memcmp.
int ByteCompare(const void* a, uint32_t sizeA, const void* b, uint32_t sizeB)
{
    if (sizeA != sizeB)
        return sizeA < sizeB ? -1 : 1;
    if (sizeA == 0)
        return 0;
    return std::memcmp(a, b, sizeA);
}

} // namespace

// Set starts with Clear, which inspects the current tag and pointer, so the members must already
// be initialized when this body runs.
VariantBase::VariantBase(const VariantBase& other) : IVariant() { Set(other); }

VariantBase::VariantBase(const IVariant& other) : IVariant() { Set(other); }

VariantBase& VariantBase::operator=(const VariantBase& other)
{
    if (this != &other)
        Set(other);
    return *this;
}

VariantBase::~VariantBase() { VariantBase::Clear(); }

void* VariantBase::Allocate(uint32_t count)
{
    // malloc(0) may return null, which would look like a failure, so at least one byte is
    // requested.
    void* block = std::malloc(count == 0 ? 1 : count);
    if (!block)
        throw std::bad_alloc();
    return block;
}

void VariantBase::Free(void* block) { std::free(block); }

// OwnsBlock decides whether the pointer is freed; other pointers are just dropped. Zeroing the
// whole union matters to SetScalar, which may write a single byte of it.
void VariantBase::Clear()
{
    if (OwnsBlock() && m_value.p)
        Free(m_value.p);
    m_value.u64 = 0;
    m_size = 0;
    m_type = VariantEmpty;
}

// The bytes above width stay zero after Clear. GetBool and the unsigned readings rely on this when
// they look at all of u64. A signed value is not sign-extended here: an int8_t of -1 is stored as
// 255 in u64, so it must be read through i8.
void VariantBase::SetScalar(VariantType type, const void* bytes, uint32_t width)
{
    Clear();
    std::memcpy(&m_value, bytes, width);
    m_type = type;
}

VariantType VariantBase::Set(bool value)
{
    const uint8_t byte = value ? 1 : 0;
    SetScalar(VariantBool, &byte, 1);
    return m_type;
}
VariantType VariantBase::Set(int8_t value) { SetScalar(VariantInt8, &value, 1); return m_type; }
VariantType VariantBase::Set(uint8_t value) { SetScalar(VariantUInt8, &value, 1); return m_type; }
VariantType VariantBase::Set(int16_t value) { SetScalar(VariantInt16, &value, 2); return m_type; }
VariantType VariantBase::Set(uint16_t value) { SetScalar(VariantUInt16, &value, 2); return m_type; }
VariantType VariantBase::Set(int32_t value) { SetScalar(VariantInt32, &value, 4); return m_type; }
VariantType VariantBase::Set(uint32_t value) { SetScalar(VariantUInt32, &value, 4); return m_type; }
VariantType VariantBase::Set(float value) { SetScalar(VariantFloat, &value, 4); return m_type; }
VariantType VariantBase::Set(double value) { SetScalar(VariantDouble, &value, 8); return m_type; }
VariantType VariantBase::Set(int64_t value) { SetScalar(VariantInt64, &value, 8); return m_type; }
VariantType VariantBase::Set(uint64_t value) { SetScalar(VariantUInt64, &value, 8); return m_type; }

VariantType VariantBase::Set(const char* text)
{
    // A null text is taken as the empty text: the caller asked for a text value.
    return SetText(text ? text : "", text ? static_cast<uint32_t>(std::strlen(text)) : 0);
}

// The stored size counts the terminator, so "abc" has m_size 4 and an empty text has 1. The
// largest length is refused because adding the terminator would wrap to 0. The text must lie
// outside this value's own block, which is released before the copy.
VariantType VariantBase::SetText(const char* text, uint32_t length)
{
    if (length == std::numeric_limits<uint32_t>::max())
        throw std::bad_alloc();
    Clear();
    char* block = static_cast<char*>(Allocate(length + 1));
    if (length)
        std::memcpy(block, text, length);
    block[length] = '\0';
    m_value.p = block;
    m_size = length + 1;
    m_type = VariantString;
    return m_type;
}

// A count of 0 keeps a null pointer under the buffer tag. Null bytes with a nonzero count reserve
// the block and leave its contents unset.
VariantType VariantBase::SetBuffer(const void* bytes, uint32_t count)
{
    Clear();
    if (count) {
        m_value.p = Allocate(count);
        if (bytes)
            std::memcpy(m_value.p, bytes, count);
    }
    m_size = count;
    m_type = VariantBuffer;
    return m_type;
}

// An owned block is duplicated, so the two values can be cleared independently. Otherwise the
// union is copied as it stands, and a pointer in it is then shared with the source. If the
// allocation throws, this value is left empty.
VariantType VariantBase::Set(const VariantBase& source)
{
    if (&source == this)
        return m_type;
    Clear();
    if (source.OwnsBlock()) {
        if (source.m_size) {
            m_value.p = Allocate(source.m_size);
            std::memcpy(m_value.p, source.m_value.p, source.m_size);
        }
    } else {
        m_value = source.m_value;
    }
    m_size = source.m_size;
    m_type = source.m_type;
    return m_type;
}

// Another IVariant implementation has no members to copy from here, so it is asked to write itself
// into this object.
VariantType VariantBase::Set(const IVariant& source)
{
    if (auto base = dynamic_cast<const VariantBase*>(&source))
        return Set(*base);
    source.CopyTo(*this);
    return m_type;
}

VariantBase& VariantBase::CopyTo(VariantBase& receiver) const
{
    receiver.Set(*this);
    return receiver;
}

// Makes two passes over the items: the first adds up the serialized sizes, the second writes each
// element behind the previous one. An item must report the same size both times, or the offsets
// would no longer match. Clear runs before the items are read, so this object should not be one of
// them. With no items the array has a null pointer and size 0.
template <class Get>
void VariantBase::BuildArray(uint32_t count, Get&& item)
{
    Clear();
    uint64_t total = 0;
    for (uint32_t i = 0; i < count; ++i)
        total += item(i).GetSerializedSize();
    // The sum is kept in 64 bits so that a total beyond the 32-bit m_size is noticed instead of
    // wrapping.
    if (total > std::numeric_limits<uint32_t>::max())
        throw std::bad_alloc();
    if (total) {
        auto* block = static_cast<uint8_t*>(Allocate(static_cast<uint32_t>(total)));
        m_value.p = block;
        m_size = static_cast<uint32_t>(total);
        uint32_t offset = 0;
        for (uint32_t i = 0; i < count; ++i) {
            const IVariant& element = item(i);
            const uint32_t size = element.GetSerializedSize();
            // A zeroed slot states a size of 0, which is below the header size, so the element
            // walks stop there and do not reach later elements.
            if (element.Serialize(block + offset, m_size - offset) < 0)
                std::memset(block + offset, 0, size); // reads back as damage, never as a stale value
            offset += size;
        }
    }
    m_type = VariantArray;
}

// A null item is stored as an empty value, so the items after it keep their index.
VariantType VariantBase::SetArray(const IVariant* const* items, uint32_t count)
{
    BuildArray(count, [&](uint32_t i) -> const IVariant& {
        static const VariantBase empty;
        return items[i] ? *items[i] : empty;
    });
    return m_type;
}

VariantBase& VariantBase::SetArray(const VariantBase* const* items, uint32_t count)
{
    BuildArray(count, [&](uint32_t i) -> const IVariant& {
        static const VariantBase empty;
        return items[i] ? *items[i] : empty;
    });
    return *this;
}

VariantBase& VariantBase::SetArray(const VariantBase* items, uint32_t count)
{
    BuildArray(count, [&](uint32_t i) -> const IVariant& { return items[i]; });
    return *this;
}

// Walks from the start, since elements differ in size: if the first states 40 bytes, index 1
// begins at 40. Returns -1 for another tag, an index past the end or a size that does not fit.
// Each accepted step is at least a header long, so the walk ends even for a huge index.
int64_t VariantBase::ElementOffset(uint32_t index) const
{
    if (m_type != VariantArray)
        return -1;
    const auto* data = static_cast<const uint8_t*>(m_value.p);
    uint64_t offset = 0;
    for (uint32_t i = 0; i <= index; ++i) {
        if (offset + VariantBlob::HeaderSize > m_size)
            return -1;
        const uint32_t stated = VariantBlob::ReadWord(data + offset);
        if (stated < VariantBlob::HeaderSize || stated > m_size - offset)
            return -1;
        if (i == index)
            return static_cast<int64_t>(offset);
        offset += stated;
    }
    return -1;
}

uint32_t VariantBase::GetElementCount() const
{
    if (m_type != VariantArray)
        return 0;
    const auto* data = static_cast<const uint8_t*>(m_value.p);
    uint64_t offset = 0;
    uint32_t count = 0;
    // Four bytes are enough to read the size word. A remainder too short for a header is then
    // rejected by the test on the stated size, so damaged data ends the count early.
    while (offset + 4 < m_size) {
        const uint32_t stated = VariantBlob::ReadWord(data + offset);
        if (stated < VariantBlob::HeaderSize || stated > m_size - offset)
            break;
        offset += stated;
        ++count;
    }
    return count;
}

// Gathers the offsets in one walk, so LessArrays need not restart from the first element for each
// index.
std::vector<uint32_t> VariantBase::ElementOffsets() const
{
    std::vector<uint32_t> offsets;
    if (m_type != VariantArray)
        return offsets;
    const auto* data = static_cast<const uint8_t*>(m_value.p);
    for (uint64_t offset = 0; offset + 4 < m_size;) {
        const uint32_t stated = VariantBlob::ReadWord(data + offset);
        if (stated < VariantBlob::HeaderSize || stated > m_size - offset)
            break;
        offsets.push_back(static_cast<uint32_t>(offset));
        offset += stated;
    }
    return offsets;
}

// The offset must come from ElementOffsets, as it is not checked again. The receiver must be
// another object, because clearing it first would free the block being read.
void VariantBase::ReadElementAt(uint32_t offset, VariantBase& receiver) const
{
    receiver.Clear();
    receiver.Deserialize(static_cast<const uint8_t*>(m_value.p) + offset, m_size - offset);
}

// The receiver is emptied even when the index is not found. A result of 0 means that the element
// was located.
int32_t VariantBase::GetElement(uint32_t index, VariantBase& receiver) const
{
    receiver.Clear();
    const int64_t offset = ElementOffset(index);
    if (offset < 0)
        return -1;
    const auto* data = static_cast<const uint8_t*>(m_value.p) + offset;
    receiver.Deserialize(data, m_size - static_cast<uint32_t>(offset));
    return 0;
}

// For scalars the pointer leads into this object, otherwise to the block, so it is good only until
// the value changes or is destroyed. For text the size includes the terminator.
const void* VariantBase::GetData(uint32_t& size) const
{
    switch (m_type) {
    case VariantBool: case VariantInt8: case VariantUInt8: size = 1; return &m_value;
    case VariantInt16: case VariantUInt16: size = 2; return &m_value;
    case VariantInt32: case VariantUInt32: case VariantFloat: size = 4; return &m_value;
    case VariantDouble: case VariantInt64: case VariantUInt64: size = 8; return &m_value;
    case VariantReference12: case VariantReference13: case VariantBuffer: case VariantString: case VariantArray:
        size = m_size;
        return m_value.p;
    default: size = 0; return nullptr;
    }
}

const void* VariantBase::GetStorage(uint32_t& size) const
{
    if (m_type == VariantReference13 || m_type == VariantArray) {
        size = 0;
        return nullptr;
    }
    return GetData(size);
}

const char* VariantBase::GetStringA() const
{
    return m_type == VariantString ? static_cast<const char*>(m_value.p) : nullptr;
}

// width may be at most 8. The first byte is the lowest: a buffer of 34 12 reads as 0x1234.
uint64_t VariantBase::ReadDataBits(uint32_t width) const
{
    // Never past the data: a short buffer reads as if zero-padded.
    uint64_t bits = 0;
    if (m_value.p)
        std::memcpy(&bits, m_value.p, std::min(width, m_size));
    return bits;
}

// Signed kinds are read through their own member to extend the sign, since the bytes above them in
// the union are zero.
int64_t VariantBase::IntegerBits() const
{
    switch (m_type) {
    case VariantInt8: return m_value.i8;
    case VariantInt16: return m_value.i16;
    case VariantInt32: return m_value.i32;
    case VariantInt64: return m_value.i64;
    default: return static_cast<int64_t>(m_value.u64); // unsigned kinds: the upper bytes are zero
    }
}

// Integers are cast to T and keep their low bits. Reals round half away from zero, so 2.5 gives 3
// and -2.5 gives -3. Text yields its length, not a parsed number, and empty values and arrays
// yield 0.
template <class T>
T VariantBase::ReadAs() const
{
    switch (m_type) {
    case VariantBool: return static_cast<T>(m_value.u8 != 0 ? 1 : 0);
    case VariantInt8: case VariantUInt8: case VariantInt16: case VariantUInt16:
    case VariantInt32: case VariantUInt32: case VariantInt64: case VariantUInt64:
        return static_cast<T>(IntegerBits());
    case VariantFloat: case VariantDouble: {
        if constexpr (sizeof(T) == 8) {
            if (m_type == VariantFloat) {
                const float r = RoundHalfAway(m_value.f);
                return std::is_signed_v<T> ? static_cast<T>(TruncateInt64(r)) : static_cast<T>(TruncateUInt64(r));
            }
            const double r = RoundHalfAway(m_value.d);
            return std::is_signed_v<T> ? static_cast<T>(TruncateInt64(r)) : static_cast<T>(TruncateUInt64(r));
        } else {
            // uint32_t goes through 64 bits so that 3000000000.0 survives. The narrower types
            // clamp to the int32_t range first and then keep the low bits, so 300.0 read as int8_t
            // gives 44.
            const double r = RoundHalfAway(m_type == VariantFloat ? double(m_value.f) : m_value.d);
            if constexpr (std::is_same_v<T, uint32_t>)
                return static_cast<T>(TruncateInt64(r));
            else
                return static_cast<T>(TruncateInt32(r));
        }
    }
    case VariantReference12: case VariantReference13: case VariantBuffer:
        return static_cast<T>(ReadDataBits(sizeof(T)));
    case VariantString: return static_cast<T>(m_size - 1);
    default: return 0;
    }
}

// Text and buffers count as true when they are not empty, whatever they contain, so the text "0"
// is true.
bool VariantBase::GetBool() const
{
    switch (m_type) {
    case VariantBool: case VariantInt8: case VariantUInt8: case VariantInt16: case VariantUInt16:
    case VariantInt32: case VariantUInt32: case VariantInt64: case VariantUInt64:
        return m_value.u64 != 0;
    case VariantFloat: return m_value.f != 0.0f;
    case VariantDouble: return m_value.d != 0.0;
    case VariantReference12: case VariantReference13: return m_value.p != nullptr;
    case VariantBuffer: case VariantArray: return m_size != 0;
    case VariantString: return m_size > 1;
    default: return false;
    }
}

int8_t VariantBase::GetInt8() const { return ReadAs<int8_t>(); }
int16_t VariantBase::GetInt16() const { return ReadAs<int16_t>(); }
int32_t VariantBase::GetInt32() const { return ReadAs<int32_t>(); }
int64_t VariantBase::GetInt64() const { return ReadAs<int64_t>(); }
uint8_t VariantBase::GetUInt8() const { return static_cast<uint8_t>(GetInt8()); }
uint16_t VariantBase::GetUInt16() const
{
    // An int8_t passes its raw byte, so -1 reads as 255 here, while ReadAs would extend the sign
    // and give 65535.
    if (m_type == VariantInt8)
        return m_value.u8;
    return ReadAs<uint16_t>();
}
uint32_t VariantBase::GetUInt32() const { return ReadAs<uint32_t>(); }
uint64_t VariantBase::GetUInt64() const { return ReadAs<uint64_t>(); }

float VariantBase::GetFloat() const
{
    switch (m_type) {
    case VariantFloat: return m_value.f;
    case VariantDouble: return static_cast<float>(m_value.d);
    // These kinds take their integer reading first: text gives its length, and a buffer gives its
    // leading bytes as a signed number.
    case VariantReference12: case VariantReference13: case VariantBuffer: case VariantString:
        return static_cast<float>(GetInt32());
    case VariantBool: return m_value.u8 ? 1.0f : 0.0f;
    case VariantInt8: case VariantInt16: case VariantInt32: case VariantInt64:
        return static_cast<float>(IntegerBits());
    case VariantUInt8: case VariantUInt16: case VariantUInt32: case VariantUInt64:
        return static_cast<float>(m_value.u64);
    default: return 0.0f;
    }
}

double VariantBase::GetDouble() const
{
    switch (m_type) {
    case VariantFloat: return m_value.f;
    case VariantDouble: return m_value.d;
    case VariantReference12: case VariantReference13: case VariantBuffer: case VariantString:
        return static_cast<double>(GetInt64());
    case VariantBool: return m_value.u8 ? 1.0 : 0.0;
    case VariantInt8: case VariantInt16: case VariantInt32: case VariantInt64:
        return static_cast<double>(IntegerBits());
    case VariantUInt8: case VariantUInt16: case VariantUInt32: case VariantUInt64:
        return static_cast<double>(m_value.u64);
    default: return 0.0;
    }
}

bool VariantBase::IsNegative() const
{
    switch (m_type) {
    case VariantInt8: return m_value.i8 < 0;
    case VariantInt16: return m_value.i16 < 0;
    case VariantInt32: return m_value.i32 < 0;
    case VariantFloat: return m_value.f < 0.0f;
    case VariantDouble: return m_value.d < 0.0;
    case VariantInt64: return m_value.i64 < 0;
    default: return false;
    }
}

// Values of different tags are unequal even when the numbers match, though Compare can still
// return 0 for them, as with an int16_t 5 and an int32_t 5. References are equal only when pointer
// and size agree, while arrays are compared by their serialized bytes.
bool VariantBase::operator==(const VariantBase& other) const
{
    if (m_type != other.m_type)
        return false;
    switch (m_type) {
    case VariantEmpty: return true;
    case VariantBool: case VariantInt8: case VariantUInt8: return m_value.u8 == other.m_value.u8;
    case VariantInt16: case VariantUInt16: return m_value.u16 == other.m_value.u16;
    case VariantInt32: case VariantUInt32: return m_value.u32 == other.m_value.u32;
    case VariantFloat: return m_value.f == other.m_value.f;
    case VariantDouble: return m_value.d == other.m_value.d;
    case VariantInt64: case VariantUInt64: return m_value.u64 == other.m_value.u64;
    case VariantReference12: case VariantReference13:
        return m_value.p == other.m_value.p && m_size == other.m_size;
    case VariantBuffer: case VariantString: case VariantArray:
        return ByteCompare(m_value.p, m_size, other.m_value.p, other.m_size) == 0;
    default: return false;
    }
}

bool VariantBase::operator<(const VariantBase& other) const { return LessThan(other, 0); }

// 0 means that neither value is less, which is weaker than equality: a double NaN against another
// double also gives 0.
int32_t VariantBase::Compare(const VariantBase& other) const
{
    if (*this < other)
        return -1;
    return other < *this ? 1 : 0;
}

// The range tests depend on the numeric order of the tags: those up to VariantDouble are compared
// as doubles, and those above VariantUInt64 are taken to hold a pointer and a size. A new tag has
// to be placed with this in mind.
bool VariantBase::LessThan(const VariantBase& other, uint32_t depth) const
{
    if (m_type == other.m_type)
        return LessSameTag(other, depth);
    if (m_type == VariantEmpty || other.m_type == VariantEmpty)
        return m_type < other.m_type;
    if (m_type <= VariantDouble && other.m_type <= VariantDouble)
        return GetDouble() < other.GetDouble();
    if (m_type > VariantUInt64 || other.m_type > VariantUInt64) {
        // A scalar takes part as the eight raw bytes of its union. As size decides first, a
        // three-byte buffer sorts below any scalar and a nine-byte one above.
        uint32_t sizeA = 8, sizeB = 8;
        const void* a = m_type > VariantUInt64 ? m_value.p : &m_value;
        const void* b = other.m_type > VariantUInt64 ? other.m_value.p : &other.m_value;
        if (m_type > VariantUInt64)
            sizeA = m_size;
        if (other.m_type > VariantUInt64)
            sizeB = other.m_size;
        return ByteCompare(a, sizeA, b, sizeB) < 0;
    }
    return LessMixedWide(other);
}

bool VariantBase::LessSameTag(const VariantBase& other, uint32_t depth) const
{
    const Value& a = m_value;
    const Value& b = other.m_value;
    switch (m_type) {
    case VariantBool: case VariantUInt8: return a.u8 < b.u8;
    case VariantInt8: return a.i8 < b.i8;
    case VariantInt16: return a.i16 < b.i16;
    case VariantUInt16: return a.u16 < b.u16;
    case VariantInt32: return a.i32 < b.i32;
    case VariantUInt32: return a.u32 < b.u32;
    case VariantInt64: return a.i64 < b.i64;
    case VariantUInt64: return a.u64 < b.u64;
    case VariantFloat: return a.f < b.f;
    case VariantDouble: return a.d < b.d;
    case VariantReference12: case VariantReference13: case VariantBuffer:
        return ByteCompare(a.p, m_size, b.p, other.m_size) < 0;
    case VariantString: {
        // Shorter text sorts first, so "b" comes before "aa". Bytes compare as signed, which puts
        // those from 0x80 up before ASCII.
        if (m_size != other.m_size)
            return m_size < other.m_size;
        const auto* x = static_cast<const int8_t*>(a.p);
        const auto* y = static_cast<const int8_t*>(b.p);
        for (uint32_t i = 0; i < m_size; ++i)
            if (x[i] != y[i])
                return x[i] < y[i];
        return false;
    }
    case VariantArray: return LessArrays(other, depth);
    default: return false;
    }
}

// The first pair of unequal elements decides; if there is none, the array with fewer elements is
// less. Each nested array raises depth by one, which bounds the recursion.
bool VariantBase::LessArrays(const VariantBase& other, uint32_t depth) const
{
    // Too deep to descend: fall back to the bytes, which still gives a strict order.
    if (depth >= MaxNesting)
        return ByteCompare(m_value.p, m_size, other.m_value.p, other.m_size) < 0;
    const std::vector<uint32_t> a = ElementOffsets();
    const std::vector<uint32_t> b = other.ElementOffsets();
    VariantBase x, y;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        ReadElementAt(a[i], x);
        other.ReadElementAt(b[i], y);
        if (!(x == y))
            return x.LessThan(y, depth + 1);
    }
    return a.size() < b.size();
}

// Differing signs settle the order at once. After that both sides share a sign and can be read in
// the same 64-bit type, signed for negatives and unsigned otherwise, which keeps large uint64_t
// values in order.
bool VariantBase::LessMixedWide(const VariantBase& other) const
{
    const bool negA = IsNegative();
    const bool negB = other.IsNegative();
    if (negA != negB)
        return negA;
    constexpr double kMin64 = -9223372036854775808.0;
    constexpr double kMax64 = 18446744073709551616.0;
    // The real is rounded before the comparison, so 2.5 against an int64_t 3 is not less in either
    // direction. Values outside the 64-bit range are decided by the limits, because their integer
    // reading is clamped.
    if (IsRealTag(m_type)) {
        const double x = GetDouble();
        if (x < 0)
            return x < kMin64 || GetInt64() < other.GetInt64();
        return x <= kMax64 && GetUInt64() < other.GetUInt64();
    }
    // The mirror case: a real below the signed range can have no smaller integer, and one above
    // 2^64 is greater than any integer.
    if (IsRealTag(other.m_type)) {
        const double y = other.GetDouble();
        if (y < 0)
            return y >= kMin64 && GetInt64() < other.GetInt64();
        return y > kMax64 || GetUInt64() < other.GetUInt64();
    }
    // Both integers of one sign: compared exactly, where doubles would merge neighbours above 2^53.
    return negA ? GetInt64() < other.GetInt64() : GetUInt64() < other.GetUInt64();
}

} // namespace KX
