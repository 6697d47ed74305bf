/*
 * Tests parameter sets, which are variants laid out as nested arrays, and the typed records that
 * go in and out of them. A descriptor is the pair of ID and descriptor, and an entry of a value
 * set puts the value in front of these two. Raw variant arrays are built by hand to pin that
 * layout, and the typed classes must then read it, print it, and carry it through a blob
 * unchanged. The last tests put the same types into counted wrappers, arrays and pairs.
 */
#include "KXFramework/Utilities/Storage/ParamValues.h"

#include "tests/support/StringPrinter.h"

#include <gtest/gtest.h>

#include "KXFramework/ObjectBase/Pair.h"
#include "KXFramework/Utilities/Storage/Array.h"

using namespace KX;

namespace {

// Builds the form in which a range is given, first ID and count, so Range(10, 3) stands for 10, 11
// and 12.
VariantFast Range(int32_t first, int32_t count)
{
    const VariantFast pair[] = {VariantFast(first), VariantFast(count)};
    return VariantFast(pair, 2);
}

} // namespace

TEST(ParamValues, NewSetIsEmpty)
{
    ParamValuesT<VariantFast> values;
    EXPECT_TRUE(values.IsArray());
    EXPECT_EQ(values.GetElementCount(), 0u);
    EXPECT_EQ(ParamValuesEx().ToTextForm(), "");
}

TEST(ParamValues, DefaultDescriptorHasIdMinusOne)
{
    ParamDescriptorEx descriptor;
    // An ID of -1 marks a descriptor that names no parameter yet; the type must be a 32-bit
    // integer even then.
    EXPECT_EQ(descriptor.GetElement(0).GetInt32(), -1);
    EXPECT_EQ(descriptor.GetElement(0).GetType(), VariantInt32);
    EXPECT_TRUE(descriptor.GetElement(1).IsEmpty());
    EXPECT_EQ(descriptor.ToTextForm(), "ParamID = -1, Descriptor = <empty>");
}

TEST(ParamValues, SetFromRangesNamesEveryId)
{
    VariantFast bad = VariantFast(int32_t(3));
    // Two of the four add nothing: the range with count 0, and the plain number, which is no pair
    // and is skipped without an error. What remains is 10, 11, 12, 5, 6, in the order of the
    // ranges and not sorted.
    const VariantFast ranges[] = {Range(10, 3), Range(20, 0), bad, Range(5, 2)};
    ParamDescriptorsT<VariantFast> descriptors;
    VariantFast descriptor;
    descriptor.Set("knob");
    EXPECT_EQ(descriptors.SetFromRanges(ParamRangesT<VariantFast>(VariantFast(ranges, 4)), descriptor), 0);
    const int32_t expected[] = {10, 11, 12, 5, 6};
    // Stops the test on a wrong count, since the loop reads five elements.
    ASSERT_EQ(descriptors.GetElementCount(), 5u);
    for (uint32_t i = 0; i < 5; ++i) {
        const VariantFast entry = descriptors.GetElement(i);
        EXPECT_EQ(entry.GetElement(0).GetInt32(), expected[i]);
        EXPECT_EQ(entry.GetElement(0).GetType(), VariantInt32);
        EXPECT_STREQ(entry.GetElement(1).GetStringA(), "knob");
    }
    // Constructing from ranges expands them as well; only the first of the four is passed, hence 3
    // entries.
    EXPECT_EQ(ParamDescriptorsT<VariantFast>(VariantFast(ranges, 1)).GetElementCount(), 3u);
}

TEST(ParamValues, SetValueLeavesOneEntry)
{
    ParamValuesT<VariantFast> values;
    const ParamDescriptorT<VariantFast> first { 3, VariantFast(int32_t(9)) };
    values.SetValue(first, VariantFast(int32_t(1)));
    // A different ID from the first call, so one remaining entry shows that SetValue replaces the
    // whole set and does not add to it.
    values.SetValue(ParamDescriptorT<VariantFast> { 7, VariantFast() }, VariantFast(int32_t(42)));
    ASSERT_EQ(values.GetElementCount(), 1u);
    const VariantFast entry = values.GetElement(0);
    // Order within an entry: value, ID, descriptor.
    EXPECT_EQ(entry.GetElement(0).GetInt32(), 42);
    EXPECT_EQ(entry.GetElement(1).GetInt32(), 7);
    EXPECT_TRUE(entry.GetElement(2).IsEmpty());
}

TEST(ParamValues, TextListsTheLastEntryFirst)
{
    // Value 1 for ID 10 with an empty descriptor, in the order of the stored entry.
    const VariantFast e0[] = {VariantFast(int32_t(1)), VariantFast(int32_t(10)), VariantFast()};
    const VariantFast e1[] = {VariantFast(int32_t(2)), VariantFast(int32_t(11)), VariantFast()};
    const VariantFast entries[] = {VariantFast(e0, 3), VariantFast(e1, 3)};
    const ParamValuesEx values(VariantFast(entries, 2));
    // Each line starts with a line break and the index of its entry, counting down. An integer
    // value is shown in hexadecimal too.
    EXPECT_EQ(values.ToTextForm(), "\n1:ParamID = 11, Descriptor = <empty>, Value = 2 (0x00000002)"
                                   "\n0:ParamID = 10, Descriptor = <empty>, Value = 1 (0x00000001)");
    EXPECT_EQ(ParamDescriptorToString(ParamDescriptorT<VariantFast> { 801, VariantFast() }), u"801");
}

TEST(ParamValues, SetsRoundTripAsBlobs)
{
    const VariantFast ranges[] = {Range(0, 802)};
    ParamDescriptorsT<VariantFast> set { VariantFast(ranges, 1) };
    std::vector<uint8_t> bytes(set.GetSerializedSize());
    // The size asked for beforehand must be exactly what gets written. The test stops here
    // otherwise, as the bytes would not be worth reading back.
    ASSERT_EQ(set.Serialize(bytes.data(), static_cast<uint32_t>(bytes.size())), static_cast<int32_t>(bytes.size()));
    VariantFast back;
    ASSERT_EQ(back.Deserialize(bytes.data(), static_cast<uint32_t>(bytes.size())), S_OK);
    EXPECT_EQ(back, set);
    EXPECT_EQ(back.GetElementCount(), 802u);
}

TEST(ParamValues, CountedSetKeepsItsText)
{
    const VariantFast e0[] = {VariantFast(int32_t(1)), VariantFast(int32_t(10)), VariantFast()};
    const VariantFast entries[] = {VariantFast(e0, 3)};
    // The wrapper passes its argument on to the set it wraps and adds the reference count.
    RCPtr<LWrapper<ParamValuesEx, LRefCountedObject>> counted(
        new LWrapper<ParamValuesEx, LRefCountedObject>(VariantFast(entries, 1)));
    EXPECT_EQ(counted->ToString(), u"\n0:ParamID = 10, Descriptor = <empty>, Value = 1 (0x00000001)");
}

TEST(ParamValues, RecordsLiveInArraysAndPairs)
{
    Array<ParamValueT<VariantFast>> records;
    records.Add(ParamValueT<VariantFast> { 12, VariantFast(), VariantFast(int32_t(4096)) });
    ParamValueT<VariantFast> copy = *records.At(0);
    // Changes only the copy; the record in the array must keep its 4096.
    copy.m_value.Set(int32_t(1));
    EXPECT_EQ(records.At(0)->m_value.GetInt32(), 4096);

    using DescriptorPair = LPair<ParamDescriptorT<VariantFast>, VariantFast, &ParamDescriptorToString, LTaggableObject>;
    RCPtr<DescriptorPair> pair(new DescriptorPair(ParamDescriptorT<VariantFast> { 33, VariantFast() }, VariantFast(int32_t(5))));
    // The pair takes its text from the function given as template argument, which sees only the
    // key, so the value 5 does not appear.
    EXPECT_EQ(pair->ToString(), u"33");
}
