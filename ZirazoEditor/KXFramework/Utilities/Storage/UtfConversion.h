#pragma once
// The two core routines between UTF-16 (wide strings) and UTF-8 (narrow strings). They work on
// raw code-unit ranges, never allocate and never throw: they stop at the first input they cannot
// take and advance both cursors to that point, so callers keep what came before.

#include <cstdint>

namespace KX {

// Result of Utf16ToUtf8 and Utf8ToUtf16. The values are part of the interface.
enum ConversionResult : uint32_t {
    ConversionOK = 0,      // the whole input was converted
    SourceExhausted = 1,   // the input ends inside a character
    TargetExhausted = 2,   // the output area is full
    SourceIllegal = 3,     // a UTF-8 sequence outside the well-formed table
};

// Converts [source, sourceEnd) into [target, targetEnd). Unpaired surrogates are written as
// three-byte sequences (which the reverse conversion rejects); a high surrogate that is the last
// unit stops with SourceExhausted.
uint32_t Utf16ToUtf8(const char16_t*& source, const char16_t* sourceEnd, char*& target, char* targetEnd);

// Converts [source, sourceEnd) into [target, targetEnd). Only well-formed UTF-8 passes, so the
// output is always well-formed UTF-16.
uint32_t Utf8ToUtf16(const char*& source, const char* sourceEnd, char16_t*& target, char16_t* targetEnd);

// True when the length bytes at lead form one well-formed UTF-8 sequence (lengths 1 to 4; 5 and
// 6 are never legal).
bool IsLegalUtf8Sequence(const unsigned char* lead, int length);

// How many trailing bytes a lead byte claims, before its legality is tested.
int Utf8TrailingBytes(unsigned char lead);

} // namespace KX
