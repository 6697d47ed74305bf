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

#include <cstdio>
#include <set>
#include <string>

namespace KX {

namespace {

// A pack names at most 256 presets, and the manifest comes beside them.
constexpr size_t kMaxPackEntryCount = kPackZirazoCount + 1;

WideString DocumentsFolder() { return GetApplicationFolder(IEngineApplication::kDocumentsProductFolder); }

WideString ZirazoFileName(const WideString& name) { return name + kZirazoFileExtension; }

// Far above any preset file, and small enough that a hostile archive cannot fill the memory.
constexpr size_t kMaxPackEntrySize = size_t{16} << 20;

// The entries of the archive by upper-cased name, or false when it cannot be read or holds a name
// that is no bare file name. Two entries of one name (letter case aside) are refused as well: an
// export writes each preset once, and which of the two the player meant cannot be known.
bool ReadEntries(const std::vector<uint8_t>& archive, std::map<WideString, ZipEntryBytes>& entries)
{
    std::vector<ZipEntryBytes> read;
    if (Failed(ReadZipArchiveEntries(archive, ZipReadLimits{kMaxPackEntryCount, kMaxPackEntrySize}, read)))
        return false;
    for (ZipEntryBytes& entry : read) {
        if (!IsBarePackEntryName(NarrowString(entry.m_name.c_str())) || entry.m_name.find('\0') != std::string::npos)
            return false;
        const WideString key = FromUtf8(entry.m_name).ToUpper();
        if (!entries.emplace(key, std::move(entry)).second)
            return false;
    }
    return true;
}

// Takes the file of each preset the manifest names out of the entries; false when one is missing
// or the archive holds an entry nothing accounts for.
bool TakeZirazoFiles(std::map<WideString, ZipEntryBytes>& entries, const WideStringArray& names,
                     std::map<WideString, LPackLibaryImportData::ZirazoBytes>& files)
{
    for (uint32_t k = 0; k < names.GetCount(); ++k) {
        const WideString& name = *names.GetAt(k);
        if (!IsValidZirazoName(name))
            return false;
        const WideString key = name.ToUpper();
        if (files.count(key) != 0)
            continue;
        const auto found = entries.find(ZirazoFileName(name).ToUpper());
        if (found == entries.end())
            return false;
        files[key] = std::move(found->second.m_bytes);
        entries.erase(found);
    }
    return entries.empty();
}

// The import data whose temporary folders are alive; a read clears the extraction folder only
// when there are none.
uint32_t g_liveImportFolders = 0;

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

const LPackLibaryImportData::ZirazoBytes* LPackLibaryImportData::GetZirazoFile(const WideString& name) const
{
    const auto found = m_zirazoFiles.find(name.ToUpper());
    return found != m_zirazoFiles.end() ? &found->second : nullptr;
}

LPackLibaryImportData::~LPackLibaryImportData()
{
    if (!m_folder.IsEmpty()) {
        DeleteFolder(m_folder);
        --g_liveImportFolders;
    }
}

WideString LPackLibaryImportData::GetZirazoFilePath(const WideString& name)
{
    const ZirazoBytes* bytes = GetZirazoFile(name);
    if (bytes == nullptr || !IsValidZirazoName(name))
        return WideString();
    if (m_folder.IsEmpty()) {
        // A folder of its own under the extraction folder, which the next read clears of what a
        // killed process left.
        static uint32_t counter = 0;
        const WideString parent = DocumentsFolder() + u"/" + kPackImportFolderName;
        CreateFolderPath(parent);
        for (uint32_t tries = 0; tries < 1000 && m_folder.IsEmpty(); ++tries) {
            const WideString candidate = parent + u"/" + WideString::FromInt(static_cast<int32_t>(++counter));
            if (!PathExists(candidate) && Succeeded(CreateFolderPath(candidate)))
                m_folder = candidate;
        }
        if (m_folder.IsEmpty())
            return WideString();
        ++g_liveImportFolders;
    }
    const WideString path = m_folder + u"/" + ZirazoFileName(name);
    return WriteWholeFile(path, bytes->data(), bytes->size()) ? path : WideString();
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
    const WideString leftover = DocumentsFolder() + u"/" + kPackImportFolderName;
    if (g_liveImportFolders == 0 && PathExists(leftover))
        DeleteFolder(leftover);
    std::vector<uint8_t> archive;
    if (!ReadWholeFile(archivePath, archive))
        return E_FAIL;
    return ReadLibraryPackArchiveBytes(archive, out);
}

HRESULT ReadLibraryPackArchiveBytes(const std::vector<uint8_t>& archive, RCPtr<LPackLibaryImportData>& out)
{
    out = nullptr;
    std::map<WideString, ZipEntryBytes> entries;
    if (!ReadEntries(archive, entries))
        return E_FAIL;
    const auto manifestEntry = entries.find(WideString(kPackManifestName).ToUpper());
    PackArchiveManifest manifest;
    if (manifestEntry == entries.end()
        || Failed(PackArchiveManifest::FromBlob(manifestEntry->second.m_bytes.data(),
                                                static_cast<uint32_t>(manifestEntry->second.m_bytes.size()), manifest)))
        return E_FAIL;
    entries.erase(manifestEntry);
    std::map<WideString, LPackLibaryImportData::ZirazoBytes> files;
    if (!TakeZirazoFiles(entries, manifest.m_descriptor->GetZirazoNames(), files))
        return E_FAIL;
    out = RCPtr<LPackLibaryImportData>(new LPackLibaryImportData(manifest.m_packName, manifest.m_descriptor, std::move(files)));
    return S_OK;
}

} // namespace KX
