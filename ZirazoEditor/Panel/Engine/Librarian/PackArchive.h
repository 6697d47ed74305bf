#pragma once
// Pack archives: a ZIP file holding one preset file per distinct preset of a pack, each under the
// bare name "<preset>.varnbrevandel", and the manifest "libraryInfo.brevandelLibrary" (the
// variant blob of [uint32 1, pack name, pack descriptor]). Importing is two phases: the archive
// is read and checked in memory, then committed into the libraries.

#include "Panel/Engine/Librarian/PackDescriptor.h"

#include <cstdint>
#include <map>
#include <vector>

namespace KX {

inline constexpr WideChar kPackManifestName[] = u"libraryInfo.brevandelLibrary";
// Where earlier versions extracted an archive; a read removes what one of them left there.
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

// The result of reading an archive: the pack and the checked bytes of each preset file it holds.
// Where a preset must be entered from a file, the file is written on demand into the import's own
// temporary folder, which goes when the object is released.
class LPackLibaryImportData : public virtual LRefCountedObject {
public:
    using ZirazoBytes = std::vector<uint8_t>;

    LPackLibaryImportData(const WideString& packName, const ConstRCPtr<LPackDescriptor>& descriptor,
                          std::map<WideString, ZirazoBytes> zirazoFiles)
        : m_packName(packName), m_descriptor(descriptor), m_zirazoFiles(std::move(zirazoFiles))
    {
    }

    const WideString& GetPackName() const { return m_packName; }
    const ConstRCPtr<LPackDescriptor>& GetDescriptor() const { return m_descriptor; }
    // The preset file of a name the pack holds (matched ignoring letter case, as the library
    // matches names); null for any other name.
    const ZirazoBytes* GetZirazoFile(const WideString& name) const;
    // The preset file of a name the pack holds, written anew as "<name>.varnbrevandel" into the
    // import's temporary folder; empty for any other name or when the file cannot be written.
    WideString GetZirazoFilePath(const WideString& name);

private:
    ~LPackLibaryImportData() override;

    WideString m_packName;
    WideString m_folder; // the temporary folder, once made
    ConstRCPtr<LPackDescriptor> m_descriptor;
    std::map<WideString, ZirazoBytes> m_zirazoFiles; // upper-cased name -> the preset file's bytes
};

// S_OK; E_INVALIDARG when no pack has the name; E_FAIL when a library is missing, a preset of the
// pack is not in the preset library or has no file (nothing is written then), or the writer fails.
HRESULT ExportLibraryPackArchive(const WideString& packName, const WideString& archivePath);

// S_OK with the import data; E_INVALIDARG when no file is at the path; E_FAIL for an archive that
// cannot be read, is damaged, holds anything but bare entry names the manifest accounts for, or
// names a preset that is not a file name or has no file. Nothing is written, except that the
// extraction folder of an earlier version goes.
HRESULT ReadLibraryPackArchive(const WideString& archivePath, RCPtr<LPackLibaryImportData>& out);
// The same for the archive's bytes, without the existence test.
HRESULT ReadLibraryPackArchiveBytes(const std::vector<uint8_t>& archive, RCPtr<LPackLibaryImportData>& out);

// False for entry names that would not stay a plain file name.
bool IsBarePackEntryName(const NarrowString& name);

} // namespace KX
