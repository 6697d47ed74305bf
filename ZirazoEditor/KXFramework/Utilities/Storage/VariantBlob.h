#pragma once
// The byte layout of the variant blob: a 12-byte little-endian header (total size, version,
// tag) and the payload. Stored in preset files and library documents, so it never changes.

#include <cstdint>
#include <cstring>

#include "KXFramework/Utilities/Storage/IVariant.h"

namespace KX::VariantBlob {

inline constexpr uint32_t HeaderSize = 12;
inline constexpr uint32_t CurrentVersion = 1;

inline uint32_t ReadWord(const void* at)
{
    uint32_t word;
    std::memcpy(&word, at, 4);
    return word;
}

inline void WriteWord(void* at, uint32_t word) { std::memcpy(at, &word, 4); }

// The tag a version-0 blob's tag stands for, or -1 when version 0 had no such tag.
inline VariantType TagFromVersion0(uint32_t oldTag)
{
    static constexpr VariantType map[] = {
        VariantEmpty, VariantBool, VariantInt32, VariantInt64, VariantFloat, VariantDouble,
        VariantReference12, VariantReference13, VariantBuffer, VariantString, VariantArray,
    };
    return oldTag < sizeof(map) / sizeof(map[0]) ? map[oldTag] : -1;
}

} // namespace KX::VariantBlob
