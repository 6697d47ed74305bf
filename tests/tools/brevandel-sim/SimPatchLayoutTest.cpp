/*
 * Checks how parameter ids map to a storage area and an index within it. The first test pins
 * single ids to known places, including ids that have none. The second walks the whole id range,
 * shows that no two ids share a place and counts the ids per area, so a moved or dropped parameter
 * shows up as a collision or a wrong total.
 */
#include "SimPatchLayout.h"

#include "SimParamKeys.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace BrevandelSim;
using Layout::Area;

TEST(SimPatchLayout, KnownFields)
{
    struct Case { int id; Area area; int index; };
    const Case cases[] {
        { 0, Area::Name, 0 }, { 1, Area::MainByte, 24 }, { 3, Area::MainByte, 26 },
        { 6, Area::MainValue, 11 }, { 41, Area::MainFlag, 0 }, { 61, Area::MainFlag, 83 },
        { 63, Area::MainFlag, 84 }, { 80, Area::MainByte, 12 }, { 81, Area::MainValue, 33 },
        { 92, Area::MainFlag, 17 }, { 155, Area::MainFlag, 80 }, { 51, Area::MainValue, 38 },
        { 73, Area::MainValue, 42 }, { 60, Area::SequenceByte, 243 }, { 160, Area::SequenceByte, 0 },
        { 161, Area::SequenceValue, 81 }, { 171, Area::SequenceValue, 1 }, { 163, Area::SequenceFlag, 0 },
        { 167, Area::SequenceFlag, 320 }, { 168, Area::SequenceByte, 3 }, { 738, Area::SequenceValue, 64 },
        { 739, Area::SequenceFlag, 256 }, { 770, Area::SequenceByte, 210 }, { 771, Area::GlobalFlag, 0 },
        { 789, Area::GlobalByte, 3 }, { 801, Area::GlobalValue, 1 },
        { 4, Area::None, 0 }, { 5, Area::None, 0 }, { 158, Area::None, 0 }, { 802, Area::None, 0 },
    };
    for (const Case& c : cases) {
        const Layout::Field field = Layout::FieldOf(c.id);
        EXPECT_EQ(field.area, c.area) << c.id;
        // For ids without a place the index in the table is a filler and is not compared.
        if (c.area != Area::None) {
            EXPECT_EQ(field.index, c.index) << c.id;
        }
    }
}

TEST(SimPatchLayout, EachFieldHoldsOneParameter)
{
    // Area and index together form the key, since ids 0 and 41 both have index 0 but in different
    // areas.
    std::set<std::pair<Area, int>> seen;
    std::map<Area, int> perArea;
    for (int id = 0; id < ParamKeys::kParamCount; ++id) {
        const Layout::Field field = Layout::FieldOf(id);
        if (field.area == Area::None)
            continue;
        EXPECT_TRUE(seen.insert({ field.area, field.index }).second) << id;
        ++perArea[field.area];
    }
    EXPECT_EQ(perArea[Area::MainFlag], 85);
    EXPECT_EQ(perArea[Area::MainByte], 28);
    EXPECT_EQ(perArea[Area::MainValue], 42);
    EXPECT_EQ(perArea[Area::SequenceFlag], 64 * 5 + 16);
    // This counts ids, not the highest index: 2 + 192 + 16 gives 210, yet id 60 sits at index 243,
    // so the indexes have gaps.
    EXPECT_EQ(perArea[Area::SequenceByte], 2 + 64 * 3 + 16);
    EXPECT_EQ(perArea[Area::SequenceValue], 64 + 2);
    // Just the sum is fixed, not the split between the three kinds: ids 771 to 801 make 31.
    EXPECT_EQ(perArea[Area::GlobalFlag] + perArea[Area::GlobalByte] + perArea[Area::GlobalValue], 31);
}
