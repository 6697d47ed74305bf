#pragma once
// A preset file's bytes held in memory: read as the preset file reader reads the file, and
// written as its writer writes it, so an import can read its source once and create its new
// file once.

#include "Panel/Engine/Librarian/ZirazoFileValues.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace KX::ZirazoFileBytes {

using ZirazoFileValues::ValueArray;

// kZirazoLoadOk or the load result the reader gives for a file of these bytes; values are
// replaced only once the header is accepted.
int32_t ReadValues(const std::vector<uint8_t>& bytes, ValueArray& values);
// The bytes the writer stores for these values; E_FAIL when a value cannot be encoded.
HRESULT WriteValues(const ValueArray& values, std::vector<uint8_t>& bytes);

// ReadValues and WriteValues in one walk, without the list of every value in between: the id and
// decoded value of each record with an id below visitIdsBelow go to visit, which may change the
// value, and rewritten gets what WriteValues stores for the visited values. The result is
// ReadValues's; encoded is false when a visited value cannot be encoded (rewritten is then
// incomplete).
int32_t RewriteValues(const std::vector<uint8_t>& bytes, uint32_t visitIdsBelow,
                      const std::function<void(uint32_t id, VariantFast& value)>& visit, std::vector<uint8_t>& rewritten,
                      bool& encoded);

} // namespace KX::ZirazoFileBytes
