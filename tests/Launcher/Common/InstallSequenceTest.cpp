/*
 * Runs the launcher from command line to exit code and checks which programs it starts, in which
 * order and with which arguments. A runner table sends the installer calls to a stub path, and the
 * rig collects each call's argument list in m_runs, where the tests read it. The expected order is
 * redistributables, then uninstall programs if their resources exist, then the package. Most tests
 * go through Run; those that call RunMsi directly have to parse the command line themselves.
 * Bitness, answers, exit codes and resources are set on the rig beforehand.
 */
#include "tests/Launcher/Common/StelvaneTestRig.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Runs = std::vector<std::vector<std::string>>;

// Has to match the program path in the table below, since CallNames tells stub calls from direct
// ones by it.
const std::string kStub = "/opt/stubs/stub";

// Maps every installer call to a recorded stub whose first argument names the call.
const char kStubRunnerTable[] =
    "# the test's own runner\n"
    "vcredist_x86.exe = /opt/stubs/stub vcredist_x86.exe\n"
    "vcredist_x64.exe = /opt/stubs/stub vcredist_x64.exe\n"
    "msiexec = /opt/stubs/stub msiexec\n";

// Registers no uninstall programs, so a test that wants that branch adds UNINST or UNINST2 itself.
class InstallSequence : public testing::Test {
protected:
    void SetUp() override
    {
        rig.WriteRunnerTable(kStubRunnerTable);
        rig.AddResource(u"EXE", u"VC2019_REDIST_32", "x86 installer");
        rig.AddResource(u"EXE", u"VC2019_REDIST_64", "x64 installer");
        rig.AddResource(u"MSI", u"MSI32", "32-bit package");
        rig.AddResource(u"MSI", u"MSI64", "64-bit package");
    }

    // InitInstance is expected to return false even when the installation succeeds, so the outcome
    // is read from the exit code. The launcher is gone when this returns; callers look at the rig
    // and the disk.
    int Run(const std::string& commandLine)
    {
        CStelvane launcher(commandLine, rig.Environment());
        EXPECT_FALSE(launcher.InitInstance());
        return launcher.GetExitCode();
    }

    std::vector<std::string> CallNames() const
    {
        std::vector<std::string> names;
        // A stub call is named by its first argument, any other by its file name: {stub,
        // "msiexec", "/qb"} gives msiexec, and a path ending in /kx_isu.exe gives kx_isu.exe.
        for (const auto& run : rig.m_runs)
            names.push_back(run.size() > 1 && run[0] == kStub ? run[1] : std::filesystem::path(run[0]).filename().string());
        return names;
    }

    bool Printed(const std::string& line) const
    {
        return std::find(rig.m_lines.begin(), rig.m_lines.end(), line) != rig.m_lines.end();
    }

    StelvaneTest::Rig rig;
};

// The second member of bitness is an error code; it matters for Failed, where it becomes the exit
// code, and is 0 in this table.
struct BitnessCase {
    KX::Launcher::WindowsBitness bitness;
    std::vector<std::string> calls;
    std::string package;
};

class InstallSequenceByBitness : public InstallSequence, public testing::WithParamInterface<BitnessCase> {};

TEST_P(InstallSequenceByBitness, RunsTheRedistributablesAndThePackageOfTheSystem)
{
    rig.m_bitness = GetParam().bitness;
    EXPECT_EQ(Run("-quiet"), 0);
    EXPECT_EQ(CallNames(), GetParam().calls);
    // The package is deleted before Run returns, so its text has to be the one the rig took while
    // a program was running.
    EXPECT_EQ(rig.m_packageAtRun, GetParam().package);
    EXPECT_TRUE(rig.TempFolders().empty()) << "the temporary folder is removed at the end";
    EXPECT_FALSE(std::filesystem::exists(rig.PackagePath())) << "the package is removed once installed";
    EXPECT_FALSE(std::filesystem::exists(rig.Home() / ".local/share/Corvane")) << "and the folders made for it";
}

// A second launcher started while the first installs cannot write the package the first installs
// from: it finds it held, and starts nothing.
TEST_F(InstallSequence, ASecondLauncherNeverWritesThePackageTheFirstInstallsFrom)
{
    rig.AddResource(u"MSI", u"MSI64", "the first one's package");
    std::string packageAfterSecond;
    int secondResult = -1;
    bool secondStarted = false;
    size_t runsBeforeSecond = 0;
    // Called while a started program counts as running. During the redistributables the package
    // does not exist yet, so the hook returns and waits for the msiexec call.
    rig.m_duringRun = [&] {
        if (secondStarted || !std::filesystem::exists(rig.PackagePath()))
            return;
        // Set before the second launcher runs, so that a program started by it could not enter
        // this block again.
        secondStarted = true;
        runsBeforeSecond = rig.m_runs.size();
        CStelvane second("-quiet", rig.Environment());
        // RunMsi is called without InitInstance, so the command line is parsed here. This also
        // leaves out the redistributables, whose calls would raise the run count.
        second.ParseCommandLine();
        secondResult = second.RunMsi(u"MSI64");
        packageAfterSecond = KXTest::TempFolder::ReadFile(rig.PackagePath());
    };
    EXPECT_EQ(Run("-quiet"), 0);
    // The starting value of -1 makes this fail too if the hook never found a package.
    EXPECT_EQ(secondResult, 32) << "a sharing violation";
    // msiexec is the first launcher's last call, so any growth after the hook would come from the
    // second.
    EXPECT_EQ(rig.m_runs.size(), runsBeforeSecond) << "the second launcher started nothing";
    EXPECT_EQ(packageAfterSecond, "the first one's package");
    EXPECT_FALSE(std::filesystem::exists(rig.PackagePath()));
}

// Only Is64 adds the x64 redistributable and takes MSI64; Absent is handled like Is32.
INSTANTIATE_TEST_SUITE_P(Table, InstallSequenceByBitness, testing::Values(
    BitnessCase{{KX::Launcher::WindowsBitness::Is64, 0}, {"vcredist_x86.exe", "vcredist_x64.exe", "msiexec"}, "64-bit package"},
    BitnessCase{{KX::Launcher::WindowsBitness::Is32, 0}, {"vcredist_x86.exe", "msiexec"}, "32-bit package"},
    BitnessCase{{KX::Launcher::WindowsBitness::Absent, 0}, {"vcredist_x86.exe", "msiexec"}, "32-bit package"}));

TEST_F(InstallSequence, QuietAndPassiveArguments)
{
    struct Case {
        const char* commandLine;
        Runs runs;
    };
    const std::string package = "\"" + rig.PackagePath() + "\"";
    // Only -quiet gives the redistributables /q; every other case gives them /passive. Each
    // $MSIPATH is replaced, so "/x $MSIPATH $MSIPATH" carries the path twice, and "/qb" without it
    // gets no path added.
    const Case cases[] = {
        {"-quiet",
            {{kStub, "vcredist_x86.exe", "/q", "/norestart"}, {kStub, "vcredist_x64.exe", "/q", "/norestart"},
                {kStub, "msiexec", "/i", rig.PackagePath(), "/quiet"}}},
        {"-msiargs \"/i $MSIPATH /qn\"",
            {{kStub, "vcredist_x86.exe", "/passive", "/norestart"}, {kStub, "vcredist_x64.exe", "/passive", "/norestart"},
                {kStub, "msiexec", "/i", rig.PackagePath(), "/qn"}}},
        {"-msiargs |/x $MSIPATH $MSIPATH|",
            {{kStub, "vcredist_x86.exe", "/passive", "/norestart"}, {kStub, "vcredist_x64.exe", "/passive", "/norestart"},
                {kStub, "msiexec", "/x", rig.PackagePath(), rig.PackagePath()}}},
        {"-msiargs |/qb|",
            {{kStub, "vcredist_x86.exe", "/passive", "/norestart"}, {kStub, "vcredist_x64.exe", "/passive", "/norestart"},
                {kStub, "msiexec", "/qb"}}},
        {"",  // no arguments: the package itself is opened, through the msiexec entry
            {{kStub, "vcredist_x86.exe", "/passive", "/norestart"}, {kStub, "vcredist_x64.exe", "/passive", "/norestart"},
                {kStub, "msiexec", rig.PackagePath()}}},
    };
    for (const Case& c : cases) {
        // The cases share one rig, whose runs would otherwise pile up from case to case.
        rig.m_runs.clear();
        EXPECT_EQ(Run(c.commandLine), 0);
        EXPECT_EQ(rig.m_runs, c.runs) << "command line: " << c.commandLine;
    }
}

TEST_F(InstallSequence, TheMsiArgumentsKeepThePathTheyWereGiven)
{
    CStelvane launcher("-msiargs \"/i $MSIPATH /l*v log\"", rig.Environment());
    launcher.ParseCommandLine();
    EXPECT_EQ(launcher.RunMsi(u"MSI64"), 0);
    // The stored text keeps the filled-in path with quotes around it, which hold it together as
    // one argument when the text is split; the recorded calls above show the path without them.
    EXPECT_EQ(KX::ToUtf8(launcher.GetMsiArguments()), "/i \"" + rig.PackagePath() + "\" /l*v log");
}

TEST_F(InstallSequence, AFailedBitnessTestEndsTheRunWithItsCode)
{
    // The code 31 has to come back as the exit code, and the run ends before the first
    // redistributable.
    rig.m_bitness = {KX::Launcher::WindowsBitness::Failed, 31};
    EXPECT_EQ(Run("-quiet"), 31);
    EXPECT_TRUE(rig.m_runs.empty());
    EXPECT_FALSE(std::filesystem::exists(rig.PackagePath()));
}

TEST_F(InstallSequence, TheExitCodeIsZeroWhateverTheInstallersReturn)
{
    // All three calls go through the same stub program, so this one entry makes each of them
    // return 67.
    rig.SetExitCode("stub", 67);
    EXPECT_EQ(Run("-quiet"), 0);
    EXPECT_EQ(CallNames().size(), 3u);
}

TEST_F(InstallSequence, WithoutARunnerTableTheRedistributablesAreSkippedAndThePackageGoesToApt)
{
    // Takes away the table SetUp wrote. The redistributables then have nothing to run them, while
    // the package falls back to the system's own installer.
    std::filesystem::remove(rig.Home() / ".config/stelvane/runner.conf");
    EXPECT_EQ(Run("-quiet"), 0);
    EXPECT_TRUE(Printed("vcredist_x86.exe skipped: no program in the runner table"));
    EXPECT_TRUE(Printed("vcredist_x64.exe skipped: no program in the runner table"));
    ASSERT_EQ(rig.m_runs.size(), 1u);
    const std::vector<std::string>& run = rig.m_runs[0];
    ASSERT_EQ(run.size(), 5u);
    // Checks the file name and that the path is absolute, leaving open which folder the system
    // keeps the program in.
    EXPECT_EQ(std::filesystem::path(run[0]).filename(), "pkexec");
    EXPECT_TRUE(std::filesystem::path(run[0]).is_absolute());
    EXPECT_EQ(std::filesystem::path(run[1]).filename(), "apt-get");
    EXPECT_TRUE(std::filesystem::path(run[1]).is_absolute());
    EXPECT_EQ(std::vector<std::string>(run.begin() + 2, run.end()),
        (std::vector<std::string>{"install", "-y", rig.PackagePath()}));
}

TEST_F(InstallSequence, AProgramOfTheRunnerTableMustBeAnAbsolutePath)
{
    // Three entries without an absolute path: a relative name, nothing at all, and an empty quoted
    // string. With a table entry present, msiexec is refused and does not fall back to apt-get.
    rig.WriteRunnerTable("msiexec = stub --install\nvcredist_x86.exe =\nvcredist_x64.exe = \"\"\n");
    EXPECT_EQ(Run("-quiet"), 0);
    EXPECT_TRUE(rig.m_runs.empty()) << "nothing is searched on PATH";
    EXPECT_TRUE(Printed("msiexec refused: its program is not an absolute path"));
    EXPECT_TRUE(Printed("vcredist_x64.exe refused: its program is not an absolute path"));
}

// --- the uninstall branch -------------------------------------------------------------------

struct UninstallCase {
    const char* name;
    // Whether the question and its title, strings 500 and 501, are registered.
    bool texts;
    bool answerYes;
    std::vector<std::string> calls;
    size_t questions;
};

class UninstallBranch : public InstallSequence, public testing::WithParamInterface<UninstallCase> {};

TEST_P(UninstallBranch, AsksThenRunsTheUninstallProgramsBeforeThePackage)
{
    rig.AddResource(u"EXE", u"UNINST", "first uninstaller");
    rig.AddResource(u"EXE", u"UNINST2", "second uninstaller");
    if (GetParam().texts) {
        rig.AddResource(u"STRING", u"500", "Remove the earlier version?");
        rig.AddResource(u"STRING", u"501", "Brevandel editor");
    }
    rig.m_answerYes = GetParam().answerYes;
    EXPECT_EQ(Run("-quiet"), 0);
    EXPECT_EQ(CallNames(), GetParam().calls);
    // Asserted, not expected, because the next check reads the first question.
    ASSERT_EQ(rig.m_questions.size(), GetParam().questions);
    if (GetParam().questions) {
        EXPECT_EQ(rig.m_questions[0], std::make_pair(std::string("Remove the earlier version?"), std::string("Brevandel editor")));
    }
    EXPECT_TRUE(rig.TempFolders().empty());
}

// Answering no ends the run before the redistributables, still with exit code 0. Without texts
// nothing is asked and the run goes on as after a yes, although answerYes is false.
INSTANTIATE_TEST_SUITE_P(Table, UninstallBranch, testing::Values(
    UninstallCase{"Yes", true, true,
        {"vcredist_x86.exe", "vcredist_x64.exe", "kx_isu.exe", "kx_isu2.exe", "msiexec"}, 1},
    UninstallCase{"No", true, false, {}, 1},
    UninstallCase{"NoTexts", false, false,
        {"vcredist_x86.exe", "vcredist_x64.exe", "kx_isu.exe", "kx_isu2.exe", "msiexec"}, 0}),
    [](const testing::TestParamInfo<UninstallCase>& info) { return std::string(info.param.name); });

TEST_F(InstallSequence, TheUninstallProgramsRunAsTheyAreFromTheTemporaryFolder)
{
    rig.AddResource(u"EXE", u"UNINST", "first uninstaller");
    EXPECT_EQ(Run(""), 0);
    // The two redistributables, kx_isu.exe and msiexec make four, which puts the uninstall program
    // at index 2.
    ASSERT_EQ(rig.m_runs.size(), 4u);
    const std::filesystem::path program = rig.m_runs[2].at(0);
    EXPECT_EQ(program.filename(), "kx_isu.exe");
    // Two steps up, because the program lies in a folder of its own directly below the temporary
    // root.
    EXPECT_EQ(program.parent_path().parent_path(), rig.TempRoot());
    EXPECT_EQ(rig.m_runs[2].size(), 1u) << "no arguments";
}

TEST_F(InstallSequence, AFailedLastUninstallProgramKeepsTheTemporaryFolderAndInstallsNothing)
{
    rig.AddResource(u"EXE", u"UNINST", "first uninstaller");
    rig.AddResource(u"EXE", u"UNINST2", "second uninstaller");
    // Programs outside the runner table are started directly, so the exit code is set under the
    // file name and not under "stub".
    rig.SetExitCode("kx_isu2.exe", 1);
    // The failure shows in the missing msiexec call and the folder left behind, not in the exit
    // code.
    EXPECT_EQ(Run("-quiet"), 0);
    EXPECT_EQ(CallNames(), (std::vector<std::string>{"vcredist_x86.exe", "vcredist_x64.exe", "kx_isu.exe", "kx_isu2.exe"}));
    EXPECT_FALSE(std::filesystem::exists(rig.PackagePath()));
    const auto folders = rig.TempFolders();
    ASSERT_EQ(folders.size(), 1u);
    for (const char* name : {"vcredist_x86.exe", "vcredist_x64.exe", "kx_isu.exe", "kx_isu2.exe"})
        EXPECT_TRUE(std::filesystem::exists(folders[0] / name)) << name;
}

TEST_F(InstallSequence, AFailedFirstUninstallProgramDoesNotStopTheSecond)
{
    rig.AddResource(u"EXE", u"UNINST", "first uninstaller");
    rig.AddResource(u"EXE", u"UNINST2", "second uninstaller");
    // Only the last uninstall program's result decides: a failure here still lets kx_isu2.exe and
    // then the package run.
    rig.SetExitCode("kx_isu.exe", 1);
    EXPECT_EQ(Run("-quiet"), 0);
    EXPECT_EQ(CallNames().back(), "msiexec");
}

} // namespace
