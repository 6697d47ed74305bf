#pragma once
// Starting a program and waiting for it, in place of starting a process and waiting on its
// handle. The program gets an argument vector, never a shell, and no search of PATH.

#include <string>
#include <vector>

namespace KX::Platform {

struct ChildProcessResult {
    int startError = 0;  // a system error code when the program could not be started
    int exitCode = 0;    // its exit status; -1 when the wait failed or a signal ended it
};

// Runs argv[0] (a path, taken as it stands) with argv and this process's environment, and waits
// for it without a time limit. The child is always reaped.
ChildProcessResult RunChildProcess(const std::vector<std::string>& argv);

// True when path names a regular file this process may execute.
bool IsExecutableFile(const std::string& path);

// Whether this process's standard input is a terminal (someone there may answer a question).
bool IsStandardInputTerminal();

// The machine name of the running system (uname), e.g. "x86_64"; 0 or the system error code.
int GetMachineName(std::string& machine);

} // namespace KX::Platform
