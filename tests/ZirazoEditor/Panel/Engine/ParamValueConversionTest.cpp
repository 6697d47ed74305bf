/*
 * Checks the conversion between control values, which are doubles, and the 16-bit values of the
 * device, together with the parameter tables behind it. An id's class selects the formula:
 * continuous ids scale by 8191, bipolar ones are also centred on 0.5, and the others pass through
 * as whole numbers, apart from the inverted 163. The table tests then hold the per-id records, the
 * bipolar test and the module ranges against one another, so a change in numbering has to be made
 * in all of them.
 */
#include "Panel/Engine/ParamValueConversion.h"

#include "DeviceControl/GeneratedCode/Engine/Src/ParamTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Key = LParameterizedModule::Key;
using Value = LParameterizedModule::Value;

Key K(uint32_t id) { return LParameterizedModule::MakeKey(id); }

int16_t ToDevice(uint32_t id, double control)
{
    const Value v = ControlValueToParamValue(K(id), control);
    EXPECT_EQ(v.GetType(), 4u);
    return v.GetInt16();
}

} // namespace

TEST(ParamClassification, TheSetsHoldExactlyTheInstrumentsIds)
{
    int bipolar = 0, continuous = 0;
    // Running to 900 goes past the last id, 801, so an id wrongly accepted beyond the table would
    // upset the totals.
    for (uint32_t id = 0; id < 900; ++id) {
        bipolar += IsBipolarParam(K(id));
        continuous += IsContinuousParam(K(id));
        if (IsBipolarParam(K(id))) {
            EXPECT_TRUE(IsContinuousParam(K(id))) << id;
        }
    }
    // Every bipolar id is also continuous, so 30 ids are continuous only.
    EXPECT_EQ(bipolar, 80);
    EXPECT_EQ(continuous, 110);
    // Ids 171, 180 and 738 each end a nine-id step block that starts from 163: 163 + 8, 163 + 9 +
    // 8 and 163 + 63 * 9 + 8.
    for (uint32_t id : {7u, 19u, 38u, 43u, 45u, 62u, 65u, 81u, 91u, 171u, 180u, 738u})
        EXPECT_TRUE(IsBipolarParam(K(id))) << id;
    for (uint32_t id : {6u, 18u, 23u, 29u, 36u, 51u, 89u, 157u, 159u, 161u, 162u, 800u, 801u})
        EXPECT_TRUE(IsContinuousParam(K(id)) && !IsBipolarParam(K(id))) << id;
    for (uint32_t id : {163u, 164u, 170u, 739u, 799u, 802u, 803u})
        EXPECT_FALSE(IsContinuousParam(K(id))) << id;
}

TEST(ParamClassification, OnlyAWholeParameterIsBipolar)
{
    EXPECT_TRUE(IsBipolarParam(K(7)));
    // A sub-key makes the bipolar test fail while the continuous test still accepts the same id.
    EXPECT_FALSE(IsBipolarParam(Key{7, Value(int16_t(1))}));
    EXPECT_TRUE(IsContinuousParam(Key{7, Value(int16_t(1))}));
}

TEST(ParamConversion, ControlToDeviceWorkedValues)
{
    struct Case {
        uint32_t id;
        double control;
        int16_t device;
    };
    // For id 6, 0.5 * 8191 = 4095.5 is cut to 4095. For bipolar id 7, (2 * 0.75 - 1) * 8191 gives
    // the same. Results outside 16 bits wrap: 5.0 * 8191 = 40955, and 40955 - 65536 = -24581. Id
    // 163 is inverted, so 0 becomes 1 and anything else, even 0.3, becomes 0.
    const Case cases[] = {
        {6, 1.0, 8191},    {6, 0.5, 4095},    {6, 0.0, 0},      {171, 0.5, 0},     {171, 0.0, -8191},
        {7, 1.0, 8191},    {7, 0.75, 4095},   {164, 3.0, 3},    {802, 3.9, 3},     {800, 1.0, 8191},
        {6, 4.0, 32764},   {6, 5.0, -24581},  {163, 0.0, 1},    {163, 1.0, 0},     {163, 0.3, 0},
        {164, -2.7, -2},   {164, 65537.0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToDevice(c.id, c.control), c.device) << c.id << " " << c.control;
}

TEST(ParamConversion, DeviceToControlWorkedValues)
{
    struct Case {
        uint32_t id;
        int16_t device;
        double control;
    };
    // Bipolar values map back as (v + 8191) / 16382, so 0 gives 0.5 and -8191 gives 0.0. For id
    // 163 only a device value of 0 reads as 1.0; -1 counts as set, just like 1.
    const Case cases[] = {
        {6, 8191, 1.0},  {6, 4095, 4095 / 8191.0}, {171, 8191, 1.0}, {7, 0, 0.5}, {7, -8191, 0.0},
        {62, 0, 0.5},    {800, 8191, 1.0},          {799, 13, 13.0},  {164, 3, 3.0}, {163, 0, 1.0},
        {163, 1, 0.0},   {163, -1, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ParamValueToControlValue(K(c.id), Value(c.device)), c.control) << c.id;
    EXPECT_NEAR(ParamValueToControlValue(K(6), Value(int16_t(4095))), 0.49994, 1e-5);
}

TEST(ParamConversion, EveryDeviceValueOfAKnobComesBack)
{
    for (uint32_t id : {6u, 7u, 171u}) {
        const int lowest = IsBipolarParam(K(id)) ? -8191 : 0;
        for (int v = lowest; v <= 8191; ++v) {
            // Dividing by 8191 can round slightly down, and the product then falls just below v
            // and is truncated to its neighbour.
            const double control = ParamValueToControlValue(K(id), Value(int16_t(v)));
            // Truncation may land one step toward zero; never further.
            EXPECT_LE(std::abs(ToDevice(id, control) - v), 1) << id << " " << v;
        }
    }
}

// Inputs without a defined integer: NaN, infinities and values past the 64-bit range.
TEST(ParamConversion, NonFiniteAndHugeControlValuesAreDefined)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        uint32_t id;
        double control;
        int16_t device;
    };
    // For id 163 only equality with zero matters: -0.0 equals 0.0 and gives 1, while NaN equals
    // nothing and gives 0.
    const Case cases[] = {
        {6, nan, 0},       {164, nan, 0},  {7, nan, 0},
        {164, inf, -1},    {6, inf, -1},   {164, 1e300, -1},   // clamped to INT64_MAX: low 16 bits all set
        {164, -inf, 0},    {6, -inf, 0},   {164, -1e300, 0},   // clamped to INT64_MIN: low 16 bits clear
        {163, nan, 0},     {163, inf, 0},  {163, -0.0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToDevice(c.id, c.control), c.device) << c.id << " " << c.control;
    // This is 2^63 - 1024, the largest double below 2^63. It fits without clamping, and its low 16
    // bits are 0xFC00. The next line uses -2^63, which also fits and has all low bits clear.
    EXPECT_EQ(KX::WrapControlValueToInt16(9223372036854774784.0), static_cast<int16_t>(0xFC00));
    EXPECT_EQ(KX::WrapControlValueToInt16(-9223372036854775808.0), 0);
}

TEST(ParamTable, EveryIdHasOneRecord)
{
    for (uint32_t id = 0; id < KX::kParamIDCount; ++id) {
        const KX::ParamInfo* info = KX::FindParamInfo(id);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->id, id);
        EXPECT_EQ(info->kind == KX::ParamKind::Bipolar, IsBipolarParam(K(id))) << id;
    }
    // Ids start at 0, so the count itself is the first id without a record.
    EXPECT_EQ(KX::FindParamInfo(802), nullptr);
    EXPECT_STREQ(KX::FindParamInfo(799)->valueNames[13], "48 PPQN");
    EXPECT_STREQ(KX::FindParamInfo(84)->valueNames[11], "Pedal Tone Down");
    // 730 = 163 + 63 * 9 is the first id of the last step block, and instances count from 0.
    EXPECT_EQ(KX::FindParamInfo(730)->instanceIndex, 63u);
    EXPECT_EQ(KX::FindParamInfo(730)->kind, KX::ParamKind::Play);
}

// The module ranges the protocol code reads, against the instrument's numbering written out here
// and against the per-id records they must cover.
TEST(ParamTable, ModuleRangesCoverTheirModulesIds)
{
    struct Case {
        const KX::ParamModuleIDs& ids;
        const char* module;
        uint32_t first, last, instances, stride;
    };
    namespace Ids = KX::ModuleIDs;
    // The last id is inclusive: first + instances * stride - 1, so Step ends at 163 + 64 * 9 - 1 =
    // 738. The three partial Globals ranges split 771 to 801 without a gap, as 15 + 14 + 2 = 31,
    // and their records still carry the module name "Globals".
    const Case cases[] = {
        {Ids::kFilterParameters, "FilterParameters", 6, 13, 1, 8},
        {Ids::kEnvelope, "Envelope", 29, 36, 2, 4},
        {Ids::kModulatation, "Modulatation", 64, 81, 9, 2},
        {Ids::kArpRests, "ArpRests", 92, 155, 64, 1},
        {Ids::kKeyboardOctave, "KeyboardOctave", 156, 158, 1, 3},
        {Ids::kStep, "Step", 163, 738, 64, 9},
        {Ids::kNotePool, "NotePool", 739, 770, 16, 2},
        {Ids::kGlobals, "Globals", 771, 801, 1, 31},
        {Ids::kGlobalFlags, "Globals", 771, 785, 1, 15},
        {Ids::kGlobalBytes, "Globals", 786, 799, 1, 14},
        {Ids::kGlobalValues, "Globals", 800, 801, 1, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.ids.first, c.first) << c.module;
        EXPECT_EQ(c.ids.Last(), c.last) << c.module;
        EXPECT_EQ(c.ids.instances, c.instances) << c.module;
        EXPECT_EQ(c.ids.stride, c.stride) << c.module;
        // Each id reached through First(k) must have a record naming the same module and instance
        // k. For Step, instance 1 starts at 163 + 9 = 172.
        for (uint32_t k = 0; k < c.ids.instances; ++k)
            for (uint32_t i = 0; i < c.ids.count; ++i) {
                const KX::ParamInfo* info = KX::FindParamInfo(c.ids.First(k) + i);
                ASSERT_NE(info, nullptr);
                EXPECT_STREQ(info->moduleName, c.module) << c.ids.First(k) + i;
                EXPECT_EQ(info->instanceIndex, k) << c.ids.First(k) + i;
            }
        // The ids just outside both ends must be rejected. The smallest first id is 6, so
        // subtracting 1 cannot wrap around.
        EXPECT_FALSE(c.ids.Holds(c.first - 1)) << c.module;
        EXPECT_FALSE(c.ids.Holds(c.last + 1)) << c.module;
    }
    // Preset ids are 0 to 770, ending just before Globals begins at 771.
    EXPECT_EQ(KX::kPresetParamIDCount, 771u);
    EXPECT_EQ(KX::kParamIDCount, 802u);
}
