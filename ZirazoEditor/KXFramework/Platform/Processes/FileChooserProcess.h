#pragma once
// Running a chooser program found on PATH and reading what it prints: the program gets an argument
// vector, never a shell, so no character of a title, a filter or a path is interpreted.

#include <string>
#include <vector>

namespace KX::Platform {

struct CapturedProcessResult {
    int startError = 0;  // a system error code when the program could not be started
    int exitCode = 0;    // its exit status; -1 when the wait failed or a signal ended it
    std::string output;  // everything it wrote to its standard output
};

// The first executable file of that name in the folders of PATH; empty when there is none.
std::string FindProgramOnPath(const std::string& name);

// Runs argv[0] (a path, taken as it stands) with argv and this process's environment, collects its
// standard output and waits for it. Its standard input is the null device. The child is always reaped.
CapturedProcessResult RunProcessCapturingOutput(const std::vector<std::string>& argv);

// Asks every child that RunProcessCapturingOutput is waiting for, on any thread, to end (SIGTERM):
// a chooser left open must not keep the program from ending.
void EndProcessesCapturingOutput();

} // namespace KX::Platform
