#pragma once
// The application's running time in seconds over a 32-bit millisecond clock: each reading adds
// the difference to the previous one, taken as a signed 32-bit number, so the time goes on
// across the clock's wrap after 49.7 days as long as it is read at least once in 24.8 days.
// UI thread only.

#include <cstdint>

namespace KX {

class RunningClock {
public:
    using Source = uint32_t (*)();

    explicit RunningClock(Source source) : m_source(source), m_reading(source()) {}

    double Read()
    {
        const uint32_t now = m_source();
        m_seconds += static_cast<int32_t>(now - m_reading) / 1000.0;
        m_reading = now;
        return m_seconds;
    }
    uint32_t ReadMilliseconds() const { return m_source(); }

private:
    Source m_source;
    uint32_t m_reading;
    double m_seconds = 0.0;
};

} // namespace KX
