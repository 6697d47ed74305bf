/*
 * Converts raw bytes to Base64 or hexadecimal text and back, writing into buffers that the caller
 * has already sized. Base64 works in groups of three bytes and four sextets: the encoder indexes
 * the alphabet string, and the decoder collects sextets until WriteGroup can turn them into bytes.
 * The two decoders treat bad input differently, as Base64 just stops and hexadecimal reports an
 * error.
 */
#include "KXFramework/Utilities/Storage/ByteText.h"

namespace KX {

// The position of each character is its sextet value, and Base64Sextet computes the same values by
// arithmetic, so the two must agree.
const std::string Base64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// The sextet of a Base64 character, or -1 for anything outside the alphabet (including "=").
int Base64Sextet(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

int HexNibble(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

uint32_t WriteGroup(const int* sextets, int count, uint8_t* out)
{
    const uint8_t bytes[3] = {
        static_cast<uint8_t>((sextets[0] << 2) | (sextets[1] >> 4)),
        static_cast<uint8_t>(((sextets[1] & 0x0F) << 4) | (sextets[2] >> 2)),
        static_cast<uint8_t>(((sextets[2] & 0x03) << 6) | sextets[3]),
    };
    // Four sextets give three bytes, three give two and two give one; a single sextet has only 6
    // bits and gives none.
    const uint32_t produced = count == 4 ? 3 : (count > 1 ? count - 1 : 0);
    for (uint32_t i = 0; i < produced; ++i)
        out[i] = bytes[i];
    return produced;
}

} // namespace

void Base64EncodeBytes(const uint8_t* bytes, uint32_t count, char* out)
{
    uint32_t i = 0;
    for (; i + 3 <= count; i += 3) {
        const uint32_t group = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        *out++ = Base64Alphabet[group >> 18];
        *out++ = Base64Alphabet[(group >> 12) & 0x3F];
        *out++ = Base64Alphabet[(group >> 6) & 0x3F];
        *out++ = Base64Alphabet[group & 0x3F];
    }
    const uint32_t left = count - i;
    if (left == 0)
        return;
    // Missing bytes count as zero bits. The single byte 77 makes the group 0x4D0000, whose first
    // sextets are 19 and 16, so the text is "TQ==".
    const uint32_t group = (bytes[i] << 16) | (left == 2 ? bytes[i + 1] << 8 : 0);
    *out++ = Base64Alphabet[group >> 18];
    *out++ = Base64Alphabet[(group >> 12) & 0x3F];
    *out++ = left == 2 ? Base64Alphabet[(group >> 6) & 0x3F] : '=';
    *out++ = '=';
}

void HexEncodeBytes(const uint8_t* bytes, uint32_t count, char* out)
{
    for (uint32_t i = 0; i < count; ++i) {
        *out++ = kHexDigits[bytes[i] >> 4];
        *out++ = kHexDigits[bytes[i] & 0x0F];
    }
}

uint32_t Base64DecodeBytes(const char* text, uint32_t length, uint8_t* out)
{
    uint32_t written = 0;
    int sextets[4] = { 0, 0, 0, 0 };
    int inGroup = 0;
    for (uint32_t i = 0; i < length; ++i) {
        const int sextet = Base64Sextet(text[i]);
        if (sextet < 0)
            break;
        sextets[inGroup++] = sextet;
        if (inGroup == 4) {
            written += WriteGroup(sextets, 4, out + written);
            inGroup = 0;
        }
    }
    // Padding ends the loop with a group still open: "TQ==" leaves 19 and 16, which give back the
    // one byte 77.
    if (inGroup > 0) {
        for (int k = inGroup; k < 4; ++k)
            sextets[k] = 0;
        written += WriteGroup(sextets, inGroup, out + written);
    }
    return written;
}

HRESULT HexDecodeBytes(const char* text, uint32_t length, uint8_t* out, uint32_t& written)
{
    written = 0;
    // Only whole pairs are read, so the last character of an odd length is not looked at. Adding
    // to i, and not subtracting from length, keeps length 0 from wrapping.
    for (uint32_t i = 0; i + 1 < length; i += 2) {
        const int high = HexNibble(text[i]);
        const int low = HexNibble(text[i + 1]);
        // Both digits are tested before the write, so written counts only complete bytes: "4A7G"
        // fails with written at 1.
        if (high < 0 || low < 0)
            return E_FAIL;
        out[written++] = static_cast<uint8_t>((high << 4) | low);
    }
    return S_OK;
}

} // namespace KX
