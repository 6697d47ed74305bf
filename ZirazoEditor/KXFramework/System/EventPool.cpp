#include "KXFramework/System/EventPool.h"

#include <algorithm>

#include "KXFramework/Platform/System/EventHandle.h"

namespace KX {

EventPool::EventPool(int count)
{
    const size_t size = static_cast<size_t>(std::max(count, 0));
    m_events.reserve(size);
    m_handles.reserve(size);
    for (size_t i = 0; i < size; ++i) {
        m_events.push_back(RCPtr<LEvent>(new LEvent()));
        m_handles.push_back(m_events.back()->GetHandle());
    }
}

EventPool::~EventPool() = default;

int EventPool::WaitAny(uint32_t timeoutMs)
{
    if (m_handles.empty())
        return -1;
    // One event (the MIDI service's pool) needs no wait on several: its own wait is the cheaper.
    if (m_events.size() == 1)
        return m_events[0]->Wait(timeoutMs) == WAIT_OBJECT_0 ? 0 : -1;
    // An event replaced through GetEvent is waited on in its new form.
    for (size_t i = 0; i < m_events.size(); ++i)
        m_handles[i] = m_events[i]->GetHandle();
    uint32_t wakes = 0;
    const uint32_t result = Platform::EventHandle::WaitAny(m_handles, timeoutMs, &wakes);
    const bool signalled = result != Platform::EventHandle::kWaitTimeout;
    // The wake that found the signal was not wasted.
    m_idleWakes += signalled && wakes > 0 ? wakes - 1 : wakes;
    return signalled ? static_cast<int>(result) : -1;
}

} // namespace KX
