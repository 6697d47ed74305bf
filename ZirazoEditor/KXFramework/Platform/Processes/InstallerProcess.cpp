/*
 * Starts an installer command and turns its outcome into one diagnostic line. RunInstallerProcess
 * checks the program behind pkexec before it passes argv to RunChildProcess, and
 * DescribeInstallerFailure afterwards reads the same argv together with the result. Both find the
 * real program through ProgramOfInstallerCall, so the check and the message speak of the same one.
 * No state is kept between calls.
 */
#include "KXFramework/Platform/Processes/InstallerProcess.h"

#include "KXFramework/Platform/System/SystemErrorCodes.h"

namespace KX::Platform {

namespace {

constexpr int kPromptDismissed = 126;
constexpr int kNotAuthorised = 127;

std::string FileNameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool RunsUnderPkexec(const std::vector<std::string>& argv)
{
    return !argv.empty() && FileNameOf(argv[0]) == "pkexec";
}

// The program that could not be started: argv[0] itself, or the one pkexec was to run.
std::string MissingProgram(const std::vector<std::string>& argv)
{
    if (argv.empty())
        return std::string();
    // When pkexec itself cannot be executed it is the missing program; its target is named only
    // once pkexec is known to be there.
    if (!IsExecutableFile(argv[0]) || !RunsUnderPkexec(argv))
        return argv[0];
    const std::string program = ProgramOfInstallerCall(argv);
    return program.empty() ? argv[0] : program;
}

} // namespace

std::string ProgramOfInstallerCall(const std::vector<std::string>& argv)
{
    if (!RunsUnderPkexec(argv))
        return argv.empty() ? std::string() : argv[0];
    // pkexec's own options come first; only --user takes a value.
    for (size_t at = 1; at < argv.size(); ++at) {
        // The extra step passes over the option's value: in {pkexec, --user, root,
        // /usr/bin/apt-get} at goes from 1 to 2, the loop moves it to 3, and apt-get is returned.
        if (argv[at] == "--user" || argv[at] == "-u")
            ++at;
        else if (argv[at].rfind("--", 0) != 0)
            return argv[at];
    }
    return std::string();
}

ChildProcessResult RunInstallerProcess(const std::vector<std::string>& argv)
{
    if (RunsUnderPkexec(argv)) {
        const std::string program = ProgramOfInstallerCall(argv);
        if (program.empty() || program[0] != '/' || !IsExecutableFile(program))
            return ChildProcessResult{kErrorFileNotFound, 0};
    }
    return RunChildProcess(argv);
}

std::string DescribeInstallerFailure(const InstallerCall& call, const ChildProcessResult& result)
{
    // Must come before the exit code test: a failed start carries exit code 0 and would otherwise
    // pass for success.
    if (result.startError != 0)
        return "ShellExecuteEx failed (" + std::to_string(result.startError) + "): cannot start "
            + MissingProgram(call.argv);
    if (result.exitCode == 0)
        return std::string();
    const std::string failed = call.name + " failed (" + std::to_string(result.exitCode) + "): ";
    if (RunsUnderPkexec(call.argv) && result.exitCode == kPromptDismissed)
        return failed + "the authorisation prompt was dismissed";
    if (RunsUnderPkexec(call.argv) && result.exitCode == kNotAuthorised)
        return failed + "pkexec was refused the authorisation, or found no agent to ask for it";
    if (result.exitCode < 0)
        return failed + ProgramOfInstallerCall(call.argv) + " ended without an exit code";
    return failed + ProgramOfInstallerCall(call.argv) + " ended with that exit code";
}

} // namespace KX::Platform
