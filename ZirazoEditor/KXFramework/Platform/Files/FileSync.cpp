/*
 * Pushes written data down to the disk with fsync or syncfs and reports failure as false; an empty
 * folder or path means the current folder.
 */
#include "KXFramework/Platform/Files/FileSync.h"

#include <fcntl.h>
#include <unistd.h>

namespace KX::Platform {

bool FlushFileToDisk(std::FILE* file)
{
    // fsync sees only what the kernel has, so the stream's own buffer goes first.
    if (!file || std::fflush(file) != 0)
        return false;
    return ::fsync(::fileno(file)) == 0;
}

bool SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

bool SyncFileSystem(const std::string& path)
{
    const int fd = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::syncfs(fd) == 0;
    ::close(fd);
    return synced;
}

} // namespace KX::Platform
