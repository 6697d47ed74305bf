/*
 * Holds one file descriptor under an exclusive flock, from Create until Close or the destructor.
 * Create opens, checks, locks and only then empties the file, so a refused caller leaves the
 * holder's bytes alone; a step that fails after the open goes through Fail, which leaves the
 * object closed. WriteAll and Flush work on the open descriptor.
 */
#include "KXFramework/Platform/Files/ExclusiveFile.h"

#include "KXFramework/Platform/Files/PosixFiles.h"
#include "KXFramework/Platform/System/SystemErrorCodes.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace KX::Platform {

ExclusiveFile::~ExclusiveFile()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

// The error is worked out before this call, so close cannot overwrite the errno it came from.
int ExclusiveFile::Fail(int error)
{
    ::close(m_descriptor);
    m_descriptor = -1;
    return error;
}

int ExclusiveFile::Create(const std::string& path, unsigned mode)
{
    if (m_descriptor >= 0)
        Close();
    // O_NONBLOCK keeps a FIFO planted at the path from stalling the open; it is refused below.
    m_descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, mode);
    if (m_descriptor < 0)
        return SystemErrorFromErrno(errno);
    struct stat info {};
    if (::fstat(m_descriptor, &info) != 0)
        return Fail(SystemErrorFromErrno(errno));
    if (!S_ISREG(info.st_mode))
        return Fail(kErrorAccessDenied);
    if (::flock(m_descriptor, LOCK_EX | LOCK_NB) != 0)
        return Fail(SystemErrorFromErrno(errno));  // EWOULDBLOCK: held elsewhere
    // fchmod is needed because open applies the umask and ignores mode for an existing file.
    if (::ftruncate(m_descriptor, 0) != 0 || ::fchmod(m_descriptor, mode) != 0)
        return Fail(SystemErrorFromErrno(errno));
    const int flags = ::fcntl(m_descriptor, F_GETFL);
    ::fcntl(m_descriptor, F_SETFL, flags & ~O_NONBLOCK);
    return 0;
}

int ExclusiveFile::WriteAll(const void* data, size_t size)
{
    if (m_descriptor < 0)
        return kErrorAccessDenied;
    // Cleared so that a short write without an error is not blamed on an old errno.
    errno = 0;
    const int64_t written = WriteFile(m_descriptor, data, size);
    if (written == static_cast<int64_t>(size))
        return 0;
    return errno != 0 ? SystemErrorFromErrno(errno) : kErrorDiskFull;
}

int ExclusiveFile::Flush()
{
    if (m_descriptor < 0)
        return 0;
    return ::fsync(m_descriptor) == 0 ? 0 : SystemErrorFromErrno(errno);
}

int ExclusiveFile::Close()
{
    if (m_descriptor < 0)
        return 0;
    const int result = ::close(m_descriptor);
    // Dropped even when close fails, since Linux has already released the number.
    m_descriptor = -1;
    return result == 0 ? 0 : SystemErrorFromErrno(errno);
}

} // namespace KX::Platform
