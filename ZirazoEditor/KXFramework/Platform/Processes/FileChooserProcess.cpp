/*
 * Runs a program with its standard output on a pipe and collects what it prints until the pipe
 * closes, then reaps it. While its output is being read, a child's id stands in a set shared by
 * all threads under a lock, so that another thread can ask the running children to end. That
 * thread does not wait for them: the reading thread sees the end of the output and finishes as
 * usual. The lookup on PATH supplies the full path that the run needs.
 */
#include "KXFramework/Platform/Processes/FileChooserProcess.h"

#include "KXFramework/Platform/Processes/ChildProcess.h"
#include "KXFramework/Platform/System/SystemErrorCodes.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <set>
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
    // May be called early and again by the destructor; setting -1 keeps the descriptor from being
    // closed twice, when its number may already belong to another file.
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
    // Only records the steps; they are carried out in the child. The copy made on descriptor 1
    // lacks the close-on-exec flag of the pipe end, so it survives into the program.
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
        // A read of 0 means that no process holds the write end any more. An error other than an
        // interruption also ends the loop, and what was read so far is returned.
        if (count > 0)
            output.append(buffer, static_cast<size_t>(count));
        else if (count == 0 || errno != EINTR)
            return output;
    }
}

// The children being read from. A child leaves the set before it is reaped, so its id is never
// another process's when it is told to end.
std::mutex g_runningLock;
std::set<pid_t> g_running;

void Track(pid_t child, bool running)
{
    std::lock_guard<std::mutex> hold(g_runningLock);
    if (running)
        g_running.insert(child);
    else
        g_running.erase(child);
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
    // A name with a slash would point outside the folders of PATH, so it finds nothing.
    if (name.empty() || name.find('/') != std::string::npos || path == nullptr)
        return std::string();
    const std::string folders(path);
    size_t start = 0;
    while (start <= folders.size()) {
        // For the last entry find gives npos, which min turns into the length. "/usr/bin::/bin"
        // gives "/usr/bin", an empty entry that is skipped, and "/bin".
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
    // Close-on-exec keeps both ends out of other programs started meanwhile; one that inherited
    // the write end would hold back the end of the output.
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
    // The parent's copy of the write end must go before reading, or ReadAll would wait for ever on
    // a pipe that this process itself keeps open.
    writer.Close();
    if (error != 0) {
        result.startError = SystemErrorFromErrno(error);
        return result;
    }
    Track(child, true);
    // Reading comes before waiting: a child that fills the pipe blocks until someone reads, and
    // would never exit if it were waited for first.
    result.output = ReadAll(reader.Get());
    Track(child, false);
    result.exitCode = WaitForExit(child);
    return result;
}

void EndProcessesCapturingOutput()
{
    // Held over the whole loop, so no child can leave the set, and thus be reaped, between being
    // found here and being signalled.
    std::lock_guard<std::mutex> hold(g_runningLock);
    for (const pid_t child : g_running)
        ::kill(child, SIGTERM);
}

} // namespace KX::Platform
