/*
 * Pins down how VariantBase stores a tagged value, converts it when read as another type, and
 * compares it. Scalars, texts, buffers and arrays are set and then read back through getters of
 * other types. Arrays keep their elements as serialized blobs, which GetElement turns back into
 * variants. Equality demands the same tag, whereas ordering works across different kinds of value.
 */
#include "KXFramework/Utilities/Storage/VariantBase.h"

#include "tests/support/StringPrinter.h"

#include <gtest/gtest.h>

using namespace KX;

namespace {

VariantBase BaseText(const char* s)
{
    VariantBase v;
    v.Set(s);
    return v;
}

VariantBase BaseInt32(int32_t n)
{
    VariantBase v;
    v.Set(n);
    return v;
}

} // namespace

TEST(VariantBase, NewIsEmptyAndReadsZero)
{
    VariantBase v;
    EXPECT_EQ(v.GetType(), VariantEmpty);
    EXPECT_TRUE(v.IsEmpty());
    EXPECT_TRUE(v.IsScalar());
    EXPECT_FALSE(v.IsArray());
    EXPECT_FALSE(v.GetBool());
    EXPECT_EQ(v.GetInt64(), 0);
    EXPECT_EQ(v.GetDouble(), 0.0);
    EXPECT_EQ(v.GetStringA(), nullptr);
}

TEST(VariantBase, SignedByteWidensByTheRules)
{
    VariantBase v;
    // The 16-bit unsigned read extends the byte 0xFF with zeros to 255, while the 32-bit one
    // extends the sign and gives 0xFFFFFFFF.
    v.Set(int8_t(-1));
    EXPECT_EQ(v.GetInt16(), -1);
    EXPECT_EQ(v.GetUInt16(), 255);
    EXPECT_EQ(v.GetUInt32(), 0xFFFFFFFFu);
    EXPECT_EQ(v.GetInt64(), -1);
    EXPECT_EQ(v.GetUInt8(), 255);
    EXPECT_EQ(v.GetFloat(), -1.0f);
    EXPECT_TRUE(v.IsNegative());
}

TEST(VariantBase, RealsRoundHalfAwayFromZero)
{
    // A value beyond the target range is clamped, so 1e300 reads as INT32_MAX.
    struct Case { double value; int32_t expected; } cases[] = {{2.5, 3}, {-2.5, -3}, {0.49, 0}, {-0.49, 0}, {1e300, INT32_MAX}};
    for (const auto& c : cases) {
        VariantBase v;
        v.Set(c.value);
        EXPECT_EQ(v.GetInt32(), c.expected) << c.value;
    }
    VariantBase f;
    f.Set(2.5f);
    EXPECT_EQ(f.GetInt64(), 3);
    EXPECT_EQ(f.GetUInt64(), 3u);
}

TEST(VariantBase, TextReadsItsLength)
{
    VariantBase v = BaseText("abc");
    EXPECT_EQ(v.GetType(), VariantString);
    uint32_t size = 0;
    v.GetData(size);
    // The stored size counts the terminating NUL, but the numeric reads below give the length
    // without it: 3 for "abc". The characters are not parsed as a number.
    EXPECT_EQ(size, 4u);
    EXPECT_STREQ(v.GetStringA(), "abc");
    EXPECT_TRUE(v.GetBool());
    EXPECT_EQ(v.GetInt32(), 3);
    EXPECT_EQ(v.GetDouble(), 3.0);
    EXPECT_FALSE(BaseText("").GetBool());
}

TEST(VariantBase, ShortBufferReadsNoFurtherThanItsData)
{
    VariantBase v;
    // Bytes are taken in little-endian order and missing high bytes count as zero, so 34 12 reads
    // as 0x1234 at either width.
    const uint8_t bytes[] = {0x34, 0x12};
    v.SetBuffer(bytes, 2);
    EXPECT_EQ(v.GetInt32(), 0x1234);
    EXPECT_EQ(v.GetUInt64(), 0x1234u);
    // A buffer of length zero keeps its buffer tag and does not turn into the empty variant.
    v.SetBuffer(bytes, 0);
    EXPECT_EQ(v.GetType(), VariantBuffer);
    EXPECT_FALSE(v.GetBool());
    EXPECT_EQ(v.GetInt64(), 0);
}

TEST(VariantBase, ArraysHoldTheirElementsBlobs)
{
    VariantBase t, five = BaseInt32(5), x = BaseText("x");
    t.Set(true);
    const VariantBase* items[] = {&t, &five, &x};
    VariantBase a;
    a.SetArray(items, 3);
    uint32_t size = 0;
    a.GetData(size);
    // The elements' blobs add up to 43: 13 bytes for true, 16 for the integer and 14 for "x" with
    // its NUL, each including a 12-byte header. The array's own header is not counted.
    EXPECT_EQ(size, 43u);
    EXPECT_EQ(a.GetElementCount(), 3u);
    VariantBase e;
    EXPECT_EQ(a.GetElement(1, e), 0);
    EXPECT_EQ(e.GetType(), VariantInt32);
    EXPECT_EQ(e.GetInt32(), 5);
    // A failed read also clears the receiver, which still held 5 from the call before.
    EXPECT_EQ(a.GetElement(3, e), -1);
    EXPECT_TRUE(e.IsEmpty());

    VariantBase none;
    none.SetArray(items, 0);
    EXPECT_TRUE(none.IsArray());
    EXPECT_EQ(none.GetElementCount(), 0u);
    EXPECT_EQ(none.GetElement(0, e), -1);
}

TEST(VariantBase, EqualityNeedsSameTag)
{
    EXPECT_EQ(BaseText("ab"), BaseText("ab"));
    VariantBase u;
    u.Set(uint32_t(1));
    EXPECT_FALSE(BaseInt32(1) == u);
    // With length zero the pointers play no part, so null and "zz" give equal buffers.
    VariantBase a, b;
    a.SetBuffer(nullptr, 0);
    b.SetBuffer("zz", 0);
    EXPECT_EQ(a, b);
}

TEST(VariantBase, Ordering)
{
    VariantBase empty, real, m1, zero;
    real.Set(2.5f);
    m1.Set(int64_t(-1));
    zero.Set(uint64_t(0));
    EXPECT_TRUE(empty < BaseInt32(0));
    // Texts are ordered by length first, which puts "b" before "aa".
    EXPECT_TRUE(BaseText("b") < BaseText("aa"));
    EXPECT_TRUE(BaseInt32(2) < real);
    // The signs must be respected here: the bits of -1 taken as unsigned would be the largest
    // 64-bit value.
    EXPECT_TRUE(m1 < zero);
    EXPECT_FALSE(zero < m1);

    VariantBase one = BaseInt32(1), two = BaseInt32(2), three = BaseInt32(3);
    const VariantBase* items[] = {&one, &two, &three};
    VariantBase shortArray, longArray;
    shortArray.SetArray(items, 2);
    longArray.SetArray(items, 3);
    // The shared elements 1 and 2 are equal, so the shorter array comes first.
    EXPECT_TRUE(shortArray < longArray);
    EXPECT_EQ(shortArray.Compare(longArray), -1);
    EXPECT_EQ(longArray.Compare(shortArray), 1);
    EXPECT_EQ(BaseInt32(4).Compare(BaseInt32(4)), 0);
}

TEST(VariantBase, WideIntegersCompareExactlyAgainstOtherKinds)
{
    VariantBase big, bigger;
    // As doubles, INT64_MAX and INT64_MAX + 1 both become 2^63, so a comparison through double
    // would find them equal.
    big.Set(int64_t(INT64_MAX));
    bigger.Set(uint64_t(uint64_t(INT64_MAX) + 1));
    EXPECT_TRUE(big < bigger);
    VariantBase huge;
    huge.Set(1e30);
    EXPECT_TRUE(bigger < huge);
    EXPECT_FALSE(huge < bigger);
}

TEST(VariantBase, CopyOwnsItsText)
{
    VariantBase source = BaseText("keep");
    VariantBase copy;
    copy.Set(source);
    source.Clear();
    EXPECT_STREQ(copy.GetStringA(), "keep");
}
