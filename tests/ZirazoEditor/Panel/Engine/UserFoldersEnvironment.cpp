// Every engine that starts in these tests installs its libraries into the user's folders: the
// whole test process gets a home and XDG folders of its own, removed when the process ends.

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

class UserFoldersEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_folder = std::make_unique<KXTest::TempFolder>();
        const std::filesystem::path home = m_folder->Path() / "home";
        Point("HOME", home);
        Point("XDG_DOCUMENTS_DIR", home / "Documents");
        Point("XDG_CONFIG_HOME", home / ".config");
        Point("XDG_DATA_HOME", home / ".local/share");
        Point("XDG_STATE_HOME", home / ".local/state");
        Point("XDG_CACHE_HOME", home / ".cache");
        Point("XDG_RUNTIME_DIR", m_folder->Path() / "run");
        std::filesystem::permissions(m_folder->Path() / "run", std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
    }
    void TearDown() override { m_folder.reset(); }

private:
    static void Point(const char* variable, const std::filesystem::path& folder)
    {
        std::filesystem::create_directories(folder);
        setenv(variable, folder.c_str(), 1);
    }

    std::unique_ptr<KXTest::TempFolder> m_folder;
};

::testing::Environment* const g_userFolders = ::testing::AddGlobalTestEnvironment(new UserFoldersEnvironment);

} // namespace
