#include "Panel/Engine/Librarian/PackArchive.h"

#include "KXFramework/Utilities/Storage/Array.h"
#include "KXFramework/Utilities/Storage/KXFile.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "KXFramework/Utilities/Storage/ZipArchive.h"
#include "Panel/Engine/EngineApplication.h"
#include "Panel/Engine/Librarian/LibrarianLibraries.h"
#include "Panel/Engine/Librarian/ZirazoLibrary.h"
#include "Panel/Engine/Librarian/ZirazoPackLibrary.h"
#include "Panel/Engine/Librarian/ZirazoText.h"
#include "Panel/UI/DriverCommon/ZirazoManager.h"

#include <minizip/unzip.h>

#include <cstdio>
#include <set>
#include <string>

namespace KX {

namespace {

// A pack names at most 256 presets, and the manifest comes beside them.
constexpr uLong kMaxPackEntryCount = kPackZirazoCount + 1;

WideString DocumentsFolder() { return GetApplicationFolder(IEngineApplication::kDocumentsProductFolder); }

// Every entry name of the archive, or false when it cannot be listed or holds more entries than
// a pack archive can.
bool ListEntryNames(const WideString& archivePath, std::vector<std::string>& names)
{
    unzFile archive = unzOpen(ToUtf8(archivePath).c_str());
    if (archive == nullptr)
        return false;
    unz_global_info global{};
    bool listed = unzGetGlobalInfo(archive, &global) == UNZ_OK && global.number_entry <= kMaxPackEntryCount;
    for (uLong entry = 0; listed && entry < global.number_entry; ++entry) {
        char name[1024];
        unz_file_info info{};
        listed = unzGetCurrentFileInfo(archive, &info, name, sizeof name, nullptr, 0, nullptr, 0) == UNZ_OK
                 && info.size_filename < sizeof name;
        if (listed)
            names.emplace_back(name, info.size_filename);
        if (listed && entry + 1 < global.number_entry)
            listed = unzGoToNextFile(archive) == UNZ_OK;
    }
    unzClose(archive);
    return listed;
}

WideString ZirazoFileName(const WideString& name) { return name + kZirazoFileExtension; }

// Extraction puts the entry E of a bare name at folder/E/E.
WideString ExtractedPath(const WideString& folder, const WideString& entry) { return folder + u"/" + entry + u"/" + entry; }

// Removes the extraction folder unless the import data took it over.
class ExtractionFolderCleanup {
public:
    explicit ExtractionFolderCleanup(const WideString& folder) : m_folder(folder) {}
    ~ExtractionFolderCleanup()
    {
        if (!m_kept && PathExists(m_folder))
            DeleteFolder(m_folder);
    }
    ExtractionFolderCleanup(const ExtractionFolderCleanup&) = delete;
    ExtractionFolderCleanup& operator=(const ExtractionFolderCleanup&) = delete;
    void Keep() { m_kept = true; }

private:
    WideString m_folder;
    bool m_kept = false;
};

} // namespace

VariantFast PackArchiveManifest::ToVariant() const
{
    VariantFast out;
    if (!m_descriptor)
        return out;
    VariantFast elements[3];
    elements[0].Set(m_version);
    elements[1] = MakeZirazoText(m_packName);
    if (Failed(m_descriptor->ToVariant(elements[2])))
        return out;
    out.SetArray(elements, 3);
    return out;
}

std::vector<uint8_t> PackArchiveManifest::ToBlob() const
{
    const VariantFast value = ToVariant();
    if (!value.IsArray() || value.GetElementCount() != 3)
        return {};
    std::vector<uint8_t> blob(value.GetSerializedSize());
    if (value.Serialize(blob.data(), static_cast<uint32_t>(blob.size())) < 0)
        return {};
    return blob;
}

HRESULT PackArchiveManifest::FromBlob(const uint8_t* data, uint32_t size, PackArchiveManifest& out)
{
    VariantFast value;
    if (Failed(value.Deserialize(data, size)) || !value.IsArray() || value.GetElementCount() != 3)
        return E_FAIL;
    out.m_version = value.GetElement(0).GetUInt32();
    out.m_packName = ZirazoTextOf(value.GetElement(1));
    out.m_descriptor = LPackDescriptor::FromVariant(value.GetElement(2));
    return out.m_descriptor ? S_OK : E_FAIL;
}

LAutoRemoveFolder::~LAutoRemoveFolder()
{
    if (!m_folder.IsEmpty() && PathExists(m_folder))
        DeleteFolder(m_folder);
}

WideString LPackLibaryImportData::GetZirazoFilePath(const WideString& name) const
{
    const auto found = m_zirazoFiles.find(name.ToUpper());
    return found != m_zirazoFiles.end() ? found->second : WideString();
}

bool IsBarePackEntryName(const NarrowString& name)
{
    const std::string text(name.GetConstBuffer(), name.GetLength());
    return !text.empty() && text != "." && text != ".." && text.find_first_of(std::string("/\\:\0", 4)) == std::string::npos;
}

HRESULT ExportLibraryPackArchive(const WideString& packName, const WideString& archivePath)
{
    const RCPtr<LZirazoPackLibrary> packs = LibrarianLibraries::GetPackLibrary();
    const RCPtr<LZirazoLibrary> zirazos = LibrarianLibraries::GetZirazoLibrary();
    if (!packs || !zirazos)
        return E_FAIL;
    const int32_t index = packs->FindEntryByName(packName);
    if (index < 0)
        return E_INVALIDARG;
    const auto entry = packs->GetAt(static_cast<uint32_t>(index));
    if (!entry || !entry->GetDescriptor())
        return E_FAIL;
    const PackArchiveManifest manifest{1, entry->GetName(), entry->GetDescriptor()};
    const std::vector<uint8_t> blob = manifest.ToBlob();
    if (blob.empty())
        return E_FAIL;

    // A slot names its preset as the library does, ignoring letter case; the entry knows the file.
    Array<Pair<WideString, WideString>> files;
    std::set<WideString> listed;
    const WideStringArray& names = entry->GetDescriptor()->GetZirazoNames();
    for (uint32_t k = 0; k < names.GetCount(); ++k) {
        const int32_t found = zirazos->FindEntryByName(*names.GetAt(k));
        const auto zirazo = zirazos->GetAt(found < 0 ? zirazos->GetCount() : static_cast<uint32_t>(found));
        if (!zirazo || !zirazo->GetDescriptor() || !FileExists(zirazo->GetDescriptor()->GetFilePath()))
            return E_FAIL;
        const WideString& path = zirazo->GetDescriptor()->GetFilePath();
        if (listed.insert(path).second)
            files.Add(Pair<WideString, WideString>{path, ZirazoFileName(zirazo->GetName())});
    }

    CreateFolderPath(DocumentsFolder());
    const WideString manifestPath = DocumentsFolder() + u"/" + kPackManifestName;
    if (!WriteWholeFile(manifestPath, blob.data(), blob.size())) {
        RemoveFile(manifestPath);
        return E_FAIL;
    }
    files.Add(Pair<WideString, WideString>{manifestPath, WideString(kPackManifestName)});
    // Written beside the target and renamed over it, so a failed export leaves no half archive and
    // never destroys a file that was there before.
    const WideString partial = archivePath + u".part";
    const HRESULT written = CreateZipArchive(partial, files);
    RemoveFile(manifestPath);
    if (Failed(written) || std::rename(ToUtf8(partial).c_str(), ToUtf8(archivePath).c_str()) != 0) {
        RemoveFile(partial);
        return E_FAIL;
    }
    return S_OK;
}

HRESULT ReadLibraryPackArchive(const WideString& archivePath, RCPtr<LPackLibaryImportData>& out)
{
    out = nullptr;
    if (!FileExists(archivePath))
        return E_INVALIDARG;
    const WideString folder = DocumentsFolder() + u"/" + kPackImportFolderName;
    // Whatever an earlier import left there must never be taken for part of this archive.
    if (PathExists(folder) && Failed(DeleteFolder(folder)))
        return E_FAIL;
    if (Failed(CreateFolderPath(folder)))
        return E_FAIL;
    // Holds the folder from here on, so that every failure below removes it.
    ExtractionFolderCleanup cleanup(folder);

    std::vector<std::string> entries;
    if (!ListEntryNames(archivePath, entries))
        return E_FAIL;
    for (const std::string& name : entries)
        if (!IsBarePackEntryName(NarrowString(name.c_str())))
            return E_FAIL;
    if (Failed(ExtractZipArchive(archivePath, folder, WideString())))
        return E_FAIL;

    std::vector<uint8_t> blob;
    PackArchiveManifest manifest;
    const WideString manifestPath = ExtractedPath(folder, kPackManifestName);
    if (!FileExists(manifestPath) || !ReadWholeFile(manifestPath, blob)
        || Failed(PackArchiveManifest::FromBlob(blob.data(), static_cast<uint32_t>(blob.size()), manifest)))
        return E_FAIL;

    // Each entry must be the manifest or the file of a preset the manifest names.
    std::map<WideString, WideString> entryByName; // upper-cased entry name -> entry name
    for (const std::string& name : entries) {
        const WideString wide = FromUtf8(name);
        entryByName[wide.ToUpper()] = wide;
    }
    std::map<WideString, WideString> zirazoFiles;
    std::set<WideString> used{WideString(kPackManifestName).ToUpper()};
    const WideStringArray& names = manifest.m_descriptor->GetZirazoNames();
    for (uint32_t k = 0; k < names.GetCount(); ++k) {
        const WideString& name = *names.GetAt(k);
        if (!IsValidZirazoName(name))
            return E_FAIL;
        const WideString key = ZirazoFileName(name).ToUpper();
        const auto found = entryByName.find(key);
        if (found == entryByName.end() || !FileExists(ExtractedPath(folder, found->second)))
            return E_FAIL;
        used.insert(key);
        zirazoFiles[name.ToUpper()] = ExtractedPath(folder, found->second);
    }
    for (const auto& [key, name] : entryByName)
        if (used.count(key) == 0)
            return E_FAIL;
    out = RCPtr<LPackLibaryImportData>(
        new LPackLibaryImportData(folder, manifest.m_packName, manifest.m_descriptor, std::move(zirazoFiles)));
    cleanup.Keep();
    return S_OK;
}

} // namespace KX
