#pragma once
// Which preset parameter every field of a decoded patch holds, and the converters between patch
// records and parameter values. Loading a field is the inverse of storing it, so a preset sent
// as a patch and read back comes back unchanged.

#include "DeviceControl/GeneratedCode/Engine/Src/ParamTable.h"
#include "Panel/Engine/ParamValueApply.h"
#include "Panel/Engine/PatchRecords.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace VX21 {
using PatchOffsetMap = std::unordered_map<uint32_t, uint16_t>;
// Parameter id to field index, for the individually placed parameters; views of the parameter
// table's patch fields.
const PatchOffsetMap& PatchFlagOffsets();
const PatchOffsetMap& PatchValueOffsets();
const PatchOffsetMap& PatchByteOffsets();
const PatchOffsetMap& SequenceValueOffsets();
const PatchOffsetMap& SequenceByteOffsets();
// The fields no map lists: the name's tags and the repeated runs (the arpeggiator's rests, each
// step's fields, the note pool), which the records place by instance. By id, per area.
struct PatchRuleField {
    uint32_t id;
    uint16_t field;
};
inline constexpr uint32_t kPatchAreaCount = static_cast<uint32_t>(KX::PatchArea::SequenceByte) + 1;
const std::vector<PatchRuleField>& PatchRuleFields(KX::PatchArea area);

// A value field from a device value and back (single precision, the codec's own scale).
float ParamValueToPatchValue(int16_t value);
int16_t PatchValueToParamValue(float value);
// The device value a flag or byte field of parameter id holds: the inverse of storing it, so a
// sequencer step's rest flag comes back inverted and every other field as it stands. Whoever
// reads a decoded patch (the live loaders, the import of a dump file) converts fields through
// this and PatchValueToParamValue, so that one dump gives one set of values on every road.
int16_t PatchFieldToParamValue(uint32_t id, int16_t field);
} // namespace VX21

namespace KX {
// Id to the index of its first entry in the set; later entries of the same id are ignored.
ParamValueIndexMap MakeValueIndexMap(const ParamValuesT<VariantFast>& values);
} // namespace KX

void BuildPatchRecordFromParams(PatchMainRecord& main, PatchSequenceRecord& sequence,
                                const KX::ParamValuesT<KX::VariantFast>& values);
void StorePatchValues(float* mainValues, float* sequenceValues, const KX::ParamValuesT<KX::VariantFast>& values);
void StorePatchBytes(int16_t* mainBytes, int16_t* sequenceBytes, const KX::ParamValuesT<KX::VariantFast>& values);
void StorePatchFlags(int16_t* mainFlags, int16_t* sequenceFlags, const KX::ParamValuesT<KX::VariantFast>& values);
// The preset name's 12 words (two characters each, low byte first); untouched without id 0.
void StorePatchName(uint16_t* nameWords, const KX::ParamValuesT<KX::VariantFast>& values);

// Every flag or byte field of the two records, as the device value of its parameter, to the
// collector (the engine through an EngineValueTarget, or a collector of the caller's).
void LoadPatchFlags(const int16_t* mainFlags, const int16_t* sequenceFlags, ParamValueCollector& collector);
void LoadPatchBytes(const int16_t* mainBytes, const int16_t* sequenceBytes, ParamValueCollector& collector);
