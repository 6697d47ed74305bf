/*
 * Checks set operations that treat a plain variant array as a sorted collection of parameter
 * entries, each found by its id and key together. The tests fill a set through SetValue or an
 * array of entries and read it back with Ids, FindValue or GetEntry. The return codes are part of
 * what is tested: 0 means done, 1 means unchanged or absent, and -4 means an index past the end.
 */
#include "Panel/Engine/ParamValueSet.h"

#include "KXFramework/Utilities/Storage/VariantBase.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using V = KX::VariantBase;
using Set = KX::ParamValueSetT<V>;

V I32(int32_t v)
{
    V out;
    out.Set(v);
    return out;
}

std::vector<uint32_t> Ids(const V& set)
{
    std::vector<uint32_t> ids;
    for (uint32_t i = 0; i < set.GetElementCount(); ++i) {
        V value, key;
        uint32_t id = 0;
        EXPECT_EQ(Set::GetEntry(set, i, value, id, key), 0);
        ids.push_back(id);
    }
    return ids;
}

} // namespace

TEST(ParamValueSet, SetValueKeepsTheEntriesSortedAndUnique)
{
    V set;
    EXPECT_EQ(Set::SetValue(set, 5, V(), I32(50)), 0);
    EXPECT_EQ(Set::SetValue(set, 5, V(), I32(50)), 1);
    EXPECT_EQ(Set::SetValue(set, 1, V(), I32(10)), 0);
    EXPECT_EQ(Set::SetValue(set, 9, V(), I32(90)), 0);
    EXPECT_EQ(Set::SetValue(set, 3, V(), I32(30)), 0);
    // Ids sort as unsigned numbers: 0x80000000 is negative in the signed Int32 that an entry
    // stores, and would then come first instead of after 9.
    EXPECT_EQ(Set::SetValue(set, 0x80000000u, V(), I32(1)), 0);
    EXPECT_EQ(Ids(set), (std::vector<uint32_t>{1, 3, 5, 9, 0x80000000u}));
    EXPECT_EQ(Set::SetValue(set, 5, V(), I32(55)), 0);
    V value;
    EXPECT_EQ(Set::FindValue(set, 5, V(), value), 0);
    EXPECT_EQ(value.GetInt32(), 55);
    EXPECT_EQ(set.GetElementCount(), 5u);
}

TEST(ParamValueSet, KeysOfOneIdAreDistinctEntries)
{
    V set;
    EXPECT_EQ(Set::SetValue(set, 4, I32(2), I32(42)), 0);
    EXPECT_EQ(Set::SetValue(set, 4, I32(1), I32(41)), 0);
    EXPECT_EQ(Set::SetValue(set, 4, V(), I32(40)), 0);
    V value;
    EXPECT_EQ(Set::FindValue(set, 4, I32(1), value), 0);
    EXPECT_EQ(value.GetInt32(), 41);
    // value still holds 41 from the hit above, so the empty result shows that a miss clears the
    // output.
    EXPECT_EQ(Set::FindValue(set, 4, I32(3), value), 1);
    EXPECT_TRUE(value.IsEmpty());
    EXPECT_EQ(Set::FindValue(set, 5, V(), value), 1);
}

TEST(ParamValueSet, RemoveValue)
{
    V set;
    Set::SetValue(set, 2, V(), I32(2));
    Set::SetValue(set, 7, V(), I32(7));
    EXPECT_EQ(Set::RemoveValue(set, 3, V()), 1);
    EXPECT_EQ(Ids(set), (std::vector<uint32_t>{2, 7}));
    EXPECT_EQ(Set::RemoveValue(set, 2, V()), 0);
    EXPECT_EQ(Ids(set), (std::vector<uint32_t>{7}));
    EXPECT_EQ(Set::RemoveValue(set, 7, V()), 0);
    EXPECT_EQ(set.GetElementCount(), 0u);
    EXPECT_EQ(Set::RemoveValue(set, 7, V()), 1);
}

TEST(ParamValueSet, GetEntryPastTheEndAndTheEntryLayout)
{
    V set;
    Set::SetValue(set, 12, I32(3), I32(99));
    V value, key;
    uint32_t id = 0;
    EXPECT_EQ(Set::GetEntry(set, 1, value, id, key), -4);
    ASSERT_EQ(Set::GetEntry(set, 0, value, id, key), 0);
    EXPECT_EQ(id, 12u);
    EXPECT_EQ(key.GetInt32(), 3);
    // An entry is the array [value, id, key], so element 1 is the id, stored as a signed Int32
    // although GetEntry returns it unsigned.
    V entry, idElement;
    ASSERT_EQ(set.GetElement(0, entry), 0);
    ASSERT_EQ(entry.GetElementCount(), 3u);
    entry.GetElement(1, idElement);
    EXPECT_EQ(idElement.GetType(), KX::VariantInt32);
}

// A set that arrived unsorted with an entry out of place still gets no second entry for it.
TEST(ParamValueSet, SetValueOnAnUnsortedSetReplacesInPlace)
{
    V set;
    // With the ids 9, 2 a search that trusted the order would stop before 9 and insert a second 2.
    const V entries[] = {Set::MakeEntry(I32(1), 9, V()), Set::MakeEntry(I32(2), 2, V())};
    set.SetArray(entries, 2);
    EXPECT_EQ(Set::SetValue(set, 2, V(), I32(3)), 0);
    EXPECT_EQ(Ids(set), (std::vector<uint32_t>{9, 2}));
}
