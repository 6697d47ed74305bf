#pragma once
// The framework's process-wide names: the skin and application-descriptor vocabulary and the
// style markers of styled text. The dotted and joined forms are built from their base constants
// at start-up, which keeps the vocabulary consistent; nothing changes them afterwards.
//
// Folder joins use "/", the separator of this system.

#include "KXFramework/Utilities/Storage/StringT.h"

namespace KX {

extern const WideString AppSkinFileExtension;
extern const WideString AppSkinFileSuffix;
extern const WideString DescriptorFileExtension;
extern const WideString DescriptorFileSuffix;
extern const WideString ApplicationDescriptorFileName;
extern const WideString LookDescriptorFileExtension;
extern const WideString LookDescriptorFileSuffix;
extern const WideString NonClientListFileExtension;
extern const WideString NonClientListFileSuffix;
extern const WideString VisualPartFileExtension;
extern const WideString VisualPartFileSuffix;
extern const WideString SkinFileExtension;
extern const WideString SkinFileSuffix;
extern const WideString ImagesFolderName;
extern const WideString AppSkinsFolderName;
extern const WideString SharedComponentsFolderName;
extern const WideString SharedImagesFolder;
extern const WideString SharedLooksFolder;
extern const WideString SharedNonClientListsFolder;
extern const WideString SharedSkinsFolder;
extern const WideString SharedPartsFolder;
extern const WideString GeneratedCodeFolderName;
extern const WideString ClassesDocumentFileName;
extern const WideString ControlRegistrationsFileName;
extern const WideString SkinningSettingsPrefix;
extern const WideString AppSkinNameSeparator;
extern const WideString AppSkinSuffixSeparator;
extern const int32_t AppSkinNameSeparatorLength;
extern const int32_t AppSkinSuffixSeparatorLength;

// Style markers (ECMA-48 select graphic rendition) of styled text.
extern const WideString StyleMarkerPrefix;
extern const WideString StyleBold;
extern const WideString StyleBoldItalic;
extern const WideString StyleItalic;
extern const WideString StyleCrossedOut;
extern const WideString StyleUnderline;
extern const WideString StyleLineBreak;

extern const WideString SpaceString;

} // namespace KX
