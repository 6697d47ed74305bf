#include "SmallDisk.h"

#include <sys/mount.h>

#include <string>

namespace KXAcceptance {

namespace {

std::string SizeOption(size_t kilobytes) { return "size=" + std::to_string(kilobytes) + "k,mode=0755"; }

} // namespace

SmallDisk::SmallDisk(std::filesystem::path folder, size_t kilobytes) : m_folder(std::move(folder))
{
    std::error_code ignored;
    std::filesystem::create_directories(m_folder, ignored);
    m_mounted = mount("tmpfs", m_folder.c_str(), "tmpfs", 0, SizeOption(kilobytes).c_str()) == 0;
}

SmallDisk::~SmallDisk()
{
    // Detached, so that a program still holding a file there cannot keep the disk on the machine.
    if (m_mounted)
        umount2(m_folder.c_str(), MNT_DETACH);
}

bool SmallDisk::Resize(size_t kilobytes)
{
    return m_mounted && mount("tmpfs", m_folder.c_str(), "tmpfs", MS_REMOUNT, SizeOption(kilobytes).c_str()) == 0;
}

} // namespace KXAcceptance
