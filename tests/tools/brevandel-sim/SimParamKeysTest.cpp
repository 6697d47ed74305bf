/*
 * Checks the two-way mapping between parameter ids and the keys used in MIDI messages: known
 * pairs, ids and keys that have no partner, and a round trip over the whole id range. Both lookups
 * return an optional, because 0 is a real key (parameter 41) and can't stand for "none".
 */
#include "SimParamKeys.h"

#include <gtest/gtest.h>

using namespace BrevandelSim;

TEST(SimParamKeys, KnownKeys)
{
    struct Case { int id; int key; };
    const Case cases[] {
        { 1, 1824 }, { 3, 1826 }, { 6, 3611 }, { 41, 0 }, { 51, 3638 }, { 60, 7443 }, { 70, 1823 },
        { 80, 1812 }, { 81, 3633 }, { 92, 17 }, { 155, 80 }, { 159, 3629 }, { 160, 7200 },
        { 163, 5400 }, { 171, 9001 }, { 738, 9064 }, { 739, 5656 }, { 740, 7395 }, { 770, 7410 },
        { 771, 10800 }, { 785, 10814 }, { 786, 12600 }, { 799, 12613 }, { 800, 14400 }, { 801, 14401 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParamKeys::KeyForParam(c.id), std::optional<uint16_t>(static_cast<uint16_t>(c.key))) << c.id;
        EXPECT_EQ(ParamKeys::ParamForKey(static_cast<uint16_t>(c.key)), std::optional<int>(c.id)) << c.key;
    }
}

TEST(SimParamKeys, ParametersWithoutKey)
{
    for (int id : { 0, 4, 5, 158, 802, 5000, -1 })
        EXPECT_FALSE(ParamKeys::KeyForParam(id).has_value()) << id;
}

TEST(SimParamKeys, KeysWithoutParameter)
{
    for (int key : { 5672, 5719, 16383, 16384, 1828, 3643, 9065, 9080 })
        EXPECT_FALSE(ParamKeys::ParamForKey(static_cast<uint16_t>(key)).has_value()) << key;
}

TEST(SimParamKeys, EveryKeyLeadsBack)
{
    int keyed = 0;
    for (int id = 0; id < ParamKeys::kParamCount; ++id) {
        const auto key = ParamKeys::KeyForParam(id);
        if (!key)
            continue;
        // Counting guards the loop against passing by skipping: an id that lost its key would
        // otherwise go unnoticed.
        ++keyed;
        EXPECT_LT(*key, ParamKeys::kKeyLimit);
        EXPECT_EQ(ParamKeys::ParamForKey(*key), std::optional<int>(id)) << id;
    }
    // Ids 0 to 801 without the keyless 0, 4, 5 and 158 leave 802 - 4 = 798.
    EXPECT_EQ(keyed, 798);
}
