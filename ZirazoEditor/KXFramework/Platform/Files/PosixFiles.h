#pragma once
// The file-system calls the framework's files and folders stand on, in place of the Windows
// file and folder functions. Paths are UTF-8; results follow the C library (-1 and errno).

#include <cstdint>
#include <string>
#include <vector>

namespace KX::Platform {

enum class PathKind { Missing, File, Folder, Other, Error };

// What is at the path; symbolic links are followed unless noFollow.
PathKind GetPathKind(const std::string& path, bool noFollow = false);
// What a folder listing's entry type (dirent's d_type) says, or Error when it settles nothing (a link,
// or no type given), so that the caller asks GetPathKind.
PathKind KindOfListedType(unsigned char direntType);
bool IsSymbolicLink(const std::string& path);
// Empty when the path is a folder this process may make files in; else why not, as a phrase
// ("it does not exist", "it is not a folder", "it cannot be written: Permission denied").
std::string DescribeUnusableFolder(const std::string& path);

struct OpenOptions {
    bool write = false;
    bool create = false;
    bool exclusive = false;
};
int OpenFile(const std::string& path, const OpenOptions& options);
int CloseFile(int descriptor);
int64_t ReadFile(int descriptor, void* buffer, size_t count);
int64_t WriteFile(int descriptor, const void* data, size_t count);
int64_t SeekFile(int descriptor, int64_t offset, int origin);
int TruncateFile(int descriptor, int64_t length);
int64_t GetFileSize(int descriptor);  // -1 on failure

int MakeFolder(const std::string& path);
int RemoveFolder(const std::string& path);
int UnlinkFile(const std::string& path);
// Gives the file at from the name to, only when nothing is at to: 0, or -1 (EEXIST when a file
// is already there, which stays as it was). from is gone after a success.
int RenameWithoutReplacing(const std::string& from, const std::string& to);

// Entries of a folder in the order the system lists them, "." and ".." left out.
// Returns 0, or -1 with the entries listed before the failure.
struct FolderEntry {
    std::string name;
    bool isFolder = false;  // a real folder, never a link to one
};
int ListFolder(const std::string& path, std::vector<FolderEntry>& entries);

// What is at each of names inside one folder, in the order of names, links followed as
// GetPathKind follows them. The folder is read once; only names its listing cannot settle (links,
// unknown kinds, names it does not hold) are looked at one by one. listed, when given, receives
// the number of entries the folder held.
std::vector<PathKind> GetPathKindsInFolder(const std::string& folder, const std::vector<std::string>& names,
                                           size_t* listed = nullptr);

// Modification time in local time, broken down.
struct LocalTime {
    int year = 0, month = 0, dayOfWeek = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
};
int GetModificationTime(const std::string& path, LocalTime& time);
// Sets the modification time (and leaves the access time) from a local time.
int SetModificationTime(const std::string& path, const LocalTime& time);

// The absolute, link-free form of an existing path; empty when it cannot be resolved.
std::string ResolvePath(const std::string& path);

} // namespace KX::Platform
