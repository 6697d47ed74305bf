#pragma once
// KXTest::ScopedUserHome: HOME and the XDG folders under a temporary folder of the test's own,
// so that the engine's libraries, the settings and the user guide land there.

#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <utility>

namespace KXTest {

class ScopedUserHome {
public:
    ScopedUserHome()
    {
        const std::filesystem::path home = m_folder.Path() / "home";
        for (const auto& [variable, folder] : {std::pair<const char*, std::filesystem::path>{"HOME", home},
                 {"XDG_DOCUMENTS_DIR", home / "Documents"}, {"XDG_CONFIG_HOME", home / ".config"},
                 {"XDG_DATA_HOME", home / ".local/share"}, {"XDG_STATE_HOME", home / ".local/state"},
                 {"XDG_CACHE_HOME", home / ".cache"}}) {
            std::filesystem::create_directories(folder);
            m_environment.Set(variable, folder.string());
        }
    }
    std::filesystem::path Path() const { return m_folder.Path(); }
    // Sets a variable for as long as the home lives.
    void Set(const char* variable, const std::string& value) { m_environment.Set(variable, value); }

private:
    TempFolder m_folder;
    ScopedEnvironment m_environment;
};

} // namespace KXTest
