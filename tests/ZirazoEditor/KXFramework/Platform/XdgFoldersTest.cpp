#include "KXFramework/Platform/XdgFolders.h"

#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using namespace KX::Platform;
namespace fs = std::filesystem;

namespace {

struct FolderCase {
    const char* variable;
    const char* value;  // null: unset
    std::string (*get)();
    const char* expected;
};

TEST(XdgFolders, VariablesAndTheirFallbacks)
{
    const FolderCase cases[] = {
        {"XDG_DATA_HOME", "/d/share", GetDataHome, "/d/share"},
        {"XDG_DATA_HOME", nullptr, GetDataHome, "/h/.local/share"},
        {"XDG_DATA_HOME", "relative/share", GetDataHome, "/h/.local/share"},
        {"XDG_CONFIG_HOME", "/c/", GetConfigHome, "/c"},
        {"XDG_CONFIG_HOME", "", GetConfigHome, "/h/.config"},
        {"XDG_DOCUMENTS_DIR", "/docs", GetDocumentsFolder, "/docs"},
        {"XDG_DOCUMENTS_DIR", nullptr, GetDocumentsFolder, "/h/Documents"},
    };
    for (const FolderCase& row : cases) {
        KXTest::ScopedEnvironment environment;
        environment.Set("HOME", "/h");
        if (row.value != nullptr)
            environment.Set(row.variable, row.value);
        else
            environment.Unset(row.variable);
        EXPECT_EQ(row.get(), row.expected) << row.variable << "=" << (row.value ? row.value : "(unset)");
    }
}

TEST(XdgFolders, ProgramFolderHoldsTheTestProgram)
{
    EXPECT_TRUE(fs::exists(GetProgramFolder() + "/kxplatform_tests"));
}

TEST(XdgFolders, RuntimeFolderMustBePrivate)
{
    KXTest::TempFolder folder;
    KXTest::ScopedEnvironment environment;
    environment.Set("XDG_RUNTIME_DIR", folder.Path().string());
    std::string error;
    fs::permissions(folder.Path(), fs::perms::owner_all, fs::perm_options::replace);
    EXPECT_EQ(GetPrivateRuntimeFolder(error), folder.Path().string());
    // An open folder is passed over for the private fallback under /tmp.
    fs::permissions(folder.Path(), fs::perms::all, fs::perm_options::replace);
    const std::string fallback = GetPrivateRuntimeFolder(error);
    EXPECT_EQ(fallback, "/tmp/kx-" + std::to_string(::geteuid())) << error;
    struct stat info {};
    ASSERT_EQ(::stat(fallback.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

} // namespace
