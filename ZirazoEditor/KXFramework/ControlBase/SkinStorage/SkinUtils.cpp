/*
 * Derives the folders and file names of the skin source tree from one root held for the whole
 * process. SetSkinFolder must come first: the folder getters join the root and a relative name
 * anew on each call, so a later change of root takes effect at once. The file lookups add a name
 * and suffix to such a folder and answer with the empty string when no file is there. Control skin
 * names are made safe for the file system on the way, by the same functions for writing and for
 * seeking.
 */
#include "KXFramework/ControlBase/SkinStorage/SkinUtils.h"

#include "KXFramework/Utilities/Storage/FrameworkConstants.h"
#include "KXFramework/Utilities/Storage/KXFile.h"

namespace KX::SkinUtils {

namespace {
const WideString kSeparator(u"/");

// A function-local static is built on first use, so the root can be set or read without depending
// on the order in which source files initialize their globals.
WideString& SkinFolder()
{
    static WideString folder;
    return folder;
}

WideString InSkinFolder(const WideString& relative)
{
    // With no root set the result would begin with the separator and point at the file system's
    // root; IsSkinFolderSet tells the cases apart.
    return GetSkinFolder() + kSeparator + relative;
}

// The file path when a file (not a folder) exists there, else the empty string.
WideString ExistingFile(const WideString& folder, const WideString& name, const WideString& suffix)
{
    const WideString path = folder + kSeparator + name + suffix;
    return FileExists(path) ? path : WideString();
}

// The skin file's name: the skin, then "--" and the suffixes joined by "_" when there are any.
WideString SkinFileName(const WideString& skinName, const StringArrayT<char16_t, char>& suffixes)
{
    WideString name = skinName;
    // The first suffix follows "--" and later ones "_": skin "Button" with "Dark" and "Large"
    // gives "Button--Dark_Large", and with no suffixes just "Button". The order of the suffixes is
    // part of the name.
    for (uint32_t index = 0; index < suffixes.GetCount(); ++index)
        name += (index == 0 ? AppSkinNameSeparator : AppSkinSuffixSeparator) + *suffixes.GetAt(index);
    return name;
}
} // namespace

WideString GetSkinFolder()
{
    return SkinFolder();
}

bool IsSkinFolderSet()
{
    return !SkinFolder().IsEmpty();
}

void SetSkinFolder(const WideString& folder)
{
    SkinFolder() = folder;
}

WideString GetImagesFolder() { return InSkinFolder(ImagesFolderName); }
WideString GetAppSkinsFolder() { return InSkinFolder(AppSkinsFolderName); }
WideString GetGeneratedCodeFolder() { return InSkinFolder(GeneratedCodeFolderName); }
WideString GetSharedImagesFolder() { return InSkinFolder(SharedImagesFolder); }
WideString GetSharedLooksFolder() { return InSkinFolder(SharedLooksFolder); }
WideString GetSharedNonClientListsFolder() { return InSkinFolder(SharedNonClientListsFolder); }
WideString GetSharedSkinsFolder() { return InSkinFolder(SharedSkinsFolder); }
WideString GetSharedPartsFolder() { return InSkinFolder(SharedPartsFolder); }
WideString GetSkeletonTemplatesFolder()
{
    return InSkinFolder(SharedComponentsFolderName) + kSeparator + WideString(u"SkeletonTemplates");
}
WideString GetSkeletonSourcesFolder() { return GetAppSkinsFolder() + kSeparator + WideString(u"SkeletonSources"); }
WideString GetLooksFolder() { return GetSharedLooksFolder(); }
WideString GetNonClientListsFolder() { return GetSharedNonClientListsFolder(); }
WideString GetPartsFolder() { return GetSharedPartsFolder(); }

WideString GetLookFilePath(const WideString& name)
{
    return ExistingFile(GetLooksFolder(), name, LookDescriptorFileSuffix);
}

WideString GetNonClientListFilePath(const WideString& name)
{
    return ExistingFile(GetNonClientListsFolder(), name, NonClientListFileSuffix);
}

WideString GetPartFilePath(const WideString& name)
{
    return ExistingFile(GetPartsFolder(), name, VisualPartFileSuffix);
}

WideString GetSharedLookFile(const WideString& name) { return GetLookFilePath(name); }
WideString GetSharedNonClientListFile(const WideString& name) { return GetNonClientListFilePath(name); }
WideString GetSharedPartFile(const WideString& name) { return GetPartFilePath(name); }

// Replaces one character by one, so "a/b:c" becomes "a#b#c" and the length stays the same.
WideString MakeSkinFileName(const WideString& name)
{
    WideString made = name;
    made.ReplaceChars(u"<>:\"/\\|?*", u'#');
    return made;
}

WideString MakeSafeFolderName(const WideString& name)
{
    WideString made = MakeSkinFileName(name);
    // A name made only of dots could mean the current or parent folder, so ".." becomes "##",
    // while ".a" stays as it is. An empty name starts as false and is returned empty.
    bool dotsOnly = !made.IsEmpty();
    for (const char16_t* unit = made.GetConstBuffer(); *unit; ++unit)
        dotsOnly = dotsOnly && *unit == u'.';
    if (dotsOnly)
        made.ReplaceChars(u".", u'#');
    return made;
}

WideString GetControlSkinFileName(const WideString& skinName, const StringArrayT<char16_t, char>& suffixes)
{
    // The suffix is added after the stem is made safe, so a stem of "." is still seen as dots only
    // and becomes "#".
    return MakeSafeFolderName(SkinFileName(skinName, suffixes)) + SkinFileSuffix;
}

WideString GetControlSkinFilePath(const WideString& className, const WideString& skinName,
    const StringArrayT<char16_t, char>& suffixes)
{
    const WideString fileName = GetControlSkinFileName(skinName, suffixes);
    // The application's own skins come before the shared ones, so a file in both places is taken
    // from the first. Only the exact set of suffixes is sought; nothing here retries with fewer.
    for (const WideString* folder : {&AppSkinsFolderName, &SharedSkinsFolder}) {
        const WideString classFolder = InSkinFolder(*folder) + kSeparator + MakeSafeFolderName(className);
        if (FolderExists(classFolder))
            if (WideString path = ExistingFile(classFolder, fileName, WideString()); !path.IsEmpty())
                return path;
    }
    return WideString();
}

} // namespace KX::SkinUtils
