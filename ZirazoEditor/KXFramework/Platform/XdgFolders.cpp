/*
 * Finds the folders of the program and its user from the process link, the environment and the
 * account database. Data, config and documents folders come from their XDG variable or else from a
 * fixed path under the home folder. GetPrivateRuntimeFolder also checks who owns the folder and
 * may create one under /tmp.
 */
#include "KXFramework/Platform/XdgFolders.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace KX::Platform {
namespace {

std::string AbsoluteVariable(const char* name)
{
    const char* value = std::getenv(name);
    // A relative value counts as unset. Trailing slashes are cut below, so "/home/a//" gives
    // "/home/a", while "/" stays.
    if (value == nullptr || value[0] != '/')
        return {};
    std::string path = value;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string UnderHome(const char* variable, const char* fallback)
{
    std::string path = AbsoluteVariable(variable);
    return path.empty() ? GetHomeFolder() + fallback : path;
}

bool IsPrivateFolder(const std::string& path)
{
    // lstat does not follow a symbolic link, so a link to a folder fails here. Mode 0700 passes;
    // 0750 leaves 050 under the mask and fails.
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
std::string GetDocumentsFolder() { return UnderHome("XDG_DOCUMENTS_DIR", "/Documents"); }

std::string GetPrivateRuntimeFolder(std::string& error)
{
    const std::string runtime = AbsoluteVariable("XDG_RUNTIME_DIR");
    if (!runtime.empty() && IsPrivateFolder(runtime))
        return runtime;
    const std::string fallback = "/tmp/kx-" + std::to_string(::geteuid());
    // A folder from an earlier run is fine at this point; the check below decides whether it can
    // be used.
    if (::mkdir(fallback.c_str(), 0700) != 0 && errno != EEXIST) {
        error = "cannot make " + fallback + ": " + std::strerror(errno);
        return {};
    }
    if (!IsPrivateFolder(fallback)) {
        error = "the folder " + fallback + " is not private to this user (it must be the user's own, mode 0700)";
        return {};
    }
    return fallback;
}

} // namespace KX::Platform
