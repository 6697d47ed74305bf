#pragma once
// The kernel event the framework's Event, TrafficLight and LEvent stand on: automatic or manual
// reset, created not signalled. Wait results follow the platform convention the framework
// expects: 0 signalled, 258 timed out.

#include <condition_variable>
#include <cstdint>
#include <mutex>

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

private:
    bool ConsumeIfSignalled();

    std::mutex m_mutex;
    std::condition_variable m_condition;
    bool m_signalled = false;
    const bool m_autoReset;
};

} // namespace KX::Platform
