#include "KXFramework/System/EventPool.h"

#include <algorithm>
#include <chrono>

namespace KX {

namespace {

// The system events offer no wait on several at once, so the wait sleeps on the first event in
// short slices and looks at the others between them.
constexpr uint32_t kSliceMs = 1;

} // namespace

EventPool::EventPool(int count)
{
    m_events.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        m_events.push_back(RCPtr<LEvent>(new LEvent()));
}

EventPool::~EventPool() = default;

int EventPool::TakeSignalled()
{
    for (size_t i = 0; i < m_events.size(); ++i) {
        if (m_events[i]->TryWait())
            return static_cast<int>(i);
    }
    return -1;
}

int EventPool::WaitAny(uint32_t timeoutMs)
{
    if (m_events.empty())
        return -1;
    if (m_events.size() == 1)
        return m_events[0]->Wait(timeoutMs) == WAIT_OBJECT_0 ? 0 : -1;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int signalled = TakeSignalled();
        if (signalled >= 0)
            return signalled;
        uint32_t slice = kSliceMs;
        if (timeoutMs != INFINITE) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0)
                return -1;
            slice = std::min<uint32_t>(slice, static_cast<uint32_t>(left));
        }
        if (m_events[0]->Wait(slice) == WAIT_OBJECT_0)
            return 0;
    }
}

} // namespace KX
