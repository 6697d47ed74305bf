#pragma once
// Patch dumps for the import tests: parameter values in the device's form, the records and dump
// files made from them, and the values the live loaders read back out of a dump.

#include "Panel/Engine/ParamValueApply.h"
#include "Panel/Engine/PatchCodec.h"
#include "Panel/Engine/PatchRecordConverters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace KXTest {

using DeviceValues = std::map<uint32_t, int16_t>;

// A dump file as the instrument sends it: the 23-byte header with the format code in byte 4,
// three bytes per word, the end byte.
inline std::string DumpOf(const std::vector<uint16_t>& words, uint8_t format = PatchCodec::kEncodedVersion)
{
    // The instrument's header for a patch dump; byte 4 names the format.
    std::string bytes(23, '\0');
    bytes[0] = '\xF0';
    bytes[1] = '\x04';
    bytes[2] = '\x31';
    bytes[3] = '\x02';
    bytes[4] = static_cast<char>(format);
    for (uint16_t word : words) {
        bytes += static_cast<char>(word >> 12);
        bytes += static_cast<char>((word >> 6) & 0x3F);
        bytes += static_cast<char>(word & 0x3F);
    }
    return bytes + '\xF7';
}

// The words of the current format, as the patch codec encodes them.
inline std::vector<uint16_t> EncodedWords(const PatchMainRecord& main, const PatchSequenceRecord& sequence)
{
    std::vector<uint16_t> words(2048);
    uint16_t count = 0;
    EXPECT_EQ(EncodeSysexPatch(main, sequence, words.data(), count, static_cast<uint16_t>(words.size())), 0);
    words.resize(count);
    return words;
}

// Every (id, value) the live loaders hand on, in order; each comes alone, as an unsigned 16-bit
// value, and once.
class CollectedValues : public ParamValueCollector {
public:
    void CollectParamValues(const KX::ParamValuesT<KX::VariantFast>& values) override
    {
        ASSERT_EQ(values.GetElementCount(), 1u);
        const KX::VariantFast entry = values.GetElement(0);
        EXPECT_EQ(entry.GetElement(0).GetType(), KX::VariantUInt16);
        const uint32_t id = static_cast<uint32_t>(entry.GetElement(1).GetInt32());
        EXPECT_EQ(collected.count(id), 0u) << "id handed on twice: " << id;
        collected[id] = entry.GetElement(0).GetInt16();
        order.push_back(id);
    }
    DeviceValues collected;
    std::vector<uint32_t> order;
};

inline constexpr uint32_t kStepLevelFirst = 171, kStepCount = 64, kStepParams = 9;

// The ids of every value field: the main values, the sequence's own two and each step's level.
inline std::map<uint32_t, std::pair<bool, uint32_t>> ValueFieldIds()
{
    std::map<uint32_t, std::pair<bool, uint32_t>> ids; // id to (in the sequence record, index)
    for (const auto& [id, index] : VX21::PatchValueOffsets())
        ids[id] = {false, index};
    for (const auto& [id, index] : VX21::SequenceValueOffsets())
        ids[id] = {true, index};
    for (uint32_t k = 0; k < kStepCount; ++k)
        ids[kStepLevelFirst + kStepParams * k] = {true, 1 + k};
    return ids;
}

// What the editor makes of a received patch: the flags and bytes through the live loaders, the
// value fields through the one value conversion.
inline DeviceValues LiveValues(const PatchMainRecord& main, const PatchSequenceRecord& sequence)
{
    CollectedValues collector;
    LoadPatchFlags(main.flags, sequence.flags, collector);
    LoadPatchBytes(main.bytes, sequence.bytes, collector);
    for (const auto& [id, place] : ValueFieldIds())
        collector.collected[id] = VX21::PatchValueToParamValue((place.first ? sequence.values : main.values)[place.second]);
    return collector.collected;
}

// The ids of the flag fields (or of the byte fields) in the order the live loaders hand them on.
inline std::vector<uint32_t> FieldIds(bool flags)
{
    const PatchMainRecord main{};
    const PatchSequenceRecord sequence{};
    CollectedValues collector;
    if (flags)
        LoadPatchFlags(main.flags, sequence.flags, collector);
    else
        LoadPatchBytes(main.bytes, sequence.bytes, collector);
    return collector.order;
}

// A parameter-value set (device value, id, no descriptor) and the records it stores into.
inline KX::ParamValuesT<KX::VariantFast> ParamSet(const DeviceValues& values)
{
    std::vector<KX::VariantFast> entries;
    for (const auto& [id, value] : values) {
        const KX::VariantFast items[] = {KX::VariantFast(value), KX::VariantFast(static_cast<int32_t>(id)),
                                         KX::VariantFast()};
        entries.emplace_back(items, 3);
    }
    return KX::ParamValuesT<KX::VariantFast>(KX::VariantFast(entries.data(), static_cast<uint32_t>(entries.size())));
}

inline void StoreRecords(const DeviceValues& values, PatchMainRecord& main, PatchSequenceRecord& sequence)
{
    main = {};
    sequence = {};
    BuildPatchRecordFromParams(main, sequence, ParamSet(values));
}

} // namespace KXTest
