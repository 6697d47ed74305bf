#pragma once
// A file opened for writing by one holder only, in place of a Windows file created with share
// mode 0. The lock is advisory (flock), so it keeps out every writer that asks for it too.

#include <cstddef>
#include <string>

namespace KX::Platform {

class ExclusiveFile {
public:
    ExclusiveFile() = default;
    ~ExclusiveFile();
    ExclusiveFile(const ExclusiveFile&) = delete;
    ExclusiveFile& operator=(const ExclusiveFile&) = delete;

    // Opens or creates the file for reading and writing without following a link, takes the
    // exclusive lock, then cuts it to 0 bytes and gives it the mode. 0, kErrorSharingViolation
    // when another holder has the lock, kErrorAccessDenied for a link or anything but a plain
    // file, else the system error code.
    int Create(const std::string& path, unsigned mode);
    // Writes every byte straight from the caller's data; a write that stops short fails with
    // its error (kErrorDiskFull when the system gave none).
    int WriteAll(const void* data, size_t size);
    // Puts what was written on the disk, the file staying open and locked; 0 or the system
    // error code.
    int Flush();
    // Closes the file; 0 or the system error code.
    int Close();

    bool IsOpen() const noexcept { return m_descriptor >= 0; }

private:
    int Fail(int error);

    int m_descriptor = -1;
};

} // namespace KX::Platform
