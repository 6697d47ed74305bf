#include "KXFramework/System/Timing.h"

#include "KXFramework/Platform/System/HighResolutionClock.h"

#include <atomic>

namespace KX {

namespace {

std::atomic<HighResolutionTimeSource> g_timeSource{nullptr};

} // namespace

HighResolutionTimeSource SetHighResolutionTimeSource(HighResolutionTimeSource source)
{
    return g_timeSource.exchange(source);
}

int64_t GetHighResolutionTime()
{
    if (const HighResolutionTimeSource source = g_timeSource.load())
        return source();
    // The base is fixed by the first call; a function-local static makes that call thread-safe.
    static const int64_t base = Platform::MonotonicNanoseconds();
    return (Platform::MonotonicNanoseconds() - base) / 1000;
}

void Stopwatch::Start()
{
    m_start = GetHighResolutionTime();
    m_running = true;
}

void Stopwatch::Stop()
{
    m_stop = GetHighResolutionTime();
    m_running = false;
}

int64_t Stopwatch::GetElapsed() const { return (m_running ? GetHighResolutionTime() : m_stop) - m_start; }

} // namespace KX
