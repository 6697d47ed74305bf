#pragma once
// Finding the skin files of the skin source folder: a control skin comes in variants told apart
// by tags in its file name ("Knob--HighDef_OSX.skn"); the lookup picks the variant that best
// matches the caller's tags, the same one every time. Beside it, two look-ups on the loaded skins.

#include "KXFramework/ObjectBase/KXTypes.h"
#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Utilities/Storage/StringArrayT.h"
#include "KXFramework/Utilities/Storage/StringT.h"

namespace KX {
class LSkinDescriptor;
}

namespace KX::SkinUtils {

// The best skin file of the skin in the folder of that name under the application skins folder,
// then under the shared skins folder; empty when none fits.
StringT<char16_t, char> FindControlSkinFile(const StringT<char16_t, char>& folderName,
    const StringT<char16_t, char>& skinName, StringArrayT<char16_t, char>& tags);

// Removes the empty tags. Each file tag equal to the tag at index i of n counts 2^(n-i-1); a file
// with a tag outside the list does not fit. The highest score wins (a full score at once); ties
// keep the file found first, folders in order and each folder's files in name order.
StringT<char16_t, char> FindBestSkinFile(const StringT<char16_t, char>& skinName,
    StringArrayT<char16_t, char>& tags, const StringArrayT<char16_t, char>& folders);

// "Name--tag1_tag2.skn" into the name and its tags. E_INVALIDARG for another extension, an empty
// name or one that begins with "--".
HRESULT ParseSkinFileName(const StringT<char16_t, char>& path, StringT<char16_t, char>& skinName,
    StringArrayT<char16_t, char>& tags);

// The distinct skin names of the live skin descriptors of the class, in code-unit order.
uint32_t GetSkinNamesForClass(const StringT<char16_t, char>& className, StringArrayT<char16_t, char>& names);

// A private copy of the skin descriptor of (class name, skin name), or null.
RCPtr<LSkinDescriptor> CloneSkinDescriptor(const StringT<char16_t, char>& className,
    const StringT<char16_t, char>& skinName);

} // namespace KX::SkinUtils
