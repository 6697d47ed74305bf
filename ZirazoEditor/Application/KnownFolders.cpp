/*
 * Keeps one folder per id, together with the environment it was found under, and calls the given
 * find function only when that entry cannot be used.
 */
#include "Application/KnownFolders.h"

#include "KXFramework/Utilities/Storage/KXFile.h"

#include <cstdlib>

namespace {

// What the documents folder is found from.
std::string FolderEnvironment()
{
    std::string environment;
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR"}) {
        const char* value = std::getenv(name);
        environment += value != nullptr ? value : "";
        // The separator keeps a value tied to its variable: "a" in HOME alone gives "a", then
        // three line ends, while "a" in XDG_CONFIG_HOME alone starts with a line end. Unset and
        // empty read the same.
        environment += '\n';
    }
    return environment;
}

} // namespace

KX::WideString KnownFolders::Get(int32_t id, const std::function<KX::WideString()>& find)
{
    const std::string environment = FolderEnvironment();
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        const auto known = m_known.find(id);
        if (known != m_known.end() && known->second.environment == environment) {
            Known& folder = known->second;
            const auto now = std::chrono::steady_clock::now();
            // At 999 ms the path is returned without touching the disk; at 1000 ms the folder is
            // looked for again.
            if (now - folder.seen < kTrustedFor)
                return folder.path;
            if (KX::FolderExists(folder.path)) {
                folder.seen = now;
                return folder.path;
            }
        }
    }
    // Made outside the lock: two threads that find it at once make the same folder.
    const KX::WideString path = find();
    const bool made = !path.IsEmpty() && KX::FolderExists(path);
    const std::lock_guard<std::mutex> hold(m_lock);
    if (made)
        m_known[id] = Known{environment, path, std::chrono::steady_clock::now()};
    else
        m_known.erase(id);
    return path;
}
