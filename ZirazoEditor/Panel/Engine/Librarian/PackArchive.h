#pragma once
// Pack archives: a ZIP file holding one preset file per distinct preset of a pack, each under the
// bare name "<preset>.varnbrevandel", and the manifest "libraryInfo.brevandelLibrary" (the
// variant blob of [uint32 1, pack name, pack descriptor]). Importing is two phases: the archive
// is read and checked in an extraction folder, then committed into the libraries.

#include "Panel/Engine/Librarian/PackDescriptor.h"

#include <map>
#include <vector>

namespace KX {

inline constexpr WideChar kPackManifestName[] = u"libraryInfo.brevandelLibrary";
inline constexpr WideChar kPackImportFolderName[] = u"tmpLibImportExtract";

struct PackArchiveManifest {
    uint32_t m_version = 1;
    WideString m_packName;
    ConstRCPtr<LPackDescriptor> m_descriptor;

    // Empty when there is no descriptor.
    VariantFast ToVariant() const;
    // The variant blob, or nothing when there is no descriptor.
    std::vector<uint8_t> ToBlob() const;
    // S_OK, or E_FAIL for anything but a manifest holding a complete pack.
    static HRESULT FromBlob(const uint8_t* data, uint32_t size, PackArchiveManifest& out);
};

// Deletes its folder, with everything in it, when the last reference goes.
class LAutoRemoveFolder : public virtual LRefCountedObject {
public:
    explicit LAutoRemoveFolder(const WideString& folder) : m_folder(folder) {}

    const WideString& GetFolder() const { return m_folder; }

protected:
    ~LAutoRemoveFolder() override;

private:
    WideString m_folder;
};

// The result of reading an archive: the checked, extracted files, which stay until the last
// reference goes.
class LPackLibaryImportData : public LAutoRemoveFolder {
public:
    LPackLibaryImportData(const WideString& folder, const WideString& packName,
                          const ConstRCPtr<LPackDescriptor>& descriptor,
                          std::map<WideString, WideString> zirazoFiles)
        : LAutoRemoveFolder(folder), m_packName(packName), m_descriptor(descriptor),
          m_zirazoFiles(std::move(zirazoFiles))
    {
    }

    const WideString& GetPackName() const { return m_packName; }
    const ConstRCPtr<LPackDescriptor>& GetDescriptor() const { return m_descriptor; }
    // The extracted preset file of a name the pack holds (matched ignoring letter case, as the
    // library matches names); empty for any other name.
    WideString GetZirazoFilePath(const WideString& name) const;

private:
    ~LPackLibaryImportData() override = default;

    WideString m_packName;
    ConstRCPtr<LPackDescriptor> m_descriptor;
    std::map<WideString, WideString> m_zirazoFiles; // upper-cased name -> extracted file
};

// S_OK; E_INVALIDARG when no pack has the name; E_FAIL when a library is missing, a preset of the
// pack is not in the preset library or has no file (nothing is written then), or the writer fails.
HRESULT ExportLibraryPackArchive(const WideString& packName, const WideString& archivePath);

// S_OK with the import data; E_INVALIDARG when no file is at the path; E_FAIL for an archive that
// is damaged, holds anything but bare entry names the manifest accounts for, or names a preset
// that is not a file name or has no file. Only the extraction folder is ever written, and it is
// emptied first and removed on failure.
HRESULT ReadLibraryPackArchive(const WideString& archivePath, RCPtr<LPackLibaryImportData>& out);

// False for entry names that would not stay a plain file in the extraction folder.
bool IsBarePackEntryName(const NarrowString& name);

} // namespace KX
