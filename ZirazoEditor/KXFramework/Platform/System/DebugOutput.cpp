/*
 * Writes debug text to standard error or sends it as UDP datagrams over IPv4. One process-wide
 * sender holds the socket and the destination, and its lock covers set-up, sending and reset. The
 * first send picks an address, opens the socket and sends a banner; later sends reuse both and
 * ignore their host and port until a reset closes the socket.
 */
#include "KXFramework/Platform/System/DebugOutput.h"

#include <arpa/inet.h>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace KX::Platform {

namespace {

// A negative socket means not set up; the destination counts only while the socket is open.
struct DatagramSender {
    std::mutex lock;
    int socket = -1;
    sockaddr_in destination{};
};

DatagramSender& Sender()
{
    static DatagramSender sender;
    return sender;
}

// The first IPv4 address of a host name, as dotted text; empty when it does not resolve.
std::string ResolveIPv4(const char* name)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (!name || !*name || ::getaddrinfo(name, nullptr, &hints, &found) != 0 || !found)
        return "";
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr, text, sizeof text);
    ::freeaddrinfo(found);
    return text;
}

std::string DestinationAddress(const char* host)
{
    std::string address = ResolveIPv4(host);
    if (address.empty()) {
        // The size passed on is one less than the buffer's, so the zeroed last byte ends the name
        // even when it is cut.
        char own[64] = {};
        if (::gethostname(own, sizeof own - 1) == 0)
            address = ResolveIPv4(own);
    }
    return address.empty() ? "127.0.0.1" : address;
}

void SendRaw(DatagramSender& sender, const char* text)
{
    ::sendto(sender.socket, text, std::strlen(text), MSG_NOSIGNAL,
             reinterpret_cast<const sockaddr*>(&sender.destination), sizeof sender.destination);
}

} // namespace

void WriteDebuggerOutput(const std::string& utf8Text)
{
    std::fwrite(utf8Text.data(), 1, utf8Text.size(), stderr);
}

void SendDebugDatagram(const char* host, int port, const char* text)
{
    DatagramSender& sender = Sender();
    std::lock_guard<std::mutex> guard(sender.lock);
    if (sender.socket < 0) {
        const std::string address = DestinationAddress(host);
        sender.destination = {};
        sender.destination.sin_family = AF_INET;
        sender.destination.sin_port = htons(static_cast<uint16_t>(port));
        ::inet_pton(AF_INET, address.c_str(), &sender.destination.sin_addr);
        sender.socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
        if (sender.socket < 0)
            return;
        SendRaw(sender, "*** APPLICATION Launched on ");
        SendRaw(sender, address.c_str());
        SendRaw(sender, "***\n");
    }
    if (text && *text)
        SendRaw(sender, text);
}

void ResetDebugDatagramSender()
{
    DatagramSender& sender = Sender();
    std::lock_guard<std::mutex> guard(sender.lock);
    if (sender.socket >= 0)
        ::close(sender.socket);
    // With -1 back in place the next send goes through the whole set-up again, with its own host
    // and port, and repeats the banner.
    sender.socket = -1;
}

} // namespace KX::Platform
