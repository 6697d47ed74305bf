#pragma once
// One editor per user, in place of the named mutex and the WM_COPYDATA hand-over. The first
// editor takes a lock on a file before anything else and holds it for its whole life; its main
// window listens on a Unix-domain socket of the same name, and only the holder of the lock may.
// A second editor that finds the lock taken connects to that socket, hands over its command line
// and ends. While nobody listens yet (the first one is starting and has no main window) it waits;
// when the first one ends meanwhile, it takes the lock and runs itself. Two editors never run side
// by side. Both files lie in a folder only the user may enter, and each end accepts only a peer of
// the same user.
//
// A hand-over is one frame: the 32-bit little-endian code, the 32-bit little-endian length of the
// data and the data (UTF-8 text with its terminating NUL). The sender waits until the receiver
// has taken the frame and closed the connection, as a synchronous send would.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace KX::Platform {

inline constexpr uint32_t kHandOverCode = 1125;
inline constexpr uint32_t kMaxHandOverLength = 1u << 20;

class SingleInstanceLock {
public:
    // Takes the lock "<name>.lock" in the private runtime folder; the socket is "<name>" beside it.
    explicit SingleInstanceLock(const std::string& name);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // False when another process holds the lock. Also true when no private folder could be had:
    // an editor that cannot tell must still start.
    bool IsFirstInstance() const { return m_isFirst; }
    // Whether this process holds the lock itself (false too when there was no folder for it).
    bool HoldsLock() const { return m_isFirst && m_lock >= 0; }
    // Tries again to take a lock that another process held; true once this one holds it.
    bool TryTake();
    const std::string& GetSocketPath() const { return m_socketPath; }
    const std::string& GetError() const { return m_error; }

private:
    int m_lock = -1;
    bool m_isFirst = true;
    std::string m_socketPath;
    std::string m_error;
};

// The socket path for a name, in the private runtime folder, or in a short private folder that
// stands for it when the path there would not fit a socket's address; empty, with the reason in
// error, when neither can be had.
std::string GetHandOverSocketPath(const std::string& name);
std::string GetHandOverSocketPath(const std::string& name, std::string& error);

// The longest path a Unix socket's address holds.
inline constexpr size_t kLongestSocketPath = 107;

// Sends one frame (code, text + NUL) to the listener at the path and waits, at most timeoutMs,
// until it has been taken. False when nobody listens there or the listener is another user.
bool SendHandOver(const std::string& socketPath, uint32_t code, const std::string& utf8Text, int timeoutMs = 5000);

enum class HandOverOutcome {
    HandedOver, // the running editor took the text: this one ends
    NowFirst,   // the running editor ended first: this one holds the lock now
    GaveUp,     // the running editor held the lock for waitMs without taking the text
};

// A second editor's start: hands the text over to the editor that holds the lock, waiting up to
// waitMs for it to listen and to take the text.
HandOverOutcome HandOverOrTakeLock(SingleInstanceLock& lock, uint32_t code, const std::string& utf8Text, int waitMs);

// The running editor's end of the hand-over.
class HandOverListener {
public:
    using Receiver = std::function<void(uint32_t code, const std::string& data)>;

    // Listens at the lock's socket path when the lock is this process's, replacing a socket file
    // left by an editor that ended without removing it. Without the lock it touches nothing: the
    // socket there is the running editor's.
    explicit HandOverListener(const SingleInstanceLock& lock);
    ~HandOverListener();
    HandOverListener(const HandOverListener&) = delete;
    HandOverListener& operator=(const HandOverListener&) = delete;

    bool IsListening() const { return m_socket >= 0; }
    const std::string& GetError() const { return m_error; }
    // For waiting on it beside other descriptors.
    int GetDescriptor() const { return m_socket; }

    // Takes the hand-overs that arrive within timeoutMs (0: only those already waiting) and
    // gives each one's code and data, without the terminating NUL, to the receiver. Returns how
    // many were taken; frames of another user or malformed frames are dropped.
    int Receive(const Receiver& receiver, int timeoutMs = 0);

private:
    bool TakeOne(int connection, const Receiver& receiver);

    int m_socket = -1;
    std::string m_path;
    std::string m_error;
};

} // namespace KX::Platform
