#pragma once
// KX::ParseJsonDocument: the bytes of one JSON document as nlohmann-json's value, with exactly
// the value and the errors of nlohmann::json::parse over them (exceptions on, no comments). The
// skin documents run to megabytes, and parsing them was a third of the start: a large document
// whose top level is an object is cut at its members, and its large arrays into runs of
// elements; the pieces are parsed on several threads and joined in document order. Whatever the
// cut does not expect (another top level, a byte order mark, a piece that does not parse) has the
// whole document parsed in one go, so that its result or error is nlohmann's own.

#include "KXFramework/ControlBase/SkinStorage/JsonValues.h"

#include <cstddef>
#include <cstdint>

namespace KX {

// Pieces of about this many bytes; a document under two of them is parsed whole.
inline constexpr size_t kJsonPieceBytes = 128 * 1024;

JsonValues::Json ParseJsonDocument(const uint8_t* data, size_t size, size_t pieceBytes = kJsonPieceBytes);

} // namespace KX
