#pragma once
// Parameter values out of a decoded patch dump (record 1 of 424 bytes, record 2 of 1588 bytes).
// The decoder and the parameter-offset maps belong to the device communication layer; until it
// is linked in, it hands them over through the two setters.

#include "KXFramework/Utilities/Storage/VariantFast.h"

#include <cstdint>

namespace KX {

inline constexpr uint32_t kPatchRecord1Size = 424;
inline constexpr uint32_t kPatchRecord2Size = 1588;

// 0 on success, a non-zero code on failure; both records come zero-filled.
using SysexPatchDecoder = int32_t (*)(uint32_t formatCode, const uint16_t* words, uint32_t wordCount,
                                      uint8_t* record1, uint8_t* record2);
// Map 0..4 (float of record 1, 16-bit of record 1 from 24, from 194, float of record 2, 16-bit of
// record 2): true with the byte offset when the map holds the id.
using PatchParamOffsetLookup = bool (*)(uint32_t map, uint32_t id, uint32_t& offset);

void SetSysexPatchDecoder(SysexPatchDecoder decoder);
SysexPatchDecoder GetSysexPatchDecoder();
void SetPatchParamOffsetLookup(PatchParamOffsetLookup lookup);

// The value of parameter id as stored in the decoded patch; empty for an id no table knows.
VariantFast GetPatchRecordParamValue(uint32_t id, const uint8_t* record1, const uint8_t* record2);

} // namespace KX
