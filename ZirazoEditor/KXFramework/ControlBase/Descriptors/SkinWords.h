#pragma once
// The words the skin files name codes by, each table in the order of its codes: what the JSON
// storage writes and reads back, and the type names of create parameters (the XML storage's
// words and the parameter table's text).

#include <cstddef>
#include <cstdint>

namespace KX::SkinWords {

inline constexpr const char* kColorizerTypes[] = {"solid", "linearGradient", "radialGradient"};
// In the order of ResizeType.
inline constexpr const char* kResizeTypes[] = {"stretch", "tile", "center"};
inline constexpr const char* kTextOverflows[] = {"clip", "expand", "wrap"};
inline constexpr const char* kJsonCreateParamTypes[] = {"bool", "integer", "real", "string"};
inline constexpr const char* kCreateParamTypeNames[] = {"Boolean", "Integer", "Real", "String"};

// The word of a code; null for a code outside the table.
template <size_t N>
constexpr const char* WordOf(const char* const (&words)[N], int32_t code) noexcept
{
    return code >= 0 && size_t(code) < N ? words[code] : nullptr;
}

// The code of a word, compared exactly as a Text made of the table's word; -1 for none.
template <class Text, size_t N>
int32_t CodeOf(const char* const (&words)[N], const Text& word)
{
    for (size_t code = 0; code < N; ++code)
        if (word == Text(words[code]))
            return int32_t(code);
    return -1;
}

} // namespace KX::SkinWords
