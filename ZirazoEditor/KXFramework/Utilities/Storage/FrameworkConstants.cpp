/*
 * Defines the shared names as global objects built during static initialization, with two small
 * helpers deriving the dotted suffixes and the joined folder paths from base names. Order inside
 * this unit is fixed, but C++ sets none between units, so a static initializer elsewhere must not
 * count on these texts being built yet. Including the header matters too: its extern declarations
 * give these const objects external linkage.
 */
#include "KXFramework/Utilities/Storage/FrameworkConstants.h"

namespace KX {

namespace {
WideString Dotted(const WideString& extension) { return WideString(u".") + extension; }
// The folder name comes without a slash, as the join adds it: SharedComponents and Images give
// SharedComponents/Images.
WideString Shared(const WideString& shared, const char16_t* folder) { return shared + WideString(u"/") + WideString(folder); }
} // namespace

// Within this unit the definitions run top to bottom, so each derived text follows its bases.
const WideString AppSkinFileExtension(u"appskin");
const WideString AppSkinFileSuffix = Dotted(AppSkinFileExtension);
const WideString DescriptorFileExtension(u"dsc");
const WideString DescriptorFileSuffix = Dotted(DescriptorFileExtension);
// Takes the suffix with its dot, giving Application.dsc.
const WideString ApplicationDescriptorFileName = WideString(u"Application") + DescriptorFileSuffix;
const WideString LookDescriptorFileExtension(u"lkd");
const WideString LookDescriptorFileSuffix = Dotted(LookDescriptorFileExtension);
const WideString NonClientListFileExtension(u"ncl");
const WideString NonClientListFileSuffix = Dotted(NonClientListFileExtension);
const WideString VisualPartFileExtension(u"vpt");
const WideString VisualPartFileSuffix = Dotted(VisualPartFileExtension);
const WideString SkinFileExtension(u"skn");
const WideString SkinFileSuffix = Dotted(SkinFileExtension);
const WideString ImagesFolderName(u"Images");
const WideString AppSkinsFolderName(u"AppSkins");
const WideString SharedComponentsFolderName(u"SharedComponents");
const WideString SharedImagesFolder = Shared(SharedComponentsFolderName, u"Images");
const WideString SharedLooksFolder = Shared(SharedComponentsFolderName, u"Looks");
const WideString SharedNonClientListsFolder = Shared(SharedComponentsFolderName, u"NonClientLists");
const WideString SharedSkinsFolder = Shared(SharedComponentsFolderName, u"Skins");
const WideString SharedPartsFolder = Shared(SharedComponentsFolderName, u"Parts");
const WideString GeneratedCodeFolderName(u"GeneratedCode");
const WideString ClassesDocumentFileName(u"Application.classes");
const WideString ControlRegistrationsFileName(u"ControlClassRegistrations.h");
const WideString SkinningSettingsPrefix(u"Framework.Skinning");
const WideString AppSkinNameSeparator(u"--");
const WideString AppSkinSuffixSeparator(u"_");
// Measured from the separators themselves, so a changed separator text cannot leave a stale length
// behind.
const int32_t AppSkinNameSeparatorLength = static_cast<int32_t>(AppSkinNameSeparator.GetLength());
const int32_t AppSkinSuffixSeparatorLength = static_cast<int32_t>(AppSkinSuffixSeparator.GetLength());

// The escape character and bracket that open each of the five style markers below; the line break
// is a plain newline and does not start with it.
const WideString StyleMarkerPrefix(u"\x1B[");
const WideString StyleBold(u"\x1B[1m");
// One sequence can carry several attributes split by semicolons: 1 is bold and 3 is italic.
const WideString StyleBoldItalic(u"\x1B[1;3m");
const WideString StyleItalic(u"\x1B[3m");
const WideString StyleCrossedOut(u"\x1B[9m");
const WideString StyleUnderline(u"\x1B[4m");
const WideString StyleLineBreak(u"\n");

const WideString SpaceString(u" ");

} // namespace KX
