/*
 * Wraps POSIX calls for descriptors, paths, folder listings and file times behind plain functions
 * that hold no state between calls. Most report failure as -1 and leave the reason in errno, while
 * path look-ups sort the result into a PathKind. GetPathKind is the base for ListFolder and the
 * folder descriptions; GetPathKindsInFolder instead takes what it can from one directory read and
 * looks up only the rest.
 */
#include "KXFramework/Platform/Files/PosixFiles.h"

#include <cerrno>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <string_view>
#include <unistd.h>
#include <unordered_map>

namespace KX::Platform {

// A link whose target is gone is Missing when followed, but Other with noFollow, since lstat then
// describes the link itself.
PathKind GetPathKind(const std::string& path, bool noFollow)
{
    struct stat info {};
    const int result = noFollow ? ::lstat(path.c_str(), &info) : ::stat(path.c_str(), &info);
    // ENOTDIR means that a part of the path before the last is not a folder, so nothing can be at
    // the path. Other failures, such as a denied search, leave the question open and give Error.
    if (result != 0)
        return (errno == ENOENT || errno == ENOTDIR) ? PathKind::Missing : PathKind::Error;
    if (S_ISDIR(info.st_mode))
        return PathKind::Folder;
    if (S_ISREG(info.st_mode))
        return PathKind::File;
    return PathKind::Other;
}

namespace {

// The folder holding path: "/" for a folder at the top, empty above "/" or for a bare name.
std::string ParentFolder(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos || path == "/")
        return {};
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// A folder that is not there and could not be made: the cause lies with the nearest folder above
// it that is there (read-only, or no folder at all).
std::string DescribeMissingFolder(const std::string& path)
{
    // For "/a/b/c" this tries "/a/b", "/a" and then "/", stopping at the first that is not
    // Missing. ParentFolder returns an empty string above "/" and for a bare name, which ends the
    // loop.
    for (std::string above = ParentFolder(path); !above.empty(); above = ParentFolder(above)) {
        const PathKind kind = GetPathKind(above);
        if (kind == PathKind::Missing)
            continue;
        if (kind != PathKind::Folder)
            return "it cannot be made: \"" + above + "\" is not a folder";
        // Making an entry in a folder takes both write and search permission on it.
        if (::access(above.c_str(), W_OK | X_OK) != 0)
            return "it cannot be made: \"" + above + "\" cannot be written: " + std::strerror(errno);
        break;
    }
    return "it does not exist";
}

} // namespace

std::string DescribeUnusableFolder(const std::string& path)
{
    // The Error case reads the errno that GetPathKind left, so no other system call may come
    // between the two.
    switch (GetPathKind(path)) {
    case PathKind::Folder:
        break;
    case PathKind::Missing:
        return DescribeMissingFolder(path);
    case PathKind::Error:
        return std::string("it cannot be reached: ") + std::strerror(errno);
    default:
        return "it is not a folder";
    }
    if (::access(path.c_str(), W_OK | X_OK) != 0)
        return std::string("it cannot be written: ") + std::strerror(errno);
    return {};
}

bool IsSymbolicLink(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

int OpenFile(const std::string& path, const OpenOptions& options)
{
    // Writing opens the file for reading as well, and an existing file is never truncated here.
    // O_CLOEXEC keeps the descriptor from passing to a program started with exec.
    int flags = (options.write ? O_RDWR : O_RDONLY) | O_CLOEXEC;
    if (options.create)
        flags |= O_CREAT;
    // exclusive counts only together with create; the open then fails with EEXIST when the name is
    // taken.
    if (options.create && options.exclusive)
        flags |= O_EXCL;
    return ::open(path.c_str(), flags, 0666);
}

int CloseFile(int descriptor) { return ::close(descriptor); }

// Repeats only when a signal interrupts the read. The result may be less than count, and 0 means
// the end of the file.
int64_t ReadFile(int descriptor, void* buffer, size_t count)
{
    ssize_t result;
    do {
        result = ::read(descriptor, buffer, count);
    } while (result < 0 && errno == EINTR);
    return result;
}

// Keeps writing until all of count is out. If a call fails after some bytes went through, the
// result is that smaller number, so a caller must compare it with count; -1 means that nothing was
// written.
int64_t WriteFile(int descriptor, const void* data, size_t count)
{
    const char* bytes = static_cast<const char*>(data);
    size_t written = 0;
    while (written < count) {
        const ssize_t result = ::write(descriptor, bytes + written, count - written);
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0)
            return written ? static_cast<int64_t>(written) : -1;
        written += static_cast<size_t>(result);
    }
    return static_cast<int64_t>(written);
}

int64_t SeekFile(int descriptor, int64_t offset, int origin)
{
    // An origin of 1 counts from the current position and 2 from the end; every other value counts
    // from the start.
    const int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
    return ::lseek(descriptor, offset, whence);
}

int TruncateFile(int descriptor, int64_t length) { return ::ftruncate(descriptor, length); }

int64_t GetFileSize(int descriptor)
{
    struct stat info {};
    return ::fstat(descriptor, &info) == 0 ? static_cast<int64_t>(info.st_size) : -1;
}

int MakeFolder(const std::string& path) { return ::mkdir(path.c_str(), 0777); }
int RemoveFolder(const std::string& path) { return ::rmdir(path.c_str()); }
int UnlinkFile(const std::string& path) { return ::unlink(path.c_str()); }

int RenameWithoutReplacing(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    // EINVAL can mean that the file system lacks the flag, and ENOSYS that the kernel lacks the
    // call. Any other error, EEXIST included, is the final answer and must not reach the fallback.
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    // A file system without the no-replace rename: a new link fails when the name is taken.
    if (::link(from.c_str(), to.c_str()) != 0)
        return -1;
    ::unlink(from.c_str());
    return 0;
}

int ListFolder(const std::string& path, std::vector<FolderEntry>& entries)
{
    DIR* folder = ::opendir(path.c_str());
    if (!folder)
        return -1;
    int status = 0;
    for (;;) {
        // readdir returns null both at the end and on failure; only an errno cleared beforehand
        // tells the two apart.
        errno = 0;
        const dirent* entry = ::readdir(folder);
        if (!entry) {
            status = errno ? -1 : 0;
            break;
        }
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string full = path.empty() || path.back() == '/' ? path + name : path + "/" + name;
        // Entries are added to what the vector already holds. Asking without following links makes
        // a link to a folder count as no folder.
        entries.push_back({name, GetPathKind(full, true) == PathKind::Folder});
    }
    ::closedir(folder);
    return status;
}

namespace {

PathKind KindOfMode(mode_t mode)
{
    if (S_ISDIR(mode))
        return PathKind::Folder;
    if (S_ISREG(mode))
        return PathKind::File;
    return PathKind::Other;
}

} // namespace

// Links and unknown types fall to the default, as the type alone does not tell what a followed
// path would lead to.
PathKind KindOfListedType(unsigned char type)
{
    switch (type) {
    case DT_REG:
        return PathKind::File;
    case DT_DIR:
        return PathKind::Folder;
    case DT_FIFO:
    case DT_CHR:
    case DT_BLK:
    case DT_SOCK:
        return PathKind::Other;
    default:
        return PathKind::Error;
    }
}

// Every kind starts as Error, meaning not settled yet. The directory read fills in plain entries,
// and the second loop looks up what is still Error and copies answers to repeated names.
std::vector<PathKind> GetPathKindsInFolder(const std::string& folder, const std::vector<std::string>& names,
                                           size_t* listed)
{
    if (listed)
        *listed = 0;
    std::vector<PathKind> kinds(names.size(), PathKind::Error);
    DIR* listing = ::opendir(folder.c_str());
    if (!listing) {
        // A folder that cannot be listed may still let its entries be reached by path, so each
        // name is looked up separately.
        for (size_t i = 0; i < names.size(); ++i)
            kinds[i] = GetPathKind(folder.empty() || folder.back() == '/' ? folder + names[i] : folder + "/" + names[i]);
        return kinds;
    }
    // The first place of each name; a name given twice takes the first one's kind.
    std::unordered_map<std::string_view, size_t> wanted;
    // The map's keys are views into names, which must stay unchanged while the map is in use.
    wanted.reserve(names.size());
    for (size_t i = 0; i < names.size(); ++i)
        wanted.emplace(names[i], i);
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(listing);
        // Names not met by now, whether at the end or after a failed read, still hold Error and
        // are looked up below.
        if (!entry)
            break;
        if (listed)
            ++*listed;
        const auto found = wanted.find(std::string_view(entry->d_name));
        if (found != wanted.end())
            kinds[found->second] = KindOfListedType(entry->d_type);
    }
    // The descriptor belongs to listing, so closedir has to wait until the last fstatat.
    const int descriptor = ::dirfd(listing);
    for (size_t i = 0; i < names.size(); ++i) {
        // For the names "a", "b", "a" the map gives place 0 for both uses of "a". The first place
        // is always the lower one, so its kind is already final when place 2 copies it.
        const size_t first = wanted.find(names[i])->second;
        if (first != i) {
            kinds[i] = kinds[first];
            continue;
        }
        if (kinds[i] != PathKind::Error)
            continue;
        struct stat info {};
        // Looking up relative to the open folder keeps to that same folder even if its path is
        // renamed meanwhile. Flags of 0 follow links.
        if (::fstatat(descriptor, names[i].c_str(), &info, 0) == 0)
            kinds[i] = KindOfMode(info.st_mode);
        else
            kinds[i] = (errno == ENOENT || errno == ENOTDIR) ? PathKind::Missing : PathKind::Error;
    }
    ::closedir(listing);
    return kinds;
}

int GetModificationTime(const std::string& path, LocalTime& time)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return -1;
    struct tm local {};
    if (!::localtime_r(&info.st_mtim.tv_sec, &local))
        return -1;
    // struct tm counts years from 1900 and months from 0, hence the additions. The weekday stays
    // as it is, with 0 for Sunday, and 123456789 nanoseconds become 123 milliseconds.
    time = {local.tm_year + 1900, local.tm_mon + 1, local.tm_wday, local.tm_mday,
            local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(info.st_mtim.tv_nsec / 1000000)};
    return 0;
}

int SetModificationTime(const std::string& path, const LocalTime& time)
{
    struct tm local {};
    local.tm_year = time.year - 1900;
    local.tm_mon = time.month - 1;
    local.tm_mday = time.day;
    local.tm_hour = time.hour;
    local.tm_min = time.minute;
    local.tm_sec = time.second;
    // A negative value lets mktime work out whether daylight saving time applies at that local
    // time.
    local.tm_isdst = -1;
    const time_t seconds = ::mktime(&local);
    if (seconds == static_cast<time_t>(-1))
        return -1;
    // The first entry is the access time, which UTIME_OMIT leaves alone. The modification time is
    // set to whole seconds: dayOfWeek and millisecond of the given time are not used.
    struct timespec times[2] = {{0, UTIME_OMIT}, {seconds, 0}};
    return ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

std::string ResolvePath(const std::string& path)
{
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

} // namespace KX::Platform
