#pragma once
// The monotonic clock, in place of the performance counter.

#include <cstdint>

namespace KX::Platform {

// Nanoseconds of a monotonic clock.
int64_t MonotonicNanoseconds();

} // namespace KX::Platform
