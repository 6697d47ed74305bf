#pragma once
// What the preset browser lists: the library's entries in library order that pass its search,
// favourites, tag and file tests, each with the text of its tags.

#include "Panel/Engine/Librarian/BankNames.h"
#include "Panel/Engine/Librarian/ZirazoLibrary.h"

#include <array>
#include <string_view>
#include <vector>

namespace KX {

struct ZirazoBrowserFilter {
    // Found anywhere in the name, letter case aside; empty finds every name.
    WideString search;
    bool favouritesOnly = false;
    // Tag number i + 1 is checked; with none checked every entry passes, else any one suffices.
    std::array<bool, kBankNameCount> tags{};

    bool HasTags() const;
};

// The tag names of the set's numbers joined by "," (an empty field for 0); the first number past
// the bank names ends the names, its field and the later ones staying empty.
WideString ZirazoTagText(const ZirazoTags& tags);

// upperSearch is the filter's search text upper-cased once for the walk.
bool PassesZirazoBrowserFilter(const LZirazoLibrary::Entry& entry, const ZirazoBrowserFilter& filter,
                               const WideString& upperSearch);

// Whether each path is a file on disk, as FileExists says, in the order of paths; a folder holding
// many of them is read once instead of each file being looked at alone.
std::vector<bool> ZirazoFilesExist(const std::vector<WideString>& paths);
// The same for UTF-8 paths (a descriptor's GetFilePathUtf8), without a conversion of each.
std::vector<bool> ZirazoUtf8FilesExist(const std::vector<std::string_view>& paths);

// The entries the browser lists, in library order; entries without a preset file on disk never.
std::vector<RCPtr<LZirazoLibrary::Entry>> FilterZirazoEntries(const LZirazoLibrary& library,
                                                              const ZirazoBrowserFilter& filter);

} // namespace KX
