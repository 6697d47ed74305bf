// Whole patches and global settings into the engine or a collector, and the current preset back
// out of the engine as patch records.
#include "PatchDumpSupport.h"

#include "Panel/Engine/PatchRecordLoading.h"
#include "tests/support/RecordingEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace KX;

namespace {

// An engine that keeps what it was given; the loaders' values come through it.
struct RecordedEngine {
    RecordedEngine() : engine(new KXTest::RecordingEngine()) {}
    KXTest::RecordingEngine& operator*() { return *engine; }
    const std::vector<KXTest::RecordingEngine::Set>& sets() const { return engine->sets; }
    // Keeps the engine alive for as long as the test reads its sets, since sets() returns a
    // reference into it.
    RCPtr<KXTest::RecordingEngine> engine;
};

// Every (id, value, type) a loader handed to its collector, in order.
class OrderedValues : public ParamValueCollector {
public:
    struct Entry {
        uint32_t id;
        int16_t value;
        VariantType type;
    };
    // Takes one entry [value, id, key] per call. The value is read as Int16 while its type is kept
    // beside it, so a test can check both; a list, unlike a map, also keeps the order and any
    // repeats.
    void CollectParamValues(const ParamValuesT<VariantFast>& values) override
    {
        ASSERT_EQ(values.GetElementCount(), 1u);
        const VariantFast entry = values.GetElement(0);
        entries.push_back({static_cast<uint32_t>(entry.GetElement(1).GetInt32()), entry.GetElement(0).GetInt16(),
                           entry.GetElement(0).GetType()});
    }
    // Returns the first match. -1 is also a possible device value, so the added failure is what
    // marks a missing id.
    int16_t ValueOf(uint32_t id) const
    {
        for (const Entry& entry : entries)
            if (entry.id == id)
                return entry.value;
        ADD_FAILURE() << "id " << id << " not collected";
        return -1;
    }
    std::vector<Entry> entries;
};

// Packs the bytes two to a word, the even one low and the odd one high, and drops what goes beyond
// 24: "Pad" gives 0x6150 and 0x0064.
void SetPatchName(PatchMainRecord& patch, const std::string& bytes)
{
    // The bytes are ORed in below, so the words must start at 0.
    std::fill(std::begin(patch.name), std::end(patch.name), 0);
    for (size_t i = 0; i < bytes.size() && i < 24; ++i)
        patch.name[i / 2] |= static_cast<uint16_t>(static_cast<uint8_t>(bytes[i]) << (i % 2 ? 8 : 0));
}

// The name arrives as the value set for id 0. The fallback text tells a name that was never set
// from an empty one.
std::u16string LoadedNameOf(const RecordedEngine& recorded)
{
    for (const auto& set : recorded.sets())
        if (set.id == 0)
            return std::u16string(StringT<char16_t, char>(set.value.GetStringA()).GetConstBuffer());
    return u"(no name)";
}

TEST(PatchRecordLoading, ValueFieldsAreDeviceValuesAndBrokenFloatsGiveZero)
{
    PatchMainRecord patch;
    PatchSequenceRecord sequence;
    patch.values[VX21::PatchValueOffsets().at(51)] = 1.0f;  // volume
    patch.values[VX21::PatchValueOffsets().at(6)] = 0.5f;   // cutoff
    patch.values[VX21::PatchValueOffsets().at(45)] = -1.0f; // a centre-zero amount
    patch.values[VX21::PatchValueOffsets().at(7)] = std::numeric_limits<float>::quiet_NaN();
    patch.values[VX21::PatchValueOffsets().at(8)] = std::numeric_limits<float>::infinity();
    // The step levels follow sequence value 0, so step 4 is at index 4, and its id is 171 + 9 * 3
    // = 198.
    sequence.values[1 + 3] = 0.25f; // step 4's level
    RecordedEngine engine;
    OrderedValues collector;
    LoadPatchIntoEngine(*engine, patch, sequence, &collector);
    EXPECT_EQ(collector.ValueOf(51), 8191);
    // 0.5 * 8191 is 4095.5 and the fraction is cut off, as it is for the step level, where 0.25 *
    // 8191 is 2047.75.
    EXPECT_EQ(collector.ValueOf(6), 4095);
    EXPECT_EQ(collector.ValueOf(45), -8191);
    EXPECT_EQ(collector.ValueOf(7), 0) << "NaN";
    EXPECT_EQ(collector.ValueOf(8), 0) << "infinity";
    EXPECT_EQ(collector.ValueOf(171 + 9 * 3), 2047);
    // Negative numbers travel as unsigned too: the -8191 above comes out right only because
    // ValueOf holds what GetInt16 returned.
    for (const auto& entry : collector.entries)
        ASSERT_EQ(entry.type, VariantUInt16) << entry.id;
    // Values, then bytes, then flags: one of each field, then the name to the engine alone.
    EXPECT_EQ(collector.entries.size(), 43u - 1u + 2u + 64u + 238u + 421u);
    // With a collector the engine still gets the name directly, and nothing else.
    ASSERT_EQ(engine.sets().size(), 1u);
    EXPECT_EQ(engine.sets()[0].id, 0u);
}

// Each nonzero byte becomes the code point of the same number, so 0xE9 is U+00E9. In the name with
// a zero byte, the words 0x0041 and 0x0042 load as AB, which would store as the single word
// 0x4241.
TEST(PatchRecordLoading, TheNameLeavesOutZeroBytesAndKeepsHighBytesAsCodePoints)
{
    const struct {
        std::string bytes;
        std::u16string name;
        bool storesBack; // a zero byte inside the name is left out, so those words differ
    } cases[] = {
        {"Bells", u"Bells", true},
        {std::string("Caf\xE9 Noir", 9), u"Caf\u00E9 Noir", true},
        {std::string("A\0B", 3), u"AB", false},
        {"Twenty Four Characters!!", u"Twenty Four Characters!!", true},
        {"", u"", true},
    };
    for (const auto& c : cases) {
        PatchMainRecord patch;
        SetPatchName(patch, c.bytes);
        RecordedEngine engine;
        OrderedValues collector;
        LoadPatchIntoEngine(*engine, patch, PatchSequenceRecord{}, &collector);
        EXPECT_EQ(LoadedNameOf(engine), c.name) << c.bytes;
        if (!c.storesBack)
            continue;
        // And back: storing the name gives the same words.
        PatchMainRecord stored;
        // A set that holds only the name, under id 0 with an empty key, is enough for
        // StorePatchName.
        ParamValuesT<VariantFast> one;
        one.SetValue(ParamDescriptorT<VariantFast>{0, VariantFast()}, VariantFast(c.name.c_str()));
        StorePatchName(stored.name, one);
        EXPECT_TRUE(std::equal(std::begin(stored.name), std::end(stored.name), std::begin(patch.name))) << c.bytes;
    }
}

TEST(PatchRecordLoading, WithoutCollectorEveryValueGoesToTheEngine)
{
    PatchMainRecord patch;
    SetPatchName(patch, "Pad");
    patch.values[VX21::PatchValueOffsets().at(51)] = 0.5f;
    RecordedEngine engine;
    LoadPatchIntoEngine(*engine, patch, PatchSequenceRecord{}, nullptr);
    // Of the 43 main values one has no parameter. With 2 sequence values, 64 step levels, 238
    // bytes and 421 flags that makes 767 sets, and the name is one more.
    EXPECT_EQ(engine.sets().size(), 43u - 1u + 2u + 64u + 238u + 421u + 1u);
    // The name is text, so it is left out of the type check.
    for (const auto& set : engine.sets())
        if (set.id != 0) {
            ASSERT_EQ(set.value.GetType(), VariantInt16) << set.id;
        }
    EXPECT_EQ(engine.sets().front().value.GetInt16(), 0) << "the first value field is 38's";
    EXPECT_EQ(engine.sets().back().id, 0u) << "the name comes last";
    EXPECT_EQ(LoadedNameOf(engine), u"Pad");
}

TEST(PatchRecordLoading, GlobalSettingsGoInTheInstrumentsOrderWithTheirTypes)
{
    GlobalSettingsRecord globals;
    for (uint32_t f = 0; f < GlobalSettingsRecord::kFlagCount; ++f)
        globals.flags[f] = static_cast<int16_t>(f % 2);
    for (uint32_t b = 0; b < GlobalSettingsRecord::kByteCount; ++b)
        globals.bytes[b] = static_cast<int16_t>(b + 1);
    globals.values[0] = 1.0f;
    globals.values[1] = 0.5f;
    // The two values come first, then the 14 bytes with 788 and 789 moved behind 799, then the 15
    // flags.
    std::vector<uint32_t> expectedOrder = {800, 801, 786, 787};
    for (uint32_t id = 790; id <= 799; ++id)
        expectedOrder.push_back(id);
    expectedOrder.insert(expectedOrder.end(), {788, 789});
    for (uint32_t id = 771; id <= 785; ++id)
        expectedOrder.push_back(id);

    OrderedValues collector;
    LoadGlobalSettingsIntoEngine(globals, collector);
    std::vector<uint32_t> order;
    for (const auto& entry : collector.entries)
        order.push_back(entry.id);
    EXPECT_EQ(order, expectedOrder);
    EXPECT_EQ(collector.ValueOf(800), 8191);
    EXPECT_EQ(collector.ValueOf(801), 4095);
    EXPECT_EQ(collector.ValueOf(786), 1);
    // The order of sending does not shift the bytes: 786 carries byte 0, which is 1, and 799
    // carries byte 13, which is 14.
    EXPECT_EQ(collector.ValueOf(799), 14);
    EXPECT_EQ(collector.ValueOf(772), 1);
    // A collector sees the two values as signed and the bytes and flags as unsigned.
    for (const auto& entry : collector.entries)
        EXPECT_EQ(entry.type, entry.id >= 800 ? VariantInt16 : VariantUInt16) << entry.id;

    RecordedEngine engine;
    EngineValueTarget target(*engine);
    LoadGlobalSettingsIntoEngine(globals, target);
    ASSERT_EQ(engine.sets().size(), expectedOrder.size());
    for (const auto& set : engine.sets()) {
        // Through the engine target the bytes arrive signed, while the flags stay unsigned, so the
        // type depends on the route as well as on the id.
        const bool isUnsigned = set.id >= 771 && set.id <= 785;
        EXPECT_EQ(set.value.GetType(), isUnsigned ? VariantUInt16 : VariantInt16) << set.id;
    }
}

TEST(PatchRecordLoading, AGlobalSettingsRecordComesBackFromItsValues)
{
    GlobalSettingsRecord globals;
    for (uint32_t f = 0; f < GlobalSettingsRecord::kFlagCount; ++f)
        globals.flags[f] = static_cast<int16_t>((f + 1) % 2);
    for (uint32_t b = 0; b < GlobalSettingsRecord::kByteCount; ++b)
        globals.bytes[b] = static_cast<int16_t>(2 * b);
    globals.values[0] = 0.25f;
    globals.values[1] = 0.75f;
    OrderedValues collector;
    LoadGlobalSettingsIntoEngine(globals, collector);
    // The map sorts by id, which loses the loader's order, so the record has to be rebuilt from
    // the ids alone.
    KXTest::DeviceValues values;
    for (const auto& entry : collector.entries)
        values[entry.id] = entry.value;
    GlobalSettingsRecord back;
    BuildGlobalSettingsRecord(back, KXTest::ParamSet(values));
    EXPECT_TRUE(std::equal(std::begin(back.flags), std::end(back.flags), std::begin(globals.flags)));
    EXPECT_TRUE(std::equal(std::begin(back.bytes), std::end(back.bytes), std::begin(globals.bytes)));
    // 0.25 * 8191 = 2047.75 is cut to 2047, which comes back as about 0.2499, so the loss stays
    // under one step of 1/8191. Flags and bytes are whole numbers and must match exactly.
    EXPECT_NEAR(back.values[0], 0.25f, 1.0f / 8191);
    EXPECT_NEAR(back.values[1], 0.75f, 1.0f / 8191);
}

// An engine whose values cannot be read.
class UnreadableEngine final : public LRootModuleEngine {
public:
    // Reports failure and adds nothing to the array, which is all that BuildPatchRecordFromEngine
    // gets to work with here.
    int32_t GetParamValues(uint32_t, uint32_t, IArray<ParamValue>&, int32_t) override { return -1; }
};

TEST(PatchRecordLoading, BuildingFromTheEngineNeedsItsValues)
{
    PatchMainRecord patch;
    // A marker that shows whether the record was written: a failed read must leave the name the
    // caller already had.
    patch.name[0] = 0x4142;
    PatchSequenceRecord sequence;
    const RCPtr<UnreadableEngine> unreadable(new UnreadableEngine());
    EXPECT_EQ(BuildPatchRecordFromEngine(*unreadable, patch, sequence), E_FAIL);
    EXPECT_EQ(patch.name[0], 0x4142) << "untouched";
}

} // namespace
