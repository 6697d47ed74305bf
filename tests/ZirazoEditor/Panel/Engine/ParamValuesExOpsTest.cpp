/*
 * Tests the functions that change and search typed parameter sets, and the expansion of id ranges
 * into descriptor sets. Values go in under a descriptor of id and key, and IdsOf reads the ids
 * back in stored order. SetValue places a new entry by its id, while SetFromParamValues keeps the
 * order it is given. Results are 0 for success, 1 for no change or no match, and -4 for a bad
 * index or bad arguments.
 */
#include "Panel/Engine/ParamValuesExOps.h"

#include "tests/support/StringPrinter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using KX::VariantFast;

KX::ParamDescriptor DescriptorOf(uint32_t id) { return KX::ParamDescriptor{id, VariantFast()}; }
VariantFast ValueOf(int16_t v) { return VariantFast(v); }

std::vector<int32_t> IdsOf(const VariantFast& set)
{
    std::vector<int32_t> ids;
    for (uint32_t i = 0; i < set.GetElementCount(); ++i)
        {
        // A value entry is [value, id, key], a descriptor [id, key].
        const VariantFast entry = set.GetElement(i);
        ids.push_back(entry.GetElement(entry.GetElementCount() == 3 ? 1 : 0).GetInt32());
    }
    return ids;
}

} // namespace

TEST(ParamValuesEx, SetValueInsertsInOrderAndReportsAnUnchangedValue)
{
    KX::ParamValuesEx set;
    EXPECT_EQ(KX::SetValue(set, DescriptorOf(5), ValueOf(1)), 0);
    EXPECT_EQ(KX::SetValue(set, DescriptorOf(5), ValueOf(1)), 1);
    EXPECT_EQ(KX::SetValue(set, DescriptorOf(9), ValueOf(2)), 0);
    EXPECT_EQ(KX::SetValue(set, DescriptorOf(7), ValueOf(3)), 0);
    EXPECT_EQ(KX::SetValue(set, KX::ParamDescriptorEx(11), ValueOf(4)), 0);
    EXPECT_EQ(IdsOf(set), (std::vector<int32_t>{5, 7, 9, 11}));
    VariantFast value;
    EXPECT_EQ(KX::FindValue(set, DescriptorOf(7), value), 0);
    EXPECT_EQ(value.GetInt16(), 3);
    EXPECT_EQ(KX::FindValue(set, DescriptorOf(8), value), 1);
    EXPECT_TRUE(value.IsEmpty());
    uint32_t id = 0;
    VariantFast key;
    // Four entries were set, so 4 is the first index past the end.
    EXPECT_EQ(KX::GetEntry(set, 4, value, id, key), -4);
}

TEST(ParamValuesEx, RemoveValueOfAnAbsentDescriptorLeavesTheSet)
{
    KX::ParamValuesEx set;
    KX::SetValue(set, DescriptorOf(1), ValueOf(1));
    KX::SetValue(set, DescriptorOf(2), ValueOf(2));
    const KX::ParamValuesEx before(set);
    EXPECT_EQ(KX::RemoveValue(set, DescriptorOf(3)), 1);
    EXPECT_EQ(set, before);
    // A descriptor made from the id alone matches the entry that was stored under id 1 with an
    // empty key.
    EXPECT_EQ(KX::RemoveValue(set, KX::ParamDescriptorEx(1)), 0);
    EXPECT_EQ(IdsOf(set), (std::vector<int32_t>{2}));
    // The copy taken before is untouched by the change (copy on write).
    EXPECT_EQ(before.GetElementCount(), 2u);
}

TEST(ParamValuesEx, SetFromParamValuesKeepsTheRecordsOrder)
{
    const KX::ParamValueT<VariantFast> records[] = {{5, VariantFast(), ValueOf(50)}, {2, VariantFast(), ValueOf(20)}};
    KX::ParamValuesEx set;
    EXPECT_EQ(KX::SetFromParamValues(set, records, 2), 0);
    EXPECT_EQ(IdsOf(set), (std::vector<int32_t>{5, 2}));
    // Null records and a count of 0 are both refused and leave the set as it was, so the two
    // entries from the first call are still there.
    EXPECT_EQ(KX::SetFromParamValues(set, nullptr, 2), -4);
    EXPECT_EQ(KX::SetFromParamValues(set, records, 0), -4);
    EXPECT_EQ(set.GetElementCount(), 2u);
}

TEST(ParamDescriptors, FromRanges)
{
    // A range is a first id and a count: {0, 3} gives 0, 1, 2 and {10, 2} gives 10, 11.
    const KX::ParamRange ranges[] = {{0, 3}, {10, 2}};
    KX::ParamDescriptorsT<VariantFast> descriptors;
    descriptors.SetFromRanges(KX::MakeParamRanges(ranges, 2), VariantFast());
    EXPECT_EQ(IdsOf(descriptors), (std::vector<int32_t>{0, 1, 2, 10, 11}));

    const auto all = KX::MakeParamDescriptors({0, 802});
    ASSERT_EQ(all.GetElementCount(), 802u);
    EXPECT_EQ(all.GetElement(801).GetElement(0).GetInt32(), 801);
    EXPECT_TRUE(all.GetElement(801).GetElement(1).IsEmpty());
}
