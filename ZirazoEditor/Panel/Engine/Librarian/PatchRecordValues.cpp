/*
 * Decodes a patch dump into two byte records and reads single parameter values back out of them.
 * GetPatchRecordParamValue finds the id in the parameter table, PlaceOf turns its area into a
 * record, a start and a field size, and the field's index then gives the byte offset that Field16
 * or ValueField reads. The records are the codec's structs copied as raw bytes, so the offsets
 * hold only as long as those layouts do.
 */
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
    // The low byte comes first: 0x34, 0x12 give 0x1234. The cast to int16_t then makes 0xFFFF a
    // -1.
    const uint16_t word = static_cast<uint16_t>(source.record[offset] | source.record[offset + 1] << 8);
    return VariantFast(VX21::PatchFieldToParamValue(id, static_cast<int16_t>(word)));
}

VariantFast ValueField(Source source, uint32_t offset)
{
    if (offset + 4 > source.size)
        return VariantFast();
    // Copied rather than read through a cast pointer, since the bytes need not be aligned for a
    // float.
    float value;
    std::memcpy(&value, source.record + offset, 4);
    return VariantFast(VX21::PatchValueToParamValue(value));
}

VariantFast PresetName(Source record1)
{
    // One byte more than the 24 the record holds, so a name that fills them all still ends in a
    // zero.
    char name[25] = {};
    for (uint32_t i = 0; i < 24 && record1.record[i] != 0; ++i)
        name[i] = static_cast<char>(record1.record[i]);
    VariantFast value;
    value.Set(name);
    return value;
}

// Where each area of the decoded records starts, and the size of its fields.
struct AreaPlace {
    bool inSequence;
    uint32_t start;
    uint32_t fieldSize;
};

bool PlaceOf(PatchArea area, AreaPlace& place)
{
    switch (area) {
    case PatchArea::MainFlag: place = {false, 24, 2}; return true;
    case PatchArea::MainByte: place = {false, 194, 2}; return true;
    case PatchArea::MainValue: place = {false, 252, 4}; return true;
    case PatchArea::SequenceFlag: place = {true, 0, 2}; return true;
    case PatchArea::SequenceByte: place = {true, 768, 2}; return true;
    case PatchArea::SequenceValue: place = {true, 1256, 4}; return true;
    default: return false;
    }
}

} // namespace

int32_t DecodeSysexPatchRecords(uint32_t formatCode, const uint16_t* words, uint32_t wordCount, uint8_t* record1,
                                uint8_t* record2)
{
    PatchMainRecord main{};
    PatchSequenceRecord sequence{};
    // The codec takes a 16-bit count; without the cap 65536 words would wrap to 0.
    const uint16_t count = wordCount > 0xFFFF ? 0xFFFF : static_cast<uint16_t>(wordCount);
    const int32_t result = DecodeSysexPatch(static_cast<int32_t>(formatCode), words, count, main, sequence);
    // On failure both records keep what the caller put in them, so zeroing them beforehand is the
    // caller's part.
    if (result == 0) {
        std::memcpy(record1, &main, kPatchRecord1Size);
        std::memcpy(record2, &sequence, kPatchRecord2Size);
    }
    return result;
}

VariantFast GetPatchRecordParamValue(uint32_t id, const uint8_t* record1, const uint8_t* record2)
{
    const Source r1{record1, kPatchRecord1Size};
    const Source r2{record2, kPatchRecord2Size};
    const ParamInfo* info = FindParamInfo(id);
    if (!info)
        return VariantFast();
    if (info->patchArea == PatchArea::Name)
        return PresetName(r1);
    AreaPlace place;
    if (!PlaceOf(info->patchArea, place))
        return VariantFast();
    const Source source = place.inSequence ? r2 : r1;
    // Field 3 of the MainValue area lies at 252 + 4 * 3 = 264; the readers check the result
    // against the record's size.
    const uint32_t offset = place.start + place.fieldSize * info->patchField;
    return place.fieldSize == 4 ? ValueField(source, offset) : Field16(id, source, offset);
}

} // namespace KX
