/*
 * Exercises VariantFast, whose copies share their contents until one of them is changed. Arrays
 * hold real elements that can be set, appended and read as a range, with changes kept away from
 * sharing copies. Values also pass to and from VariantBase and through blobs, and the bytes must
 * agree in both forms. Return codes vary by method: some calls return a type tag, a byte count or
 * 1, so success is not uniformly S_OK.
 */
#include "KXFramework/Utilities/Storage/VariantFast.h"

#include "tests/support/StringPrinter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "KXFramework/Utilities/Storage/Array.h"

using namespace KX;

namespace {

VariantFast MakeFast(auto value)
{
    VariantFast v;
    v.Set(value);
    return v;
}

// Taking the interface lets base and fast variants go through the same path, so their bytes can be
// compared directly.
std::vector<uint8_t> BlobOf(const IVariant& v)
{
    std::vector<uint8_t> bytes(v.GetSerializedSize());
    EXPECT_EQ(v.Serialize(bytes.data(), static_cast<uint32_t>(bytes.size())), static_cast<int32_t>(bytes.size()));
    return bytes;
}

} // namespace

TEST(VariantFast, NewIsEmpty)
{
    VariantFast v;
    EXPECT_TRUE(v.IsEmpty());
    EXPECT_EQ(v.GetType(), VariantEmpty);
    EXPECT_EQ(v.GetInt32(), 0);
    EXPECT_EQ(v.ToText(), "<empty>");
}

TEST(VariantFast, CopiesShareUntilChanged)
{
    VariantFast first = MakeFast(int32_t(5));
    VariantFast copy(first);
    // Contents() returning the same thing for both shows the sharing; Set must then replace the
    // copy's contents and leave those of the first alone.
    EXPECT_EQ(copy.Contents(), first.Contents());
    EXPECT_EQ(copy, first);
    copy.Set(int32_t(7));
    EXPECT_EQ(first.GetInt32(), 5);
    EXPECT_EQ(copy.GetInt32(), 7);
}

// A move takes the contents over: the moved value reads the same, a copy made before keeps
// sharing them, and the source is left empty and usable.
TEST(VariantFast, MovesHandTheContentsOver)
{
    VariantFast first = MakeFast("text");
    const VariantFast copy(first);
    VariantFast moved(std::move(first));
    EXPECT_EQ(moved.Contents(), copy.Contents());
    EXPECT_TRUE(first.IsEmpty());
    VariantFast assigned = MakeFast(int32_t(3));
    assigned = std::move(moved);
    EXPECT_STREQ(assigned.GetStringA(), "text");
    EXPECT_TRUE(moved.IsEmpty());
    first.Set(int32_t(4));
    EXPECT_EQ(first.GetInt32(), 4);
    // Growth relocates the elements several times, so the first and last values show that they
    // survive it.
    std::vector<VariantFast> grown;
    for (int32_t i = 0; i < 100; ++i)
        grown.push_back(MakeFast(i));
    EXPECT_EQ(grown[0].GetInt32(), 0);
    EXPECT_EQ(grown[99].GetInt32(), 99);
}

TEST(VariantFast, SetElementMakesAnArray)
{
    VariantFast v = MakeFast(int32_t(5));
    // The scalar 5 is dropped, not kept as element 0. Index 3 yields four elements, of which the
    // first three are unset gaps.
    v.SetElement(3, MakeFast(int32_t(9)));
    EXPECT_TRUE(v.IsArray());
    EXPECT_EQ(v.GetElementCount(), 4u);
    VariantFast e = MakeFast(true);
    // A gap counts towards the size but reads like an index past the end: E_INVALIDARG, with the
    // receiver emptied of its previous value.
    EXPECT_EQ(v.GetElement(0, e), E_INVALIDARG);
    EXPECT_TRUE(e.IsEmpty());
    EXPECT_EQ(v.GetElement(3, e), 0);
    EXPECT_EQ(e.GetInt32(), 9);
    EXPECT_EQ(v.GetElement(4, e), E_INVALIDARG);
}

TEST(VariantFast, SetElementLeavesASharingCopyAlone)
{
    VariantFast items[] = {MakeFast(int32_t(1)), MakeFast(int32_t(2))};
    VariantFast array(items, 2);
    VariantFast copy(array);
    // The array is shared at this point, so the change has to go into contents of its own.
    array.SetElement(0, MakeFast("changed"));
    EXPECT_EQ(copy.GetElement(0).GetInt32(), 1);
    EXPECT_STREQ(array.GetElement(0).GetStringA(), "changed");
}

TEST(VariantFast, SetArrayOfIVariantReplacesTheWholeArray)
{
    // Starting with five elements reveals leftovers: replacing them with two must bring the count
    // down to 2.
    VariantFast five[] = {MakeFast(1), MakeFast(2), MakeFast(3), MakeFast(4), MakeFast(5)};
    VariantFast v(five, 5);
    VariantBase a, b;
    a.Set(true);
    b.Set("x");
    const IVariant* items[] = {&a, &b};
    // The return value is the new type tag, not an HRESULT.
    EXPECT_EQ(v.SetArray(items, 2), VariantArray);
    EXPECT_EQ(v.GetElementCount(), 2u);
    EXPECT_TRUE(v.GetElement(0).GetBool());
}

TEST(VariantFast, NestedArraysRoundTripAsBlobs)
{
    VariantBase one, two, three, inner, outer;
    one.Set(int32_t(1));
    two.Set(int32_t(2));
    three.Set(int32_t(3));
    const VariantBase* pair[] = {&two, &three};
    inner.SetArray(pair, 2);
    const VariantBase* items[] = {&one, &inner};
    outer.SetArray(items, 2);

    // The value is [1, [2, 3]]. Its blob takes 12 + 16 + 44 = 72 bytes, where 44 is the inner
    // array's header plus two 16-byte integers. Setting, copying back and deserializing must all
    // preserve the nesting.
    VariantFast v;
    EXPECT_EQ(v.Set(outer), VariantArray);
    EXPECT_EQ(v.GetElementCount(), 2u);
    EXPECT_EQ(v.GetElement(1).GetElementCount(), 2u);
    VariantBase back;
    v.CopyTo(back);
    EXPECT_EQ(BlobOf(back), BlobOf(outer));
    EXPECT_EQ(BlobOf(v), BlobOf(outer));
    EXPECT_EQ(v.GetSerializedSize(), outer.GetSerializedSize());

    VariantFast read;
    const auto bytes = BlobOf(outer);
    ASSERT_EQ(read.Deserialize(bytes.data(), static_cast<uint32_t>(bytes.size())), S_OK);
    EXPECT_EQ(read, v);
}

TEST(VariantFast, Compare)
{
    VariantFast empty, two[] = {MakeFast(9), MakeFast(9)}, three[] = {MakeFast(1), MakeFast(1), MakeFast(1)};
    VariantFast a2(two, 2), a3(three, 3);
    // Empty sorts below a scalar and a scalar below an array. Between arrays the count comes
    // first, so [9, 9] is less than [1, 1, 1]; elements matter at equal counts, as with [9, 10]
    // below.
    EXPECT_EQ(empty.Compare(MakeFast(0)), -1);
    EXPECT_EQ(MakeFast(5).Compare(a2), -1);
    EXPECT_EQ(a2.Compare(a3), -1);
    EXPECT_EQ(a3.Compare(a2), 1);
    VariantFast b2[] = {MakeFast(9), MakeFast(10)};
    EXPECT_EQ(a2.Compare(VariantFast(b2, 2)), -1);
    EXPECT_EQ(a2.Compare(VariantFast(two, 2)), 0);
}

TEST(VariantFast, IsNegativeRoundsFirst)
{
    // -0.4 rounds to 0 and -0.6 to -1, so only the second counts as negative. The largest unsigned
    // 64-bit value must not be mistaken for -1.
    EXPECT_FALSE(MakeFast(-0.4).IsNegative());
    EXPECT_TRUE(MakeFast(-0.6).IsNegative());
    EXPECT_FALSE(MakeFast(uint64_t(~0ull)).IsNegative());
}

TEST(VariantFast, FailedReadEmpties)
{
    VariantFast v = MakeFast(int32_t(3));
    // Integer tag 6 with three payload bytes instead of four; the earlier value 3 is not kept.
    const uint8_t bad[] = {0x0F, 0, 0, 0, 1, 0, 0, 0, 6, 0, 0, 0, 1, 2, 3};
    EXPECT_EQ(v.Deserialize(bad, sizeof bad), E_FAIL);
    EXPECT_TRUE(v.IsEmpty());
}

TEST(VariantFast, NestingBeyondTheLimitIsDamaged)
{
    VariantBase nested;
    // The loop wraps MaxNesting + 1 times, one level too many. The inner copy holds the previous
    // level while nested is overwritten. VariantBase can still write such a blob; it is
    // VariantFast that refuses to read it.
    for (uint32_t i = 0; i <= VariantBase::MaxNesting; ++i) {
        VariantBase inner(nested);
        nested.SetArray(&inner, 1);
    }
    const auto bytes = BlobOf(nested);
    VariantFast v = MakeFast(1);
    EXPECT_EQ(v.Deserialize(bytes.data(), static_cast<uint32_t>(bytes.size())), E_FAIL);
    EXPECT_TRUE(v.IsEmpty());
}

TEST(VariantFast, TextsAndArrayText)
{
    EXPECT_EQ(MakeFast("42").GetInt32(), 42);
    // Wide text is stored in narrow form, so the narrow getter can return it.
    EXPECT_STREQ(VariantFast(u"wide").GetStringA(), "wide");
    VariantFast items[] = {MakeFast(int32_t(1)), VariantFast()};
    EXPECT_EQ(VariantFast(items, 2).ToText(), "array(2):\n  [0] 1 (0x00000001)\n  [1] <empty>");
}

TEST(VariantFast, AppendElements)
{
    VariantFast v;
    std::vector<VariantFast> more = {MakeFast(1), MakeFast(2)};
    // An empty variant becomes an array on the first append. Success is 1, even for an empty
    // range, while a scalar is refused and keeps its value, unlike with SetElement, which replaces
    // it.
    EXPECT_EQ(v.AppendElements(more.begin(), more.end()), 1);
    EXPECT_EQ(v.GetElementCount(), 2u);
    EXPECT_EQ(v.AppendElements(more.begin(), more.begin()), 1);
    VariantFast scalar = MakeFast(3);
    EXPECT_EQ(scalar.AppendElements(more.begin(), more.end()), E_INVALIDARG);
    EXPECT_EQ(scalar.GetInt32(), 3);
}

TEST(VariantFast, SerializeIntoCreatesOrGrowsTheBuffer)
{
    const VariantFast text = MakeFast("abc");
    ConstRCPtr<LIBuffer> buffer;
    // A null pointer gets a new buffer of exactly the blob's size, 12 + 4 = 16.
    EXPECT_EQ(text.SerializeInto(buffer, 0), 16);
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->GetSize(), 16u);
    // The literal's own terminator supplies the sixteenth byte, the NUL of "abc".
    EXPECT_EQ(std::memcmp(buffer->GetData(), "\x10\0\0\0\x01\0\0\0\x0F\0\0\0abc", 16), 0);

    ConstRCPtr<LIBuffer> small = CreateByteBuffer(2, 0, true);
    // Offset 4 plus 16 bytes needs 20, so the buffer must grow. The result is the number of bytes
    // written, not the end position, and the blob starts at byte 4.
    EXPECT_EQ(text.SerializeInto(small, 4), 16);
    EXPECT_EQ(small->GetSize(), 20u);
    EXPECT_EQ(small->GetData()[4], 0x10);
}

TEST(VariantFast, GetElementsTakesARange)
{
    VariantFast four[] = {MakeFast(1), MakeFast(2), MakeFast(3), MakeFast(4)};
    const VariantFast array(four, 4);
    Array<VariantFast> out;
    // A count of -1 takes everything from the start index on, here the values 2, 3 and 4.
    EXPECT_EQ(array.GetElements(out, 1, -1), 0);
    ASSERT_EQ(out.GetCount(), 3u);
    EXPECT_EQ(out.At(0)->GetInt32(), 2);
    EXPECT_EQ(out.At(2)->GetInt32(), 4);
    // Starting right behind the last element returns 1 and clears the three entries left by the
    // previous call.
    EXPECT_EQ(array.GetElements(out, 4, 1), 1);
    EXPECT_EQ(out.GetCount(), 0u);
}

TEST(VariantFast, WideTextForm)
{
    EXPECT_EQ(MakeFast("abc").ToString(), u"abc");
    // The value passes through VariantBase into VariantEx, and the number keeps its 32-bit tag, as
    // the eight hex digits show.
    EXPECT_EQ(VariantEx(VariantBase(MakeFast(int32_t(255)))).ToString(), u"255 (0x000000FF)");
}
