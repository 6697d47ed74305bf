#pragma once
// A program the player's suite starts: posix_spawn (never fork, so a test's threads cannot be
// copied half way), its environment given whole, its output to a log file, its input optionally a
// pipe the test writes to and its standard output optionally a pipe the test reads from. Ending
// the object ends the program: SIGTERM, then SIGKILL when it does not go.

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace KXAcceptance {

struct ChildProcessOptions
{
    std::vector<std::string> arguments;             // arguments[0] is the program's path
    std::map<std::string, std::string> environment; // the whole environment of the child
    std::string logPath;                            // standard error (and output, unless piped); /dev/null when empty
    bool pipeInput = false;
    bool pipeOutput = false;
};

class ChildProcess
{
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // False, with the reason in error, when the program could not be started.
    bool Start(const ChildProcessOptions& options, std::string& error);

    pid_t GetPid() const noexcept { return m_pid; }
    bool IsRunning();
    // The exit status (or 128 + signal) once it ended within the time; nullopt when still running.
    std::optional<int> WaitForExit(std::chrono::milliseconds timeout);
    // SIGTERM, and SIGKILL after the grace time. Returns the exit status.
    int Stop(std::chrono::milliseconds grace = std::chrono::seconds(5));

    // The pipes; -1 when not asked for.
    int GetInputFd() const noexcept { return m_input; }
    int GetOutputFd() const noexcept { return m_output; }

private:
    void ClosePipes();

    pid_t m_pid = -1;
    std::optional<int> m_status;
    int m_input = -1;
    int m_output = -1;
};

// The calling process's environment as a map, to copy and change for a child.
std::map<std::string, std::string> CurrentEnvironment();

} // namespace KXAcceptance
