/*
 * Picks one skin file for a skin name and a list of tags in which an earlier tag matters more than
 * a later one. FindControlSkinFile settles which folders to search, FindBestSkinFile goes through
 * their files, and each file name passes through ParseSkinFileName and ScoreOf to become a number
 * that can be compared. The caller's tag list is changed on the way, as empty tags are taken out
 * before the scoring. The last two functions work on the loaded skin descriptors instead.
 */
#include "KXFramework/SkinEditor/SkinFileLookup.h"

#include "KXFramework/ControlBase/Descriptors/SkinDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/SkinIdentifier.h"
#include "KXFramework/ControlBase/SkinStorage/SkinUtils.h"
#include "KXFramework/Utilities/Storage/Array.h"
#include "KXFramework/Utilities/Storage/FrameworkConstants.h"
#include "KXFramework/Utilities/Storage/KXFile.h"

#include <algorithm>
#include <vector>

namespace KX::SkinUtils {

namespace {
const WideString kFolderSeparator(u"/");

// The file's score against the tags, or -1 when one of its tags is not among them.
int64_t ScoreOf(const StringArrayT<char16_t, char>& fileTags, const StringArrayT<char16_t, char>& tags)
{
    const uint32_t count = tags.GetCount();
    int64_t score = 0;
    for (uint32_t index = 0; index < fileTags.GetCount(); ++index) {
        const int32_t found = tags.Find(*fileTags.GetAt(index), false);
        if (found < 0)
            return -1;
        // The first tag gets the highest bit, so it outweighs all later ones together: of three
        // tags, the first and third give 4 + 1 = 5, the second and third only 3. Setting bits
        // instead of adding makes a tag repeated in the file name count once.
        score |= int64_t(1) << (count - static_cast<uint32_t>(found) - 1);
    }
    return score;
}

bool BelongsToSkin(const WideString& fileName, const WideString& skinName)
{
    if (fileName.Mid(0, skinName.GetLength()).Compare(skinName, false) != 0)
        return false;
    const WideString rest = fileName.Mid(static_cast<int32_t>(skinName.GetLength()));
    // What follows the name has to be the extension or the tag separator; otherwise a search for
    // "Knob" would also take "KnobLarge.skn".
    return rest == SkinFileSuffix || rest.StartsWith(AppSkinNameSeparator);
}

// The skin's files in the folder, in name order, so the choice among equals never depends on
// the order the file system lists them in.
std::vector<WideString> SkinFilesOf(const WideString& folder, const WideString& skinName)
{
    Array<WideString> listed;
    GetFolderContents(folder, WideString(u"*") + SkinFileSuffix, listed);
    std::vector<WideString> files;
    for (uint32_t index = 0; index < listed.GetCount(); ++index)
        if (BelongsToSkin(GetFileName(*listed.GetAt(index)), skinName))
            files.push_back(*listed.GetAt(index));
    std::sort(files.begin(), files.end());
    return files;
}
} // namespace

WideString FindControlSkinFile(const WideString& folderName, const WideString& skinName,
    StringArrayT<char16_t, char>& tags)
{
    StringArrayT<char16_t, char> folders;
    // The application folder comes first, so its file wins over a shared one with an equal score.
    // Folders that do not exist are left out.
    for (const WideString& root : {GetAppSkinsFolder(), GetSharedSkinsFolder()})
        if (const WideString folder = root + kFolderSeparator + folderName; FolderExists(folder))
            folders.Add(folder);
    return FindBestSkinFile(skinName, tags, folders);
}

WideString FindBestSkinFile(const WideString& skinName, StringArrayT<char16_t, char>& tags,
    const StringArrayT<char16_t, char>& folders)
{
    // A name that holds the separator could not come from a parsed file name, where the name ends
    // at the separator. The tags are still untouched at this return.
    if (skinName.IsEmpty() || skinName.Find(AppSkinNameSeparator) >= 0)
        return WideString();
    // Goes from the end down, so that a removal does not shift items still to be looked at.
    for (uint32_t index = tags.GetCount(); index-- > 0;)
        if (tags.GetAt(index)->IsEmpty())
            tags.Remove(index, 1);
    const uint32_t count = tags.GetCount();
    // The score of a file that has every tag: 3 tags give binary 111, which is 7. Without tags it
    // is 0, so the first untagged file is returned at once.
    const int64_t full = (int64_t(1) << count) - 1;
    // Starts at the score of a file that does not fit, so such a file is never taken while an
    // untagged file, with score 0, can be.
    int64_t best = -1;
    WideString result;
    for (uint32_t folder = 0; folder < folders.GetCount(); ++folder)
        for (const WideString& path : SkinFilesOf(*folders.GetAt(folder), skinName)) {
            WideString name;
            StringArrayT<char16_t, char> fileTags;
            if (ParseSkinFileName(path, name, fileTags) != S_OK
                || fileTags.GetCount() > count)
                continue;
            const int64_t score = ScoreOf(fileTags, tags);
            // Strictly greater, so the earlier file stays when scores are equal.
            if (score > best) {
                best = score;
                result = path;
                if (score == full)
                    return result;
            }
        }
    return result;
}

HRESULT ParseSkinFileName(const WideString& path, WideString& skinName, StringArrayT<char16_t, char>& tags)
{
    // Both results are cleared first, so a caller that reuses them sees no values from the
    // previous file, also when the name is refused.
    skinName = WideString();
    tags.RemoveAll();
    const WideString fileName = GetFileName(path);
    if (!fileName.EndsWith(SkinFileSuffix))
        return E_INVALIDARG;
    const WideString stem = fileName.Mid(0, fileName.GetLength() - SkinFileSuffix.GetLength());
    if (stem.IsEmpty())
        return E_INVALIDARG;
    const int32_t separator = stem.Find(AppSkinNameSeparator);
    if (separator < 0) {
        skinName = stem;
        return S_OK;
    }
    if (separator == 0)
        return E_INVALIDARG;
    skinName = stem.Mid(0, static_cast<uint32_t>(separator));
    const WideString rest = stem.Mid(separator + AppSkinNameSeparatorLength);
    int32_t start = 0;
    // Each search starts one past the tag's start, so a tag is at least one character long here.
    // "HighDef_OSX" has its separator at 7: the loop adds "HighDef" and sets start to 8, and the
    // line after it adds "OSX".
    for (int32_t found; (found = rest.Find(AppSkinSuffixSeparator, start + 1)) >= 0; start = found + 1)
        tags.Add(rest.Mid(start, static_cast<uint32_t>(found - start)));
    tags.Add(rest.Mid(start));
    return S_OK;
}

uint32_t GetSkinNamesForClass(const WideString& className, StringArrayT<char16_t, char>& names)
{
    return LSkinDescriptor::GetSkinNames(className, names);
}

RCPtr<LSkinDescriptor> CloneSkinDescriptor(const WideString& className, const WideString& skinName)
{
    const RCPtr<LSkinIdentifier> identifier = LSkinIdentifier::Intern(className, skinName);
    const RCPtr<LSkinDescriptor> found = LSkinDescriptor::Find(identifier.Get());
    return found ? found->Duplicate(WideString(), false) : RCPtr<LSkinDescriptor>();
}

} // namespace KX::SkinUtils
