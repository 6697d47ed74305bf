/*
 * Tells the kind of each name in a folder from one directory listing, which is kept and used again
 * while the folder's stamp (device, inode, modification and change times) stays the same. KindsOf
 * takes a stamp, looks for a kept listing, otherwise reads the folder and takes the stamp again
 * before keeping the result. When the folder cannot be stamped or read, GetPathKindsInFolder
 * answers instead. m_lock guards the kept listings, but the folder is read without it.
 */
#include "KXFramework/Platform/Files/FolderListing.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <string_view>
#include <dirent.h>
#include <sys/stat.h>

namespace KX::Platform {

namespace {

// A change time at least this old can no longer be shared by a change still to come.
constexpr int64_t kSettledNanoseconds = 2'000'000'000;

int64_t Nanoseconds(const timespec& time) { return int64_t(time.tv_sec) * 1'000'000'000 + time.tv_nsec; }

std::string PathInFolder(const std::string& folder, const std::string& name)
{
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

} // namespace

bool FolderListing::StampOf(const std::string& folder, Stamp& stamp, bool& settled)
{
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    stamp = {uint64_t(info.st_dev), uint64_t(info.st_ino), Nanoseconds(info.st_mtim), Nanoseconds(info.st_ctim)};
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const int64_t latest = std::max(stamp.modified, stamp.changed);
    // A change at 10.0 s is unsettled at 11.5 s and settled from 12.0 s on; a time ahead of the
    // clock gives a negative age, so it is unsettled too.
    settled = Nanoseconds(now) - latest >= kSettledNanoseconds;
    return true;
}

bool FolderListing::Read(const std::string& folder, Listing& listing)
{
    DIR* opened = ::opendir(folder.c_str());
    if (!opened)
        return false;
    listing.kinds.clear();
    bool whole = true;
    for (;;) {
        // readdir returns null both at the end and on an error, and only errno tells them apart,
        // so it is cleared before each call.
        errno = 0;
        const dirent* entry = ::readdir(opened);
        if (!entry) {
            whole = errno == 0;
            break;
        }
        const std::string_view name(entry->d_name);
        if (name != "." && name != "..")
            listing.kinds.emplace(std::string(name), KindOfListedType(entry->d_type));
    }
    ::closedir(opened);
    return whole;
}

std::vector<PathKind> FolderListing::Answer(const std::string& folder, const Listing& listing, const std::vector<std::string>& names)
{
    std::vector<PathKind> kinds(names.size(), PathKind::Missing);
    for (size_t i = 0; i < names.size(); ++i) {
        const auto found = listing.kinds.find(names[i]);
        if (found == listing.kinds.end())
            continue;
        // A kind of Error in the listing is resolved by asking about the path itself.
        kinds[i] = found->second != PathKind::Error ? found->second : GetPathKind(PathInFolder(folder, names[i]));
    }
    return kinds;
}

std::vector<PathKind> FolderListing::KindsOf(const std::string& folder, const std::vector<std::string>& names, size_t* listed)
{
    Stamp before;
    bool settled = false;
    if (!StampOf(folder, before, settled) || names.empty())
        return GetPathKindsInFolder(folder, names, listed);
    {
        // Held through Answer too, which reads the kept listing in place; another thread could
        // otherwise replace it meanwhile.
        const std::lock_guard<std::mutex> hold(m_lock);
        const auto kept = m_listings.find(folder);
        if (kept != m_listings.end() && kept->second.stamp == before) {
            if (listed)
                *listed = kept->second.kinds.size();
            return Answer(folder, kept->second, names);
        }
    }
    Listing listing;
    if (!Read(folder, listing))
        return GetPathKindsInFolder(folder, names, listed);
    if (listed)
        *listed = listing.kinds.size();
    std::vector<PathKind> kinds = Answer(folder, listing, names);
    // A folder that changed while it was read, or so lately that a change to come may not show, is
    // answered from this read alone.
    Stamp after;
    bool settledAfter = false;
    if (settled && StampOf(folder, after, settledAfter) && after == before) {
        listing.stamp = before;
        const std::lock_guard<std::mutex> hold(m_lock);
        m_listings[folder] = std::move(listing);
    }
    return kinds;
}

} // namespace KX::Platform
