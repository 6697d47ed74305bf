#pragma once
// A folder's listing kept between looks at it. Adding, removing or renaming an entry gives the
// folder a new change time, so a listing taken while the folder's change time was already in the
// past still holds while the folder keeps that time: the names it listed as files, folders or
// other plain kinds are answered from it, and only links and entries of unknown kind (whose
// targets may go without their folder changing) are looked at again. A folder changed within the
// last moments is read each time, as the file system's clock may give a change in the same tick
// the same time.

#include "KXFramework/Platform/Files/PosixFiles.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace KX::Platform {

class FolderListing {
public:
    // What is at each of names inside the folder, as GetPathKindsInFolder answers; listed, when
    // given, receives the number of entries the folder held.
    std::vector<PathKind> KindsOf(const std::string& folder, const std::vector<std::string>& names, size_t* listed = nullptr);

private:
    struct Stamp {
        uint64_t device = 0, inode = 0;
        int64_t modified = 0, changed = 0; // nanoseconds
        bool operator==(const Stamp& other) const
        {
            return device == other.device && inode == other.inode && modified == other.modified && changed == other.changed;
        }
    };
    struct Listing {
        Stamp stamp;
        std::unordered_map<std::string, PathKind> kinds; // by name; Error for a link or an unknown kind
    };
    static bool StampOf(const std::string& folder, Stamp& stamp, bool& settled);
    static bool Read(const std::string& folder, Listing& listing);
    static std::vector<PathKind> Answer(const std::string& folder, const Listing& listing, const std::vector<std::string>& names);

    std::mutex m_lock;
    std::unordered_map<std::string, Listing> m_listings;
};

} // namespace KX::Platform
