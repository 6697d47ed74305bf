/*
 * Converts text between UTF-16 and UTF-8 over ranges the caller owns. Each direction is a loop
 * that tries ASCII runs first, then the short common forms, and leaves the rest to a general path,
 * where shortage and illegal input are decided. A fast path that lacks input or room falls through
 * without moving the cursors. The loops work on local cursors that move by whole characters and
 * are written back at the end, so the caller sees exactly how much was read and written.
 */
#include "KXFramework/Utilities/Storage/UtfConversion.h"

#include <cstring>

namespace KX {
namespace {

// Any set bit means a byte, or a 16-bit unit, of 0x80 or above. The 16-bit mask covers the upper
// byte as well, so 0x0141 is caught although its low byte looks like ASCII.
constexpr uint64_t kHighBits8 = 0x8080808080808080ull;
constexpr uint64_t kHighBits16 = 0xFF80FF80FF80FF80ull;

bool InRange(unsigned char value, unsigned char low, unsigned char high)
{
    return value >= low && value <= high;
}

bool IsHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

int Utf8ByteCount(uint32_t codePoint)
{
    if (codePoint < 0x80)
        return 1;
    if (codePoint < 0x800)
        return 2;
    if (codePoint < 0x10000)
        return 3;
    return 4;
}

// Fills the bytes from last to first, six bits each, and puts what is left under the lead marker.
// 0x20AC with count 3 yields AC, then 82, then E2.
void WriteUtf8(uint32_t codePoint, int count, unsigned char* out)
{
    static constexpr unsigned char kLeadMarker[5] = { 0x00, 0x00, 0xC0, 0xE0, 0xF0 };
    for (int i = count - 1; i > 0; --i) {
        out[i] = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
        codePoint >>= 6;
    }
    out[0] = static_cast<unsigned char>(codePoint | kLeadMarker[count]);
}

// Copies the longest run of ASCII bytes that fits, eight at a time; text is mostly ASCII.
void CopyAsciiRun8To16(const unsigned char*& s, const unsigned char* sEnd, char16_t*& d, char16_t* dEnd)
{
    // A mixed word is not copied here; the byte loop below takes its leading ASCII part. memcpy
    // permits the load from an unaligned address.
    while (sEnd - s >= 8 && dEnd - d >= 8) {
        uint64_t word;
        std::memcpy(&word, s, 8);
        if (word & kHighBits8)
            break;
        for (int i = 0; i < 8; ++i)
            d[i] = s[i];
        s += 8;
        d += 8;
    }
    while (s < sEnd && d < dEnd && *s < 0x80)
        *d++ = *s++;
}

void CopyAsciiRun16To8(const char16_t*& s, const char16_t* sEnd, unsigned char*& d, unsigned char* dEnd)
{
    while (sEnd - s >= 4 && dEnd - d >= 4) {
        uint64_t word;
        std::memcpy(&word, s, 8);
        if (word & kHighBits16)
            break;
        for (int i = 0; i < 4; ++i)
            d[i] = static_cast<unsigned char>(s[i]);
        s += 4;
        d += 4;
    }
    while (s < sEnd && d < dEnd && *s < 0x80)
        *d++ = static_cast<unsigned char>(*s++);
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The common two- and three-byte forms whose every continuation byte is legal, decoded without
// the general table; false leaves the sequence to the general path.
bool DecodeCommonUtf8(const unsigned char*& s, const unsigned char* sEnd, char16_t*& d, char16_t* dEnd)
{
    if (d >= dEnd)
        return false;
    const unsigned char lead = *s;
    if (lead >= 0xC2 && lead <= 0xDF) {
        if (sEnd - s < 2 || !IsContinuation(s[1]))
            return false;
        *d++ = static_cast<char16_t>(((lead & 0x1F) << 6) | (s[1] & 0x3F));
        s += 2;
        return true;
    }
    // E0 and ED restrict their second byte further, so they are left to the general path. The
    // forms taken here yield one unit, so the single-slot check at the top is enough.
    if (lead >= 0xE1 && lead <= 0xEF && lead != 0xED) {
        if (sEnd - s < 3 || !IsContinuation(s[1]) || !IsContinuation(s[2]))
            return false;
        *d++ = static_cast<char16_t>(((lead & 0x0F) << 12) | ((s[1] & 0x3F) << 6) | (s[2] & 0x3F));
        s += 3;
        return true;
    }
    return false;
}

// Needs a sequence that IsLegalUtf8Sequence has passed: extra indexes a four-entry table, yet
// Utf8TrailingBytes can return 5. E2 82 AC builds up as 0x02, 0x82, 0x20AC.
uint32_t DecodeUtf8(const unsigned char* s, int extra)
{
    static constexpr unsigned char kLeadMask[4] = { 0x7F, 0x1F, 0x0F, 0x07 };
    uint32_t codePoint = s[0] & kLeadMask[extra];
    for (int i = 1; i <= extra; ++i)
        codePoint = (codePoint << 6) | (s[i] & 0x3F);
    return codePoint;
}

} // namespace

int Utf8TrailingBytes(unsigned char lead)
{
    if (lead < 0xC0)
        return 0;
    if (lead < 0xE0)
        return 1;
    if (lead < 0xF0)
        return 2;
    if (lead < 0xF8)
        return 3;
    if (lead < 0xFC)
        return 4;
    return 5;
}

// The length is not compared with the lead byte, so callers pass Utf8TrailingBytes plus one.
bool IsLegalUtf8Sequence(const unsigned char* lead, int length)
{
    if (length < 1 || length > 4)
        return false;
    if (length >= 4 && !InRange(lead[3], 0x80, 0xBF))
        return false;
    if (length >= 3 && !InRange(lead[2], 0x80, 0xBF))
        return false;
    if (length >= 2) {
        const unsigned char second = lead[1];
        // The narrowed ranges shut out overlong forms (E0, F0), encoded surrogates (ED) and values
        // above 0x10FFFF (F4).
        switch (lead[0]) {
        case 0xE0: if (!InRange(second, 0xA0, 0xBF)) return false; break;
        case 0xED: if (!InRange(second, 0x80, 0x9F)) return false; break;
        case 0xF0: if (!InRange(second, 0x90, 0xBF)) return false; break;
        case 0xF4: if (!InRange(second, 0x80, 0x8F)) return false; break;
        default: if (!InRange(second, 0x80, 0xBF)) return false; break;
        }
    }
    return lead[0] < 0x80 || InRange(lead[0], 0xC2, 0xF4);
}

uint32_t Utf16ToUtf8(const char16_t*& source, const char16_t* sourceEnd, char*& target, char* targetEnd)
{
    const char16_t* s = source;
    unsigned char* d = reinterpret_cast<unsigned char*>(target);
    unsigned char* dEnd = reinterpret_cast<unsigned char*>(targetEnd);
    uint32_t result = ConversionOK;
    while (s < sourceEnd) {
        if (*s < 0x80 && d < dEnd) {
            CopyAsciiRun16To8(s, sourceEnd, d, dEnd);
            continue;
        }
        uint32_t codePoint = *s;
        if (codePoint < 0x800 && dEnd - d >= 2) {
            d[0] = static_cast<unsigned char>(0xC0 | (codePoint >> 6));
            d[1] = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
            d += 2;
            ++s;
            continue;
        }
        if ((codePoint < 0xD800 || codePoint > 0xDFFF) && dEnd - d >= 3) {
            d[0] = static_cast<unsigned char>(0xE0 | (codePoint >> 12));
            d[1] = static_cast<unsigned char>(0x80 | ((codePoint >> 6) & 0x3F));
            d[2] = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
            d += 3;
            ++s;
            continue;
        }
        int consumed = 1;
        // A high surrogate at the very end is left unread, since its partner may come with the
        // next range. If the next unit is no partner, consumed stays 1 and the surrogate is
        // written alone.
        if (IsHighSurrogate(codePoint)) {
            if (s + 1 >= sourceEnd) {
                result = SourceExhausted;
                break;
            }
            if (IsLowSurrogate(s[1])) {
                // D83D DE00 gives 0xF400 + 0x200 + 0x10000 = 0x1F600.
                codePoint = ((codePoint - 0xD800) << 10) + (s[1] - 0xDC00) + 0x10000;
                consumed = 2;
            }
        }
        const int count = Utf8ByteCount(codePoint);
        // Room is tested for the complete character, so the output never ends in part of one.
        if (dEnd - d < count) {
            result = TargetExhausted;
            break;
        }
        WriteUtf8(codePoint, count, d);
        d += count;
        s += consumed;
    }
    source = s;
    target = reinterpret_cast<char*>(d);
    return result;
}

uint32_t Utf8ToUtf16(const char*& source, const char* sourceEnd, char16_t*& target, char16_t* targetEnd)
{
    const unsigned char* s = reinterpret_cast<const unsigned char*>(source);
    const unsigned char* sEnd = reinterpret_cast<const unsigned char*>(sourceEnd);
    char16_t* d = target;
    uint32_t result = ConversionOK;
    while (s < sEnd) {
        if (*s < 0x80 && d < targetEnd) {
            CopyAsciiRun8To16(s, sEnd, d, targetEnd);
            continue;
        }
        if (DecodeCommonUtf8(s, sEnd, d, targetEnd))
            continue;
        const int extra = Utf8TrailingBytes(*s);
        // Tested before legality, so a bad lead near the end reports SourceExhausted: FF claims
        // five more bytes and is called illegal only when six are present.
        if (sEnd - s <= extra) {
            result = SourceExhausted;
            break;
        }
        if (!IsLegalUtf8Sequence(s, extra + 1)) {
            result = SourceIllegal;
            break;
        }
        const uint32_t codePoint = DecodeUtf8(s, extra);
        const int units = codePoint > 0xFFFF ? 2 : 1;
        if (targetEnd - d < units) {
            result = TargetExhausted;
            break;
        }
        // 0xD7C0 is 0xD800 less 0x40, which removes the 0x10000 offset after the shift: 0x1F600
        // gives 0x7D + 0xD7C0 = 0xD83D, then 0xDE00.
        if (units == 1) {
            *d++ = static_cast<char16_t>(codePoint);
        } else {
            *d++ = static_cast<char16_t>((codePoint >> 10) + 0xD7C0);
            *d++ = static_cast<char16_t>(0xDC00 | (codePoint & 0x3FF));
        }
        s += extra + 1;
    }
    source = reinterpret_cast<const char*>(s);
    target = d;
    return result;
}

} // namespace KX
