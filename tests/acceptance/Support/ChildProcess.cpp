/*
 * Runs a program as a child process with its standard streams wired to pipes, a log or /dev/null,
 * and polls, reaps and stops it. Start sets the pid and the parent's pipe ends. WaitForExit reaps
 * the child and keeps its status, and IsRunning and Stop go through it, so an exit seen by one is
 * known to the others.
 */
#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace KXAcceptance {

namespace {

// Follows the shell's convention: exit code 3 gives 3, death by SIGKILL (9) gives 137.
int StatusOf(int waitStatus)
{
    if (WIFEXITED(waitStatus))
        return WEXITSTATUS(waitStatus);
    if (WIFSIGNALED(waitStatus))
        return 128 + WTERMSIG(waitStatus);
    return -1;
}

struct SpawnActions
{
    posix_spawn_file_actions_t actions;
    SpawnActions() { posix_spawn_file_actions_init(&actions); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions); }
};

} // namespace

std::map<std::string, std::string> CurrentEnvironment()
{
    std::map<std::string, std::string> values;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const size_t equals = text.find('=');
        // Splits at the first equals sign, so "A=b=c" stores "b=c" under A.
        if (equals != std::string::npos)
            values[text.substr(0, equals)] = text.substr(equals + 1);
    }
    return values;
}

ChildProcess::~ChildProcess()
{
    if (m_pid > 0)
        Stop();
    ClosePipes();
}

bool ChildProcess::Start(const ChildProcessOptions& options, std::string& error)
{
    int inputPipe[2] = {-1, -1}, outputPipe[2] = {-1, -1};
    // Close-on-exec leaves the child only the copies made on 0 and 1. If it inherited the write
    // end of its own input, it would never read end of file there.
    if ((options.pipeInput && pipe2(inputPipe, O_CLOEXEC) != 0) || (options.pipeOutput && pipe2(outputPipe, O_CLOEXEC) != 0)) {
        error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    SpawnActions spawn;
    const std::string log = options.logPath.empty() ? "/dev/null" : options.logPath;
    // The actions run in this order: descriptor 2 must be open before output without a pipe is
    // duplicated from it.
    posix_spawn_file_actions_addopen(&spawn.actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (options.pipeOutput)
        posix_spawn_file_actions_adddup2(&spawn.actions, outputPipe[1], 1);
    else
        posix_spawn_file_actions_adddup2(&spawn.actions, 2, 1);
    if (options.pipeInput)
        posix_spawn_file_actions_adddup2(&spawn.actions, inputPipe[0], 0);
    else
        posix_spawn_file_actions_addopen(&spawn.actions, 0, "/dev/null", O_RDONLY, 0);

    std::vector<char*> argv;
    for (const std::string& argument : options.arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> entries;
    for (const auto& [name, value] : options.environment)
        entries.push_back(name + "=" + value);
    // Pointers are taken only once entries is complete, since its growth could move the strings.
    std::vector<char*> envp;
    for (std::string& entry : entries)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    const int result = posix_spawn(&m_pid, argv[0], &spawn.actions, nullptr, argv.data(), envp.data());
    // While the parent held the output's write end, reading m_output would never reach end of
    // file.
    for (const int fd : {inputPipe[0], outputPipe[1]})
        if (fd >= 0)
            close(fd);
    m_input = inputPipe[1];
    m_output = outputPipe[0];
    if (result != 0) {
        m_pid = -1;
        ClosePipes();
        // The log is opened by the spawn too: a missing log folder fails it with the program's name.
        const std::string& program = options.arguments.front();
        const bool logMissing = result == ENOENT && access(log.c_str(), F_OK) != 0 && access(program.c_str(), X_OK) == 0;
        error = program + ": " + (logMissing ? "cannot open its log " + log : std::string(std::strerror(result)));
        return false;
    }
    // A status left from an earlier run would make WaitForExit answer at once for the new child.
    m_status.reset();
    return true;
}

bool ChildProcess::IsRunning()
{
    return m_pid > 0 && !WaitForExit(std::chrono::milliseconds(0));
}

std::optional<int> ChildProcess::WaitForExit(std::chrono::milliseconds timeout)
{
    if (m_status || m_pid <= 0)
        return m_status;
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int waitStatus = 0;
        const pid_t done = waitpid(m_pid, &waitStatus, WNOHANG);
        if (done == m_pid) {
            m_status = StatusOf(waitStatus);
            return m_status;
        }
        if (done < 0 && errno != EINTR) {
            m_status = -1;
            return m_status;
        }
        // Checked after waitpid, so a zero timeout still polls once.
        if (std::chrono::steady_clock::now() >= end)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

int ChildProcess::Stop(std::chrono::milliseconds grace)
{
    if (m_pid <= 0)
        return -1;
    // A child reading its input sees end of file before the signal comes.
    ClosePipes();
    // A reaped pid may already belong to another process, so it gets no signal.
    if (!m_status) {
        kill(m_pid, SIGTERM);
        if (!WaitForExit(grace)) {
            kill(m_pid, SIGKILL);
            WaitForExit(std::chrono::seconds(10));
        }
    }
    m_pid = -1;
    return m_status.value_or(-1);
}

void ChildProcess::ClosePipes()
{
    // Resetting to -1 keeps a repeated call from closing a reused descriptor number.
    for (int* fd : {&m_input, &m_output})
        if (*fd >= 0) {
            close(*fd);
            *fd = -1;
        }
}

} // namespace KXAcceptance
