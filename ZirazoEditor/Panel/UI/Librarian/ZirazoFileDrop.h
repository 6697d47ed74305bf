#pragma once
// Preset files and SysEx dumps dropped on the presets tab: which drops the tab takes, and their
// import into the preset library. Every file is accounted for: imported, reported as one that
// could not be imported, or offered for a new name in the rename dialog.

#include "KXFramework/Utilities/Storage/StringT.h"

#include <vector>

namespace KX {

class IApplicationServices;

// True when every path ends in ".varnbrevandel" or ".syx" (letter case aside) and lies outside
// the presets folder (the folders compared as resolved on disk, so another spelling of the same
// folder is the same); an empty list is refused.
bool CanDropZirazoFiles(const std::vector<WideString>& paths, const WideString& zirazosFolder);

// The outcome of one drop, for the caller and its tests.
struct ZirazoFileDropResult {
    std::vector<WideString> imported;  // entry names, in drop order
    std::vector<WideString> invalid;   // unreadable files and those the library refused, in drop order
    std::vector<WideString> notStored; // good files the library folder did not take (read-only, full), in drop order
    std::vector<WideString> notSaved;  // good files not kept because the library document had no room for them, in drop order
    std::vector<WideString> renamed;   // the paths that needed a new name
    bool askedForNames = false;
};

// The messages, the presets folder and the rename dialogs are the services'. Reads each file as a preset file or, for any other extension, as a dump; a readable one whose
// name is free (no entry and no earlier file of this drop has it, letter case aside) and at most
// 24 characters long is imported, all in one bulk import. The unreadable and refused ones are
// reported in one message (by path when it is one; when several, by count and by the paths of the
// first ten, in drop order), then the others are offered one by one in the rename dialog after a
// Yes to the question.
ZirazoFileDropResult ImportZirazoFiles(IApplicationServices& services, const std::vector<WideString>& paths);

} // namespace KX
