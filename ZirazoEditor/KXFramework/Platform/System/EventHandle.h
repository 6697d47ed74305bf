#pragma once
// The kernel event the framework's Event, TrafficLight and LEvent stand on: automatic or manual
// reset, created not signalled. Wait results follow the platform convention the framework
// expects: 0 signalled, 258 timed out.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

namespace KX::Platform {

class EventHandle {
public:
    static constexpr uint32_t kWaitSignalled = 0;
    static constexpr uint32_t kWaitTimeout = 258;
    static constexpr uint32_t kWaitForever = 0xFFFFFFFFu;

    explicit EventHandle(bool autoReset);
    EventHandle(const EventHandle&) = delete;
    EventHandle& operator=(const EventHandle&) = delete;

    void Set();
    void Reset();
    // Up to milliseconds (kWaitForever: no limit); an automatic-reset event is consumed.
    uint32_t Wait(uint32_t milliseconds);

    // Waits up to milliseconds for any of events and consumes the signal of the lowest signalled
    // one: its index, or kWaitTimeout. The waiting thread sleeps until a Set of one of the events
    // (or the time-out) wakes it; wakeCount, when given, counts the times it woke.
    static uint32_t WaitAny(std::span<EventHandle* const> events, uint32_t milliseconds,
                            uint32_t* wakeCount = nullptr);

private:
    // A thread in WaitAny: every event it waits on notifies it on Set.
    struct AnyWaiter {
        std::mutex mutex;
        std::condition_variable condition;
        bool woken = false;
    };

    bool ConsumeIfSignalled();
    bool TryConsume();
    void AddWaiter(AnyWaiter* waiter);
    void RemoveWaiter(AnyWaiter* waiter);
    static int ConsumeLowest(std::span<EventHandle* const> events);

    std::mutex m_mutex;
    std::condition_variable m_condition;
    bool m_signalled = false;
    const bool m_autoReset;
    std::vector<AnyWaiter*> m_anyWaiters;
};

} // namespace KX::Platform
