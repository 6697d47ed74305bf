#pragma once
// The generated header "StringTables.h": one named constant per string id the application's
// string tables use, so program code names a text by a symbol. It is rewritten only when its
// text changed, so an unchanged header keeps its file time and triggers no rebuild.

#include "KXFramework/ControlBase/Descriptors/ApplicationDescriptor.h"
#include "KXFramework/Utilities/Storage/StringT.h"

#include <set>
#include <string>

namespace KX {

// The whole header text for the ids (in their order), every line ending with a line feed.
std::string MakeStringTableHeaderText(const std::set<WideString>& ids);
// The id as a C identifier: every ASCII character other than a letter, a digit or "_" becomes "_".
std::string MakeStringIdSymbol(const WideString& id);

// Writes GeneratedCode/StringTables.h in the skin folder: S_OK when written, S_FALSE when the
// file already held the text (untouched), E_FAIL without a skin folder or when the file cannot
// be written (the old file then stays whole). A folder that cannot be made throws
// std::filesystem::filesystem_error.
HRESULT WriteStringTableHeader(const RCPtr<LApplicationDescriptor>& application);

} // namespace KX
