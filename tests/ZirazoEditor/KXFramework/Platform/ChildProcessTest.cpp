/*
 * Runs short shell commands through RunChildProcess and checks its two results: the error that
 * prevented a start and the exit code of a program that ran. Several cases also check that the
 * child was reaped.
 */
#include "KXFramework/Platform/Processes/ChildProcess.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/wait.h>

namespace {

using KX::Platform::RunChildProcess;

void ExpectNoChildLeft()
{
    // Returning -1 with ECHILD means the process has no children at all; a child still running
    // would give 0, and an unreaped one its process id.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST(ChildProcess, HandsBackTheExitCode)
{
    const auto result = RunChildProcess({"/bin/sh", "-c", "exit 67"});
    EXPECT_EQ(result.startError, 0);
    EXPECT_EQ(result.exitCode, 67);
    ExpectNoChildLeft();
}

TEST(ChildProcess, ArgumentsReachTheProgramAsTheyAre)
{
    // The "sh" after the script becomes $0, so the last argument arrives as $1, unexpanded.
    const auto result = RunChildProcess({"/bin/sh", "-c", "test \"$1\" = 'a b;$(x)'", "sh", "a b;$(x)"});
    EXPECT_EQ(result.exitCode, 0);
}

TEST(ChildProcess, AProgramEndedByASignalIsAFailedWait)
{
    // The shell kills itself, so there is no exit code and -1 stands in.
    const auto result = RunChildProcess({"/bin/sh", "-c", "kill -9 $$"});
    EXPECT_EQ(result.startError, 0);
    EXPECT_EQ(result.exitCode, -1);
    ExpectNoChildLeft();
}

TEST(ChildProcess, AProgramThatCannotStartGivesTheSystemErrorCode)
{
    // Error 2 is ENOENT.
    EXPECT_EQ(RunChildProcess({"/nonexistent/program"}).startError, 2);
    EXPECT_EQ(RunChildProcess({"sh", "-c", "exit 0"}).startError, 2) << "no search of PATH";
    // An empty command line reports the same error.
    EXPECT_EQ(RunChildProcess({}).startError, 2);
    ExpectNoChildLeft();
}

TEST(ChildProcess, TheMachineNameIsKnown)
{
    std::string machine;
    EXPECT_EQ(KX::Platform::GetMachineName(machine), 0);
    EXPECT_FALSE(machine.empty());
}

} // namespace
