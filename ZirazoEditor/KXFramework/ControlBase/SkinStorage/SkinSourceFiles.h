#pragma once
// Whole-file reads and replacing writes for the editors' writers in the skin source folder. A
// write goes to a temporary file beside the target, which is then renamed over it, so a failure
// at any point leaves the old file whole.

#include "KXFramework/ObjectBase/KXTypes.h"
#include "KXFramework/Utilities/Storage/StringT.h"

#include <string>

namespace KX::SkinUtils {

// E_FAIL when the file does not open for reading; S_OK with the whole content otherwise.
HRESULT ReadFileText(const StringT<char16_t, char>& path, std::string& text);

// A name that stays inside its folder: not empty, no separator, not "." or "..".
bool IsPlainFileName(const StringT<char16_t, char>& name);

// Replaces the file in the folder by the text. E_INVALIDARG for a name that is not plain,
// E_FAIL when the temporary file cannot be written or renamed (the old file stays).
HRESULT ReplaceFileText(const StringT<char16_t, char>& folder, const StringT<char16_t, char>& name,
    const std::string& text);

// As ReplaceFileText, but only when the content differs: 1 (S_FALSE) leaves an equal file untouched.
HRESULT ReplaceFileTextWhenChanged(const StringT<char16_t, char>& folder, const StringT<char16_t, char>& name,
    const std::string& text);

} // namespace KX::SkinUtils
