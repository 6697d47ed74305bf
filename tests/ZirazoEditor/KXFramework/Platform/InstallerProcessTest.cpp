/*
 * Checks which program an installer call really runs and how its failure is put into words. A call
 * may go through pkexec, which would itself start even if the program behind it were absent, so
 * that program is looked for first. The result of RunInstallerProcess then goes with its call to
 * DescribeInstallerFailure, which names the program behind pkexec and not pkexec.
 */
#include "KXFramework/Platform/Processes/InstallerProcess.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Arguments = std::vector<std::string>;

TEST(InstallerProcess, TheProgramOfACallIsTheOnePkexecRuns)
{
    // Options before the program are passed over together with their values: of "-u root
    // /usr/bin/dpkg" the answer is the third word, not "root". A call without pkexec is its own
    // program.
    const std::pair<Arguments, std::string> cases[] = {
        {{"/usr/bin/pkexec", "/usr/bin/apt-get", "install", "-y", "/p.deb"}, "/usr/bin/apt-get"},
        {{"/usr/bin/pkexec", "--disable-internal-agent", "--user", "root", "/usr/bin/apt", "install"}, "/usr/bin/apt"},
        {{"/usr/bin/pkexec", "-u", "root", "/usr/bin/dpkg"}, "/usr/bin/dpkg"},
        {{"/usr/bin/pkexec"}, ""},
        {{"/opt/install", "/usr/bin/apt-get"}, "/opt/install"},
        {{}, ""},
    };
    for (const auto& [argv, program] : cases)
        EXPECT_EQ(KX::Platform::ProgramOfInstallerCall(argv), program) << (argv.empty() ? "" : argv.back());
}

TEST(InstallerProcess, UnderPkexecTheProgramItIsToRunMustBeThereFirst)
{
    KXTest::TempFolder folder;
    const std::string pkexec = folder / "pkexec";  // /bin/true under that name
    std::filesystem::create_symlink("/bin/true", pkexec);
    // /bin/true ignores its arguments, so 0 shows that the link ran and not /bin/false, which
    // would give 1.
    EXPECT_EQ(KX::Platform::RunInstallerProcess({pkexec, "/bin/false"}).exitCode, 0) << "pkexec ran";
    const auto missing = KX::Platform::RunInstallerProcess({pkexec, "/nonexistent/apt-get", "install"});
    // 2 is ENOENT, no such file.
    EXPECT_EQ(missing.startError, 2);
    const KX::Platform::InstallerCall call{KX::Platform::InstallerCallAction::Run, "msiexec",
        {pkexec, "/nonexistent/apt-get", "install"}};
    EXPECT_EQ(KX::Platform::DescribeInstallerFailure(call, missing),
        "ShellExecuteEx failed (2): cannot start /nonexistent/apt-get");
    EXPECT_EQ(KX::Platform::DescribeInstallerFailure(call, {0, 0}), "");
    EXPECT_EQ(KX::Platform::DescribeInstallerFailure(call, {0, -1}),
        "msiexec failed (-1): /nonexistent/apt-get ended without an exit code");
}

} // namespace
