#pragma once
// The editor's folders in the player's documents, each found (and made when missing) once for the
// environment that names the documents folder. Every preset names its file in the presets folder,
// so a library of thousands asked for it thousands of times at start, each time reading the
// user's folder settings and looking at every level on disk. A folder found before is given again
// while it was seen on disk within the last second (a folder removed meanwhile is made again at
// the first ask after that); the user's folder settings file is read again when HOME,
// XDG_CONFIG_HOME or XDG_DOCUMENTS_DIR name something else. Any thread.

#include "KXFramework/Utilities/Storage/StringT.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

class KnownFolders {
public:
    // The folder kept for id while the environment is the same and the folder is there; otherwise
    // the one find makes, then kept.
    static constexpr std::chrono::milliseconds kTrustedFor{1000};

    KX::WideString Get(int32_t id, const std::function<KX::WideString()>& find);

private:
    struct Known {
        std::string environment;
        KX::WideString path;
        std::chrono::steady_clock::time_point seen; // when the folder was last seen on disk
    };

    std::mutex m_lock;
    std::map<int32_t, Known> m_known;
};
