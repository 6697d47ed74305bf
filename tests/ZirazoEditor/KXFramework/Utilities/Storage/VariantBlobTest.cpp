/*
 * Fixes the byte layout that variants are serialized to, and what reading does with older, damaged
 * or truncated blobs. A blob starts with three little-endian 32-bit fields, the total size, the
 * version and the type tag, and the payload follows. Array payloads are simply element blobs laid
 * end to end. Reading fails in two ways: a refused header leaves the old value in place, while a
 * failure found later in the payload replaces it. The helpers build, join and read byte vectors so
 * that expected blobs can be written out literally.
 */
#include "KXFramework/Utilities/Storage/VariantBase.h"

#include "tests/support/StringPrinter.h"

#include <gtest/gtest.h>

#include <vector>

using namespace KX;
using Bytes = std::vector<uint8_t>;

namespace {

// The size is asked for first and the vector allocated to match; Serialize must then report
// exactly that many bytes written.
Bytes Blob(const IVariant& v)
{
    Bytes bytes(v.GetSerializedSize());
    EXPECT_EQ(v.Serialize(bytes.data(), static_cast<uint32_t>(bytes.size())), static_cast<int32_t>(bytes.size()));
    return bytes;
}

HRESULT Read(VariantBase& v, const Bytes& bytes)
{
    return v.Deserialize(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

Bytes Concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The argument's type selects the Set overload and with it the stored tag, which is why callers
// spell out casts such as int8_t(-3).
VariantBase Make(auto value)
{
    VariantBase v;
    v.Set(value);
    return v;
}

// Total 13 is the 12-byte header plus one payload byte; version 1 and tag 1 follow the size.
const Bytes kTrue = {0x0D, 0, 0, 0, 1, 0, 0, 0, 0x01, 0, 0, 0, 0x01};

} // namespace

TEST(VariantBlob, VectorsBothWays)
{
    VariantBase empty, t = Make(true), five = Make(int32_t(5)), abc = Make("abc"), x = Make("x");
    const VariantBase* one[] = {&t};
    const VariantBase* three[] = {&t, &five, &x};
    VariantBase arrayOne, arrayNone, arrayThree;
    arrayOne.SetArray(one, 1);
    arrayNone.SetArray(one, 0);
    arrayThree.SetArray(three, 3);

    const Bytes fiveBytes = {0x10, 0, 0, 0, 1, 0, 0, 0, 0x06, 0, 0, 0, 0x05, 0, 0, 0};
    const Bytes xBytes = {0x0E, 0, 0, 0, 1, 0, 0, 0, 0x0F, 0, 0, 0, 'x', 0};
    // In the last row the total of 55 is 12 for the array header plus 13, 16 and 14 for the three
    // element blobs.
    struct Case { const char* name; const VariantBase& value; Bytes blob; } cases[] = {
        {"empty", empty, {0x0C, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
        {"five", five, fiveBytes},
        {"true", t, kTrue},
        {"abc", abc, {0x10, 0, 0, 0, 1, 0, 0, 0, 0x0F, 0, 0, 0, 'a', 'b', 'c', 0}},
        {"[true]", arrayOne, Concat({0x19, 0, 0, 0, 1, 0, 0, 0, 0x10, 0, 0, 0}, kTrue)},
        {"[]", arrayNone, {0x0C, 0, 0, 0, 1, 0, 0, 0, 0x10, 0, 0, 0}},
        {"[true,5,x]", arrayThree,
         Concat(Concat(Concat({55, 0, 0, 0, 1, 0, 0, 0, 0x10, 0, 0, 0}, kTrue), fiveBytes), xBytes)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Blob(c.value), c.blob) << c.name;
        VariantBase back;
        // Starting from 99 shows that the read replaces the value; a fresh variant would match the
        // "empty" row without any work done.
        back.Set(int32_t(99));
        EXPECT_EQ(Read(back, c.blob), S_OK) << c.name;
        EXPECT_EQ(back, c.value) << c.name;
    }
    VariantBase back;
    Read(back, cases[6].blob);
    EXPECT_EQ(back.GetElementCount(), 3u);
}

TEST(VariantBlob, EveryScalarRoundTrips)
{
    const VariantBase values[] = {Make(int8_t(-3)), Make(uint8_t(200)), Make(int16_t(-300)), Make(uint16_t(60000)),
                                  Make(uint32_t(4000000000u)), Make(1.5f), Make(-2.25), Make(int64_t(-5)),
                                  Make(uint64_t(~0ull))};
    for (const auto& v : values) {
        VariantBase back;
        ASSERT_EQ(Read(back, Blob(v)), S_OK) << v.GetType();
        EXPECT_EQ(back, v) << v.GetType();
    }
}

TEST(VariantBlob, Version0TagsAreRenumbered)
{
    // The index is the version-0 tag and the entry is the type it must become. Tag 2, for
    // instance, becomes VariantInt32, which version 1 writes as 6.
    const VariantType expected[] = {VariantEmpty, VariantBool, VariantInt32, VariantInt64, VariantFloat,
                                    VariantDouble, VariantReference12, VariantReference13, VariantBuffer,
                                    VariantString, VariantArray};
    // Payload bytes for each old tag; 13 for the array is the length of kTrue, its single element.
    const uint32_t payload[] = {0, 1, 4, 8, 4, 8, 3, 3, 3, 3, 13};
    for (uint32_t old = 0; old < 11; ++old) {
        Bytes blob = {uint8_t(12 + payload[old]), 0, 0, 0, 0, 0, 0, 0, uint8_t(old), 0, 0, 0};
        // The element inside the version-0 array is itself a version-1 blob, so each header is
        // interpreted by its own version field.
        if (old == 10)
            blob = Concat(blob, kTrue);
        else
            blob.resize(blob.size() + payload[old], old == 9 ? 'a' : 1);
        VariantBase v;
        const HRESULT result = Read(v, blob);
        // References cannot be restored: the read reports E_FAIL, yet the value has already become
        // a buffer, unlike with the refused headers tested below.
        if (expected[old] == VariantReference12 || expected[old] == VariantReference13) {
            EXPECT_EQ(result, E_FAIL) << old;
            EXPECT_EQ(v.GetType(), VariantBuffer) << old;
        } else {
            EXPECT_EQ(result, S_OK) << old;
            EXPECT_EQ(v.GetType(), expected[old]) << old;
        }
    }
    VariantBase v;
    ASSERT_EQ(Read(v, {0x10, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 5, 0, 0, 0}), S_OK);
    EXPECT_EQ(v.GetType(), VariantInt32);
    EXPECT_EQ(v.GetInt32(), 5);
}

TEST(VariantBlob, RefusedHeadersLeaveTheValueUnchanged)
{
    // These are rejected before the value is touched, so the 7 set beforehand must survive.
    const Bytes refused[] = {
        {0x0C, 0, 0, 0, 0, 0, 0, 0, 11, 0, 0, 0},         // version-0 tag 11
        {0x0D, 0, 0, 0, 1, 0, 0, 0, 17, 0, 0, 0, 0},      // tag 17
        {0x0C, 0, 0, 0, 1, 0, 0, 0, 11, 0, 0, 0},         // tag 11 with no payload
        {0x0C, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0},          // version 2
        {0x0B, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0},          // total below the header
        {0x20, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0},          // total past the bytes
        {0x0C, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0},             // fewer than 12 bytes
        {0x0D, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0},       // payload for the empty tag
        {0x0C, 0, 0, 0, 1, 0, 0, 0, 6, 0, 0, 0},          // integer with no payload
    };
    for (const auto& blob : refused) {
        VariantBase v = Make(int32_t(7));
        EXPECT_EQ(Read(v, blob), E_FAIL);
        EXPECT_EQ(v.GetInt32(), 7);
        EXPECT_EQ(v.GetType(), VariantInt32);
    }
}

TEST(VariantBlob, WrongPayloadLengthEmpties)
{
    VariantBase v = Make("before");
    // The header is consistent, 15 being 12 plus 3, but a 32-bit integer needs four bytes. This
    // shows up only after the header has been accepted, so the old text is lost and the variant
    // ends up empty.
    EXPECT_EQ(Read(v, {0x0F, 0, 0, 0, 1, 0, 0, 0, 6, 0, 0, 0, 1, 2, 3}), E_FAIL);
    EXPECT_TRUE(v.IsEmpty());
}

TEST(VariantBlob, EmptyBufferReadsBackAsEmptyBuffer)
{
    VariantBase buffer;
    buffer.SetBuffer(nullptr, 0);
    const Bytes blob = Blob(buffer);
    // A total of 12 without payload is valid for tag 0x0E, although the same shape with integer
    // tag 6 is refused.
    EXPECT_EQ(blob, (Bytes{0x0C, 0, 0, 0, 1, 0, 0, 0, 0x0E, 0, 0, 0}));
    VariantBase back;
    EXPECT_EQ(Read(back, blob), S_OK);
    EXPECT_EQ(back.GetType(), VariantBuffer);
    EXPECT_EQ(back, buffer);
}

TEST(VariantBlob, TextWithoutNulIsCutAtThePayloadEnd)
{
    VariantBase v;
    // The total of 15 leaves three payload bytes, so the 'X' in the sixteenth lies outside and
    // must not enter the text.
    EXPECT_EQ(Read(v, {0x0F, 0, 0, 0, 1, 0, 0, 0, 0x0F, 0, 0, 0, 'a', 'b', 'c', 'X'}), S_OK);
    EXPECT_STREQ(v.GetStringA(), "abc");
    // Here a NUL inside the payload ends the text before the declared length does.
    EXPECT_EQ(Read(v, {0x10, 0, 0, 0, 1, 0, 0, 0, 0x0F, 0, 0, 0, 'a', 0, 'z', 'z'}), S_OK);
    EXPECT_STREQ(v.GetStringA(), "a");
}

TEST(VariantBlob, CapacityAndTrailingBytes)
{
    const VariantBase v = Make("abc");
    // The 0xEE fill reveals a partial write: with one byte too few, Serialize must fail without
    // storing anything.
    Bytes out(v.GetSerializedSize(), 0xEE);
    EXPECT_EQ(v.Serialize(out.data(), static_cast<uint32_t>(out.size()) - 1), E_FAIL);
    EXPECT_EQ(out, Bytes(out.size(), 0xEE));
    EXPECT_EQ(v.Serialize(nullptr, 100), E_FAIL);
    VariantBase back;
    // The total in the header decides where the blob ends, so the three extra bytes are ignored.
    EXPECT_EQ(Read(back, Concat(Blob(v), {1, 2, 3})), S_OK);
    EXPECT_STREQ(back.GetStringA(), "abc");
}

TEST(VariantBlob, DamagedElementsEndTheWalk)
{
    // An array payload holding a zero-size element, then one that claims more than is there.
    const Bytes zeroSize = Concat({0x18, 0, 0, 0, 1, 0, 0, 0, 0x10, 0, 0, 0}, {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0});
    const Bytes overlong = Concat(Concat({0x25, 0, 0, 0, 1, 0, 0, 0, 0x10, 0, 0, 0}, kTrue),
                                  {0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0});
    VariantBase a, e;
    // Reading succeeds because damage inside the elements surfaces when they are walked. A size of
    // zero would never advance the walk, so it has to end there with a count of 0.
    ASSERT_EQ(Read(a, zeroSize), S_OK);
    EXPECT_EQ(a.GetElementCount(), 0u);
    EXPECT_EQ(a.GetElement(0, e), -1);
    // The intact first element stays readable; the walk stops at the second, whose claimed size
    // runs past the payload.
    ASSERT_EQ(Read(a, overlong), S_OK);
    EXPECT_EQ(a.GetElementCount(), 1u);
    EXPECT_EQ(a.GetElement(0, e), 0);
    EXPECT_TRUE(e.GetBool());
    EXPECT_EQ(a.GetElement(1, e), -1);
    // Comparing also walks the elements, so it has to finish on damaged data too.
    EXPECT_FALSE(a < a);
}
