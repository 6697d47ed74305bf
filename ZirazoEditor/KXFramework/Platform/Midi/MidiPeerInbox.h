/*
 * Queues messages between one thread that pushes and others that pop with a time limit. A mutex
 * guards the queue and the closed flag, and closing wakes every waiter but leaves queued messages
 * to be taken first.
 */
#pragma once
// The messages sent to a loopback device, waiting for its peer to take them.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace KX::Platform {

class MidiPeerInbox {
public:
    void Push(const uint8_t* bytes, size_t count)
    {
        {
            std::lock_guard guard(m_lock);
            m_messages.emplace_back(bytes, bytes + count);
        }
        // Notified after the lock is released, so the woken thread need not wait for it.
        m_ready.notify_one();
    }

    void Close()
    {
        {
            std::lock_guard guard(m_lock);
            m_closed = true;
        }
        m_ready.notify_all();
    }

    // A negative timeout waits without limit and 0 only looks. False means the time ran out, or
    // the inbox is closed and empty.
    bool Pop(std::vector<uint8_t>& message, int timeoutMs)
    {
        std::unique_lock guard(m_lock);
        // Tested again after each wake-up, so a spurious one does not end the wait.
        const auto ready = [this] { return !m_messages.empty() || m_closed; };
        if (timeoutMs < 0)
            m_ready.wait(guard, ready);
        else if (!m_ready.wait_for(guard, std::chrono::milliseconds(timeoutMs), ready))
            return false;
        if (m_messages.empty())
            return false;
        message = std::move(m_messages.front());
        m_messages.pop_front();
        return true;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_ready;
    std::deque<std::vector<uint8_t>> m_messages;
    bool m_closed{false};
};

} // namespace KX::Platform
