/*
 * Serves loopback devices to other processes over a Unix-domain socket. An accept thread admits
 * connections of the same user; each gets a PeerConnection whose own thread reads frames, plugs a
 * device named by the first one and passes the later ones on to it. Program output travels back
 * from the device through Write. Stop ends the accept thread first, then the peers, and only then
 * closes the descriptors and removes the socket file.
 */
#include "KXFramework/Platform/Midi/MidiLoopback.h"

#include "KXFramework/Platform/Midi/MidiLog.h"
#include "KXFramework/Platform/Midi/MidiLoopbackDevice.h"
#include "KXFramework/Platform/Midi/MidiLoopbackSocket.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace KX::Platform {
// Named rather than file-local: a unity batch includes this file, and a type of the class's
// own (its shared state) may not hold a file-local type of an included file.
namespace LoopbackServerPeers {

namespace Frames = LoopbackSocket;

// One attached peer: its socket, the device it plugged and the thread that reads it.
class PeerConnection {
public:
    explicit PeerConnection(int fd) : m_fd(fd) {}
    // The order matters: shutdown wakes a blocked read, the join waits for the thread to leave,
    // and only then is the descriptor closed, so its number cannot be reused under a running read.
    ~PeerConnection()
    {
        Shutdown();
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_fd);
    }

    void Run()
    {
        m_thread = std::thread([this] { Serve(); });
    }
    void Shutdown() { ::shutdown(m_fd, SHUT_RDWR); }
    bool IsFinished() const { return m_finished; }

private:
    void Serve()
    {
        Frames::Frame frame;
        // The first frame must be a hello with a name of 1 to kMaxNameLength bytes; otherwise no
        // device is plugged and the connection counts as finished.
        if (Frames::ReadFrame(m_fd, frame) && frame.type == Frames::kHello && !frame.payload.empty() &&
            frame.payload.size() <= Frames::kMaxNameLength) {
            const std::string name(frame.payload.begin(), frame.payload.end());
            m_device = MidiLoopbackHub::Instance().Add(
                name, [this](const uint8_t* bytes, size_t count) { Write(bytes, count); });
            while (Frames::ReadFrame(m_fd, frame))
                Handle(frame);
            // Remove waits for a Write in progress and prevents later ones, which the function
            // capturing this relies on.
            MidiLoopbackHub::Instance().Remove(m_device);
        }
        // Only now, with the device gone, may the server stop counting this peer (see Admit).
        m_finished = true;
    }

    void Handle(const Frames::Frame& frame)
    {
        switch (frame.type) {
        case Frames::kData:
            m_device->FeedFromPeer(frame.payload.data(), frame.payload.size());
            break;
        case Frames::kUnplug:
            m_device->Unplug();
            break;
        case Frames::kReplug:
            m_device->Replug();
            break;
        case Frames::kHold:
            // A first byte other than 0 holds completion; a 0 or an empty payload releases it.
            m_device->HoldCompletion(!frame.payload.empty() && frame.payload[0] != 0);
            break;
        default:
            break;
        }
    }

    void Write(const uint8_t* bytes, size_t count)
    {
        // Keeps each frame whole on the socket if writes come from several threads.
        std::lock_guard guard(m_writeLock);
        Frames::WriteFrame(m_fd, Frames::kData, bytes, count);
    }

    int m_fd;
    std::thread m_thread;
    std::mutex m_writeLock;
    std::shared_ptr<MidiLoopbackDevice> m_device;
    std::atomic<bool> m_finished{false};
};

bool MakePrivateFolder(const std::string& socketPath, std::string& error)
{
    const size_t slash = socketPath.find_last_of('/');
    // Only the last folder is made: for /run/a/sock that is /run/a, and /run must exist. A path
    // directly under the root, or without a slash, makes none.
    if (slash != std::string::npos && slash > 0) {
        const std::string folder = socketPath.substr(0, slash);
        // An existing folder is no error here; IsPrivateFolderOf decides below whether it is
        // acceptable.
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            error = "cannot make the folder " + folder + ": " + std::strerror(errno);
            return false;
        }
    }
    return Frames::IsPrivateFolderOf(socketPath, error);
}

bool RemoveStaleSocket(const std::string& socketPath, std::string& error)
{
    struct stat info {};
    // lstat does not follow links, so a symbolic link is refused as not being a socket, whatever
    // it points to.
    if (::lstat(socketPath.c_str(), &info) != 0)
        return true;
    if (!S_ISSOCK(info.st_mode)) {
        error = socketPath + " exists and is not a socket";
        return false;
    }
    ::unlink(socketPath.c_str());
    return true;
}

} // namespace LoopbackServerPeers
using namespace LoopbackServerPeers;

class MidiLoopbackServer::Impl {
public:
    ~Impl() { Stop(); }

    bool Start(const std::string& socketPath, std::string& error)
    {
        if (!MakePrivateFolder(socketPath, error) || !RemoveStaleSocket(socketPath, error))
            return false;
        sockaddr_un address {};
        if (!Frames::FillAddress(socketPath, &address, sizeof address, error))
            return false;
        m_listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The chain stops at the first failure, so errno belongs to that step; the message is
        // built before Stop, whose calls could change it. The mode is set before listen, thus
        // before a peer can connect.
        if (m_listenFd < 0 || ::bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::chmod(socketPath.c_str(), 0600) != 0 || ::listen(m_listenFd, 8) != 0 || ::pipe(m_wake) != 0) {
            error = "cannot listen on " + socketPath + ": " + std::strerror(errno);
            Stop();
            return false;
        }
        // Set before the thread starts, because Accept reads it for its log line.
        m_socketPath = socketPath;
        m_acceptThread = std::thread([this] { AcceptLoop(); });
        return true;
    }

    void Stop()
    {
        // The byte in the pipe wakes the poll. After the join no new connection can be admitted,
        // so the swap below takes the last of them.
        if (m_wake[1] >= 0 && m_acceptThread.joinable()) {
            const char byte = 0;
            [[maybe_unused]] const ssize_t ignored = ::write(m_wake[1], &byte, 1);
            m_acceptThread.join();
        }
        std::vector<std::shared_ptr<PeerConnection>> connections;
        {
            std::lock_guard guard(m_lock);
            connections.swap(m_connections);
        }
        // All are shut down before the first is joined, so their threads wind down together.
        // Joining happens in clear, outside m_lock.
        for (const auto& connection : connections)
            connection->Shutdown();
        connections.clear();
        // The descriptors become -1 and the path empty, so a repeated Stop finds nothing left to
        // do.
        CloseFd(m_listenFd);
        CloseFd(m_wake[0]);
        CloseFd(m_wake[1]);
        if (!m_socketPath.empty())
            ::unlink(m_socketPath.c_str());
        m_socketPath.clear();
    }

    size_t PeerCount()
    {
        std::lock_guard guard(m_lock);
        ForgetFinished();
        return m_connections.size();
    }

private:
    static void CloseFd(int& fd)
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }

    void AcceptLoop()
    {
        for (;;) {
            pollfd watched[2] = {{m_listenFd, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
            // An interrupted poll leaves revents at the 0 set above, so the loop simply starts
            // another round.
            if (::poll(watched, 2, -1) < 0 && errno != EINTR)
                return;
            if (watched[1].revents)
                return;
            if (watched[0].revents & POLLIN)
                Accept();
        }
    }

    void Accept()
    {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            return;
        // Checked before any frame is read; until a PeerConnection takes the descriptor, closing
        // it is up to this method.
        if (!Frames::PeerIsThisUser(fd)) {
            MidiLog("MIDI loopback: refused a peer of another user on " + m_socketPath);
            ::close(fd);
            return;
        }
        Admit(std::make_shared<PeerConnection>(fd));
    }

    // The one place a connection joins the count, and the rule it keeps: counted before it can be
    // seen. Its thread, which plugs the device, starts only once the connection is in the list,
    // and it marks itself finished only after its device has gone; so whoever finds the device
    // finds its peer counted.
    void Admit(const std::shared_ptr<PeerConnection>& connection)
    {
        {
            std::lock_guard guard(m_lock);
            ForgetFinished();
            m_connections.push_back(connection);
        }
        // The caller's shared pointer keeps the connection alive through Run, even if the peer
        // finishes at once and PeerCount drops it from the list. Without a thread it is erased
        // here, and its destructor closes the socket.
        try {
            connection->Run();
        } catch (const std::system_error& failure) {
            MidiLog(std::string("MIDI loopback: no thread for a peer: ") + failure.what());
            std::lock_guard guard(m_lock);
            std::erase(m_connections, connection);
        }
    }

    void ForgetFinished()
    {
        // Erasing the last reference joins the thread under m_lock. That wait is short, since a
        // finished thread has only to return and never takes this lock.
        std::erase_if(m_connections, [](const auto& connection) { return connection->IsFinished(); });
    }

    std::string m_socketPath;
    int m_listenFd{-1};
    int m_wake[2]{-1, -1};
    std::thread m_acceptThread;
    std::mutex m_lock;
    std::vector<std::shared_ptr<PeerConnection>> m_connections;
};

std::string MidiLoopbackServer::DefaultSocketPath()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // An empty variable counts as unset; user 1000 then gets /tmp/velmora-1000/midi-loopback.
    if (runtime && *runtime)
        return std::string(runtime) + "/velmora/midi-loopback";
    return "/tmp/velmora-" + std::to_string(::geteuid()) + "/midi-loopback";
}

MidiLoopbackServer::MidiLoopbackServer(std::string socketPath)
    : m_socketPath(std::move(socketPath)), m_impl(std::make_unique<Impl>())
{
}

// Defaulted here because unique_ptr needs the complete Impl to destroy it; that destructor calls
// Stop.
MidiLoopbackServer::~MidiLoopbackServer() = default;

bool MidiLoopbackServer::Start(std::string* error)
{
    std::string reason;
    // Makes Start a restart: a running server drops its peers and frees its path first.
    m_impl->Stop();
    const bool started = m_impl->Start(m_socketPath, reason);
    if (!started) {
        MidiLog("MIDI loopback server not started: " + reason);
        if (error)
            *error = reason;
    }
    return started;
}

void MidiLoopbackServer::Stop()
{
    m_impl->Stop();
}

size_t MidiLoopbackServer::PeerCount() const
{
    return m_impl->PeerCount();
}

} // namespace KX::Platform
