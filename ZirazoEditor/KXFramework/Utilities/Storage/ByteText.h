#pragma once
// Bytes as text: standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks) and upper-case
// hexadecimal, over raw ranges. The narrow string's Base64Encode and Base64Decode build on these.

#include "KXFramework/ObjectBase/KXTypes.h"

#include <cstdint>
#include <string>

namespace KX {

// The one Base64 alphabet of the framework.
extern const std::string Base64Alphabet;

inline constexpr uint32_t Base64EncodedLength(uint32_t byteCount) { return (byteCount + 2) / 3 * 4; }
inline constexpr uint32_t HexEncodedLength(uint32_t byteCount) { return byteCount * 2; }

// Writes exactly Base64EncodedLength(count) characters (no NUL).
void Base64EncodeBytes(const uint8_t* bytes, uint32_t count, char* out);
// Writes exactly HexEncodedLength(count) characters (no NUL), high nibble first.
void HexEncodeBytes(const uint8_t* bytes, uint32_t count, char* out);

// Decodes up to length characters of Base64 text into out, which has room for length / 4 * 3
// bytes. Decoding ends quietly at the first "=" or foreign character. Returns the bytes written.
uint32_t Base64DecodeBytes(const char* text, uint32_t length, uint8_t* out);

// Decodes pairs of hexadecimal digits (either case) into out, which has room for length / 2
// bytes. Returns E_FAIL at the first bad digit (written holds the bytes before it), else S_OK.
HRESULT HexDecodeBytes(const char* text, uint32_t length, uint8_t* out, uint32_t& written);

} // namespace KX
