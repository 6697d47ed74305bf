#pragma once
// KX::File: the framework's low-level file over a shared descriptor, whose reads and writes raise
// "Runtime Error" exceptions when the system call fails. Beside it, the path and folder functions.
//
// Paths use "/" as the separator on this system. Names that come from stored data (archive
// entries, documents written on Windows) may use "\" too; GetFileName accepts both.

#include "KXFramework/ObjectBase/Holder.h"
#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Utilities/Storage/IArray.h"
#include "KXFramework/Utilities/Storage/StringT.h"

#include <cstdint>
#include <string>
#include <vector>

namespace KX {

inline constexpr int32_t kFileRead = 0x10000;
inline constexpr int32_t kFileWrite = 0x20000;
inline constexpr int32_t kFileExclusive = 0x40000;
inline constexpr int32_t kFileCreate = 0x80000;
inline constexpr int32_t kFileDeleteOnClose = 0x100000;
// Read, write, create when missing; an existing file is not emptied.
inline constexpr int32_t kFileReadWriteCreate = 0xB0000;

class File {
public:
    File();
    File(const WideString& folderOrPath, const WideString& name, int32_t flags);
    virtual ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // S_FALSE when already open (nothing changes), S_OK when opened, E_FAIL when refused;
    // raises "invalid pathname" when both path and name are empty.
    virtual HRESULT Open(const WideString& folderOrPath, const WideString& name, int32_t flags);
    virtual HRESULT Close();
    // Offset -1 means the current position. Returns the bytes read, 0 at the end.
    virtual int32_t Read(void* buffer, uint32_t count, int32_t offset);
    virtual int32_t Write(const void* data, uint32_t count, int32_t offset);
    // Origin 0 start, 1 current, 2 end; the new position or -1.
    virtual int32_t Seek(int32_t offset, int32_t origin);
    uint32_t GetLength();
    HRESULT Trunc(uint32_t length);

    bool IsOpen() const { return static_cast<bool>(m_descriptor); }
    const WideString& GetPath() const { return m_path; }
    const WideString& GetName() const { return m_name; }
    int32_t GetFlags() const { return m_flags; }

private:
    int Descriptor() const { return m_descriptor ? **m_descriptor : -1; }
    void SeekForTransfer(int32_t offset, bool reading);

    ConstRCPtr<LHolder<int>> m_descriptor;
    WideString m_name;
    WideString m_path;
    int32_t m_flags = kFileRead;
};

// Broken-down local time, in the order year, month, day of week (0 Sunday), day, hour, minute,
// second, millisecond.
struct FileDateTime {
    int32_t year = 0, month = 0, dayOfWeek = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
};

bool PathExists(const WideString& path);
bool FileExists(const WideString& path);
bool FolderExists(const WideString& path);
// True when the path ends with the separator (named after the Windows one it stands for).
bool EndsWithBackslash(const WideString& path);
HRESULT CreateFolderPath(const WideString& path);
// Full paths of the files of a folder matching a pattern ("*", "*.*", "*.ext", "name*").
// The count, E_NOTIMPL when the folder does not exist, E_FAIL when the listing breaks off.
HRESULT GetFolderContents(const WideString& folder, const WideString& pattern, IArray<WideString>& files);
// Full paths of the subfolders (names with a leading point left out); E_INVALIDARG when missing.
HRESULT GetSubfolders(const WideString& folder, IArray<WideString>& folders);
// Deletes a folder tree. Symbolic links inside it are removed, never followed.
HRESULT DeleteFolder(const WideString& path);
HRESULT RemoveFile(const WideString& path);
HRESULT CopyFileTo(const WideString& source, const WideString& target, bool overwrite);
WideString GetFolderPath(const WideString& path);
WideString GetFileName(const WideString& path);
WideString GetFileExtension(const WideString& path);
// True when the file's name ends in a dot and exactly this extension, letter case included: "a.syx"
// has the extension "syx", "a.SYX" has not (files of the instrument's kinds are named in lower
// case); "syx" alone has none.
bool HasFileExtension(const WideString& path, const WideString& extension);
WideString RemoveFileExtension(const WideString& path);
WideString MakeValidFileName(const WideString& text);
WideString GetLongPath(const WideString& path);
HRESULT GetFileModificationTime(const WideString& path, FileDateTime& time);

// The whole content of a file; false when it cannot be opened or read to the end.
bool ReadWholeFile(const WideString& path, std::vector<uint8_t>& bytes);
// The same for a path in the file system's own bytes, which need not be UTF-8.
bool ReadWholeFile(const std::string& nativePath, std::vector<uint8_t>& bytes);
// Writes the bytes as the whole file. A file that could not be written whole is removed, so that
// a cut copy is never read later. With onlyWhenNew an existing file is never replaced: false.
bool WriteWholeFile(const WideString& path, const void* data, size_t size, bool onlyWhenNew = false);

} // namespace KX
