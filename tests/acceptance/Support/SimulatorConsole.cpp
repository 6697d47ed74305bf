/*
 * Sends commands to a console process and collects its answers over two file descriptors. Execute
 * writes the command and a numbered mark, then gathers lines from ReadLine until that mark's
 * refusal comes back. Bytes read beyond a line wait in m_pending, also across calls, so a late
 * answer turns up in a later Execute and is told apart by its mark's number.
 */
#include "SimulatorConsole.h"

#include <poll.h>
#include <regex>
#include <unistd.h>

namespace KXAcceptance {

namespace {

bool WriteAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
        if (wrote <= 0)
            return false;
        done += size_t(wrote);
    }
    return true;
}

} // namespace

std::optional<std::string> SimulatorConsole::ReadLine(std::chrono::steady_clock::time_point end)
{
    for (;;) {
        // One read can bring several lines; those already buffered are handed out even after the
        // deadline.
        const size_t newline = m_pending.find('\n');
        if (newline != std::string::npos) {
            std::string line = m_pending.substr(0, newline);
            m_pending.erase(0, newline + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return std::nullopt;
        pollfd ready{m_output, POLLIN, 0};
        if (poll(&ready, 1, int(left.count())) <= 0)
            continue;
        char buffer[4096];
        const ssize_t got = read(m_output, buffer, sizeof buffer);
        if (got <= 0)
            return std::nullopt;
        m_pending.append(buffer, size_t(got));
    }
}

std::optional<std::string> SimulatorConsole::Execute(const std::string& command, std::chrono::milliseconds timeout)
{
    if (m_input < 0 || m_output < 0)
        return std::nullopt;
    const std::string mark = "#end-of-answer-" + std::to_string(++m_marks);
    if (!WriteAll(m_input, command + "\n" + mark + "\n"))
        return std::nullopt;
    // One deadline covers the whole answer, not each line.
    const auto end = std::chrono::steady_clock::now() + timeout;
    const std::string refusal = "? " + mark + " (type help)";
    std::string answer;
    for (;;) {
        const std::optional<std::string> line = ReadLine(end);
        if (!line)
            return std::nullopt;
        if (*line == refusal)
            return answer;
        // The end of an earlier answer that came too late: what came before it was that answer's.
        if (line->rfind("? #end-of-answer-", 0) == 0) {
            // If command 1 timed out, command 2 drops everything up to the refusal of mark 1 and
            // gathers anew.
            answer.clear();
            continue;
        }
        answer += (answer.empty() ? "" : "\n") + *line;
    }
}

std::optional<long> StatusCounter(const std::string& status, const std::string& name)
{
    std::smatch match;
    // The name must begin the line or follow a separator: "loads" does not match inside "preloads
    // 3".
    if (!std::regex_search(status, match, std::regex("(^|[;,] )" + name + " ([0-9]+)")))
        return std::nullopt;
    return std::stol(match[2].str());
}

} // namespace KXAcceptance
