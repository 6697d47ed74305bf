/*
 * Connects to a running program's loopback socket and acts there as a MIDI device. Connect checks
 * the name, the folder and the socket file, opens the connection, checks who serves it and sends
 * the device name as the first frame before the caller gets the peer. From then on a reader thread
 * moves incoming data frames into an inbox that Receive empties, while outgoing calls write frames
 * straight to the socket under a lock. When the stream ends, the reader marks the peer
 * disconnected and closes the inbox, which wakes waiting receivers.
 */
#include "KXFramework/Platform/Midi/MidiLoopback.h"

#include "KXFramework/Platform/Midi/MidiLoopbackSocket.h"
#include "KXFramework/Platform/Midi/MidiPeerInbox.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace KX::Platform {
namespace {

namespace Frames = LoopbackSocket;

// Owns the descriptor it is given and the thread that reads from it.
class SocketPeer final : public MidiLoopbackPeer {
public:
    SocketPeer(int fd, std::string name) : m_fd(fd), m_name(std::move(name))
    {
        // Started in the body, when the lock, the inbox and the flag that ReadLoop uses are all
        // constructed.
        m_reader = std::thread([this] { ReadLoop(); });
    }
    // The order matters: shutdown wakes a reader blocked in recv, join waits for it to leave, and
    // only then is the descriptor closed, so the reader cannot touch a number the system has
    // already reused.
    ~SocketPeer() override
    {
        ::shutdown(m_fd, SHUT_RDWR);
        m_reader.join();
        ::close(m_fd);
    }

    const std::string& DeviceName() const override { return m_name; }
    bool Send(const uint8_t* bytes, size_t count) override { return Write(Frames::kData, bytes, count); }
    bool Receive(std::vector<uint8_t>& message, int timeoutMs) override { return m_inbox.Pop(message, timeoutMs); }
    void Unplug() override { Write(Frames::kUnplug, nullptr, 0); }
    void Replug() override { Write(Frames::kReplug, nullptr, 0); }
    void HoldCompletion(bool hold) override
    {
        const uint8_t flag = hold ? 1 : 0;
        Write(Frames::kHold, &flag, 1);
    }
    bool IsConnected() const override { return m_connected; }

    bool Hello()
    {
        return Write(Frames::kHello, reinterpret_cast<const uint8_t*>(m_name.data()), m_name.size());
    }

private:
    bool Write(uint8_t type, const uint8_t* bytes, size_t count)
    {
        // A frame can take several sends, so without the lock two threads could mix their bytes
        // and the receiver would lose the frame boundaries.
        std::lock_guard guard(m_writeLock);
        return m_connected && Frames::WriteFrame(m_fd, type, bytes, count);
    }

    void ReadLoop()
    {
        Frames::Frame frame;
        while (Frames::ReadFrame(m_fd, frame)) {
            // Frames of other types are read and dropped, which keeps the stream aligned on the
            // next header.
            if (frame.type == Frames::kData)
                m_inbox.Push(frame.payload.data(), frame.payload.size());
        }
        // Cleared before the inbox closes, so a caller whose Receive fails because of the closing
        // already sees IsConnected return false.
        m_connected = false;
        m_inbox.Close();
    }

    int m_fd;
    std::string m_name;
    // Atomic because the reader thread clears it while other threads read it; a failed write
    // leaves it as it is.
    std::atomic<bool> m_connected{true};
    std::mutex m_writeLock;
    MidiPeerInbox m_inbox;
    std::thread m_reader;
};

bool IsOwnSocket(const std::string& socketPath, std::string& error)
{
    struct stat info {};
    // lstat does not follow links, so a symbolic link to a socket is refused as well.
    if (::lstat(socketPath.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode) || info.st_uid != ::geteuid()) {
        error = socketPath + " is not a socket of this user";
        return false;
    }
    return true;
}

// Returns a connected descriptor that the caller must close, or -1 with error filled in and
// nothing left open.
int ConnectTo(const std::string& socketPath, std::string& error)
{
    sockaddr_un address {};
    if (!Frames::FillAddress(socketPath, &address, sizeof address, error))
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        // The text is built before close, which may overwrite errno.
        error = "cannot connect to " + socketPath + ": " + std::strerror(errno);
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    if (!Frames::PeerIsThisUser(fd)) {
        error = socketPath + " is served by another user";
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

std::unique_ptr<MidiLoopbackPeer> MidiLoopbackPeer::Connect(const std::string& socketPath,
                                                            const std::string& deviceName, std::string* error)
{
    std::string reason;
    std::unique_ptr<SocketPeer> peer;
    if (deviceName.empty() || deviceName.size() > Frames::kMaxNameLength)
        reason = "a device name of 1 to 256 bytes is needed";
    else if (Frames::IsPrivateFolderOf(socketPath, reason) && IsOwnSocket(socketPath, reason)) {
        const int fd = ConnectTo(socketPath, reason);
        if (fd >= 0) {
            peer = std::make_unique<SocketPeer>(fd, deviceName);
            // A failed greeting destroys the peer, which joins its reader and closes the
            // descriptor.
            if (!peer->Hello()) {
                reason = "the loopback server closed the connection";
                peer.reset();
            }
        }
    }
    if (!peer && error)
        *error = reason;
    return peer;
}

} // namespace KX::Platform
