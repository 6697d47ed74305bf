/*
 * Tests the mapping in both directions between parameter sets, keyed by id, and the flag, byte,
 * value and name fields of patch records. Sets are built by hand and stored into records; the full
 * round trip also sends the records through the codec before the loaders turn them back into
 * values. A value field has three forms: a device integer in the set, a float scaled by 8191 in
 * the record, and the control form that a lookup returns.
 */
#include "Panel/Engine/PatchRecordConverters.h"

#include "Panel/Engine/PatchCodec.h"

#include "tests/ZirazoEditor/Panel/Engine/PatchDumpSupport.h"
#include "tests/support/RecordingEngine.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

KX::VariantFast Entry(uint32_t id, const KX::VariantFast& value)
{
    const KX::VariantFast items[] = {value, KX::VariantFast(static_cast<int32_t>(id)), KX::VariantFast()};
    return KX::VariantFast(items, 3);
}

// Wraps the entries as they stand, without sorting or merging, so a test can put the same id in
// twice.
KX::ParamValuesT<KX::VariantFast> MakeSet(const std::vector<KX::VariantFast>& entries)
{
    KX::VariantFast array(entries.data(), static_cast<uint32_t>(entries.size()));
    return KX::ParamValuesT<KX::VariantFast>(array);
}

KX::VariantFast Int16(int32_t v) { return KX::VariantFast(static_cast<int16_t>(v)); }

KX::VariantFast Text(const char* text)
{
    KX::VariantFast v;
    v.Set(text);
    return v;
}

using KXTest::FieldIds;

TEST(PatchConverters, FieldCountsOfTheCorrespondence)
{
    EXPECT_EQ(VX21::PatchFlagOffsets().size(), 21u);
    EXPECT_EQ(VX21::PatchValueOffsets().size(), 42u);
    EXPECT_EQ(VX21::PatchByteOffsets().size(), 25u);
    EXPECT_EQ(FieldIds(true).size(), 421u);
    EXPECT_EQ(FieldIds(false).size(), 238u);
    EXPECT_EQ(KXTest::ValueFieldIds().size(), 108u);
}

TEST(PatchConverters, RoundTripOfEveryPresetParameter)
{
    std::map<uint32_t, int16_t> sent;
    // Each kind gets numbers its field can hold: flag 41 gets 95 % 2 = 1, byte 37 gets 1369 % 256
    // = 89, and value 38 gets 14240 - 8191 = 6049.
    for (uint32_t id : FieldIds(true))
        sent[id] = static_cast<int16_t>((id * 7 / 3) % 2);
    for (uint32_t id : FieldIds(false))
        sent[id] = static_cast<int16_t>((id * 37) % 256);
    for (const auto& [id, place] : KXTest::ValueFieldIds())
        sent[id] = static_cast<int16_t>(static_cast<int32_t>((id * 1237) % 16383) - 8191);
    // 421 flags, 238 bytes and 108 values make 767. An id claimed by two kinds would leave the map
    // smaller than that.
    ASSERT_EQ(sent.size(), 767u); // ids 1..770 but 4, 5 and 158
    for (uint32_t id = 1; id <= 770; ++id)
        EXPECT_EQ(sent.count(id), id == 4 || id == 5 || id == 158 ? 0u : 1u) << id;

    std::vector<KX::VariantFast> entries{Entry(0, Text("Round Trip"))};
    for (const auto& [id, value] : sent)
        entries.push_back(Entry(id, Int16(value)));
    PatchMainRecord main;
    PatchSequenceRecord sequence;
    BuildPatchRecordFromParams(main, sequence, MakeSet(entries));

    uint16_t words[1000];
    uint16_t count = 0;
    ASSERT_EQ(EncodeSysexPatch(main, sequence, words, count, 1000), 0);
    PatchMainRecord main2;
    PatchSequenceRecord sequence2;
    ASSERT_EQ(DecodeSysexPatch(7, words, count, main2, sequence2), 0);

    EXPECT_EQ(KXTest::LiveValues(main2, sequence2), sent);
    // LiveValues does not cover the name, so it is checked here. Two characters share a word with
    // the first in the low half: R is 0x52 and o is 0x6F.
    EXPECT_EQ(main2.name[0], 0x6F52); // "Ro"
}

TEST(PatchConverters, RestFlagTravelsInControlFormAndLoadsBack)
{
    // The instrument takes a step's rest flag in the form its button shows: device 0 is flag 1.
    PatchMainRecord main;
    PatchSequenceRecord sequence;
    // Step ids are 9 apart, so 163 and 172 are the same parameter of steps 1 and 2. The 7 makes
    // sure that the 0 expected for step 2 is really written.
    sequence.flags[1] = 7;
    StorePatchFlags(main.flags, sequence.flags, MakeSet({Entry(163, Int16(0)), Entry(172, Int16(1)), Entry(164, Int16(1))}));
    EXPECT_EQ(sequence.flags[0], 1);
    EXPECT_EQ(sequence.flags[1], 0);
    // Id 164 is not inverted: its 1 is stored as 1.
    EXPECT_EQ(sequence.flags[64], 1);
    KXTest::CollectedValues collector;
    LoadPatchFlags(main.flags, sequence.flags, collector);
    EXPECT_EQ(collector.collected[163], 0);
    EXPECT_EQ(collector.collected[172], 1);
    EXPECT_EQ(collector.collected[164], 1);
}

TEST(PatchConverters, NameWords)
{
    const struct {
        const char* name;
        KX::VariantFast value;
        std::vector<uint16_t> words;
    } cases[] = {
        {"ABC", Text("ABC"), {0x4241, 0x0043, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"number", Int16(5), std::vector<uint16_t>(12, 0)},
        {"30 characters", Text("abcdefghijklmnopqrstuvwxyz0123"),
         {0x6261, 0x6463, 0x6665, 0x6867, 0x6A69, 0x6C6B, 0x6E6D, 0x706F, 0x7271, 0x7473, 0x7675, 0x7877}},
    };
    for (const auto& c : cases) {
        PatchMainRecord main;
        // Filled beforehand so that the zeros after a short name, or for a value that is not text,
        // are seen to be written. The name holds 24 characters, so the longer text is cut after x.
        std::fill(main.name, main.name + 12, 0x7777);
        StorePatchName(main.name, MakeSet({Entry(0, c.value)}));
        EXPECT_EQ(std::vector<uint16_t>(main.name, main.name + 12), c.words) << c.name;
    }
    PatchMainRecord main;
    main.name[3] = 0x1234;
    // Without an entry for id 0 the name keeps what it had.
    StorePatchName(main.name, MakeSet({Entry(7, Int16(1))}));
    EXPECT_EQ(main.name[3], 0x1234);
}

TEST(PatchConverters, StoreEdgeCases)
{
    PatchMainRecord main;
    PatchSequenceRecord sequence;
    main.values[0] = 0.25f;
    // Id 171 is the first step's level, kept in sequence value 1; 8191 is full scale and gives
    // 1.0.
    BuildPatchRecordFromParams(main, sequence, MakeSet({Entry(171, Int16(8191))}));
    EXPECT_EQ(sequence.values[1], 1.0f);
    EXPECT_EQ(main.values[0], 0.25f); // absent parameters keep their field

    KX::VariantFast threePointNine;
    threePointNine.Set(3.9);
    BuildPatchRecordFromParams(main, sequence,
                               MakeSet({Entry(41, Int16(2)), Entry(37, threePointNine), Entry(80, Int16(4)),
                                        Entry(81, Int16(-8191)), Entry(38, Int16(8191)), Entry(38, Int16(0))}));
    // The flag given 2 is stored as 1, and the byte given 3.9 as 3: the fraction is cut off, not
    // rounded.
    EXPECT_EQ(main.flags[0], 1);
    EXPECT_EQ(main.bytes[0], 3);
    EXPECT_EQ(main.bytes[12], 4);
    EXPECT_EQ(main.values[33], -1.0f);
    EXPECT_EQ(main.values[0], 1.0f); // the first entry of id 38 decides
}

TEST(PatchConverters, ValueIndexMapKeepsFirstEntry)
{
    const auto set = MakeSet({Entry(38, Int16(1)), Entry(2, Int16(2)), Entry(38, Int16(3))});
    // The map leads from an id to a position in the set, so it must be used with the set it was
    // built from.
    const KX::ParamValueIndexMap map = KX::MakeValueIndexMap(set);
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(map.at(38), 0u);
    double value = -5.0;
    // A missing id returns false and leaves the output alone, so a caller can put a default there
    // first.
    EXPECT_FALSE(LookupParamValueAsDouble(set, map, 99, value));
    EXPECT_EQ(value, -5.0);
    EXPECT_TRUE(LookupParamValueAsDouble(set, map, 2, value));
    EXPECT_EQ(value, 2.0);
}

TEST(PatchConverters, LookupGivesControlForm)
{
    const auto set = MakeSet({Entry(163, Int16(0)), Entry(6, Int16(8191)), Entry(7, Int16(0))});
    const KX::ParamValueIndexMap map = KX::MakeValueIndexMap(set);
    double value = 0;
    ASSERT_TRUE(LookupParamValueAsDouble(set, map, 163, value));
    // In control form the rest flag is inverted, so device 0 reads 1.0. The full 8191 of id 6 also
    // becomes 1.0, while device 0 of id 7 lands halfway, at 0.5.
    EXPECT_EQ(value, 1.0);
    ASSERT_TRUE(LookupParamValueAsDouble(set, map, 6, value));
    EXPECT_EQ(value, 1.0);
    ASSERT_TRUE(LookupParamValueAsDouble(set, map, 7, value));
    EXPECT_EQ(value, 0.5);
}

TEST(PatchConverters, LoadIntoTheEngineSetsEveryFieldAsASignedValue)
{
    PatchMainRecord main;
    PatchSequenceRecord sequence;
    EXPECT_EQ(ApplyParamValue(1, 1, nullptr), KX::E_FAIL) << "nowhere to go";
    const KX::RCPtr<KXTest::RecordingEngine> engine(new KXTest::RecordingEngine());
    EngineValueTarget target(*engine);
    LoadPatchFlags(main.flags, sequence.flags, target);
    EXPECT_EQ(engine->sets.size(), 421u);
    LoadPatchBytes(main.bytes, sequence.bytes, target);
    EXPECT_EQ(engine->sets.size(), 421u + 238u);
    // The loaders hand out unsigned 16-bit values, as CollectedValues checks; EngineValueTarget
    // passes them on to the engine as signed ones.
    for (const auto& set : engine->sets)
        ASSERT_EQ(set.value.GetType(), KX::VariantInt16) << set.id;
}

} // namespace

namespace {

// Runs through the whole int16 range, well beyond the 8191 of full scale, so the conversion must
// not clamp: 32767 becomes a field of about 4.0. The two ways back, to a parameter value and to a
// dump word, must both return the number that went in.
TEST(PatchConverters, EveryDeviceValueSurvivesTheValueField)
{
    // Scaled in double precision, about half of these came back one step toward zero.
    for (int32_t v = -32768; v <= 32767; ++v) {
        const float field = VX21::ParamValueToPatchValue(static_cast<int16_t>(v));
        ASSERT_EQ(VX21::PatchValueToParamValue(field), v);
        ASSERT_EQ(static_cast<int16_t>(PatchCodec::PatchValueToWord(field)), v);
    }
}

} // namespace
