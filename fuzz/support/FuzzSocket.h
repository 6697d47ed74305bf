#pragma once
// The writing end of a fuzz target's Unix-domain connection: the input goes to a listener as a
// peer process would send it, and the end of the stream follows.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>

namespace FuzzSupport {

// A socket kept under 64 KiB of input never makes the writer wait for the reader.
inline constexpr size_t kMostSentBytes = 1u << 16;

// Connects to the listener at path, sends up to kMostSentBytes of the input and shuts the writing
// side. Gives the connection and how many bytes went.
inline int SendThenShut(const std::string& path, const uint8_t* data, size_t& size)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        std::abort();
    size = std::min(size, kMostSentBytes);
    if (size > 0 && ::send(fd, data, size, MSG_NOSIGNAL) != static_cast<ssize_t>(size))
        std::abort();
    ::shutdown(fd, SHUT_WR);
    return fd;
}

} // namespace FuzzSupport
