#include "KXFramework/Platform/System/EventHandle.h"

#include <algorithm>
#include <chrono>

namespace KX::Platform {

EventHandle::EventHandle(bool autoReset) : m_autoReset(autoReset) {}

void EventHandle::Set()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_signalled = true;
    // A manual-reset event releases every waiter; an automatic one only the first to wake.
    if (m_autoReset)
        m_condition.notify_one();
    else
        m_condition.notify_all();
    // Every thread waiting on several events looks; the one that consumes the signal wins and the
    // others sleep again. The waiters are told under this event's lock: a waiter leaves only after
    // taking that lock to unregister, so none of them can be gone while it is told.
    for (AnyWaiter* waiter : m_anyWaiters) {
        std::lock_guard<std::mutex> waiterGuard(waiter->mutex);
        waiter->woken = true;
        waiter->condition.notify_one();
    }
}

void EventHandle::Reset()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_signalled = false;
}

bool EventHandle::ConsumeIfSignalled()
{
    if (!m_signalled)
        return false;
    if (m_autoReset)
        m_signalled = false;
    return true;
}

bool EventHandle::TryConsume()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return ConsumeIfSignalled();
}

void EventHandle::AddWaiter(AnyWaiter* waiter)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_anyWaiters.push_back(waiter);
}

void EventHandle::RemoveWaiter(AnyWaiter* waiter)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    std::erase(m_anyWaiters, waiter);
}

int EventHandle::ConsumeLowest(std::span<EventHandle* const> events)
{
    for (size_t i = 0; i < events.size(); ++i) {
        if (events[i]->TryConsume())
            return static_cast<int>(i);
    }
    return -1;
}

uint32_t EventHandle::WaitAny(std::span<EventHandle* const> events, uint32_t milliseconds, uint32_t* wakeCount)
{
    AnyWaiter waiter;
    for (EventHandle* event : events)
        event->AddWaiter(&waiter);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    int index = -1;
    // The events' locks are only ever taken before the waiter's (Set), never while holding it, so
    // the look at the events happens with the waiter's lock released.
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(waiter.mutex);
            waiter.woken = false;
        }
        index = ConsumeLowest(events);
        if (index >= 0)
            break;
        // A Set that lands after the look marks the waiter woken, so the sleep returns at once
        // instead of missing it.
        std::unique_lock<std::mutex> lock(waiter.mutex);
        if (milliseconds == kWaitForever) {
            waiter.condition.wait(lock, [&waiter] { return waiter.woken; });
        } else if (!waiter.condition.wait_until(lock, deadline, [&waiter] { return waiter.woken; })) {
            break;
        }
        if (wakeCount != nullptr)
            ++*wakeCount;
    }
    for (EventHandle* event : events)
        event->RemoveWaiter(&waiter);
    return index >= 0 ? static_cast<uint32_t>(index) : kWaitTimeout;
}

uint32_t EventHandle::Wait(uint32_t milliseconds)
{
    std::unique_lock<std::mutex> lock(m_mutex);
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
