#pragma once
// A UDP listener on 127.0.0.1 with a port chosen by the system, for tests of datagram senders.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace KXTest {

class UdpListener {
public:
    UdpListener()
    {
        m_socket = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
    }
    ~UdpListener() { ::close(m_socket); }
    UdpListener(const UdpListener&) = delete;
    UdpListener& operator=(const UdpListener&) = delete;

    int Port() const { return m_port; }

    // The next datagram, or "<timeout>" after two seconds.
    std::string Receive()
    {
        pollfd wait{m_socket, POLLIN, 0};
        if (::poll(&wait, 1, 2000) != 1)
            return "<timeout>";
        char buffer[65536];
        const ssize_t size = ::recv(m_socket, buffer, sizeof buffer, 0);
        return size < 0 ? "<error>" : std::string(buffer, static_cast<size_t>(size));
    }

private:
    int m_socket = -1;
    int m_port = 0;
};

} // namespace KXTest
