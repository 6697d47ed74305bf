#include "KXFramework/Utilities/Storage/ZipArchive.h"

#include "KXFramework/Platform/PosixFiles.h"
#include "KXFramework/Utilities/Storage/KXFile.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <string>
#include <vector>

namespace KX {

namespace {

constexpr uint32_t kTransferSize = 65536;
constexpr int kUnsafeEntryName = UNZ_BADZIPFILE;

uint32_t DosDateTime(const WideString& path)
{
    Platform::LocalTime time;
    if (Platform::GetModificationTime(ToUtf8(path), time) != 0 || time.year < 1980)
        return 0;
    const uint32_t date = static_cast<uint32_t>(((time.year - 1980) << 9) | (time.month << 5) | time.day);
    const uint32_t clock = static_cast<uint32_t>((time.hour << 11) | (time.minute << 5) | (time.second / 2));
    return (date << 16) | clock;
}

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

bool PackOne(zipFile archive, const Pair<WideString, WideString>& entry, std::vector<char>& buffer)
{
    zip_fileinfo info{};
    info.dosDate = DosDateTime(entry.m_first);
    const std::string name = ToUtf8(entry.m_second);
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

} // namespace

bool IsSafeZipEntryName(const NarrowString& entryName)
{
    const std::string name = ForwardSlashes(std::string(entryName.GetConstBuffer(), entryName.GetLength()));
    if (name.empty() || name.front() == '/' || name.find(':') != std::string::npos)
        return false;
    size_t start = 0;
    const size_t end = IsFolderEntry(name) ? name.size() - 1 : name.size();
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
        zipClose(archive, nullptr);
        throw;
    }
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
    const std::string secret = ToUtf8(password);
    for (uLong entry = 0; extracted && entry < global.number_entry; ++entry) {
        extracted = ExtractZipEntry(archive, targetFolder, true, secret.empty() ? nullptr : secret.c_str()) == UNZ_OK;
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
    if (IsFolderEntry(rawName))
        return UNZ_OK;
    destination += GetFileName(name);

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
    Platform::SetModificationTime(ToUtf8(destination), FromDosDateTime(info.dosDate));
    return unzCloseCurrentFile(archive);
}

} // namespace KX
