// The launcher built over stub payloads, run as a program in a home of its own.
#include "KXFramework/Platform/Processes/ChildProcess.h"
#include "KXFramework/Platform/Processes/FileChooserProcess.h"
#include "tests/Launcher/Common/StelvaneTestRig.h"
#include "tests/support/BuildPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <sstream>

namespace {

// Gives one entry per started program, in the order of their starts: the stub appends a line per
// run and parts name and arguments with 0x1F, and both are split again here. A log that was never
// made fails to open, getline ends at once and the result is empty, which is how a test sees that
// nothing was started.
std::vector<std::vector<std::string>> ReadStubLog(const std::filesystem::path& log)
{
    std::vector<std::vector<std::string>> runs;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::stringstream stream(line);
        for (std::string field; std::getline(stream, field, '\x1f');)
            fields.push_back(field);
        runs.push_back(fields);
    }
    return runs;
}

class StubbedLauncher : public testing::Test {
protected:
    void SetUp() override
    {
        const auto bin = rig.Home() / "stub programs";
        std::filesystem::create_directories(bin);
        // One stub program goes under three names. It takes its name from argv[0], so the link it
        // was started through decides what it logs and which exit code it picks.
        for (const char* name : {"vcredist_x86.exe", "vcredist_x64.exe", "msiexec"})
            std::filesystem::create_symlink(KXTest::BuildPaths::stubPayloadProgram, bin / name);
        // The paths need their quotes: both the home and the stub folder have blanks in their
        // names.
        rig.WriteRunnerTable(
            "vcredist_x86.exe = \"" + (bin / "vcredist_x86.exe").string() + "\"\n"
            "vcredist_x64.exe = \"" + (bin / "vcredist_x64.exe").string() + "\"\n"
            "msiexec = \"" + (bin / "msiexec").string() + "\"\n");
        log = rig.Home() / "stub.log";
        rig.SetVariable("STELVANE_STUB_LOG", log);
        // 1603 is 6 * 256 + 67, so the launcher is told 67, which is still a failure.
        rig.SetVariable("STELVANE_STUB_EXIT_msiexec", "1603");  // the system keeps its low byte
    }

    KX::Platform::ChildProcessResult RunLauncher(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> argv{KXTest::BuildPaths::stubbedLauncherProgram};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return KX::Platform::RunChildProcess(argv);
    }

    // The launcher's output lines and its exit code.
    static std::vector<std::string> OutputLines(const KX::Platform::CapturedProcessResult& result)
    {
        // The newline at the end of the output makes no extra empty entry, so a single printed
        // line equals a vector of one.
        std::vector<std::string> lines;
        std::stringstream stream(result.output);
        for (std::string line; std::getline(stream, line);)
            lines.push_back(line);
        return lines;
    }

    StelvaneTest::Rig rig;
    // Lies beside the rig's tmp folder and not in it, so TempFolders does not count it.
    std::filesystem::path log;
};

std::string Quoted(const std::filesystem::path& path)
{
    return "\"" + path.string() + "\"";
}

TEST_F(StubbedLauncher, ALauncherWithoutAPackageSaysSoAndEndsWithZero)
{
    // This is the build without stub payloads. Its whole output must be the one line below and the
    // log must stay empty: it gives up before it starts a program.
    const auto result = KX::Platform::RunProcessCapturingOutput({KXTest::BuildPaths::launcherProgram, "-quiet"});
    EXPECT_EQ(result.startError, 0);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(OutputLines(result), std::vector<std::string>{"LocateResource failed (1814)"});
    EXPECT_TRUE(ReadStubLog(log).empty());
}

// The package goes to apt-get through pkexec: what the launcher prints when either is missing,
// when the authorisation is not given, and when the tool itself fails. The run's exit code stays 0.
struct PkexecCase {
    // Shown when the case fails and also turned into the test's name, so it must differ from the
    // other cases even after its signs become underscores.
    const char* what;
    bool pkexecThere;
    bool aptThere;
    const char* pkexecExit;
    std::string line;  // after the stub folder's path is put in for "@"
    size_t pkexecRuns;
};

class StubbedLauncherUnderPkexec : public StubbedLauncher, public testing::WithParamInterface<PkexecCase> {};

TEST_P(StubbedLauncherUnderPkexec, ReportsWhyThePackageWasNotInstalled)
{
    const PkexecCase& c = GetParam();
    const auto bin = rig.Home() / "stub programs";
    // Both links exist in every case. A missing tool is made by naming a path in a folder that
    // does not exist.
    std::filesystem::create_symlink(KXTest::BuildPaths::stubPayloadProgram, bin / "pkexec");
    std::filesystem::create_symlink(KXTest::BuildPaths::stubPayloadProgram, bin / "apt-get");
    const auto pkexec = c.pkexecThere ? bin / "pkexec" : rig.Home() / "no such folder/pkexec";
    const auto apt = c.aptThere ? bin / "apt-get" : rig.Home() / "no such folder/apt-get";
    // Replaces the table SetUp wrote. The two empty entries start nothing, so the log holds at
    // most the pkexec run. That stub never starts apt-get: its exit code plays pkexec's own
    // refusal (126, 127) as well as a failure of apt-get passed on (100).
    rig.WriteRunnerTable("vcredist_x86.exe =\nvcredist_x64.exe =\n"
                         "msiexec = " + Quoted(pkexec) + " " + Quoted(apt) + " install -y <package>\n");
    rig.SetVariable("STELVANE_STUB_EXIT_pkexec", c.pkexecExit);

    const auto result = KX::Platform::RunProcessCapturingOutput({KXTest::BuildPaths::stubbedLauncherProgram});
    EXPECT_EQ(result.exitCode, 0);
    std::string line = c.line;
    // Each pass searches from the start again, so the loop ends only if the home's path has no '@'
    // of its own.
    for (size_t at = line.find('@'); at != std::string::npos; at = line.find('@'))
        line.replace(at, 1, rig.Home().string());
    const std::vector<std::string> lines = OutputLines(result);
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << c.what << ":\n" << result.output;
    const auto runs = ReadStubLog(log);
    // Zero runs with pkexec in place show that apt-get is looked for before the user is asked. The
    // assertion also guards runs[0] below.
    ASSERT_EQ(runs.size(), c.pkexecRuns);
    if (c.pkexecRuns == 1) {
        EXPECT_EQ(runs[0], (std::vector<std::string>{"pkexec", apt.string(), "install", "-y", rig.PackagePath()}));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, StubbedLauncherUnderPkexec, testing::Values(
    PkexecCase{"no pkexec", false, true, "0",
        "ShellExecuteEx failed (2): cannot start @/no such folder/pkexec", 0},
    PkexecCase{"no apt-get: nobody is asked", true, false, "0",
        "ShellExecuteEx failed (2): cannot start @/no such folder/apt-get", 0},
    PkexecCase{"the prompt dismissed", true, true, "126",
        "msiexec failed (126): the authorisation prompt was dismissed", 1},
    PkexecCase{"not authorised", true, true, "127",
        "msiexec failed (127): pkexec was refused the authorisation, or found no agent to ask for it", 1},
    PkexecCase{"apt-get failed", true, true, "100",
        "msiexec failed (100): @/stub programs/apt-get ended with that exit code", 1}),
    [](const testing::TestParamInfo<PkexecCase>& info) {
        // GoogleTest wants letters, digits and underscores in a name: "no apt-get: nobody is
        // asked" becomes no_apt_get__nobody_is_asked.
        std::string name;
        for (const char* c = info.param.what; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

TEST_F(StubbedLauncher, QuietRunInstallsTheRedistributablesThenThePackage)
{
    const auto result = RunLauncher({"-quiet"});
    EXPECT_EQ(result.startError, 0);
    EXPECT_EQ(result.exitCode, 0) << "msiexec's failure is not the launcher's exit code";
    const std::vector<std::vector<std::string>> expected{
        {"vcredist_x86.exe", "/q", "/norestart"},
        {"vcredist_x64.exe", "/q", "/norestart"},
        {"msiexec", "/i", rig.PackagePath(), "/quiet"},
    };
    EXPECT_EQ(ReadStubLog(log), expected);
    EXPECT_TRUE(rig.TempFolders().empty());
    EXPECT_FALSE(std::filesystem::exists(rig.PackagePath())) << "the package is removed once installed";
}

TEST_F(StubbedLauncher, APackageLeftByAnEarlierRunIsReplacedAndRemoved)
{
    ASSERT_EQ(RunLauncher({"-quiet"}).exitCode, 0);
    std::filesystem::create_directories(rig.InstallersFolder());
    std::ofstream(rig.PackagePath(), std::ios::trunc) << std::string(100000, 'x');
    ASSERT_EQ(RunLauncher({"-msiargs", "/i $MSIPATH /qn"}).exitCode, 0);
    EXPECT_FALSE(std::filesystem::exists(rig.PackagePath()));
    // Two runs of three programs: entries 0 to 2 are the quiet run's, 3 to 5 the second run's.
    // There $MSIPATH has become the package path, and without -quiet the redistributables get
    // /passive.
    const auto runs = ReadStubLog(log);
    ASSERT_EQ(runs.size(), 6u);
    EXPECT_EQ(runs[5], (std::vector<std::string>{"msiexec", "/i", rig.PackagePath(), "/qn"}));
    EXPECT_EQ(runs[3], (std::vector<std::string>{"vcredist_x86.exe", "/passive", "/norestart"}));
}

TEST_F(StubbedLauncher, AnUnusableTemporaryFolderEndsPromptly)
{
    const auto notAFolder = rig.Home() / "plain file";
    std::ofstream(notAFolder) << "x";
    // No folder can be made below a plain file, so a temporary folder cannot be had; the time
    // limit catches a launcher that keeps trying. The package is still written because its folder
    // lies under XDG_DATA_HOME.
    rig.SetVariable("TMPDIR", notAFolder);
    const auto started = std::chrono::steady_clock::now();
    const auto result = RunLauncher({"-quiet"});
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_EQ(result.exitCode, 0);
    const auto runs = ReadStubLog(log);
    ASSERT_EQ(runs.size(), 1u) << "the redistributables could not be written; the package still is";
    EXPECT_EQ(runs[0][0], "msiexec");
}

} // namespace
