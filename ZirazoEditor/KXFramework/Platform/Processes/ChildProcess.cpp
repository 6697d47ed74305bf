/*
 * Starts a program and blocks until it ends, and answers small questions about files, the machine
 * and the terminal, turning system failures into the framework's error codes.
 */
#include "KXFramework/Platform/Processes/ChildProcess.h"

#include "KXFramework/Platform/System/SystemErrorCodes.h"

#include <cerrno>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace KX::Platform {

namespace {

int WaitForExit(pid_t child)
{
    int status = 0;
    // A signal handled by this process can interrupt the wait; without the retry the child would
    // stay unreaped.
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

ChildProcessResult RunChildProcess(const std::vector<std::string>& argv)
{
    ChildProcessResult result;
    if (argv.empty() || argv[0].empty()) {
        result.startError = kErrorFileNotFound;
        return result;
    }
    std::vector<char*> arguments;
    for (const std::string& argument : argv)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    // posix_spawn finds the end of the arguments by this null. The pointers lead into argv's
    // strings, which must stay unchanged until the call is over.
    arguments.push_back(nullptr);
    pid_t child = 0;
    // posix_spawn returns its error instead of setting errno.
    const int error = ::posix_spawn(&child, argv[0].c_str(), nullptr, nullptr, arguments.data(), environ);
    if (error != 0) {
        result.startError = SystemErrorFromErrno(error);
        return result;
    }
    result.exitCode = WaitForExit(child);
    return result;
}

bool IsExecutableFile(const std::string& path)
{
    struct stat status {};
    // Folders usually carry the execute permission too, hence the test for a regular file.
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

int GetMachineName(std::string& machine)
{
    struct utsname names {};
    if (::uname(&names) != 0)
        return SystemErrorFromErrno(errno);
    machine = names.machine;
    return 0;
}

bool IsStandardInputTerminal() { return ::isatty(STDIN_FILENO) == 1; }

} // namespace KX::Platform
