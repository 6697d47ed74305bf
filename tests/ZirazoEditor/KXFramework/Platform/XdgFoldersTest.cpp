/*
 * Checks where the user's data, configuration, documents and runtime folders are found, and the
 * folder of the running program. The answers come from environment variables, the user-dirs.dirs
 * file and a folder's permissions, so the tests arrange these in a ScopedEnvironment and a
 * TempFolder before asking. A lookup sees changes made since the one before it, which lets a test
 * change one thing and ask again.
 */
#include "KXFramework/Platform/Files/XdgFolders.h"

#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using namespace KX::Platform;
namespace fs = std::filesystem;

namespace {

// One lookup with HOME at /h. An empty or relative value counts as unset and gives the fallback
// under HOME, and a slash at the end is cut, so /c/ gives /c.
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

// What `xdg-user-dir DOCUMENTS` answers for the lines of a user-dirs.dirs file.
TEST(XdgFolders, UserDirsEntries)
{
    // The later of two entries wins, and a commented line is passed over. $HOME is replaced only
    // as a whole name, so $HOMEWORK gives nothing, as do a relative path, a missing closing quote
    // and a longer variable name.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", "/h/Dokumente"},
        {"# XDG_DOCUMENTS_DIR=\"$HOME/Alt\"\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n  XDG_DOCUMENTS_DIR=\"$HOME/Meine Dateien/\"", "/h/Meine Dateien"},
        {"XDG_DOCUMENTS_DIR=\"/srv/docs\"\nXDG_DOCUMENTS_DIR=\"$HOME/Later\"\n", "/h/Later"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/Say \\\"Hi\\\"\"\n", "/h/Say \"Hi\""},
        {"XDG_DOCUMENTS_DIR=\"$HOME\"\n", "/h"},
        {"XDG_DOCUMENTS_DIR=\"relative/docs\"\n", ""},
        {"XDG_DOCUMENTS_DIR=\"$HOMEWORK/docs\"\n", ""},
        {"XDG_DOCUMENTS_DIR=\"$HOME/unclosed\n", ""},
        {"XDG_DOCUMENTS_DIRS=\"$HOME/other\"\n", ""},
        {"", ""},
    };
    for (const auto& row : cases)
        EXPECT_EQ(ParseUserDirsEntry(row.text, "XDG_DOCUMENTS_DIR", "/h"), row.expected) << row.text;
}

TEST(XdgFolders, DocumentsFolderFollowsTheUserDirsFileUnlessTheEnvironmentNamesOne)
{
    KXTest::TempFolder folder;
    KXTest::ScopedEnvironment environment;
    environment.Set("HOME", "/h");
    environment.Set("XDG_CONFIG_HOME", folder.Path().string());
    environment.Unset("XDG_DOCUMENTS_DIR");
    EXPECT_EQ(GetDocumentsFolder(), "/h/Documents") << "no file";
    // The unnamed stream closes at the end of this statement, so the line is in the file before
    // the next lookup reads it.
    std::ofstream(folder.Path() / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
    EXPECT_EQ(GetDocumentsFolder(), "/h/Dokumente");
    environment.Set("XDG_DOCUMENTS_DIR", "/elsewhere");
    EXPECT_EQ(GetDocumentsFolder(), "/elsewhere");
}

TEST(XdgFolders, ProgramFolderHoldsTheTestProgram)
{
    // Tied to the test executable's file name: renaming that program means changing this line.
    EXPECT_TRUE(fs::exists(GetProgramFolder() + "/kxplatform_tests"));
}

TEST(XdgFolders, RuntimeFolderMustBePrivate)
{
    KXTest::TempFolder folder;
    KXTest::ScopedEnvironment environment;
    environment.Set("XDG_RUNTIME_DIR", folder.Path().string());
    std::string error;
    // Set outright, so the result does not depend on the mode the folder was created with.
    fs::permissions(folder.Path(), fs::perms::owner_all, fs::perm_options::replace);
    EXPECT_EQ(GetPrivateRuntimeFolder(error), folder.Path().string());
    // An open folder is passed over for the private fallback under /tmp.
    fs::permissions(folder.Path(), fs::perms::all, fs::perm_options::replace);
    const std::string fallback = GetPrivateRuntimeFolder(error);
    // The user id in the name keeps users apart in the shared /tmp.
    EXPECT_EQ(fallback, "/tmp/kx-" + std::to_string(::geteuid())) << error;
    struct stat info {};
    ASSERT_EQ(::stat(fallback.c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions, which must give group and
    // others nothing.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

} // namespace
