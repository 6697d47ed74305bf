#include "Panel/Engine/Librarian/ZirazoPackLibrary.h"

#include "KXFramework/Platform/Files/ResourceTable.h"
#include "KXFramework/Utilities/Storage/KXFile.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "Panel/Engine/Librarian/LibrarianLibraries.h"
#include "Panel/Engine/Librarian/PackArchive.h"
#include "Panel/Engine/Librarian/ZirazoLibrary.h"

#include <charconv>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace KX {

namespace {

WideString DocumentsFolder() { return GetApplicationFolder(IEngineApplication::kDocumentsProductFolder); }
WideString RecordPath() { return DocumentsFolder() + u"/" + kPackLibraryFileName + kPendingRecordSuffix; }

// The names a commit imports: each distinct name once, never the library's first entry (the
// init preset) and never a name the library already holds.
WideStringArray NamesToImport(const WideStringArray& names, const LZirazoLibrary& zirazos)
{
    WideStringArray distinct;
    std::set<WideString> seen;
    for (uint32_t k = 0; k < names.GetCount(); ++k) {
        const WideString& name = *names.GetAt(k);
        if (zirazos.FindEntryByName(name) < 0 && seen.insert(name.ToUpper()).second)
            distinct.Add(name);
    }
    return distinct;
}

// A commit's record: the number of packs before it, then the presets it adds to the preset
// library (those the library did not hold before).
std::vector<WideString> CommitRecord(uint32_t packCount, const WideStringArray& names, LZirazoLibrary& zirazos)
{
    std::vector<WideString> lines{WideString::FromInt(static_cast<int32_t>(packCount))};
    for (uint32_t k = 0; k < names.GetCount(); ++k)
        if (zirazos.FindEntryByName(*names.GetAt(k)) < 0)
            lines.push_back(*names.GetAt(k));
    return lines;
}

bool ParseCount(const WideString& text, uint32_t& count)
{
    const std::string narrow = ToUtf8(text);
    const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), count);
    return error == std::errc() && end == narrow.data() + narrow.size();
}

} // namespace

bool WriteFactoryPackArchive(const WideString& path)
{
    Platform::ResourceEntry resource;
    if (!Platform::FindResource(kFactoryPackResourceType, kFactoryPackResourceName, resource) || resource.size == 0)
        return false;
    // Written beside and renamed: a half-written copy, even one a kill leaves, would be read on
    // every later first start.
    const WideString partial = path + u".part";
    if (WriteWholeFile(partial, resource.data, resource.size)
        && std::rename(ToUtf8(partial).c_str(), ToUtf8(path).c_str()) == 0)
        return true;
    std::remove(ToUtf8(partial).c_str());
    return false;
}

void LZirazoPackLibrary::Create(RCPtr<LZirazoPackLibrary>& out, IEngineApplication& application)
{
    CreateFolderPath(DocumentsFolder());
    const WideString path = DocumentsFolder() + u"/" + kPackLibraryFileName;
    const bool firstStart = !PathExists(path);
    out = RCPtr<LZirazoPackLibrary>(new LZirazoPackLibrary(application, path, kLibraryDocumentVersion));
    out->UndoInterruptedCommit();
    if (firstStart && out->GetStoredEntryCount() == 0)
        out->InstallFactoryPack();
}

void LZirazoPackLibrary::InstallFactoryPack()
{
    const WideString zip = DocumentsFolder() + u"/" + kFactoryPackFileName;
    if (!FileExists(zip))
        WriteFactoryPackArchive(zip);
    RCPtr<LPackLibaryImportData> data;
    // Neither the archive nor its pack may fit on the disk; the player hears of it either way.
    m_factoryPackMissing = Failed(ReadLibraryPackArchive(zip, data)) || CommitLibraryPackImport(data) < 0;
}

int32_t LZirazoPackLibrary::AddPack(const WideString& packName, const WideString& author,
                                    const IArray<WideString>& names)
{
    if (FindEntryByName(packName) >= 0)
        return E_INVALIDARG;
    const RCPtr<LPackDescriptor> descriptor = LPackDescriptor::Create(author, names);
    if (!descriptor)
        return E_FAIL;
    return AddEntry(packName, descriptor);
}

int32_t LZirazoPackLibrary::AddPackWithUniqueName(const WideString& packName, const WideString& author,
                                                  const IArray<WideString>& names)
{
    const int32_t added = AddPack(packName, author, names);
    if (added != E_INVALIDARG)
        return added;
    for (int32_t k = 1;; ++k) {
        const WideString candidate = WideString::Format(u"%s %d", packName.GetConstBuffer(), k);
        if (FindEntryByName(candidate) >= 0)
            continue;
        const RCPtr<LPackDescriptor> descriptor = LPackDescriptor::Create(author, names);
        if (!descriptor)
            return E_FAIL;
        const int32_t result = AddEntry(candidate, descriptor);
        if (result != E_INVALIDARG)
            return result;
    }
}

int32_t LZirazoPackLibrary::CommitLibraryPackImport(RCPtr<LPackLibaryImportData>& data)
{
    const RCPtr<LZirazoLibrary> zirazos = LibrarianLibraries::GetZirazoLibrary();
    if (!data || !data->GetDescriptor() || !zirazos) {
        data = nullptr;
        return E_FAIL;
    }
    const ConstRCPtr<LPackDescriptor> descriptor = data->GetDescriptor();
    const WideStringArray& names = descriptor->GetZirazoNames();
    // Until the pack is saved, a kill undoes the whole commit at the next start.
    PendingOperationRecord record;
    record.Start(RecordPath(), CommitRecord(GetStoredEntryCount(), NamesToImport(names, *zirazos), *zirazos));
    if (ImportNewPackZirazos(*zirazos, *data) != 0) {
        // Not a kill: what was imported before the failure stays.
        record.Finish();
        data = nullptr;
        return E_FAIL;
    }
    const int32_t added = AddPackWithUniqueName(data->GetPackName(), descriptor->GetAuthor(), names);
    record.Finish();
    data = nullptr;
    return added;
}

int32_t LZirazoPackLibrary::ImportNewPackZirazos(LZirazoLibrary& zirazos, const LPackLibaryImportData& data)
{
    if (!data.GetDescriptor())
        return -1;
    // A pack repeats names freely; the preset library takes each name once.
    const WideStringArray names = NamesToImport(data.GetDescriptor()->GetZirazoNames(), zirazos);
    LZirazoLibrary::BulkImport bulk(zirazos, names);
    int32_t failed = 0;
    for (uint32_t k = 0; k < names.GetCount(); ++k) {
        const LPackLibaryImportData::ZirazoBytes* file = data.GetZirazoFile(*names.GetAt(k));
        if (file == nullptr || zirazos.ImportZirazoBytes(*names.GetAt(k), *file) < 0)
            ++failed;
    }
    return bulk.Commit() >= 0 ? failed : -1;
}

void LZirazoPackLibrary::UndoInterruptedCommit()
{
    const WideString path = RecordPath();
    const std::vector<WideString> lines = PendingOperationRecord::Read(path);
    uint32_t packsBefore = 0;
    // A record without its count, or one whose pack got saved, has nothing left to undo.
    if (!lines.empty() && ParseCount(lines.front(), packsBefore) && GetStoredEntryCount() <= packsBefore) {
        const RCPtr<LZirazoLibrary> zirazos = LibrarianLibraries::GetZirazoLibrary();
        if (!zirazos)
            return; // kept for a start that has the preset library
        zirazos->BeginBulkUpdate();
        for (size_t k = 1; k < lines.size(); ++k) {
            RCPtr<LZirazoDescriptor> removed;
            zirazos->RemoveEntry(lines[k], removed);
        }
        if (zirazos->EndBulkUpdate() < 0)
            return; // tried again at the next start
    }
    PendingOperationRecord::Remove(path);
}

RCPtr<LNotificationCenter> LZirazoPackLibrary::GetNotificationCenter()
{
    return GetNamedNotificationCenter(kPackLibraryCenterName);
}

} // namespace KX
