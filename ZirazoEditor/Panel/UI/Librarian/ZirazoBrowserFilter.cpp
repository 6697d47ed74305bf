#include "Panel/UI/Librarian/ZirazoBrowserFilter.h"

#include "KXFramework/Platform/Files/FolderListing.h"
#include "KXFramework/Platform/Files/PosixFiles.h"
#include "KXFramework/Utilities/Storage/KXFile.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace KX {

bool ZirazoBrowserFilter::HasTags() const
{
    return std::any_of(tags.begin(), tags.end(), [](bool checked) { return checked; });
}

WideString ZirazoTagText(const ZirazoTags& tags)
{
    WideString text;
    bool ended = false;
    for (uint32_t i = 0; i < tags.GetCount(); ++i) {
        if (i > 0)
            text += u',';
        const uint32_t number = *tags.GetAt(i);
        ended = ended || number > kBankNameCount;
        if (!ended && number != 0)
            text += WideString(BankNames[number - 1]);
    }
    return text;
}

namespace {

// The search, favourites and tag tests; the file test comes after them.
bool PassesListTests(const LZirazoLibrary::Entry& entry, const ZirazoBrowserFilter& filter, const WideString& upperSearch)
{
    const ConstRCPtr<LZirazoDescriptor>& descriptor = entry.GetDescriptor();
    if (!descriptor)
        return false;
    if (!upperSearch.IsEmpty()) {
        const WideString upperName = entry.GetName().ToUpper();
        const std::u16string_view name(upperName.GetConstBuffer(), upperName.GetLength());
        if (name.find(std::u16string_view(upperSearch.GetConstBuffer(), upperSearch.GetLength())) == name.npos)
            return false;
    }
    if (filter.favouritesOnly && !descriptor->IsFavourite())
        return false;
    if (filter.HasTags()) {
        const ZirazoTags& tags = descriptor->GetTags();
        bool tagged = false;
        for (uint32_t i = 0; i < tags.GetCount() && !tagged; ++i) {
            const uint32_t number = *tags.GetAt(i);
            tagged = number != 0 && number <= kBankNameCount && filter.tags[number - 1];
        }
        if (!tagged)
            return false;
    }
    return true;
}

// Below this many files in one folder each is looked at alone (a search that matches a few of a
// large library); from it on the folder is read once, unless its last read showed it more than
// four times as large: reading an entry costs about a fifth of looking at a file alone.
constexpr size_t kFolderReadFrom = 256;
constexpr size_t kFolderReadRatio = 4;

// The entry count of each folder at its last read: a hint for the choice above, never an answer.
std::mutex g_folderSizesLock;
std::unordered_map<std::string, size_t> g_folderSizes;

bool WorthReading(const std::string& folder, size_t files)
{
    if (files < kFolderReadFrom)
        return false;
    const std::lock_guard<std::mutex> lock(g_folderSizesLock);
    const auto found = g_folderSizes.find(folder);
    return found == g_folderSizes.end() || files * kFolderReadRatio >= found->second;
}

// Each keystroke in the search box asks again of the same folder: its listing is read again
// only when the folder changed.
Platform::FolderListing& PresetFolders()
{
    static Platform::FolderListing listings;
    return listings;
}

void RememberFolderSize(const std::string& folder, size_t entries)
{
    const std::lock_guard<std::mutex> lock(g_folderSizesLock);
    g_folderSizes[folder] = entries;
}

struct FolderGroup {
    std::string_view folder;
    std::vector<size_t> files; // indexes into the paths
    std::vector<std::string> names;
};

void LookInFolder(const FolderGroup& group, const std::vector<std::string_view>& paths, std::vector<bool>& exist)
{
    const std::string folder(group.folder);
    if (!WorthReading(folder, group.files.size())) {
        for (const size_t i : group.files) {
            const Platform::PathKind kind = Platform::GetPathKind(std::string(paths[i]));
            exist[i] = kind == Platform::PathKind::File || kind == Platform::PathKind::Other;
        }
        return;
    }
    size_t entries = 0;
    const std::vector<Platform::PathKind> kinds = PresetFolders().KindsOf(folder, group.names, &entries);
    RememberFolderSize(folder, entries);
    for (size_t k = 0; k < group.files.size(); ++k)
        exist[group.files[k]] = kinds[k] == Platform::PathKind::File || kinds[k] == Platform::PathKind::Other;
}

} // namespace

bool PassesZirazoBrowserFilter(const LZirazoLibrary::Entry& entry, const ZirazoBrowserFilter& filter,
                               const WideString& upperSearch)
{
    return PassesListTests(entry, filter, upperSearch) && FileExists(entry.GetDescriptor()->GetFilePath());
}

std::vector<bool> ZirazoFilesExist(const std::vector<WideString>& paths)
{
    std::vector<std::string> narrow;
    narrow.reserve(paths.size());
    for (const WideString& path : paths)
        narrow.push_back(ToUtf8(path));
    return ZirazoUtf8FilesExist(std::vector<std::string_view>(narrow.begin(), narrow.end()));
}

std::vector<bool> ZirazoUtf8FilesExist(const std::vector<std::string_view>& paths)
{
    std::vector<bool> exist(paths.size(), false);
    // The files grouped by folder, each a name inside it; a library's paths come folder by folder,
    // so the folder of the path before is tried first.
    std::vector<FolderGroup> groups;
    std::unordered_map<std::string_view, size_t> groupOf;
    size_t current = 0; // the group of the path before; groups.size() for none
    for (size_t i = 0; i < paths.size(); ++i) {
        const std::string_view path = paths[i];
        const size_t slash = path.rfind('/');
        const std::string_view folder = slash == std::string_view::npos ? std::string_view(".")
                                        : slash == 0                   ? std::string_view("/")
                                                                       : path.substr(0, slash);
        const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (current == groups.size() || groups[current].folder != folder) {
            const auto [found, added] = groupOf.emplace(folder, groups.size());
            if (added)
                groups.push_back(FolderGroup{folder, {}, {}});
            current = found->second;
        }
        groups[current].files.push_back(i);
        groups[current].names.emplace_back(name);
    }
    for (const FolderGroup& group : groups)
        LookInFolder(group, paths, exist);
    return exist;
}

std::vector<RCPtr<LZirazoLibrary::Entry>> FilterZirazoEntries(const LZirazoLibrary& library,
                                                              const ZirazoBrowserFilter& filter)
{
    const WideString upperSearch = filter.search.ToUpper();
    std::vector<RCPtr<LZirazoLibrary::Entry>> passing;
    passing.reserve(library.GetCount());
    for (uint32_t i = 0; i < library.GetCount(); ++i) {
        const RCPtr<LZirazoLibrary::Entry> entry = library.GetAt(i);
        if (entry && PassesListTests(*entry, filter, upperSearch))
            passing.push_back(entry);
    }
    // The file test last, for all passing entries at once.
    std::vector<std::string_view> paths;
    paths.reserve(passing.size());
    for (const RCPtr<LZirazoLibrary::Entry>& entry : passing)
        paths.push_back(entry->GetDescriptor()->GetFilePathUtf8());
    const std::vector<bool> exist = ZirazoUtf8FilesExist(paths);
    std::vector<RCPtr<LZirazoLibrary::Entry>> shown;
    shown.reserve(passing.size());
    for (size_t i = 0; i < passing.size(); ++i)
        if (exist[i])
            shown.push_back(passing[i]);
    return shown;
}

} // namespace KX
