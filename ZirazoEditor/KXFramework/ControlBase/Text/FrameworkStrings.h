#pragma once
// The texts of the framework's built-in string table, in list order, each in the nine languages
// of kFrameworkLanguages. "%d" and "%s" are placeholders the user of an id fills in; every
// translation keeps them in the English order.

#include <cstdint>
#include <span>

namespace KX {

inline constexpr uint32_t kFrameworkLanguageCount = 9;
// English, Spanish, German, French, Italian, Japanese, Korean, Simplified and Traditional Chinese.
inline constexpr int32_t kFrameworkLanguages[kFrameworkLanguageCount] = {9, 10, 7, 12, 16, 17, 18, 4, 0x7C04};

struct FrameworkString {
    const char16_t* id;
    const char16_t* texts[kFrameworkLanguageCount];
};

std::span<const FrameworkString> FrameworkStrings();

} // namespace KX
