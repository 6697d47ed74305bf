/*
 * Joins the seconds and nanoseconds of CLOCK_MONOTONIC into one 64-bit count of nanoseconds.
 */
#include "KXFramework/Platform/System/HighResolutionClock.h"

#include <ctime>

namespace KX::Platform {

int64_t MonotonicNanoseconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

} // namespace KX::Platform
