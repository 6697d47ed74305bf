#pragma once
// Simple case mapping of UTF-16 code units in the Basic Multilingual Plane, the same on every
// machine whatever the process locale: letters of the Latin, Greek, Cyrillic, Armenian, Georgian
// and Glagolitic scripts, Roman numerals, circled and full-width letters. Units without a
// mapping (and surrogates) map to themselves.

namespace KX {

char16_t ToLowerUnit(char16_t unit) noexcept;
char16_t ToUpperUnit(char16_t unit) noexcept;

inline char ToLowerAscii(char c) noexcept { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
inline char ToUpperAscii(char c) noexcept { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

} // namespace KX
