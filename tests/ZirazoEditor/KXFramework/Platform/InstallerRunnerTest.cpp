/*
 * Checks the table that says which command stands in for each Windows installer, and how a call is
 * resolved through it. Load reads entries over the built-in defaults and Set puts one in directly.
 * ResolveInstallerCall then looks the called file up and answers with an action, and with the
 * arguments to run when that action is Run. Nothing is started here, so the paths need not exist.
 */
#include "KXFramework/Platform/Processes/InstallerRunner.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using KX::Platform::InstallerCallAction;
using KX::Platform::InstallerRunnerTable;
using KX::Platform::ResolveInstallerCall;
using Arguments = std::vector<std::string>;

const std::string kPackage = "/home/u/.local/share/Corvane/Installers/VarnBrevandelZirazoEditor/CorvaneInstaller.deb";

TEST(InstallerRunner, ReadsTheTableOverTheDefaults)
{
    KXTest::TempFolder folder;
    // The two problems are the line without an equals sign and the one with no name before it. The
    // comment and the blank line are no problems.
    folder.WriteFile("runner.conf",
        "# installers of this machine\n"
        "\n"
        "  msiexec = \"/opt/my tools/install\" --file=<package> -v  \n"
        "vcredist_x86.exe = /opt/redist x86\n"
        "this line has no equals sign\n"
        "= /bin/true\n");
    InstallerRunnerTable table;
    std::vector<std::string> problems;
    table.Load(folder / "runner.conf", problems);
    EXPECT_EQ(problems.size(), 2u);
    ASSERT_NE(table.Find("msiexec"), nullptr);
    // Quotes keep the space inside one argument, and <package> stays as written until a call is
    // resolved.
    EXPECT_EQ(*table.Find("msiexec"), (Arguments{"/opt/my tools/install", "--file=<package>", "-v"}));
    EXPECT_EQ(*table.Find("vcredist_x86.exe"), (Arguments{"/opt/redist", "x86"}));
    ASSERT_NE(table.Find("vcredist_x64.exe"), nullptr);
    EXPECT_TRUE(table.Find("vcredist_x64.exe")->empty()) << "still the default: nothing";
}

TEST(InstallerRunner, AMissingTableLeavesTheDefaults)
{
    InstallerRunnerTable table;
    std::vector<std::string> problems;
    table.Load("/nonexistent/runner.conf", problems);
    EXPECT_TRUE(problems.empty());
    const auto call = ResolveInstallerCall(table, "msiexec", {"/i", kPackage, "/quiet"}, kPackage);
    EXPECT_EQ(call.action, InstallerCallAction::Run);
    // The size must be certain before the next line steps two arguments in. Those first two are
    // not compared; of the call's own arguments only the package is left, without /i and /quiet.
    ASSERT_EQ(call.argv.size(), 5u);
    EXPECT_EQ(Arguments(call.argv.begin() + 2, call.argv.end()), (Arguments{"install", "-y", kPackage}));
    EXPECT_EQ(ResolveInstallerCall(table, "/tmp/x/vcredist_x86.exe", {"/q"}, kPackage).action, InstallerCallAction::Skip);
}

TEST(InstallerRunner, ResolvesEachKindOfCall)
{
    InstallerRunnerTable table;
    // An entry without <package> gets the call's own arguments added at its end. One with
    // <package> has each mark replaced, even twice in one argument, and the call's arguments are
    // dropped: /q does not appear in the expected result for vcredist_x64.exe.
    table.Set("msiexec", {"/opt/stub", "msiexec"});
    table.Set("vcredist_x64.exe", {"/opt/stub", "--package=<package>", "<package><package>"});
    // A relative program in the table is refused, although the called file itself has a full path.
    table.Set("kx_isu2.exe", {"bin/relative"});
    struct Case {
        const char* file;
        Arguments arguments;
        InstallerCallAction action;
        Arguments argv;
    };
    // Entries are found by the file's name without its folder. A package opened directly counts as
    // a msiexec call, an empty entry means Skip, and a file with no entry runs only when its path
    // is absolute.
    const Case cases[] = {
        {"msiexec", {"/i", kPackage, "/qn"}, InstallerCallAction::Run, {"/opt/stub", "msiexec", "/i", kPackage, "/qn"}},
        {kPackage.c_str(), {}, InstallerCallAction::Run, {"/opt/stub", "msiexec", kPackage}},  // the open
        {"/tmp/g/vcredist_x64.exe", {"/q"}, InstallerCallAction::Run,
            {"/opt/stub", "--package=" + kPackage, kPackage + kPackage}},
        {"/tmp/g/vcredist_x86.exe", {"/q"}, InstallerCallAction::Skip, {}},
        {"/tmp/g/kx_isu.exe", {}, InstallerCallAction::Run, {"/tmp/g/kx_isu.exe"}},  // runs as it is
        {"/tmp/g/kx_isu2.exe", {}, InstallerCallAction::Refuse, {}},
        {"kx_isu.exe", {}, InstallerCallAction::Refuse, {}},  // never searched on PATH
    };
    for (const Case& c : cases) {
        const auto call = ResolveInstallerCall(table, c.file, c.arguments, kPackage);
        EXPECT_EQ(call.action, c.action) << c.file;
        EXPECT_EQ(call.argv, c.argv) << c.file;
    }
}

TEST(InstallerRunner, TheTableLivesInTheUsersConfigurationFolder)
{
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied before setenv, which may make the pointer from getenv invalid. The pointer is still
    // needed afterwards to tell an unset variable from an empty one.
    const std::string saved = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", "/home/u/.config", 1);
    EXPECT_EQ(InstallerRunnerTable::DefaultPath(), "/home/u/.config/stelvane/runner.conf");
    if (old)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

} // namespace
