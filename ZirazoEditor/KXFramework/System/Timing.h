#pragma once
// The microsecond clock and the stopwatch on it.

#include <cstdint>

namespace KX {

// Microseconds since the first call in the process.
int64_t GetHighResolutionTime();

// Tests drive time by hand: while a source is set, GetHighResolutionTime answers it (null puts
// the monotonic clock back). The previous source.
using HighResolutionTimeSource = int64_t (*)();
HighResolutionTimeSource SetHighResolutionTimeSource(HighResolutionTimeSource source);

class Stopwatch {
public:
    void Start();
    void Stop();
    // Clock minus start while running, else stop minus start.
    int64_t GetElapsed() const;
    bool IsRunning() const { return m_running; }

private:
    int64_t m_start = 0;
    int64_t m_stop = 0;
    bool m_running = false;
};

} // namespace KX
