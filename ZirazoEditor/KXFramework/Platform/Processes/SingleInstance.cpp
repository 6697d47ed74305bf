/*
 * Lets a later start of the program pass its text to the running one, or take over when that one
 * has ended. A SingleInstanceLock settles who is first and supplies the socket path; its holder
 * makes a HandOverListener and calls Receive, while another process calls HandOverOrTakeLock,
 * which alternates between SendHandOver and TryTake until one succeeds or time runs out. The lock
 * has to be held as long as the listener exists, because a new holder replaces the socket file.
 */
#include "KXFramework/Platform/Processes/SingleInstance.h"

#include "KXFramework/Platform/Midi/MidiLoopbackSocket.h"
#include "KXFramework/Platform/Files/XdgFolders.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <thread>
#include <vector>

namespace KX::Platform {
namespace {

// Appends the low byte first, whatever the machine's byte order: 1125 (0x465) becomes 65 04 00 00.
void PutWord(std::vector<uint8_t>& bytes, uint32_t word)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(word >> shift));
}

uint32_t GetWord(const uint8_t* bytes)
{
    // The top byte is widened to unsigned before the shift, since a value of 128 or more would
    // reach the sign bit of an int.
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// True also when the peer has hung up or the descriptor has an error; the recv or accept that
// follows then reports which.
bool WaitFor(int fd, short events, int timeoutMs)
{
    pollfd wait{fd, events, 0};
    int ready = 0;
    do {
        ready = ::poll(&wait, 1, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    return ready == 1;
}

// A stream may deliver a frame in pieces, so this loops until count bytes are there. The timeout
// applies to each wait for more bytes, not to the whole; a peer that closes early makes it fail.
bool ReceiveAll(int fd, uint8_t* bytes, size_t count, int timeoutMs)
{
    while (count > 0) {
        if (!WaitFor(fd, POLLIN, timeoutMs))
            return false;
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

int ConnectTo(const std::string& socketPath)
{
    sockaddr_un address{};
    std::string error;
    if (!LoopbackSocket::FillAddress(socketPath, &address, sizeof address, error))
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    // The peer's user can be asked only once connected, so the check follows connect. The caller
    // owns the returned descriptor.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || !LoopbackSocket::PeerIsThisUser(fd)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

std::string GetHandOverSocketPath(const std::string& name)
{
    std::string error;
    return GetHandOverSocketPath(name, error);
}

std::string GetHandOverSocketPath(const std::string& name, std::string& error)
{
    const std::string folder = GetPrivateRuntimeFolder(error);
    if (folder.empty())
        return {};
    const std::string path = folder + "/" + name;
    // A folder of 100 characters and a name of 10 make 100 + 1 + 10 = 111, over the limit of 107,
    // and lead to the short folder.
    if (path.size() <= kLongestSocketPath)
        return path;
    // Every editor of the session comes to the same folder, so they still find each other.
    const std::string shorter = GetShortPrivateFolderFor(folder, error);
    if (shorter.empty() || shorter.size() + 1 + name.size() > kLongestSocketPath) {
        // The right side is built before the assignment, so the reason already in error is kept at
        // the end of the new text.
        error = "the hand-over socket's path in " + folder + " is too long (" + std::to_string(path.size()) +
                " characters, at most " + std::to_string(kLongestSocketPath) + ")" + (error.empty() ? "" : "; " + error);
        return {};
    }
    std::fprintf(stderr, "The runtime folder %s is too long for the hand-over socket; using %s\n", folder.c_str(),
                 shorter.c_str());
    return shorter + "/" + name;
}

SingleInstanceLock::SingleInstanceLock(const std::string& name)
{
    std::string error;
    m_socketPath = GetHandOverSocketPath(name, error);
    // This return and the next leave m_isFirst at its initial true, so the editor starts; m_lock
    // stays -1, so HoldsLock is false and no listener is opened.
    if (m_socketPath.empty()) {
        m_error = "no private folder for the single-instance lock: " + error;
        return;
    }
    const std::string lockPath = m_socketPath + ".lock";
    // The lock belongs to the open file, so a child that inherited the descriptor would keep it
    // after this process ended; O_CLOEXEC prevents that across exec.
    m_lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_lock < 0) {
        m_error = "cannot open " + lockPath + ": " + std::strerror(errno);
        return;
    }
    // The lock goes with the process, however it ends, so a crashed editor never blocks the next.
    m_isFirst = ::flock(m_lock, LOCK_EX | LOCK_NB) == 0;
}

bool SingleInstanceLock::TryTake()
{
    // Uses the descriptor opened by the constructor and does not block; once the lock is held,
    // further calls change nothing.
    if (!m_isFirst && m_lock >= 0)
        m_isFirst = ::flock(m_lock, LOCK_EX | LOCK_NB) == 0;
    return m_isFirst;
}

SingleInstanceLock::~SingleInstanceLock()
{
    // Closing gives up the lock. The file stays: if it were removed, one process could lock the
    // old file and another a new one of the same name.
    if (m_lock >= 0)
        ::close(m_lock);
}

bool SendHandOver(const std::string& socketPath, uint32_t code, const std::string& utf8Text, int timeoutMs)
{
    // The terminating NUL counts, so the longest text is 1048575 bytes.
    if (utf8Text.size() + 1 > kMaxHandOverLength)
        return false;
    const int fd = ConnectTo(socketPath);
    if (fd < 0)
        return false;
    std::vector<uint8_t> frame;
    PutWord(frame, code);
    PutWord(frame, static_cast<uint32_t>(utf8Text.size() + 1));
    frame.insert(frame.end(), utf8Text.begin(), utf8Text.end());
    frame.push_back(0);
    bool taken = LoopbackSocket::WriteAll(fd, frame.data(), frame.size());
    if (taken) {
        ::shutdown(fd, SHUT_WR);
        uint8_t ignored = 0;
        // The answer is the listener's close, which recv reports as 0. Receive closes after
        // TakeOne has returned, so by then the receiver has run. A timeout or an error counts as
        // not taken.
        taken = WaitFor(fd, POLLIN, timeoutMs) && ::recv(fd, &ignored, 1, 0) == 0;
    }
    ::close(fd);
    return taken;
}

HandOverOutcome HandOverOrTakeLock(SingleInstanceLock& lock, uint32_t code, const std::string& utf8Text, int waitMs)
{
    constexpr auto kRetry = std::chrono::milliseconds(50);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, waitMs));
    for (;;) {
        // The time left may be negative after the sleep, and poll would take that as waiting
        // without limit; hence the minimum of 1 ms below. A waitMs of 0 still gives one attempt to
        // send and one to lock.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // A listener that has the text but is busy still takes it: wait for it as long as allowed.
        if (SendHandOver(lock.GetSocketPath(), code, utf8Text, static_cast<int>(std::max<int64_t>(left.count(), 1))))
            return HandOverOutcome::HandedOver;
        if (lock.TryTake())
            return HandOverOutcome::NowFirst;
        if (std::chrono::steady_clock::now() >= deadline)
            return HandOverOutcome::GaveUp;
        std::this_thread::sleep_for(kRetry);
    }
}

HandOverListener::HandOverListener(const SingleInstanceLock& lock) : m_path(lock.GetSocketPath())
{
    const std::string& socketPath = m_path;
    if (!lock.HoldsLock()) {
        m_error = "the hand-over is the lock holder's";
        return;
    }
    sockaddr_un address{};
    if (!LoopbackSocket::IsPrivateFolderOf(socketPath, m_error) ||
        !LoopbackSocket::FillAddress(socketPath, &address, sizeof address, m_error)) {
        std::fprintf(stderr, "Later starts cannot hand over to this editor: %s\n", m_error.c_str());
        return;
    }
    ::unlink(socketPath.c_str());
    // bind fails on a path that exists, so the old file is removed just before. A non-blocking
    // socket keeps accept from hanging when a client has gone since the poll.
    m_socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_socket, 8) != 0) {
        // The message is made before close, which could change errno.
        m_error = "cannot listen on " + socketPath + ": " + std::strerror(errno);
        if (m_socket >= 0)
            ::close(m_socket);
        m_socket = -1;
        // Later starts will wait for this editor and give up: that is told here, where it is known.
        std::fprintf(stderr, "Later starts cannot hand over to this editor: %s\n", m_error.c_str());
    }
}

HandOverListener::~HandOverListener()
{
    // A listener that never opened its socket leaves the file alone. Destroy a listening one
    // before its lock is released, or the unlink could remove the socket of the next holder.
    if (m_socket < 0)
        return;
    ::close(m_socket);
    ::unlink(m_path.c_str());
}

int HandOverListener::Receive(const Receiver& receiver, int timeoutMs)
{
    if (m_socket < 0)
        return 0;
    int taken = 0;
    // The full timeout applies until a frame is taken; after that only connections already waiting
    // are served. A rejected connection does not count and the next wait is a full one again.
    while (WaitFor(m_socket, POLLIN, taken == 0 ? timeoutMs : 0)) {
        const int connection = ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            break;
        if (TakeOne(connection, receiver))
            ++taken;
        ::close(connection);
    }
    return taken;
}

bool HandOverListener::TakeOne(int connection, const Receiver& receiver)
{
    constexpr int kFrameTimeoutMs = 1000;
    if (!LoopbackSocket::PeerIsThisUser(connection))
        return false;
    uint8_t head[8];
    if (!ReceiveAll(connection, head, sizeof head, kFrameTimeoutMs))
        return false;
    const uint32_t code = GetWord(head);
    const uint32_t length = GetWord(head + 4);
    // Checked before the buffer is allocated, so the length in the header cannot ask for more than
    // the limit.
    if (length > kMaxHandOverLength)
        return false;
    std::vector<uint8_t> data(length);
    if (length > 0 && !ReceiveAll(connection, data.data(), length, kFrameTimeoutMs))
        return false;
    // One closing NUL is dropped: 4 bytes "abc" and NUL give "abc". A length of 0 gives an empty
    // text.
    if (!data.empty() && data.back() == 0)
        data.pop_back();
    // The sender is still waiting at this point, so a slow receiver uses up the sender's timeout.
    receiver(code, std::string(data.begin(), data.end()));
    return true;
}

} // namespace KX::Platform
