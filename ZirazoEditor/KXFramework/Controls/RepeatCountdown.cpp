/*
 * Times the repeats of a held press from the caller's clock: Start loads the delay and Tick spends
 * it.
 */
#include "KXFramework/Controls/RepeatCountdown.h"

namespace KX {

void RepeatCountdown::Start(double now, double firstDelay) noexcept
{
    m_lastTime = now;
    m_remaining = firstDelay;
}

bool RepeatCountdown::Tick(double now, bool counting, double interval) noexcept
{
    const double elapsed = now - m_lastTime;
    m_lastTime = now;
    if (!counting)
        return false;
    m_remaining -= elapsed;
    if (m_remaining > 0.0)
        return false;
    // The overshoot is dropped, so a late pass gives one step, not several.
    m_remaining = interval;
    return true;
}

} // namespace KX
