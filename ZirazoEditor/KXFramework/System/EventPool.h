#pragma once
// A fixed set of counted automatic-reset events and the wait for any one of them.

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
    // consumes; -1 on time-out or when the pool has no events.
    int WaitAny(uint32_t timeoutMs);

private:
    int TakeSignalled();

    std::vector<RCPtr<LEvent>> m_events;
};

} // namespace KX
