#pragma once
// A folder on a disk of its own with little room: a tmpfs of a given size mounted over it for as
// long as the object lives. Mounting takes the right to mount (root, or a user namespace); where
// it is missing the folder stays as it was and IsMounted says so.

#include <cstddef>
#include <filesystem>

namespace KXAcceptance {

class SmallDisk
{
public:
    SmallDisk(std::filesystem::path folder, size_t kilobytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool IsMounted() const noexcept { return m_mounted; }
    // The same disk, its files kept, with room for this many kilobytes.
    bool Resize(size_t kilobytes);

private:
    std::filesystem::path m_folder;
    bool m_mounted = false;
};

} // namespace KXAcceptance
