#pragma once
// The simulated instrument's console as the suite speaks to it: a command line written to its
// standard input, its answer read back from its standard output. After each command the suite
// writes a line the console does not know; its refusal marks where the answer ends, so answers of
// any number of lines are read whole.

#include <chrono>
#include <optional>
#include <string>

namespace KXAcceptance {

class SimulatorConsole
{
public:
    SimulatorConsole() = default;
    SimulatorConsole(int input, int output) : m_input(input), m_output(output) {}

    // The answer without its last line break; nullopt when the console did not answer in time.
    std::optional<std::string> Execute(const std::string& command,
                                       std::chrono::milliseconds timeout = std::chrono::seconds(20));

private:
    std::optional<std::string> ReadLine(std::chrono::steady_clock::time_point end);

    int m_input = -1;
    int m_output = -1;
    unsigned m_marks = 0;
    std::string m_pending;
};

// A counter of the console's status line ("identity 1, requests 2, ..."); nullopt when absent.
std::optional<long> StatusCounter(const std::string& status, const std::string& name);

} // namespace KXAcceptance
