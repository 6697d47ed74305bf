/*
 * Moves typed frames over a connected Unix stream socket, and checks that the socket's folder and
 * the process at the other end belong to this user. WriteFrame and ReadFrame share a five-byte
 * header and rely on loops that finish partial transfers, so a frame goes through whole or the
 * call fails. Nothing here locks or closes a descriptor: the caller owns it and must keep two
 * writers from mixing their frames.
 */
#include "KXFramework/Platform/Midi/MidiLoopbackSocket.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace KX::Platform::LoopbackSocket {
namespace {

// A stream may hand over fewer bytes than asked, so this loops until count is zero. A recv of 0
// means the peer closed, which fails the read even if some bytes already arrived.
bool ReadAll(int fd, uint8_t* bytes, size_t count)
{
    while (count > 0) {
        const ssize_t got = ::recv(fd, bytes, count, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        bytes += got;
        count -= static_cast<size_t>(got);
    }
    return true;
}

std::string FolderOf(const std::string& path)
{
    // "/run/a/s" gives "/run/a", "/s" gives "/" and a bare "s" gives ".".
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

bool WriteAll(int fd, const uint8_t* bytes, size_t count)
{
    while (count > 0) {
        // MSG_NOSIGNAL makes a write to a closed peer return an error instead of raising SIGPIPE,
        // which by default ends the process.
        const ssize_t written = ::send(fd, bytes, count, MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        count -= static_cast<size_t>(written);
    }
    return true;
}

bool WriteFrame(int fd, uint8_t type, const uint8_t* payload, size_t count)
{
    if (count > kMaxPayload)
        return false;
    // The lowest byte goes first: 300 bytes (0x12C) are written as 2C 01 00 00.
    uint8_t header[5] = {type, static_cast<uint8_t>(count), static_cast<uint8_t>(count >> 8),
                         static_cast<uint8_t>(count >> 16), static_cast<uint8_t>(count >> 24)};
    return WriteAll(fd, header, sizeof header) && (count == 0 || WriteAll(fd, payload, count));
}

bool ReadFrame(int fd, Frame& frame)
{
    uint8_t header[5];
    if (!ReadAll(fd, header, sizeof header))
        return false;
    const uint32_t length = header[1] | header[2] << 8 | header[3] << 16 | static_cast<uint32_t>(header[4]) << 24;
    // Tested before the resize, so a corrupt length cannot ask for gigabytes of memory.
    if (length > kMaxPayload)
        return false;
    frame.type = header[0];
    frame.payload.resize(length);
    return length == 0 || ReadAll(fd, frame.payload.data(), length);
}

bool IsPrivateFolderOf(const std::string& socketPath, std::string& error)
{
    const std::string folder = FolderOf(socketPath);
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) {
        error = "cannot read the folder " + folder + ": " + std::strerror(errno);
        return false;
    }
    // lstat describes a symbolic link itself, so a link to a folder is refused; mode 0700 passes
    // the mask, 0750 does not.
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 077) != 0) {
        error = "the folder " + folder + " is not private to this user (it must be the user's own, mode 0700)";
        return false;
    }
    return true;
}

bool PeerIsThisUser(int fd)
{
    struct ucred credentials {};
    socklen_t size = sizeof credentials;
    // The kernel supplies these credentials, so they do not depend on anything the peer sends.
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == ::geteuid();
}

bool FillAddress(const std::string& socketPath, void* address, size_t addressSize, std::string& error)
{
    if (addressSize < sizeof(sockaddr_un))
        return false;
    auto* unixAddress = static_cast<sockaddr_un*>(address);
    std::memset(unixAddress, 0, sizeof(sockaddr_un));
    unixAddress->sun_family = AF_UNIX;
    // A path that fills sun_path is refused too, because the last byte must stay the zero that
    // memset wrote.
    if (socketPath.empty() || socketPath.size() >= sizeof unixAddress->sun_path) {
        error = "socket path too long or empty: " + socketPath;
        return false;
    }
    std::memcpy(unixAddress->sun_path, socketPath.c_str(), socketPath.size());
    return true;
}

} // namespace KX::Platform::LoopbackSocket
