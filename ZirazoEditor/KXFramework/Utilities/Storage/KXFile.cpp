/*
 * Moves bytes through platform descriptors in File and builds the path and folder functions on the
 * same platform layer, turning wide paths into UTF-8 just before they reach the system. An open
 * File keeps its descriptor in a counted holder, and the presence of that holder is what makes it
 * open, so Open has to succeed before any transfer. Failed transfers raise exceptions, while the
 * free functions report through an HRESULT, a bool or the path handed back unchanged. CopyFileTo
 * runs on two File objects, whereas ReadWholeFile and WriteWholeFile use C stdio directly.
 */
#include "KXFramework/Utilities/Storage/KXFile.h"

#include "KXFramework/ObjectBase/Exception.h"
#include "KXFramework/Platform/Files/PosixFiles.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"

#include <cstdio>
#include <string>

namespace KX {

namespace {

constexpr WideChar kSeparator = u'/';

// Callers looking for a single character pass it twice. The index is signed so that the downward
// loop can end below zero; an empty text gives -1.
int32_t LastIndexOf(const WideString& text, WideChar a, WideChar b)
{
    const WideChar* units = text.GetConstBuffer();
    for (int32_t i = static_cast<int32_t>(text.GetLength()) - 1; i >= 0; --i)
        if (units[i] == a || units[i] == b)
            return i;
    return -1;
}

WideString JoinPath(const WideString& folder, const std::string& name)
{
    WideString joined = folder;
    if (!EndsWithBackslash(joined))
        joined += kSeparator;
    return joined + FromUtf8(name);
}

// Glob match of "*" and "?" as the folder listing patterns use them; "*.*" matches every name.
bool MatchesPattern(const char* name, const char* pattern)
{
    // Without this case "*.*" would demand a dot, and a name such as "README" would not match.
    if (std::string(pattern) == "*.*")
        return true;
    while (*pattern) {
        if (*pattern == '*') {
            // The star tries each remaining suffix of the name, the empty one included, against
            // the rest of the pattern. For "kit.syx" and "*.syx" the suffixes "kit.syx", "it.syx"
            // and "t.syx" fail and ".syx" matches.
            for (const char* rest = name;; ++rest) {
                if (MatchesPattern(rest, pattern + 1))
                    return true;
                if (!*rest)
                    return false;
            }
        }
        if (!*name || (*pattern != '?' && *pattern != *name))
            return false;
        ++pattern;
        ++name;
    }
    // The pattern is used up here, so the match holds only if the name is used up too: "ab" does
    // not match "a".
    return !*name;
}

Platform::PathKind KindOf(const WideString& path) { return Platform::GetPathKind(ToUtf8(path)); }

} // namespace

File::File() = default;

// The result of Open is dropped here, so the creator has to ask IsOpen, as CopyFileTo does. An
// empty path and name still raise out of the constructor.
File::File(const WideString& folderOrPath, const WideString& name, int32_t flags) : m_flags(flags)
{
    Open(folderOrPath, name, flags);
}

// During destruction the virtual call resolves to File::Close, so an override in a derived class
// does not run from here.
File::~File() { Close(); }

HRESULT File::Open(const WideString& folderOrPath, const WideString& name, int32_t flags)
{
    if (IsOpen())
        return S_FALSE;
    if (!name.IsEmpty()) {
        m_name = name;
        m_path = folderOrPath;
        if (!EndsWithBackslash(m_path))
            m_path += kSeparator;
        m_path += name;
    } else {
        // This check comes before any member is changed, so a raised error leaves the object as it
        // was.
        if (folderOrPath.IsEmpty())
            ThrowRuntimeError("Runtime Error : invalid pathname"
                              KX_ERROR_TAIL("KX::File::Open", "ZirazoEditor/KXFramework/Utilities/Storage/KXFile"));
        m_name = WideString();
        m_path = folderOrPath;
    }
    // Path and flags are stored before the attempt, so after E_FAIL they describe the file that
    // was refused, while IsOpen stays false.
    m_flags = flags;
    Platform::OpenOptions options;
    options.write = (flags & kFileWrite) != 0;
    options.create = (flags & kFileCreate) != 0;
    options.exclusive = (flags & kFileExclusive) != 0;
    const int descriptor = Platform::OpenFile(ToUtf8(m_path), options);
    if (descriptor < 0)
        return E_FAIL;
    // The holder is made only once there is a valid descriptor, because its mere existence means
    // open. It is filled through the modifiable pointer before the member takes it over.
    RCPtr<LHolder<int>> holder(new LHolder<int>());
    **holder = descriptor;
    m_descriptor = holder;
    return S_OK;
}

HRESULT File::Close()
{
    // The descriptor is closed only while this object has the sole reference to the holder; a
    // closed file also passes through here with S_OK, so calling Close twice does no harm.
    if (!m_descriptor || m_descriptor->GetReferenceCount() != 1)
        return S_OK;
    Platform::CloseFile(**m_descriptor);
    // The file is unlinked by the path stored in Open, so m_path must still name the same file at
    // this point.
    if (m_flags & kFileDeleteOnClose)
        Platform::UnlinkFile(ToUtf8(m_path));
    m_descriptor = nullptr;
    return S_OK;
}

void File::SeekForTransfer(int32_t offset, bool reading)
{
    // Apart from the -1 case, the position reached must equal the one asked for. The reading flag
    // only selects which method the error text names.
    if (offset == -1 || Platform::SeekFile(Descriptor(), offset, 0) == offset)
        return;
    if (reading)
        ThrowRuntimeError("Runtime Error : lseek"
                          KX_ERROR_TAIL("KX::File::Read", "ZirazoEditor/KXFramework/Utilities/Storage/KXFile"));
    ThrowRuntimeError("Runtime Error : lseek"
                      KX_ERROR_TAIL("KX::File::Write", "ZirazoEditor/KXFramework/Utilities/Storage/KXFile"));
}

int32_t File::Read(void* buffer, uint32_t count, int32_t offset)
{
    SeekForTransfer(offset, true);
    const int64_t result = Platform::ReadFile(Descriptor(), buffer, count);
    if (result < 0)
        ThrowRuntimeError("Runtime Error : read"
                          KX_ERROR_TAIL("KX::File::Read", "ZirazoEditor/KXFramework/Utilities/Storage/KXFile"));
    // The count may be smaller than requested, so callers loop until 0, as CopyFileTo does.
    return static_cast<int32_t>(result);
}

int32_t File::Write(const void* data, uint32_t count, int32_t offset)
{
    // The check uses the flags given to Open, so a file opened without kFileWrite is turned down
    // before its position moves.
    if (!(m_flags & kFileWrite))
        ThrowRuntimeError("Runtime Error : file is read only"
                          KX_ERROR_TAIL("KX::File::Write", "ZirazoEditor/KXFramework/Utilities/Storage/KXFile"));
    SeekForTransfer(offset, false);
    const int64_t result = Platform::WriteFile(Descriptor(), data, count);
    if (result < 0)
        ThrowRuntimeError("Runtime Error : write"
                          KX_ERROR_TAIL("KX::File::Write", "ZirazoEditor/KXFramework/Utilities/Storage/KXFile"));
    return static_cast<int32_t>(result);
}

int32_t File::Seek(int32_t offset, int32_t origin)
{
    const int64_t position = Platform::SeekFile(Descriptor(), offset, origin);
    // A position too large for the 32-bit result is reported as -1, just like a failed seek.
    return position < 0 || position > INT32_MAX ? -1 : static_cast<int32_t>(position);
}

uint32_t File::GetLength()
{
    if (!IsOpen())
        return 0;
    const int64_t size = Platform::GetFileSize(Descriptor());
    if (size < 0)
        ThrowRuntimeError("Runtime Error : fstat"
                          KX_ERROR_TAIL("KX::File::GetLength", "ZirazoEditor/KXFramework/Utilities/Storage/KXFile"));
    return static_cast<uint32_t>(size);
}

HRESULT File::Trunc(uint32_t length)
{
    if (!(m_flags & kFileWrite))
        ThrowRuntimeError("Runtime Error : file is read only"
                          KX_ERROR_TAIL("KX::File::Trunc", "ZirazoEditor/KXFramework/Utilities/Storage/KXFile"));
    if (Platform::TruncateFile(Descriptor(), length) != 0)
        ThrowRuntimeError("Runtime Error : ftruncate"
                          KX_ERROR_TAIL("KX::File::Trunc", "ZirazoEditor/KXFramework/Utilities/Storage/KXFile"));
    return S_OK;
}

bool PathExists(const WideString& path)
{
    // A path whose kind cannot be determined counts as absent.
    const auto kind = KindOf(path);
    return kind != Platform::PathKind::Missing && kind != Platform::PathKind::Error;
}

bool FileExists(const WideString& path)
{
    const auto kind = KindOf(path);
    // Whatever exists without being a folder counts as a file here, so RemoveFile and CopyFileTo
    // accept the kind Other as well.
    return kind == Platform::PathKind::File || kind == Platform::PathKind::Other;
}

bool FolderExists(const WideString& path)
{
    WideString folder = path;
    // One trailing separator is cut, so "/a/" is looked up as "/a". The length test keeps the root
    // "/" from becoming empty.
    if (folder.GetLength() > 1 && EndsWithBackslash(folder))
        folder = folder.Mid(0, folder.GetLength() - 1);
    return !folder.IsEmpty() && KindOf(folder) == Platform::PathKind::Folder;
}

bool EndsWithBackslash(const WideString& path)
{
    const uint32_t length = path.GetLength();
    return length > 0 && path.GetConstBuffer()[length - 1] == kSeparator;
}

HRESULT CreateFolderPath(const WideString& path)
{
    switch (KindOf(path)) {
    case Platform::PathKind::Folder:
        return S_FALSE;
    case Platform::PathKind::Missing:
        break;
    default:
        return E_FAIL;
    }
    const WideChar* units = path.GetConstBuffer();
    // Parents are made from the outside in: for "/a/b" index 2 gives "/a", and the full path
    // follows after the loop. Starting at 1 skips a leading separator, which would give an empty
    // name.
    for (uint32_t i = 1; i < path.GetLength(); ++i)
        if (units[i] == u'/' || units[i] == u'\\')
            Platform::MakeFolder(ToUtf8(path.Mid(0, i)));
    Platform::MakeFolder(ToUtf8(path));
    // The single MakeFolder results are ignored, since parents often exist already; the final
    // state of the path decides.
    return KindOf(path) == Platform::PathKind::Folder ? S_OK : E_FAIL;
}

HRESULT GetFolderContents(const WideString& folder, const WideString& pattern, IArray<WideString>& files)
{
    // The output is emptied before the folder is checked, so on failure no entries of an earlier
    // call remain.
    files.RemoveAll();
    if (!FolderExists(folder))
        return E_NOTIMPL;
    std::vector<Platform::FolderEntry> entries;
    const int status = Platform::ListFolder(ToUtf8(folder), entries);
    const std::string wanted = ToUtf8(pattern);
    for (const auto& entry : entries)
        if (!entry.isFolder && MatchesPattern(entry.name.c_str(), wanted.c_str()))
            files.Add(JoinPath(folder, entry.name));
    // Matches gathered before a listing broke off stay in the array even though E_FAIL is
    // returned.
    return status != 0 ? E_FAIL : static_cast<HRESULT>(files.GetCount());
}

HRESULT GetSubfolders(const WideString& folder, IArray<WideString>& folders)
{
    folders.RemoveAll();
    if (!FolderExists(folder))
        return E_INVALIDARG;
    std::vector<Platform::FolderEntry> entries;
    const int status = Platform::ListFolder(ToUtf8(folder), entries);
    for (const auto& entry : entries)
        if (entry.isFolder && entry.name[0] != '.')
            folders.Add(JoinPath(folder, entry.name));
    // An existing folder without subfolders gives 0, which equals S_OK, so callers must tell
    // failure by a negative value.
    return status != 0 ? E_FAIL : static_cast<HRESULT>(folders.GetCount());
}

namespace {

// Every entry of the folder goes, whatever its name; links are unlinked, not followed.
void DeleteFolderTree(const std::string& folder)
{
    // The recursion ends only because the listing holds no "." or ".." entries; either one would
    // lead back into a folder already being walked.
    std::vector<Platform::FolderEntry> entries;
    Platform::ListFolder(folder, entries);
    for (const auto& entry : entries) {
        const std::string full = folder + "/" + entry.name;
        if (entry.isFolder)
            DeleteFolderTree(full);
        else
            Platform::UnlinkFile(full);
    }
    // The contents go first, so that the folder is empty when it is removed.
    Platform::RemoveFolder(folder);
}

} // namespace

HRESULT DeleteFolder(const WideString& path)
{
    std::string target = ToUtf8(path);
    // Trailing slashes must go before the link test, because with POSIX path rules "link/" refers
    // to the folder behind the link. A lone "/" is kept.
    while (target.size() > 1 && target.back() == '/')
        target.pop_back();
    // A link is removed itself and its target left alone, so this test has to precede the one for
    // folders.
    if (Platform::IsSymbolicLink(target))
        return Platform::UnlinkFile(target) == 0 ? S_OK : E_FAIL;
    switch (Platform::GetPathKind(target, true)) {
    case Platform::PathKind::Folder:
        DeleteFolderTree(target);
        return S_OK;
    case Platform::PathKind::Missing:
    case Platform::PathKind::Error:
        return E_FAIL;
    default:
        return Platform::UnlinkFile(target) == 0 ? S_OK : E_FAIL;
    }
}

HRESULT RemoveFile(const WideString& path)
{
    if (!FileExists(path))
        return E_FAIL;
    return Platform::UnlinkFile(ToUtf8(path)) == 0 ? S_OK : E_FAIL;
}

HRESULT CopyFileTo(const WideString& source, const WideString& target, bool overwrite)
{
    if (!FileExists(source) || (!overwrite && PathExists(target)))
        return E_FAIL;
    File in(source, WideString(), kFileRead);
    File out;
    if (!in.IsOpen() || out.Open(target, WideString(), kFileReadWriteCreate) != S_OK)
        return E_FAIL;
    try {
        // Opening with kFileReadWriteCreate keeps old content, so without this cut a 10-byte
        // source copied over a 100-byte target would leave 90 old bytes behind.
        out.Trunc(0);
        std::vector<char> block(65536);
        for (;;) {
            // Offset -1 lets both files advance by themselves, block after block.
            const int32_t count = in.Read(block.data(), static_cast<uint32_t>(block.size()), -1);
            if (count <= 0)
                break;
            if (out.Write(block.data(), static_cast<uint32_t>(count), -1) != count)
                return E_FAIL;
        }
    } catch (const ExceptionBase&) {
        return E_FAIL;
    }
    return S_OK;
}

WideString GetFolderPath(const WideString& path)
{
    const int32_t index = LastIndexOf(path, kSeparator, kSeparator);
    // A file at the root is in the root, not in a folder without a name.
    if (index == 0)
        return WideString(u"/");
    // "/a/b.syx" gives "/a", and a path without a separator comes back unchanged.
    return index < 0 ? path : path.Mid(0, static_cast<uint32_t>(index));
}

WideString GetFileName(const WideString& path)
{
    const int32_t index = LastIndexOf(path, u'/', u'\\');
    // With no separator, or one at the very end, there is no name to cut out and the whole path is
    // returned.
    if (index < 0 || index + 1 == static_cast<int32_t>(path.GetLength()))
        return path;
    return path.Mid(index + 1);
}

WideString GetFileExtension(const WideString& path)
{
    const int32_t index = LastIndexOf(path, u'.', u'.');
    // A text without a dot comes back whole rather than empty, so callers must look for the dot
    // themselves, as HasFileExtension does.
    if (index < 0 || index + 1 == static_cast<int32_t>(path.GetLength()))
        return path;
    return path.Mid(index + 1);
}

bool HasFileExtension(const WideString& path, const WideString& extension)
{
    const WideString name = GetFileName(path);
    // Only the name is searched, so a dot in a folder name does not count. The Find test is needed
    // because GetFileExtension returns "syx" for the bare name "syx".
    return !extension.IsEmpty() && name.Find(u'.', 0) >= 0 && GetFileExtension(name) == extension;
}

WideString RemoveFileExtension(const WideString& path)
{
    const int32_t index = LastIndexOf(path, u'.', u'.');
    // A dot at index 0 is kept, so ".profile" does not become empty; "a.tar.gz" loses only its
    // last part and gives "a.tar".
    if (index <= 0)
        return path;
    return path.Mid(0, static_cast<uint32_t>(index));
}

WideString MakeValidFileName(const WideString& text)
{
    WideString valid = text;
    valid.ReplaceChars(u"\\/:*?\"<>|&;,^()", u'_');
    return valid;
}

WideString GetLongPath(const WideString& path)
{
    // There are no short names here: the resolved form of an existing path, else the path itself.
    const std::string resolved = Platform::ResolvePath(ToUtf8(path));
    // The limit counts UTF-8 bytes, so paths with characters outside ASCII reach it with fewer
    // characters.
    if (resolved.empty() || resolved.size() > 259)
        return path;
    return FromUtf8(resolved);
}

HRESULT GetFileModificationTime(const WideString& path, FileDateTime& time)
{
    if (!FileExists(path))
        return E_INVALIDARG;
    Platform::LocalTime local;
    if (Platform::GetModificationTime(ToUtf8(path), local) != 0)
        return E_FAIL;
    // The order follows the fields of FileDateTime, where the day of the week stands before the
    // day. On the failures above the caller's time is left untouched.
    time = {local.year, local.month, local.dayOfWeek, local.day, local.hour, local.minute, local.second, local.millisecond};
    return S_OK;
}

bool ReadWholeFile(const WideString& path, std::vector<uint8_t>& bytes) { return ReadWholeFile(ToUtf8(path), bytes); }

bool ReadWholeFile(const std::string& nativePath, std::vector<uint8_t>& bytes)
{
    std::FILE* file = std::fopen(nativePath.c_str(), "rb");
    if (file == nullptr)
        return false;
    // The vector is cleared only after the file has opened, so a failed open keeps its old
    // content, while a read error leaves the part read so far.
    bytes.clear();
    uint8_t chunk[64 * 1024];
    size_t count = 0;
    while ((count = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + count);
    // fread returns 0 both at the end and on an error, and only ferror tells them apart.
    const bool whole = std::ferror(file) == 0;
    std::fclose(file);
    return whole;
}

bool WriteWholeFile(const WideString& path, const void* data, size_t size, bool onlyWhenNew)
{
    const std::string native = ToUtf8(path);
    // The "x" mode makes fopen fail when the file exists, so the removal below can then only hit a
    // file created by this call.
    std::FILE* file = std::fopen(native.c_str(), onlyWhenNew ? "wbx" : "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    // Buffered bytes may reach the disk only now, so a full disk can show up first in fclose. The
    // close runs even after a short write.
    const bool closed = std::fclose(file) == 0;
    if (written && closed)
        return true;
    std::remove(native.c_str());
    return false;
}

} // namespace KX
