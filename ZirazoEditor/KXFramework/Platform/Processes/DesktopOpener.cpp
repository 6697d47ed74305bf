#include "KXFramework/Platform/Processes/DesktopOpener.h"

#include <chrono>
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
    // An opener that finds no way to open the target ("no method available") ends at once with an
    // error; one that hands it on ends at once too, or stays with the program it started.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kOpenerVerdictMs);
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        const pid_t ended = ::waitpid(child, &status, WNOHANG);
        if (ended == child)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (ended < 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Still running: it opened the target. A detached reaper keeps it from staying a zombie.
    std::thread([child] { ::waitpid(child, nullptr, 0); }).detach();
    return true;
}

bool LocalPathExists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

} // namespace KX::Platform
