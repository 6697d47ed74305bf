#pragma once
// Parameter values out of a decoded patch dump (record 1 of 424 bytes, record 2 of 1588 bytes:
// the patch codec's main and sequence records as bytes).

#include "KXFramework/Utilities/Storage/VariantFast.h"

#include <cstdint>

namespace KX {

inline constexpr uint32_t kPatchRecord1Size = 424;
inline constexpr uint32_t kPatchRecord2Size = 1588;

// Decodes the dump's words into the two zero-filled records; 0 on success.
int32_t DecodeSysexPatchRecords(uint32_t formatCode, const uint16_t* words, uint32_t wordCount, uint8_t* record1,
                                uint8_t* record2);

// The value of parameter id as stored in the decoded patch; empty for an id no table knows.
VariantFast GetPatchRecordParamValue(uint32_t id, const uint8_t* record1, const uint8_t* record2);

} // namespace KX
