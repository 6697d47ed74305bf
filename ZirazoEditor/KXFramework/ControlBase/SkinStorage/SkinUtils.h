#pragma once
// KX::SkinUtils: the skin source folder of the in-application editors and the folders and file
// paths derived from it. The folder is empty unless set (then every path begins with the
// separator); the control factory refuses to save while it is empty, and so do the writers of
// the classes document and the generated sources.

#include "KXFramework/Utilities/Storage/StringArrayT.h"
#include "KXFramework/Utilities/Storage/StringT.h"

namespace KX::SkinUtils {

StringT<char16_t, char> GetSkinFolder();
bool IsSkinFolderSet();
// For tests and the editors' start-up.
void SetSkinFolder(const StringT<char16_t, char>& folder);

StringT<char16_t, char> GetImagesFolder();
StringT<char16_t, char> GetAppSkinsFolder();
StringT<char16_t, char> GetGeneratedCodeFolder();
StringT<char16_t, char> GetSharedImagesFolder();
StringT<char16_t, char> GetSharedLooksFolder();
StringT<char16_t, char> GetSharedNonClientListsFolder();
StringT<char16_t, char> GetSharedSkinsFolder();
StringT<char16_t, char> GetSharedPartsFolder();
StringT<char16_t, char> GetSkeletonTemplatesFolder();
StringT<char16_t, char> GetSkeletonSourcesFolder();
// The earlier names of the shared component folders; the skin storage uses them.
StringT<char16_t, char> GetLooksFolder();
StringT<char16_t, char> GetNonClientListsFolder();
StringT<char16_t, char> GetPartsFolder();

// The component file of that name when a file exists there, else the empty string.
StringT<char16_t, char> GetLookFilePath(const StringT<char16_t, char>& name);
StringT<char16_t, char> GetNonClientListFilePath(const StringT<char16_t, char>& name);
StringT<char16_t, char> GetPartFilePath(const StringT<char16_t, char>& name);
StringT<char16_t, char> GetSharedLookFile(const StringT<char16_t, char>& name);
StringT<char16_t, char> GetSharedNonClientListFile(const StringT<char16_t, char>& name);
StringT<char16_t, char> GetSharedPartFile(const StringT<char16_t, char>& name);

// "<", ">", ":", '"', "/", "\", "|", "?" and "*" become "#": the name as a file name.
StringT<char16_t, char> MakeSkinFileName(const StringT<char16_t, char>& name);
// As MakeSkinFileName, and a name of dots only becomes as many "#": never a step out of the folder.
// Class folders and control skin files are named through it, by the writer and the reader alike.
StringT<char16_t, char> MakeSafeFolderName(const StringT<char16_t, char>& name);

// The file name of the separately stored document of a control skin: the skin, then "--" and the
// suffixes joined by "_" when there are any, made safe, with the extension ".skn". The writer
// writes it and the reader seeks it.
StringT<char16_t, char> GetControlSkinFileName(const StringT<char16_t, char>& skinName,
    const StringArrayT<char16_t, char>& suffixes);

// The path of the separately stored document of a control skin: in the class's application-skin
// folder when it exists, else in its shared skins folder; the file is named after the skin and
// its suffixes. Class and file name are made safe as the writer makes them. The empty string
// when no such file exists.
StringT<char16_t, char> GetControlSkinFilePath(const StringT<char16_t, char>& className,
    const StringT<char16_t, char>& skinName, const StringArrayT<char16_t, char>& suffixes);

} // namespace KX::SkinUtils
