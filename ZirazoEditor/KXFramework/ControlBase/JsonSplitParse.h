#pragma once
// KX::ParseJsonSplit: a whole JSON document, as JsonValues::Json::parse reads it, with the long
// arrays of a top-level object cut into runs of elements that worker threads parse side by side.
// The pieces are put back in document order, so the result is the one parse of the whole gives;
// a document the cutting cannot follow, or a piece that does not parse, is parsed whole instead,
// which raises that parse's own error.
#include "KXFramework/ControlBase/JsonValues.h"

#include <cstddef>
#include <cstdint>

namespace KX {

JsonValues::Json ParseJsonSplit(const uint8_t* bytes, size_t size);

} // namespace KX
