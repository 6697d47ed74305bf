#pragma once
// Operations on the preset library's entries that the librarian's panels and the pack import
// share: a free name for a preset, and the contents of an entry replaced by a file.

#include "KXFramework/Utilities/Storage/StringT.h"

#include <cstdint>

#include <vector>

namespace KX {

inline constexpr uint32_t kZirazoNameMaxLength = 24;

// newName = name and 1 when no preset has the name; else the first free name of name + " (2)",
// " (3)", ... up to 9999, the name cut so that the whole stays within 24 characters, and 0.
// E_INVALIDARG (newName untouched) for a name of 25 or more characters; E_FAIL when every
// candidate is taken or there is no preset library.
int32_t MakeUniqueZirazoEntryName(const WideString& name, WideString& newName);

// Replaces the sound, author, notes and tags of the entry of that name by those of a preset file
// or, for a path ending in "syx", a SysEx dump; the entry keeps its name, inside its file too, and
// loses its favourite mark. 1 when no entry has the name or it is the first entry (never
// overwritten); E_INVALIDARG for a preset file that cannot be read; E_FAIL when the values lack
// tags, author or notes or the entry's file cannot be written; else ModifyEntry's result.
int32_t OverwriteZirazoEntryFromFile(const WideString& name, const WideString& path);
// As OverwriteZirazoEntryFromFile for one message, an instrument patch dump held in memory;
// E_INVALIDARG for a message that is no such dump.
int32_t OverwriteZirazoEntryFromDump(const WideString& name, const std::vector<uint8_t>& message);

} // namespace KX
