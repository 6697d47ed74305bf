#include "KXFramework/Platform/Processes/FileChooserProcess.h"

#include "KXFramework/Platform/Processes/ChildProcess.h"
#include "KXFramework/Platform/System/SystemErrorCodes.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace KX::Platform {

namespace {

// Closes a descriptor it holds when it goes.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const noexcept { return m_fd; }
    void Close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
};

// The standard streams the chooser gets: input and errors go to the null device (its toolkit's
// warnings are not ours to print), output to the pipe.
class ChildStreams {
public:
    explicit ChildStreams(int outputFd)
    {
        ::posix_spawn_file_actions_init(&m_actions);
        ::posix_spawn_file_actions_addopen(&m_actions, 0, "/dev/null", O_RDONLY, 0);
        ::posix_spawn_file_actions_adddup2(&m_actions, outputFd, 1);
        ::posix_spawn_file_actions_addopen(&m_actions, 2, "/dev/null", O_WRONLY, 0);
    }
    ~ChildStreams() { ::posix_spawn_file_actions_destroy(&m_actions); }
    ChildStreams(const ChildStreams&) = delete;
    ChildStreams& operator=(const ChildStreams&) = delete;
    const posix_spawn_file_actions_t* Get() const noexcept { return &m_actions; }

private:
    posix_spawn_file_actions_t m_actions;
};

std::string ReadAll(int fd)
{
    std::string output;
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count > 0)
            output.append(buffer, static_cast<size_t>(count));
        else if (count == 0 || errno != EINTR)
            return output;
    }
}

int WaitForExit(pid_t child)
{
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

std::string FindProgramOnPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    if (name.empty() || name.find('/') != std::string::npos || path == nullptr)
        return std::string();
    const std::string folders(path);
    size_t start = 0;
    while (start <= folders.size()) {
        const size_t end = std::min(folders.find(':', start), folders.size());
        // An empty entry is the current folder, which a chooser is never looked up in.
        if (end > start) {
            const std::string candidate = folders.substr(start, end - start) + "/" + name;
            if (IsExecutableFile(candidate))
                return candidate;
        }
        start = end + 1;
    }
    return std::string();
}

CapturedProcessResult RunProcessCapturingOutput(const std::vector<std::string>& argv)
{
    CapturedProcessResult result;
    if (argv.empty() || argv[0].empty()) {
        result.startError = kErrorFileNotFound;
        return result;
    }
    int fds[2] = {-1, -1};
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        result.startError = SystemErrorFromErrno(errno);
        return result;
    }
    Descriptor reader(fds[0]), writer(fds[1]);
    std::vector<char*> arguments;
    for (const std::string& argument : argv)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    pid_t child = 0;
    const ChildStreams streams(writer.Get());
    const int error = ::posix_spawn(&child, argv[0].c_str(), streams.Get(), nullptr, arguments.data(), environ);
    writer.Close();
    if (error != 0) {
        result.startError = SystemErrorFromErrno(error);
        return result;
    }
    result.output = ReadAll(reader.Get());
    result.exitCode = WaitForExit(child);
    return result;
}

} // namespace KX::Platform
