/*
 * Checks the two-way mappings between parameter ids and sysex keys and between message types and
 * command bytes. The key tests walk the ids up to kLastParamId and the whole 14-bit key range, so
 * a duplicate or a one-sided entry shows up, while fixed samples and the simulated instrument's
 * table pin the actual numbers. The remaining tests cover searches in a small table, the errors
 * for unknown input and the template message.
 */
#include "Panel/Engine/VX21MidiUtils.h"

#include "KXFramework/ObjectBase/Exception.h"
#include "SimParamKeys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

constexpr uint32_t kLastParamId = 801;

// The ids within the range that have no key: 802 ids less these four leave the 798 keys counted
// below.
bool HasNoKey(uint32_t id) { return id == 0 || id == 4 || id == 5 || id == 158; }

TEST(SysexKeys, EveryKeyedIdRoundTripsAndKeysAreUnique)
{
    std::set<uint16_t> keys;
    for (uint32_t id = 0; id <= kLastParamId; ++id) {
        const uint16_t key = GetSysexParamKeyForParameter(id);
        if (HasNoKey(id)) {
            EXPECT_EQ(key, VX21::kNoSysexKey) << id;
            continue;
        }
        // A key must fit into 14 bits, since a parameter change sends it as two seven-bit bytes.
        ASSERT_LT(key, 16384u) << id;
        EXPECT_TRUE(keys.insert(key).second) << "duplicate key " << key << " for id " << id;
        EXPECT_EQ(GetParameterIdForSysexKey(key), static_cast<int32_t>(id)) << "key " << key;
    }
    EXPECT_EQ(keys.size(), 798u);
}

TEST(SysexKeys, UnkeyedKeysGiveNoParameter)
{
    // The inverse direction of the bijection: a key that no id maps to names no parameter.
    std::set<uint16_t> keys;
    // Ids without a key put 0xFFFF into the set, which does no harm because the loop below stops
    // at 16383.
    for (uint32_t id = 0; id <= kLastParamId; ++id)
        keys.insert(GetSysexParamKeyForParameter(id));
    for (uint32_t key = 0; key < 16384; ++key) {
        const int32_t id = GetParameterIdForSysexKey(static_cast<uint16_t>(key));
        EXPECT_EQ(id >= 0, keys.count(static_cast<uint16_t>(key)) == 1) << key;
    }
}

TEST(SysexKeys, KnownKeysById)
{
    // Key 0 is a real key, held by id 41, so a missing key is told by 0xFFFF and not by zero. Ids
    // past the end, such as 802, give 0xFFFF as well.
    const struct {
        uint32_t id;
        uint16_t key;
    } cases[] = {{1, 1824},  {6, 3611},  {41, 0},    {51, 3638}, {80, 1812}, {81, 3633}, {92, 17},
                 {155, 80},  {159, 3629}, {163, 5400}, {171, 9001}, {738, 9064}, {739, 5656}, {740, 7395},
                 {770, 7410}, {771, 10800}, {786, 12600}, {799, 12613}, {800, 14400}, {801, 14401},
                 {0, 0xFFFF}, {4, 0xFFFF}, {5, 0xFFFF}, {158, 0xFFFF}, {802, 0xFFFF}, {100000, 0xFFFF}};
    for (const auto& c : cases)
        EXPECT_EQ(GetSysexParamKeyForParameter(c.id), c.key) << c.id;
}

TEST(SysexKeys, KnownIdsByKey)
{
    const struct {
        uint16_t key;
        int32_t id;
    } cases[] = {{0, 41},    {1823, 70}, {1824, 1},   {1812, 80}, {3633, 81}, {5672, -1},
                 {16383, -1}, {7443, 60}, {9082, 162}, {14401, 801}};
    for (const auto& c : cases) {
        EXPECT_EQ(GetParameterIdForSysexKey(c.key), c.id) << c.key;
        const auto descriptor = GetParameterForSysexKey(c.key);
        // For a key without a parameter, such as 5672, the descriptor's id reads as -1 after the
        // cast, matching GetParameterIdForSysexKey.
        EXPECT_EQ(static_cast<int32_t>(descriptor.m_id), c.id);
        EXPECT_TRUE(descriptor.m_descriptor.IsEmpty());
    }
}

// The simulated instrument keeps its own key table, written from the instrument's side: every id
// the editor sends must go out under the key the instrument files it under, and come back the same
// way. Two keys of one module swapped in either table show up here.
TEST(SysexKeys, EveryIdTravelsUnderTheKeyTheInstrumentKnows)
{
    for (uint32_t id = 0; id < uint32_t(BrevandelSim::ParamKeys::kParamCount); ++id) {
        const std::optional<uint16_t> theirs = BrevandelSim::ParamKeys::KeyForParam(int(id));
        const uint16_t ours = GetSysexParamKeyForParameter(id);
        if (!theirs) {
            EXPECT_EQ(ours, VX21::kNoSysexKey) << id;
            continue;
        }
        EXPECT_EQ(ours, *theirs) << "parameter " << id;
        EXPECT_EQ(GetParameterIdForSysexKey(*theirs), int32_t(id)) << "key " << *theirs;
    }
}

TEST(SysexKeys, TableSearchesReportMisses)
{
    const VX21::SysexKeyRow table[] = {{64, 1807}, {65, 3626}};
    KX::ParamDescriptorT<KX::VariantFast> out{123, KX::VariantFast()};
    // A miss must leave the output as it was, here 123. A hit stores the row's id plus the last
    // argument: key 3626 belongs to id 65, and 65 + 10 gives 75.
    EXPECT_EQ(FindParamForSysexKey(9999, table, out, 0), KX::E_INVALIDARG);
    EXPECT_EQ(out.m_id, 123u);
    EXPECT_EQ(FindParamForSysexKey(3626, table, out, 10), KX::S_OK);
    EXPECT_EQ(out.m_id, 75u);
    EXPECT_EQ(GetSysexParamKey(64, table), 1807);
    try {
        GetSysexParamKey(3, table);
        // Reached only when the search does not throw for an id that the table lacks.
        FAIL();
    } catch (const std::exception& e) {
        const std::string text = e.what();
        EXPECT_EQ(text.rfind("Logic Error", 0), 0u);
        EXPECT_NE(text.find("GetSysexParamKey"), std::string::npos);
        EXPECT_NE(text.find("Line 272"), std::string::npos);
    }
}

TEST(SysexCommands, TypeTableBothWays)
{
    // Listed in the order of the enum values, so position t holds the command byte of type t; type
    // 9, for example, is 0x13.
    const signed char bytes[] = {0x11, 0x12, 0x10, 0x04, 0x05, 0x03, 0x02, 0x06, 0x07, 0x13};
    for (int32_t t = 0; t < 10; ++t) {
        const auto type = static_cast<EditorFirmwareSysexMessageTypes>(t);
        EXPECT_EQ(GetSysexCMDValue(type), bytes[t]);
        EditorFirmwareSysexMessageTypes found{};
        ASSERT_TRUE(FindSysexMessageType(bytes[t], found));
        EXPECT_EQ(found, type);
    }
    EditorFirmwareSysexMessageTypes found{};
    EXPECT_FALSE(FindSysexMessageType(0x08, found));
    try {
        GetSysexCMDValue(static_cast<EditorFirmwareSysexMessageTypes>(10));
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("GetSysexCMDValue"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("Line 69"), std::string::npos);
    }
}

TEST(SysexCommands, TemplateMessage)
{
    // The length is a four-byte head, twelve zeros and F7, the same shape as the padded commands.
    // The fourth byte is the command, here the 0x10 of type 2.
    ASSERT_EQ(SysexTemplateMessage.GetCount(), 17u);
    EXPECT_EQ(SysexTemplateMessage.ByteAt(0), 0xF0);
    EXPECT_EQ(SysexTemplateMessage.ByteAt(1), 0x04);
    EXPECT_EQ(SysexTemplateMessage.ByteAt(2), 0x31);
    EXPECT_EQ(SysexTemplateMessage.ByteAt(3), 0x10);
    for (uint32_t i = 4; i < 16; ++i)
        EXPECT_EQ(SysexTemplateMessage.ByteAt(i), 0);
    EXPECT_EQ(SysexTemplateMessage.ByteAt(16), 0xF7);
}

} // namespace
