#pragma once
// Packing files into a ZIP archive and unpacking one into a folder, over minizip and zlib.
// Entries are deflated at the fastest level and carry only their name and DOS time.

#include "KXFramework/ObjectBase/Pair.h"
#include "KXFramework/Utilities/Storage/IArray.h"
#include "KXFramework/Utilities/Storage/StringT.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace KX {

// One entry to pack: the source file on disk, then the entry's name in the archive.
using ZipSourceList = IArray<Pair<WideString, WideString>>;

// S_OK when every file was packed and the archive closed; E_FAIL otherwise.
HRESULT CreateZipArchive(const WideString& archivePath, const ZipSourceList& files);

// Unpacks every entry below the target folder. E_INVALIDARG when the archive path is longer than
// 255 characters or no file is there; E_FAIL when any entry fails. An archive holding any entry
// name that could land outside the target (absolute, a drive prefix, an empty, "." or ".."
// component, "\" counting as "/") is refused before anything is written.
HRESULT ExtractZipArchive(const WideString& archivePath, const WideString& targetFolder, const WideString& password);

// Unpacks the current entry of an open unzip handle (an unzFile). Returns minizip's codes:
// 0, -1 short write, -102 target folder missing, -103 unsafe entry name, -104 folder or
// destination not made, or the failing minizip call's code (-105 for a check-sum mismatch).
int ExtractZipEntry(void* unzipHandle, const WideString& targetFolder, bool createFolders, const char* password);

// One entry of an archive read into memory: its name as stored (UTF-8) and its inflated bytes.
struct ZipEntryBytes {
    std::string m_name;
    std::vector<uint8_t> m_bytes;
};

// Limits that keep a damaged or hostile archive from filling the memory.
struct ZipReadLimits {
    size_t m_maxEntryCount = 0;
    size_t m_maxEntrySize = 0;
};

// Reads every entry of an archive held in memory, in archive order, checking each one's check sum.
// S_OK; E_FAIL for an archive that is damaged, holds more entries or a larger entry than the limits
// allow, or is encrypted. The entries are left empty on failure.
HRESULT ReadZipArchiveEntries(const std::vector<uint8_t>& archive, const ZipReadLimits& limits,
                              std::vector<ZipEntryBytes>& entries);

// True when an archive entry name stays inside the folder it is unpacked to.
bool IsSafeZipEntryName(const NarrowString& name);

} // namespace KX
