// The launcher built over stub payloads, run as a program in a home of its own.
#include "KXFramework/Platform/ChildProcess.h"
#include "tests/Launcher/Common/StelvaneTestRig.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>

namespace {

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
        for (const char* name : {"vcredist_x86.exe", "vcredist_x64.exe", "msiexec"})
            std::filesystem::create_symlink(KX_STELVANE_STUB_PAYLOAD, bin / name);
        rig.WriteRunnerTable(
            "vcredist_x86.exe = \"" + (bin / "vcredist_x86.exe").string() + "\"\n"
            "vcredist_x64.exe = \"" + (bin / "vcredist_x64.exe").string() + "\"\n"
            "msiexec = \"" + (bin / "msiexec").string() + "\"\n");
        log = rig.Home() / "stub.log";
        rig.SetVariable("STELVANE_STUB_LOG", log);
        rig.SetVariable("STELVANE_STUB_EXIT_msiexec", "1603");  // the system keeps its low byte
    }

    KX::Platform::ChildProcessResult RunLauncher(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> argv{KX_STELVANE_STUBBED};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return KX::Platform::RunChildProcess(argv);
    }

    StelvaneTest::Rig rig;
    std::filesystem::path log;
};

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
    const std::string package = KXTest::TempFolder::ReadFile(KX_SOURCE_DIR "/tests/data/stelvane/stub-package.bin");
    EXPECT_EQ(KXTest::TempFolder::ReadFile(rig.PackagePath()), package);
}

TEST_F(StubbedLauncher, ASecondRunOverwritesThePackage)
{
    ASSERT_EQ(RunLauncher({"-quiet"}).exitCode, 0);
    std::ofstream(rig.PackagePath(), std::ios::trunc) << std::string(100000, 'x');
    ASSERT_EQ(RunLauncher({"-msiargs", "/i $MSIPATH /qn"}).exitCode, 0);
    const std::string package = KXTest::TempFolder::ReadFile(KX_SOURCE_DIR "/tests/data/stelvane/stub-package.bin");
    EXPECT_EQ(KXTest::TempFolder::ReadFile(rig.PackagePath()), package);
    const auto runs = ReadStubLog(log);
    ASSERT_EQ(runs.size(), 6u);
    EXPECT_EQ(runs[5], (std::vector<std::string>{"msiexec", "/i", rig.PackagePath(), "/qn"}));
    EXPECT_EQ(runs[3], (std::vector<std::string>{"vcredist_x86.exe", "/passive", "/norestart"}));
}

TEST_F(StubbedLauncher, AnUnusableTemporaryFolderEndsPromptly)
{
    const auto notAFolder = rig.Home() / "plain file";
    std::ofstream(notAFolder) << "x";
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
