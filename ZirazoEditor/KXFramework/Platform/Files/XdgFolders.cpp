/*
 * Works out the user's folders from environment variables, with the account entry, user-dirs.dirs
 * and fixed defaults as fallbacks. The data, config and documents folders build on GetHomeFolder,
 * and the two private folder functions share a fallback below /tmp. Nothing is cached, so a
 * changed environment shows at the next call. Only the private folders are created here; the other
 * paths may name folders that do not exist.
 */
#include "KXFramework/Platform/Files/XdgFolders.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace KX::Platform {
namespace {

std::string TrimmedFolder(std::string path)
{
    // Stops at one character so that the root "/" survives; "/a//" becomes "/a".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string AbsoluteVariable(const char* name)
{
    const char* value = std::getenv(name);
    // An empty value has its terminator at index 0, so this test rejects it along with relative
    // paths.
    if (value == nullptr || value[0] != '/')
        return {};
    return TrimmedFolder(value);
}

std::string UnderHome(const char* variable, const char* fallback)
{
    std::string path = AbsoluteVariable(variable);
    return path.empty() ? GetHomeFolder() + fallback : path;
}

// The value of a line KEY="value" (blanks before the key allowed), unescaped; empty for any other
// line, a comment among them.
std::string QuotedValueOf(const std::string& line, const std::string& key)
{
    const size_t start = line.find_first_not_of(" \t");
    // The extra 2 characters are the equals sign and the opening quote, which the loop below skips
    // as well.
    if (start == std::string::npos || line.compare(start, key.size() + 2, key + "=\"") != 0)
        return {};
    std::string value;
    for (size_t i = start + key.size() + 2; i < line.size(); ++i) {
        if (line[i] == '"')
            return value;
        // The character after a backslash is taken literally, so an escaped quote does not end the
        // value.
        if (line[i] == '\\' && i + 1 < line.size())
            ++i;
        value += line[i];
    }
    return {};  // no closing quote
}

// lstat looks at the path itself, so a symbolic link fails the directory test even when it leads
// to a private folder. The mask 077 covers every group and other permission: 0700 passes, 0750
// does not.
bool IsPrivateFolder(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
           (info.st_mode & 077) == 0;
}

} // namespace

std::string GetProgramFolder()
{
    char path[PATH_MAX + 1];
    const ssize_t length = ::readlink("/proc/self/exe", path, PATH_MAX);
    if (length <= 0)
        return {};
    // readlink writes no terminator, so the string is built from the returned length.
    const std::string file(path, static_cast<size_t>(length));
    const size_t slash = file.find_last_of('/');
    return slash == std::string::npos ? file : file.substr(0, slash);
}

std::string GetHomeFolder()
{
    std::string home = AbsoluteVariable("HOME");
    if (!home.empty())
        return home;
    const passwd* account = ::getpwuid(::geteuid());
    return account != nullptr && account->pw_dir != nullptr ? std::string(account->pw_dir) : std::string("/");
}

std::string GetDataHome() { return UnderHome("XDG_DATA_HOME", "/.local/share"); }
std::string GetConfigHome() { return UnderHome("XDG_CONFIG_HOME", "/.config"); }
std::string GetDocumentsFolder()
{
    const std::string variable = AbsoluteVariable("XDG_DOCUMENTS_DIR");
    if (!variable.empty())
        return variable;
    const std::string home = GetHomeFolder();
    // A missing file reads as empty text, which yields no entry and leads to the Documents
    // default.
    std::ifstream file(GetConfigHome() + "/user-dirs.dirs");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::string named = ParseUserDirsEntry(text, "XDG_DOCUMENTS_DIR", home);
    return named.empty() ? home + "/Documents" : named;
}

std::string ParseUserDirsEntry(const std::string& text, const std::string& key, const std::string& home)
{
    std::string found;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const std::string value = QuotedValueOf(line, key);
        // The character after "$HOME" must be a slash or the end, so "$HOMEX/Docs" is refused.
        // With home "/home/a", "$HOME/Docs" gives "/home/a/Docs". A later unusable line leaves an
        // earlier result standing.
        if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/'))
            found = TrimmedFolder(home + value.substr(5));
        else if (!value.empty() && value[0] == '/')
            found = TrimmedFolder(value);
    }
    return found;
}

namespace {

// The folder made when missing (mode 0700) and checked to be this user's alone.
bool MakePrivateFolder(const std::string& folder, std::string& error)
{
    // EEXIST is no failure, since an earlier run may have made the folder. mkdir makes a single
    // level, so the parent must already exist.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error = "cannot make " + folder + ": " + std::strerror(errno);
        return false;
    }
    // Runs for an existing folder too, which may belong to another user or have wider permissions.
    if (!IsPrivateFolder(folder)) {
        error = "the folder " + folder + " is not private to this user (it must be the user's own, mode 0700)";
        return false;
    }
    return true;
}

std::string FallbackRuntimeFolder() { return "/tmp/kx-" + std::to_string(::geteuid()); }

} // namespace

// An XDG_RUNTIME_DIR that is not private is passed over without a message; error is set when the
// fallback fails as well.
std::string GetPrivateRuntimeFolder(std::string& error)
{
    const std::string runtime = AbsoluteVariable("XDG_RUNTIME_DIR");
    if (!runtime.empty() && IsPrivateFolder(runtime))
        return runtime;
    const std::string fallback = FallbackRuntimeFolder();
    return MakePrivateFolder(fallback, error) ? fallback : std::string();
}

std::string GetShortPrivateFolderFor(const std::string& folder, std::string& error)
{
    // FNV-1a: the same folder gives the same name in every process, with no library needed.
    uint64_t hash = 14695981039346656037ull;
    // The cast keeps a signed char above 127 from spreading its sign into the upper bits, which
    // would make the hash depend on the platform.
    for (const char c : folder)
        hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    char name[17];
    // 16 digits and the terminator fill the 17 bytes. For user id 1000 the whole path is 29
    // characters, however long folder is.
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash));
    const std::string parent = FallbackRuntimeFolder();
    const std::string shorter = parent + "/" + name;
    // The parent comes first, as mkdir cannot make both levels at once; when it fails, the second
    // call is skipped and error keeps the first reason.
    return MakePrivateFolder(parent, error) && MakePrivateFolder(shorter, error) ? shorter : std::string();
}

} // namespace KX::Platform
