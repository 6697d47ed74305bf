#pragma once
// The installed fonts, from fontconfig, in place of the display's font enumeration and the
// Windows fonts folder. Names and paths are UTF-8.

#include <string>
#include <vector>

namespace KX::Platform {

// The face every lookup falls back to; install-deps installs it.
inline constexpr char kDefaultFontFace[] = "DejaVu Sans";

// One name per installed family: the full name of the family's regular face (the face nearest to
// regular weight, upright and normal width), in name order. A family is named as the font
// files' own naming tables name it for Windows, which fontconfig lists last of a face's families.
std::vector<std::string> ListInstalledFontFamilies();

// The TrueType files of the fonts folder: every ".ttf", then every ".ttc" (the extension in any
// case), each group in path order. An empty folder stands for the system's fonts folder, which is
// every such file fontconfig knows; otherwise the files directly in that folder. False when the
// folder does not exist or fontconfig cannot be used.
bool ListFontFiles(const std::string& folder, std::vector<std::string>& files);

} // namespace KX::Platform
