#include "KXFramework/Platform/Processes/DesktopOpener.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace KX::Platform {

bool StartDesktopOpener(const std::string& target)
{
    char program[] = "xdg-open";
    std::string argument = target;
    char* argv[] = {program, argument.data(), nullptr};
    pid_t child = 0;
    if (::posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0)
        return false;
    // The caller never waits for the opener; a detached reaper keeps it from staying a zombie.
    std::thread([child] { ::waitpid(child, nullptr, 0); }).detach();
    return true;
}

bool LocalPathExists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

} // namespace KX::Platform
