#include "Panel/Engine/Librarian/ZirazoPackLibrary.h"

#include "KXFramework/Platform/ResourceTable.h"
#include "KXFramework/Utilities/Storage/KXFile.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "Panel/Engine/Librarian/LibrarianLibraries.h"
#include "Panel/Engine/Librarian/PackArchive.h"
#include "Panel/Engine/Librarian/ZirazoLibrary.h"

#include <cstdio>
#include <set>
#include <string>

namespace KX {

namespace {

WideString DocumentsFolder() { return GetApplicationFolder(IEngineApplication::kDocumentsProductFolder); }

} // namespace

bool WriteFactoryPackArchive(const WideString& path)
{
    Platform::ResourceEntry resource;
    if (!Platform::FindResource(kFactoryPackResourceType, kFactoryPackResourceName, resource) || resource.size == 0)
        return false;
    // A half-written copy would be read on every later first start: the file layer removes it.
    return WriteWholeFile(path, resource.data, resource.size);
}

void LZirazoPackLibrary::Create(RCPtr<LZirazoPackLibrary>& out)
{
    CreateFolderPath(DocumentsFolder());
    const WideString path = DocumentsFolder() + u"/" + kPackLibraryFileName;
    const bool firstStart = !PathExists(path);
    out = RCPtr<LZirazoPackLibrary>(new LZirazoPackLibrary(path, kLibraryDocumentVersion));
    if (firstStart && out->GetStoredEntryCount() == 0)
        out->InstallFactoryPack();
}

void LZirazoPackLibrary::InstallFactoryPack()
{
    const WideString zip = DocumentsFolder() + u"/" + kFactoryPackFileName;
    if (!FileExists(zip))
        WriteFactoryPackArchive(zip);
    RCPtr<LPackLibaryImportData> data;
    if (Succeeded(ReadLibraryPackArchive(zip, data)))
        CommitLibraryPackImport(data);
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
    // A pack repeats names freely; the preset library takes each name once.
    std::set<WideString> imported;
    for (uint32_t k = 0; k < names.GetCount(); ++k) {
        const WideString& name = *names.GetAt(k);
        if (name == kInitZirazoName || !imported.insert(name.ToUpper()).second)
            continue;
        if (zirazos->ImportZirazoFile(name, data->GetZirazoFilePath(name)) < 0) {
            data = nullptr;
            return E_FAIL;
        }
    }
    const int32_t added = AddPackWithUniqueName(data->GetPackName(), descriptor->GetAuthor(), names);
    data = nullptr;
    return added;
}

RCPtr<LNotificationCenter> LZirazoPackLibrary::GetNotificationCenter()
{
    return GetNamedNotificationCenter(kPackLibraryCenterName);
}

} // namespace KX
