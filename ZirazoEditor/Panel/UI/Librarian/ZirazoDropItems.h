#pragma once
// What a drop on the presets tab brings, read once and in memory: each preset file, each dump
// file of one dump, and each instrument dump of a bank file is one item to import; every other
// file, and every message of a bank that is no dump of the instrument, is named as not a preset.

#include "KXFramework/Utilities/Storage/StringT.h"

#include <cstdint>
#include <vector>

namespace KX {

struct ZirazoDropItem {
    WideString path;           // the dropped file
    WideString shown;          // how the player knows it: the path, or "path, dump N" for a bank's dump
    WideString name;           // the entry name it comes in under
    std::vector<uint8_t> dump; // a bank's dump; empty for a file imported as it is
    uint32_t order = 0;        // its place among everything the drop brought
};

// A file or a bank's message that is no preset, named as the player knows it.
struct ZirazoDropRefusal {
    WideString shown;
    uint32_t order = 0;
};

struct ZirazoDropItems {
    std::vector<ZirazoDropItem> items;
    std::vector<ZirazoDropRefusal> refused;
};

// Reads each path: a preset file (".varnbrevandel") that reads whole is an item; any other file is
// taken as SysEx, and its instrument dumps are items (one dump alone in the file comes under the
// file's name, the dumps of a bank under the name and their place, "Bank 3").
ZirazoDropItems ReadDroppedZirazoFiles(const std::vector<WideString>& paths);

} // namespace KX
