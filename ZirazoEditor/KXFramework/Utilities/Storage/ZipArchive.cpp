/*
 * Packs disk files into a ZIP archive, unpacks an archive below a folder, and inflates an archive
 * held in memory into a list of named byte arrays. Packing and unpacking stream each entry through
 * one 64 KiB buffer per call, while the memory path gives minizip a set of callbacks over a byte
 * vector. The minizip handle carries a current entry that the helpers share, so positioning,
 * opening, reading and closing must happen in that order. Unpacking walks the archive twice: first
 * over the names alone, then over the data, so a refused name stops the work before a file is
 * created.
 */
#include "KXFramework/Utilities/Storage/ZipArchive.h"

#include "KXFramework/Platform/Files/PosixFiles.h"
#include "KXFramework/Utilities/Storage/KXFile.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace KX {

namespace {

// Also serves as the size of the name buffers. A ZIP name length is a 16-bit field, at most 65535,
// so even the longest name leaves room for the terminator that minizip adds.
constexpr uint32_t kTransferSize = 65536;
constexpr int kUnsafeEntryName = UNZ_BADZIPFILE;

// Packs the date into the high 16 bits and the time into the low 16. For 2024-03-15 13:45:30 the
// date is 44<<9 | 3<<5 | 15 = 0x586F and the time 13<<11 | 45<<5 | 15 = 0x6DAF, giving 0x586F6DAF.
// Seconds are stored halved, so an odd second is rounded down. Years count from 1980, so an
// earlier or unreadable time gives 0.
uint32_t DosDateTime(const WideString& path)
{
    Platform::LocalTime time;
    if (Platform::GetModificationTime(ToUtf8(path), time) != 0 || time.year < 1980)
        return 0;
    const uint32_t date = static_cast<uint32_t>(((time.year - 1980) << 9) | (time.month << 5) | time.day);
    const uint32_t clock = static_cast<uint32_t>((time.hour << 11) | (time.minute << 5) | (time.second / 2));
    return (date << 16) | clock;
}

// Reverses the packing in DosDateTime: 0x586F6DAF gives back 2024-03-15 13:45:30. The seconds are
// always even, since five bits hold only half their range.
Platform::LocalTime FromDosDateTime(uint32_t value)
{
    Platform::LocalTime time;
    const uint32_t date = value >> 16, clock = value & 0xFFFF;
    time.year = static_cast<int>((date >> 9) + 1980);
    time.month = static_cast<int>((date >> 5) & 0x0F);
    time.day = static_cast<int>(date & 0x1F);
    time.hour = static_cast<int>(clock >> 11);
    time.minute = static_cast<int>((clock >> 5) & 0x3F);
    time.second = static_cast<int>((clock & 0x1F) * 2);
    return time;
}

// Leaves the entry open when it returns. minizip finishes an open entry when the next one is
// started or when the archive is closed, so the caller must always reach zipClose.
bool PackOne(zipFile archive, const Pair<WideString, WideString>& entry, std::vector<char>& buffer)
{
    zip_fileinfo info{};
    info.dosDate = DosDateTime(entry.m_first);
    const std::string name = ToUtf8(entry.m_second);
    // The negative window bits ask zlib for raw deflate data without its own header, which is the
    // form ZIP entries use.
    if (zipOpenNewFileInZip3(archive, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                             Z_DEFLATED, 1, 0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0) != ZIP_OK)
        return false;
    File source;
    if (source.Open(entry.m_first, WideString(), kFileRead) != S_OK)
        return false;
    for (;;) {
        const int32_t count = source.Read(buffer.data(), kTransferSize, -1);
        if (count > 0 && zipWriteInFileInZip(archive, buffer.data(), static_cast<unsigned>(count)) != ZIP_OK)
            return false;
        if (count < static_cast<int32_t>(kTransferSize))
            return true;
    }
}

// Entries that name folders ("dir/") carry no data of their own; their files make the folders.
bool IsFolderEntry(const std::string& name)
{
    return !name.empty() && (name.back() == '/' || name.back() == '\\');
}

std::string ForwardSlashes(std::string name)
{
    for (char& c : name)
        if (c == '\\')
            c = '/';
    return name;
}

// Moves the archive's current entry while checking, then returns it to the first one.
// ExtractZipArchive starts its loop without positioning the handle and relies on that.
bool AllEntryNamesSafe(unzFile archive)
{
    std::vector<char> name(kTransferSize);
    for (int status = unzGoToFirstFile(archive); status == UNZ_OK; status = unzGoToNextFile(archive)) {
        unz_file_info info{};
        if (unzGetCurrentFileInfo(archive, &info, name.data(), kTransferSize, nullptr, 0, nullptr, 0) != UNZ_OK)
            return false;
        if (!IsSafeZipEntryName(NarrowString(name.data())))
            return false;
    }
    return unzGoToFirstFile(archive) == UNZ_OK;
}

// Reads until minizip reports 0 bytes, because the check sum is compared on close only for an
// entry read to its end. A negative result is minizip's own code, while -1 means the destination
// took fewer bytes than offered.
int CopyEntryData(unzFile archive, File& destination, std::vector<char>& buffer)
{
    for (;;) {
        const int count = unzReadCurrentFile(archive, buffer.data(), kTransferSize);
        if (count < 0)
            return count;
        if (count == 0)
            return UNZ_OK;
        if (destination.Write(buffer.data(), static_cast<uint32_t>(count), -1) != count)
            return -1;
    }
}

// minizip reads an archive held in memory through these; the stream is the cursor itself.
struct MemoryArchive {
    const std::vector<uint8_t>* m_bytes = nullptr;
    ZPOS64_T m_position = 0;
};

// The opaque pointer is the MemoryArchive set in MemoryAccess, and it comes back as the stream.
// The file name is ignored, and a mode without reading is refused.
voidpf ZCALLBACK OpenMemory(voidpf opaque, const void*, int mode)
{
    return (mode & ZLIB_FILEFUNC_MODE_READ) != 0 ? opaque : nullptr;
}

// Returns fewer bytes than asked near the end: with 100 bytes and the position at 90, a request
// for 20 copies 10 and leaves the position at 100.
uLong ZCALLBACK ReadMemory(voidpf, voidpf stream, void* buffer, uLong size)
{
    auto& archive = *static_cast<MemoryArchive*>(stream);
    const ZPOS64_T left = archive.m_position < archive.m_bytes->size() ? archive.m_bytes->size() - archive.m_position : 0;
    const uLong count = static_cast<uLong>(std::min<ZPOS64_T>(size, left));
    // minizip asks for 0 bytes at the end of a damaged entry, with a null buffer; memcpy may not see it.
    if (count == 0)
        return 0;
    std::memcpy(buffer, archive.m_bytes->data() + archive.m_position, count);
    archive.m_position += count;
    return count;
}

uLong ZCALLBACK WriteNothing(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T ZCALLBACK TellMemory(voidpf, voidpf stream) { return static_cast<MemoryArchive*>(stream)->m_position; }

// Unsigned wrap-around makes negative offsets work: with 100 bytes, an offset of 2^64 - 22 from
// the end lands on 78. A step before the start wraps to a huge target and is refused by the same
// test as one past the end.
long ZCALLBACK SeekMemory(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto& archive = *static_cast<MemoryArchive*>(stream);
    const ZPOS64_T size = archive.m_bytes->size();
    ZPOS64_T base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        base = archive.m_position;
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        base = size;
    else if (origin != ZLIB_FILEFUNC_SEEK_SET)
        return -1;
    // minizip seeks backwards from the end with a wrapped offset; only positions inside the bytes count.
    const ZPOS64_T target = base + offset;
    // A target equal to the size is allowed, since a reader finds the length by seeking to the end
    // and asking for the position.
    if (target > size)
        return -1;
    archive.m_position = target;
    return 0;
}

// Nothing is released here; the cursor and the bytes belong to the caller.
int ZCALLBACK CloseMemory(voidpf, voidpf) { return 0; }
int ZCALLBACK NoMemoryError(voidpf, voidpf) { return 0; }

// Stores the address of the cursor, so the MemoryArchive must outlive the handle opened with this
// table.
zlib_filefunc64_def MemoryAccess(MemoryArchive& archive)
{
    zlib_filefunc64_def access{};
    access.zopen64_file = OpenMemory;
    access.zread_file = ReadMemory;
    access.zwrite_file = WriteNothing;
    access.ztell64_file = TellMemory;
    access.zseek64_file = SeekMemory;
    access.zclose_file = CloseMemory;
    access.zerror_file = NoMemoryError;
    access.opaque = &archive;
    return access;
}

// The current entry, inflated and checked; false past the size limit or on any minizip error.
bool ReadCurrentEntry(unzFile archive, size_t maxSize, ZipEntryBytes& entry)
{
    // Everything in the header is tested before memory is taken for the data: the name must fit
    // with its terminator, flag bit 0 (encryption) must be clear, and the stated size must be
    // within the limit.
    unz_file_info64 info{};
    char name[1024];
    if (unzGetCurrentFileInfo64(archive, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK
        || info.size_filename >= sizeof name || (info.flag & 1) != 0 || info.uncompressed_size > maxSize)
        return false;
    entry.m_name.assign(name, info.size_filename);
    if (unzOpenCurrentFile(archive) != UNZ_OK)
        return false;
    entry.m_bytes.resize(static_cast<size_t>(info.uncompressed_size));
    // One byte more than the header promises shows an entry that is longer than it says.
    uint8_t extra = 0;
    const int count = info.uncompressed_size == 0 ? 0
                          : unzReadCurrentFile(archive, entry.m_bytes.data(), static_cast<unsigned>(entry.m_bytes.size()));
    // A negative error code turns into a huge size_t and so never equals the entry's size. The
    // result is kept in a variable so that the entry is closed below whether or not the read was
    // complete.
    const bool whole = static_cast<size_t>(count) == entry.m_bytes.size() && unzReadCurrentFile(archive, &extra, 1) == 0;
    // Closing checks the check sum of an entry read to its end.
    return unzCloseCurrentFile(archive) == UNZ_OK && whole;
}

} // namespace

// Splits the name at slashes and tests each part. A single trailing slash is left out, so "a/b/"
// yields "a" and "b", while "a//" still yields an empty part and is refused. A colon anywhere
// refuses the name, which covers drive prefixes.
bool IsSafeZipEntryName(const NarrowString& entryName)
{
    const std::string name = ForwardSlashes(std::string(entryName.GetConstBuffer(), entryName.GetLength()));
    if (name.empty() || name.front() == '/' || name.find(':') != std::string::npos)
        return false;
    size_t start = 0;
    const size_t end = IsFolderEntry(name) ? name.size() - 1 : name.size();
    // The bound is inclusive so that an empty last part is still examined: for "a//", end is 2 and
    // the second round starts at 2.
    while (start <= end) {
        size_t slash = name.find('/', start);
        if (slash == std::string::npos || slash > end)
            slash = end;
        const std::string component = name.substr(start, slash - start);
        if (component.empty() || component == "." || component == "..")
            return false;
        start = slash + 1;
    }
    return true;
}

HRESULT CreateZipArchive(const WideString& archivePath, const ZipSourceList& files)
{
    zlib_filefunc_def access;
    fill_fopen_filefunc(&access);
    zipFile archive = zipOpen2(ToUtf8(archivePath).c_str(), APPEND_STATUS_CREATE, nullptr, &access);
    if (!archive)
        return E_FAIL;
    std::vector<char> buffer(kTransferSize);
    bool packed = true;
    try {
        for (uint32_t i = 0; packed && i < files.GetCount(); ++i)
            packed = PackOne(archive, *files.GetAt(i), buffer);
    } catch (...) {
        // zipClose frees the handle, so it must run before the exception travels on.
        zipClose(archive, nullptr);
        throw;
    }
    // Closing writes the central directory, so a failure here fails the whole call even when each
    // file was packed.
    const int closed = zipClose(archive, nullptr);
    return packed && closed == ZIP_OK ? S_OK : E_FAIL;
}

HRESULT ExtractZipArchive(const WideString& archivePath, const WideString& targetFolder, const WideString& password)
{
    if (archivePath.GetLength() > 255 || !FileExists(archivePath))
        return E_INVALIDARG;
    zlib_filefunc_def access;
    fill_fopen_filefunc(&access);
    unzFile archive = unzOpen2(ToUtf8(archivePath).c_str(), &access);
    if (!archive)
        return E_FAIL;
    unz_global_info global{};
    bool extracted = unzGetGlobalInfo(archive, &global) == UNZ_OK && AllEntryNamesSafe(archive);
    // Lives across the whole loop because the entries receive a pointer into it. An empty password
    // becomes null, which minizip takes as no password.
    const std::string secret = ToUtf8(password);
    for (uLong entry = 0; extracted && entry < global.number_entry; ++entry) {
        extracted = ExtractZipEntry(archive, targetFolder, true, secret.empty() ? nullptr : secret.c_str()) == UNZ_OK;
        // The step is skipped after the last entry, where minizip would report the end of the list
        // and turn a complete extraction into a failure.
        if (extracted && entry + 1 < global.number_entry)
            extracted = unzGoToNextFile(archive) == UNZ_OK;
    }
    unzClose(archive);
    return extracted ? S_OK : E_FAIL;
}

int ExtractZipEntry(void* unzipHandle, const WideString& targetFolder, bool createFolders, const char* password)
{
    unzFile archive = static_cast<unzFile>(unzipHandle);
    if (!FolderExists(targetFolder))
        return UNZ_PARAMERROR;
    std::vector<char> buffer(kTransferSize);
    unz_file_info info{};
    int result = unzGetCurrentFileInfo(archive, &info, buffer.data(), kTransferSize, nullptr, 0, nullptr, 0);
    if (result != UNZ_OK)
        return result;
    const std::string rawName(buffer.data());
    // Checked here as well because this function can be called directly with an open handle. The
    // code returned equals minizip's bad-archive code, so the two cases look alike to the caller.
    if (!IsSafeZipEntryName(NarrowString(rawName.c_str())))
        return kUnsafeEntryName;
    const WideString name = FromUtf8(ForwardSlashes(rawName));
    WideString destination = targetFolder;
    if (!EndsWithBackslash(destination))
        destination += u'/';
    if (createFolders) {
        destination += GetFolderPath(name);
        if (Failed(CreateFolderPath(destination)))
            return UNZ_INTERNALERROR;
        destination += u'/';
    }
    // Tests the raw name, where a closing backslash also marks a folder. With createFolders set,
    // the folder step above has already run by this point.
    if (IsFolderEntry(rawName))
        return UNZ_OK;
    // Only the last part of the name is added, so without createFolders the file goes directly
    // into the target folder.
    destination += GetFileName(name);

    // Opened before the destination, so an entry that minizip refuses to open leaves an existing
    // file untouched.
    if ((result = unzOpenCurrentFilePassword(archive, password)) != UNZ_OK)
        return result;
    File file;
    if (file.Open(destination, WideString(), kFileReadWriteCreate) != S_OK) {
        unzCloseCurrentFile(archive);
        return UNZ_INTERNALERROR;
    }
    file.Trunc(0);  // an older, longer file of the same name must leave no tail behind
    result = CopyEntryData(archive, file, buffer);
    file.Close();
    if (result != UNZ_OK) {
        unzCloseCurrentFile(archive);
        return result;
    }
    // Set after the file is closed, so that no later write replaces the restored time.
    Platform::SetModificationTime(ToUtf8(destination), FromDosDateTime(info.dosDate));
    // Closing compares the check sum, so a mismatch is reported only once the file has been
    // written.
    return unzCloseCurrentFile(archive);
}

HRESULT ReadZipArchiveEntries(const std::vector<uint8_t>& bytes, const ZipReadLimits& limits,
                              std::vector<ZipEntryBytes>& entries)
{
    entries.clear();
    MemoryArchive memory{&bytes, 0};
    zlib_filefunc64_def access = MemoryAccess(memory);
    unzFile archive = unzOpen2_64("memory", &access);
    if (archive == nullptr)
        return E_FAIL;
    unz_global_info64 global{};
    // The stated entry count is held against the limit before the loop adds anything to the list.
    bool read = unzGetGlobalInfo64(archive, &global) == UNZ_OK && global.number_entry <= limits.m_maxEntryCount;
    for (ZPOS64_T k = 0; read && k < global.number_entry; ++k) {
        read = (k == 0 ? unzGoToFirstFile(archive) : unzGoToNextFile(archive)) == UNZ_OK;
        if (read)
            read = ReadCurrentEntry(archive, limits.m_maxEntrySize, entries.emplace_back());
    }
    // The handle reads through the local cursor and access table, so it is closed before they go
    // out of scope. Entries read before a failure are then dropped, so the caller never gets a
    // partial list.
    unzClose(archive);
    if (!read)
        entries.clear();
    return read ? S_OK : E_FAIL;
}

} // namespace KX
