#include "Panel/Engine/Librarian/PatchRecordValues.h"

#include "DeviceControl/GeneratedCode/Engine/Src/ParamTable.h"
#include "Panel/Engine/PatchCodec.h"
#include "Panel/Engine/PatchRecordConverters.h"

#include <cstring>

namespace KX {

namespace {

static_assert(sizeof(PatchMainRecord) == kPatchRecord1Size && sizeof(PatchSequenceRecord) == kPatchRecord2Size,
              "the decoded records are read by byte offset");

struct Source {
    const uint8_t* record;
    uint32_t size;
};

// Reads outside the record give an empty value rather than stray bytes. Fields convert to values
// exactly as the live loaders convert them.
VariantFast Field16(uint32_t id, Source source, uint32_t offset)
{
    if (offset + 2 > source.size)
        return VariantFast();
    const uint16_t word = static_cast<uint16_t>(source.record[offset] | source.record[offset + 1] << 8);
    return VariantFast(VX21::PatchFieldToParamValue(id, static_cast<int16_t>(word)));
}

VariantFast ValueField(Source source, uint32_t offset)
{
    if (offset + 4 > source.size)
        return VariantFast();
    float value;
    std::memcpy(&value, source.record + offset, 4);
    return VariantFast(VX21::PatchValueToParamValue(value));
}

VariantFast PresetName(Source record1)
{
    char name[25] = {};
    for (uint32_t i = 0; i < 24 && record1.record[i] != 0; ++i)
        name[i] = static_cast<char>(record1.record[i]);
    VariantFast value;
    value.Set(name);
    return value;
}

bool Lookup(const VX21::PatchOffsetMap& map, uint32_t id, uint32_t fieldSize, uint32_t& offset)
{
    const auto found = map.find(id);
    if (found == map.end())
        return false;
    offset = found->second * fieldSize;
    return true;
}

// The individually placed parameters, in the order of the codec's five maps.
VariantFast FromOffsetMaps(uint32_t id, Source r1, Source r2)
{
    uint32_t offset = 0;
    if (Lookup(VX21::PatchValueOffsets(), id, 4, offset))
        return ValueField(r1, 252 + offset);
    if (Lookup(VX21::PatchFlagOffsets(), id, 2, offset))
        return Field16(id, r1, 24 + offset);
    if (Lookup(VX21::PatchByteOffsets(), id, 2, offset))
        return Field16(id, r1, 194 + offset);
    if (Lookup(VX21::SequenceValueOffsets(), id, 4, offset))
        return ValueField(r2, 1256 + offset);
    if (Lookup(VX21::SequenceByteOffsets(), id, 2, offset))
        return Field16(id, r2, 768 + offset);
    return VariantFast();
}

} // namespace

int32_t DecodeSysexPatchRecords(uint32_t formatCode, const uint16_t* words, uint32_t wordCount, uint8_t* record1,
                                uint8_t* record2)
{
    PatchMainRecord main{};
    PatchSequenceRecord sequence{};
    const uint16_t count = wordCount > 0xFFFF ? 0xFFFF : static_cast<uint16_t>(wordCount);
    const int32_t result = DecodeSysexPatch(static_cast<int32_t>(formatCode), words, count, main, sequence);
    if (result == 0) {
        std::memcpy(record1, &main, kPatchRecord1Size);
        std::memcpy(record2, &sequence, kPatchRecord2Size);
    }
    return result;
}

VariantFast GetPatchRecordParamValue(uint32_t id, const uint8_t* record1, const uint8_t* record2)
{
    static constexpr uint32_t kStepBases[8] = {0, 128, 256, 384, 640, 774, 902, 1030};
    const Source r1{record1, kPatchRecord1Size};
    const Source r2{record2, kPatchRecord2Size};
    if (id == 0)
        return PresetName(r1);
    if (id >= 1 && id <= 3)
        return Field16(id, r1, 242 + 2 * (id - 1));
    if (ModuleIDs::kArpRests.Holds(id))
        return Field16(id, r1, 2 * (id - 63));
    if (ModuleIDs::kStep.Holds(id)) {
        const uint32_t step = (id - ModuleIDs::kStep.first) / ModuleIDs::kStep.stride;
        const uint32_t field = (id - ModuleIDs::kStep.first) % ModuleIDs::kStep.stride;
        return field < 8 ? Field16(id, r2, kStepBases[field] + 2 * step) : ValueField(r2, 1260 + 4 * step);
    }
    if (ModuleIDs::kNotePool.Holds(id)) {
        const uint32_t j = (id - ModuleIDs::kNotePool.first) / ModuleIDs::kNotePool.stride;
        return Field16(id, r2, (id % 2 == 1 ? 512 : 1158) + 2 * j);
    }
    return FromOffsetMaps(id, r1, r2);
}

} // namespace KX
