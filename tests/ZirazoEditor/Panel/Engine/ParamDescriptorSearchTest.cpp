/*
 * Checks a search over a sorted descriptor array that answers the index of a match, or the bitwise
 * complement of the place to insert. The complement is always negative, even for position 0, where
 * ~0 is -1.
 */
#include "Panel/Engine/ParamDescriptorSearch.h"

#include "KXFramework/Utilities/Storage/Array.h"

#include <gtest/gtest.h>

namespace {

using KX::ParamDescriptor;
using Value = LParameterizedModule::Value;

ParamDescriptor D(uint32_t id, Value key = Value()) { return ParamDescriptor{id, key}; }

// Items are added in the order given, so the caller must list them already sorted.
KX::Array<ParamDescriptor> Sorted(std::initializer_list<ParamDescriptor> items)
{
    KX::Array<ParamDescriptor> array;
    for (const auto& d : items)
        array.Add(d);
    return array;
}

} // namespace

TEST(FindParamDescriptor, AnswersTheIndexOrTheComplementOfTheInsertionPoint)
{
    const KX::Array<ParamDescriptor> empty;
    EXPECT_EQ(KX::FindParamDescriptor(D(1), empty), -1);
    const auto two = Sorted({D(1), D(3)});
    EXPECT_EQ(KX::FindParamDescriptor(D(2), two), ~1);
    EXPECT_EQ(KX::FindParamDescriptor(D(3), two), 1);
    EXPECT_EQ(KX::FindParamDescriptor(D(1), two), 0);
    EXPECT_EQ(KX::FindParamDescriptor(D(0), two), ~0);
    EXPECT_EQ(KX::FindParamDescriptor(D(4), two), ~2);
}

TEST(FindParamDescriptor, EqualIdsAreOrderedByKeyAndIdsAreUnsigned)
{
    // Read as signed, 0x80000000 would be negative and come before 1.
    EXPECT_TRUE(KX::ParamDescriptorLess(D(1), D(0x80000000u)));
    EXPECT_TRUE(KX::ParamDescriptorLess(D(5, Value(int16_t(1))), D(5, Value(int16_t(2)))));
    EXPECT_TRUE(KX::ParamDescriptorLess(D(5), D(5, Value(int16_t(1)))));
    const auto keyed = Sorted({D(5), D(5, Value(int16_t(1))), D(5, Value(int16_t(3))), D(0x80000000u)});
    EXPECT_EQ(KX::FindParamDescriptor(D(5, Value(int16_t(3))), keyed), 2);
    // Key 2 belongs between key 1 at index 1 and key 3 at index 2, hence ~2.
    EXPECT_EQ(KX::FindParamDescriptor(D(5, Value(int16_t(2))), keyed), ~2);
    EXPECT_EQ(KX::FindParamDescriptor(D(0x80000000u), keyed), 3);
    EXPECT_EQ(KX::FindParamDescriptor(D(6), keyed), ~3);
}

TEST(FindParamDescriptor, InsertingAtTheComplementKeepsTheArraySorted)
{
    KX::Array<ParamDescriptor> array;
    // The second 2 is found and skipped, so seven ids leave six entries: 0, 2, 4, 7, 9, 11.
    for (uint32_t id : {9u, 2u, 7u, 2u, 0u, 11u, 4u}) {
        const int32_t at = KX::FindParamDescriptor(D(id), array);
        if (at < 0)
            array.InsertAt(static_cast<uint32_t>(~at), D(id));
    }
    ASSERT_EQ(array.GetCount(), 6u);
    for (uint32_t i = 1; i < array.GetCount(); ++i)
        EXPECT_TRUE(KX::ParamDescriptorLess(*array.GetAt(i - 1), *array.GetAt(i)));
}
