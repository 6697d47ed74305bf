/*
 * A flag under a mutex with a condition variable: Set raises it and wakes waiters, and Wait sleeps
 * until it is up, taking it down again when the event resets automatically.
 */
#include "KXFramework/Platform/EventHandle.h"

#include <chrono>

namespace KX::Platform {

EventHandle::EventHandle(bool autoReset) : m_autoReset(autoReset) {}

void EventHandle::Set()
{
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_signalled = true;
    }
    // A manual-reset event releases every waiter; an automatic one only the first to wake.
    if (m_autoReset)
        m_condition.notify_one();
    else
        m_condition.notify_all();
}

void EventHandle::Reset()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_signalled = false;
}

// The caller holds m_mutex, so only one waiter can take an automatic event.
bool EventHandle::ConsumeIfSignalled()
{
    if (!m_signalled)
        return false;
    if (m_autoReset)
        m_signalled = false;
    return true;
}

uint32_t EventHandle::Wait(uint32_t milliseconds)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The predicate sends spurious wakes back to sleep and lets an earlier Set count at once.
    if (milliseconds == kWaitForever) {
        m_condition.wait(lock, [this] { return m_signalled; });
    } else if (!m_condition.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                     [this] { return m_signalled; })) {
        return kWaitTimeout;
    }
    ConsumeIfSignalled();
    return kWaitSignalled;
}

} // namespace KX::Platform
