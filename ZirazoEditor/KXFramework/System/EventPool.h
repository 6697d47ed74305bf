#pragma once
// A fixed set of counted automatic-reset events and the wait for any one of them.

#include <atomic>
#include <cstdint>
#include <vector>

#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/System/LEvent.h"

namespace KX {

class EventPool {
public:
    explicit EventPool(int count);
    virtual ~EventPool();

    EventPool(const EventPool&) = delete;
    EventPool& operator=(const EventPool&) = delete;

    int GetCount() const noexcept { return static_cast<int>(m_events.size()); }
    RCPtr<LEvent>& GetEvent(unsigned index) { return m_events.at(index); }
    // The index of a signalled event (the lowest when several are), whose signal the wait
    // consumes; -1 on time-out or when the pool has no events. The caller sleeps until a signal.
    int WaitAny(uint32_t timeoutMs);
    // How many times waiting threads have woken without finding a signal they could take: a
    // measure of wasted wake-ups, for the tests of the pools built on this.
    uint32_t GetIdleWakeCount() const noexcept { return m_idleWakes.load(); }

private:
    std::vector<RCPtr<LEvent>> m_events;
    std::vector<Platform::EventHandle*> m_handles;
    std::atomic<uint32_t> m_idleWakes { 0 };
};

} // namespace KX
