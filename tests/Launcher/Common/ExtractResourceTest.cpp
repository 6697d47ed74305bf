/*
 * Runs the launcher's resource extraction against real files in the rig's folders and checks the
 * result code, the printed lines and what is left on disk. The fixture registers one package and
 * two programs; a test then prepares files, variables or limits, builds a launcher from the rig's
 * environment and extracts. The package goes to a lasting installers folder, the programs to a
 * temporary folder that the launcher creates and deletes. Failures are expected as Windows error
 * numbers, with the name of the failed step in the printed line.
 */
#include "tests/Launcher/Common/StelvaneTestRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Uses lstat, so a link would report its own mode and not its target's. If the call fails, info
// stays zeroed and the mode is 0, which matches no expectation here.
unsigned ModeOf(const fs::path& path)
{
    struct stat info {};
    ::lstat(path.c_str(), &info);
    // Drops the file type bits and keeps the permissions with setuid, setgid and sticky: 0100600
    // becomes 0600.
    return info.st_mode & 07777;
}

class ExtractResource : public testing::Test {
protected:
    void SetUp() override
    {
        rig.AddResource(u"MSI", u"MSI64", "package bytes");
        rig.AddResource(u"EXE", u"VC2019_REDIST_32", "x86 installer");
        rig.AddResource(u"EXE", u"VC2019_REDIST_64", "x64 installer");
        // Gives RunMsi a program it could start, so that an empty m_runs in the held-package test
        // shows that the lock stopped it.
        rig.WriteRunnerTable("msiexec = /opt/stubs/msiexec\n");
    }

    bool Printed(const std::string& line) const
    {
        return std::find(rig.m_lines.begin(), rig.m_lines.end(), line) != rig.m_lines.end();
    }
    // For tests that need only the result code; the path is thrown away. The false argument picks
    // the installers folder, where the programs pass true for the temporary one.
    int ExtractPackage(CStelvane& launcher)
    {
        KX::WideString path;
        return launcher.ExtractResource(u"MSI64", u"MSI", u"CorvaneInstaller.deb", false, path);
    }

    StelvaneTest::Rig rig;
};

TEST_F(ExtractResource, WritesThePackageIntoAPrivateInstallersFolder)
{
    CStelvane launcher("", rig.Environment());
    KX::WideString path;
    ASSERT_EQ(launcher.ExtractResource(u"MSI64", u"MSI", u"CorvaneInstaller.deb", false, path), 0);
    EXPECT_EQ(KX::ToUtf8(path), rig.PackagePath());
    EXPECT_EQ(KXTest::TempFolder::ReadFile(rig.PackagePath()), "package bytes");
    EXPECT_EQ(ModeOf(rig.PackagePath()), 0600u);
    // Walks up from the installers folder and stops before .local/share, whose own mode is not
    // checked. The folder has to lie below it, or the walk never meets its end.
    for (fs::path folder = rig.InstallersFolder(); folder != rig.Home() / ".local/share"; folder = folder.parent_path())
        EXPECT_EQ(ModeOf(folder), 0700u) << folder;
    EXPECT_TRUE(launcher.GetExtractFolder().IsEmpty()) << "the package makes no temporary folder";
}

TEST_F(ExtractResource, AnExistingInstallersFolderAndPackageAreUsedAgain)
{
    fs::create_directories(rig.InstallersFolder());
    // Longer than the 13 bytes of the new package, so an old tail would show up if the file were
    // not cut to length.
    std::ofstream(rig.PackagePath()) << std::string(5000, 'o');
    CStelvane launcher("", rig.Environment());
    EXPECT_EQ(ExtractPackage(launcher), 0);
    EXPECT_EQ(KXTest::TempFolder::ReadFile(rig.PackagePath()), "package bytes");
}

TEST_F(ExtractResource, APackageHeldElsewhereIsASharingViolationAndNothingIsStarted)
{
    fs::create_directories(rig.InstallersFolder());
    std::ofstream(rig.PackagePath()) << "held";
    // An flock lock belongs to the open file description, so this one conflicts with the
    // launcher's own open even within one process.
    const int holder = ::open(rig.PackagePath().c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    CStelvane launcher("-quiet", rig.Environment());
    launcher.ParseCommandLine();
    EXPECT_EQ(launcher.RunMsi(u"MSI64"), 32);
    ::close(holder);
    EXPECT_TRUE(Printed("CreateFile failed (32)"));
    EXPECT_TRUE(rig.m_runs.empty());
    EXPECT_EQ(KXTest::TempFolder::ReadFile(rig.PackagePath()), "held") << "not cut before the lock";
}

TEST_F(ExtractResource, APackagePathThatIsALinkIsRefused)
{
    fs::create_directories(rig.InstallersFolder());
    const fs::path victim = rig.Home() / "victim";
    std::ofstream(victim) << "keep me";
    // Writing through the link would replace the victim's text, so the last check reads the victim
    // and not the package path. 5 is access denied.
    fs::create_symlink(victim, rig.PackagePath());
    CStelvane launcher("", rig.Environment());
    EXPECT_EQ(ExtractPackage(launcher), 5);
    EXPECT_TRUE(Printed("CreateFile failed (5)"));
    EXPECT_EQ(KXTest::TempFolder::ReadFile(victim), "keep me");
}

TEST_F(ExtractResource, AnInstallersFolderThatIsALinkIsRefused)
{
    const fs::path elsewhere = rig.Home() / "elsewhere";
    fs::create_directories(elsewhere);
    // Makes the parent alone, because the link needs the last name to be free.
    fs::create_directories(rig.InstallersFolder().parent_path());
    fs::create_directory_symlink(elsewhere, rig.InstallersFolder());
    CStelvane launcher("", rig.Environment());
    EXPECT_EQ(ExtractPackage(launcher), 5);
    EXPECT_TRUE(Printed("CreateFile failed (5)"));
    EXPECT_TRUE(fs::is_empty(elsewhere));
}

TEST_F(ExtractResource, AnInstallersFolderOfAnotherUserIsRefused)
{
    // Only root may give a folder to another user; the id used below differs from root's 0, under
    // which the launcher then runs.
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a folder away needs root";
    fs::create_directories(rig.InstallersFolder());
    ASSERT_EQ(::chown(rig.InstallersFolder().c_str(), 65534, 65534), 0);
    CStelvane launcher("", rig.Environment());
    EXPECT_EQ(ExtractPackage(launcher), 5);
    EXPECT_TRUE(Printed("CreateFile failed (5)"));
    EXPECT_FALSE(fs::exists(rig.PackagePath()));
}

TEST_F(ExtractResource, AnInstallersFolderThatCannotBeMadeIsReported)
{
    // No folder can be made beneath a plain file, so creation fails with 3, path not found, before
    // any CreateFile step.
    std::ofstream(rig.Home() / "plain file") << "x";
    rig.SetVariable("XDG_DATA_HOME", rig.Home() / "plain file");
    CStelvane launcher("", rig.Environment());
    EXPECT_EQ(ExtractPackage(launcher), 3);
    EXPECT_TRUE(Printed("SHCreateDirectoryEx failed (3)"));
}

TEST_F(ExtractResource, AMissingResourceIsReportedAndWritesNothing)
{
    CStelvane launcher("", rig.Environment());
    KX::WideString path;
    // SetUp registers MSI64 but not MSI32. The lookup has to come before the folder is made, since
    // the last check finds no installers folder.
    EXPECT_EQ(launcher.ExtractResource(u"MSI32", u"MSI", u"CorvaneInstaller.deb", false, path), 1814);
    EXPECT_TRUE(Printed("LocateResource failed (1814)"));
    EXPECT_TRUE(path.IsEmpty());
    EXPECT_FALSE(fs::exists(rig.InstallersFolder()));
}

TEST_F(ExtractResource, AShortWriteFails)
{
    rig.AddResource(u"MSI", u"MSI64", std::string(64 * 1024, 'p'));
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // A write past the size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write fails with an error the launcher can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Lowers the soft limit alone; with the hard limit untouched, the old value can be set again
    // without privileges.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    CStelvane launcher("", rig.Environment());
    // The result is kept and judged after the limit is restored, because the limit holds for the
    // whole test process.
    const int result = ExtractPackage(launcher);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_NE(result, 0);
    EXPECT_TRUE(Printed("WriteFile failed (" + std::to_string(result) + ")"));
}

TEST_F(ExtractResource, ProgramsShareOnePrivateTemporaryFolderThatIsRemovedAtTheEnd)
{
    CStelvane second("", rig.Environment());
    KX::WideString first, other;
    ASSERT_EQ(second.ExtractResource(u"VC2019_REDIST_32", u"EXE", u"vcredist_x86.exe", true, first), 0);
    ASSERT_EQ(second.ExtractResource(u"VC2019_REDIST_64", u"EXE", u"vcredist_x64.exe", true, other), 0);
    const fs::path folder = fs::path(KX::ToUtf8(first)).parent_path();
    EXPECT_EQ(fs::path(KX::ToUtf8(other)).parent_path(), folder);
    EXPECT_EQ(folder.parent_path(), rig.TempRoot());
    EXPECT_EQ(KX::ToUtf8(second.GetExtractFolder()), folder.string() + "/");
    EXPECT_EQ(ModeOf(folder), 0700u);
    // Programs need the execute bit, unlike the package, which is expected with 0600.
    EXPECT_EQ(ModeOf(KX::ToUtf8(first)), 0700u);
    const std::string name = folder.filename().string();
    // 32 hex digits and 4 dashes, grouped 8-4-4-4-12, make 36 characters. Index 14 (8 + 1 + 4 + 1)
    // opens the third group, which holds the version digit. The assertion also guards that index.
    ASSERT_EQ(name.size(), 36u);
    EXPECT_EQ(name[14], '4') << "a version 4 GUID";
    EXPECT_TRUE(std::all_of(name.begin(), name.end(), [](char c) { return c == '-' || (std::isxdigit(c) && !std::isupper(c)); }));
    second.DeleteExtractFolder();
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_TRUE(second.GetExtractFolder().IsEmpty());
}

TEST_F(ExtractResource, AFolderThatCannotBeEmptiedStaysAndTheRunEnds)
{
    CStelvane launcher("", rig.Environment());
    KX::WideString path;
    ASSERT_EQ(launcher.ExtractResource(u"VC2019_REDIST_32", u"EXE", u"vcredist_x86.exe", true, path), 0);
    const fs::path folder = fs::path(KX::ToUtf8(path)).parent_path();
    // A folder the launcher did not make. Deletion has to take the launcher's own file and leave
    // this, so it may not be recursive, and the stored path is cleared all the same.
    fs::create_directory(folder / "left by an installer");
    launcher.DeleteExtractFolder();
    EXPECT_TRUE(fs::exists(folder / "left by an installer"));
    EXPECT_FALSE(fs::exists(folder / "vcredist_x86.exe"));
    EXPECT_TRUE(launcher.GetExtractFolder().IsEmpty());
}

TEST_F(ExtractResource, AnUnusableTemporaryFolderGivesUpAfterSixteenAttempts)
{
    std::ofstream(rig.Home() / "plain file") << "x";
    rig.SetVariable("TMPDIR", rig.Home() / "plain file");
    CStelvane launcher("", rig.Environment());
    KX::WideString path;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(launcher.ExtractResource(u"VC2019_REDIST_32", u"EXE", u"vcredist_x86.exe", true, path), 3);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    // Comparing the whole list shows that the failure is printed once and not for each attempt.
    EXPECT_EQ(rig.m_lines, std::vector<std::string>{"GetTempPath failed (3)"});
    EXPECT_TRUE(launcher.GetExtractFolder().IsEmpty());
}

} // namespace
