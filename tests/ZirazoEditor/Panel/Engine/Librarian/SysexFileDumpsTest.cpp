// The instrument's dumps among a SysEx file's messages: only a message with the instrument's
// header that the codec decodes is one; noise of any size gives none, quickly; and no value a dump
// gives lies outside its parameter's range.
#include "Panel/Engine/Librarian/SysexFileDumps.h"

#include "DeviceControl/GeneratedCode/Engine/Src/ParamTable.h"
#include "Panel/Engine/Librarian/PatchRecordValues.h"
#include "Panel/Engine/Librarian/SysexDumpFile.h"
#include "Panel/Engine/ParamRange.h"

#include "tests/ZirazoEditor/Panel/Engine/PatchDumpSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace KX;
using namespace KXTest;

namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

std::string GoodDump()
{
    PatchMainRecord main{};
    PatchSequenceRecord sequence{};
    return DumpOf(EncodedWords(main, sequence));
}

// The good dump under another header byte.
std::string WithByte(std::string dump, size_t at, char value)
{
    dump[at] = value;
    return dump;
}

struct Case {
    const char* what;
    std::string bytes;
    size_t dumps;
    std::vector<uint32_t> refused;
};

} // namespace

TEST(SysexFileDumps, OnlyTheInstrumentsDecodingDumpsCount)
{
    const std::string good = GoodDump();
    const std::string noise = std::string("\xF0\x11\x22\x33", 4) + std::string(40, '\x11') + "\xF7";
    const Case cases[] = {
        {"one dump", good, 1, {}},
        {"a bank with noise between", good + noise + good, 2, {2}},
        {"another maker", WithByte(good, 1, '\x05'), 0, {1}},
        {"another device", WithByte(good, 2, '\x30'), 0, {1}},
        {"a command that is no patch", WithByte(good, 3, '\x07'), 0, {1}},
        {"the header, then words the codec refuses", good.substr(0, 60) + "\xF7", 0, {1}},
        {"bytes outside any message", "abc" + good + "\x01\x02", 1, {}},
        {"an F0 that a second F0 cuts short", std::string("\xF0\x04\x31", 3) + good, 1, {}},
        {"nothing", "", 0, {}},
    };
    for (const Case& c : cases) {
        const SysexFileContents contents = FindInstrumentPatchDumps(Bytes(c.bytes));
        EXPECT_EQ(contents.dumps.size(), c.dumps) << c.what;
        EXPECT_EQ(contents.refused, c.refused) << c.what;
        EXPECT_EQ(contents.messages, c.dumps + c.refused.size()) << c.what;
    }
    const SysexFileContents bank = FindInstrumentPatchDumps(Bytes(good + noise + good));
    ASSERT_EQ(bank.dumps.size(), 2u);
    EXPECT_EQ(bank.dumps[1].place, 3u);
    EXPECT_EQ(bank.dumps[1].message, Bytes(good));
}

// 50 MB of noise is a scan, not a decode of every piece: it gives no dump within a few seconds,
// however many of its bytes are F7.
TEST(SysexFileDumps, FiftyMegabytesOfNoiseGiveNoDumpQuickly)
{
    std::mt19937 random(11);
    std::vector<uint8_t> noise(50u << 20);
    for (uint8_t& byte : noise)
        byte = static_cast<uint8_t>(random());
    const auto start = std::chrono::steady_clock::now();
    const SysexFileContents contents = FindInstrumentPatchDumps(noise);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(contents.dumps.empty());
    EXPECT_GT(contents.messages, 100000u);
    EXPECT_LT(seconds, 5.0);
}

// A dump whose records hold values far outside their parameters' ranges gives values within them.
TEST(SysexFileDumps, NoValueOfADumpLiesOutsideItsRange)
{
    std::vector<uint8_t> record1(kPatchRecord1Size), record2(kPatchRecord2Size);
    std::mt19937 random(3);
    for (uint8_t& byte : record1)
        byte = static_cast<uint8_t>(random());
    for (uint8_t& byte : record2)
        byte = static_cast<uint8_t>(random());
    const Array<LZirazoManager::ParamValue> values = PatchRecordsAsZirazoValues(record1.data(), record2.data());
    ASSERT_EQ(values.GetCount(), kPresetParamIDCount);
    uint32_t ranged = 0;
    for (uint32_t i = 0; i < values.GetCount(); ++i) {
        const LZirazoManager::ParamValue& value = *values.GetAt(i);
        EXPECT_FALSE(IsOutsideParamRange(value.m_id, value.m_value)) << "parameter " << value.m_id;
        const ParamInfo* info = FindParamInfo(value.m_id);
        ranged += info != nullptr && info->hasRange ? 1 : 0;
    }
    EXPECT_GE(ranged, 700u);
}

TEST(SysexFileDumps, ClampKeepsTheTypeAndReadsSixteenBitsAsSigned)
{
    const ParamInfo* cutoff = FindParamInfo(6);
    ASSERT_TRUE(cutoff && cutoff->hasRange);
    VariantFast low(static_cast<int16_t>(-25851));
    EXPECT_TRUE(ClampToParamRange(6, low));
    EXPECT_EQ(low.GetType(), VariantInt16);
    EXPECT_EQ(low.GetInt16(), cutoff->minValue);
    VariantFast unsignedLow;
    unsignedLow.Set(static_cast<uint16_t>(0xFFFF)); // -1 as the instrument's word
    EXPECT_TRUE(ClampToParamRange(6, unsignedLow));
    EXPECT_EQ(unsignedLow.GetType(), VariantUInt16);
    EXPECT_EQ(unsignedLow.GetInt16(), cutoff->minValue);
    VariantFast inside(static_cast<int16_t>(100));
    EXPECT_FALSE(ClampToParamRange(6, inside));
    EXPECT_EQ(inside.GetInt16(), 100);
    VariantFast name;
    name.Set("Name");
    EXPECT_FALSE(ClampToParamRange(0, name));
}
