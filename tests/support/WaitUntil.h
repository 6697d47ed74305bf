#pragma once
// Polls a condition every millisecond (or every pollMs) until it holds or the time is up; true
// when it held. For tests that wait on another thread or process without a signal of their own to
// wait for; a condition that costs a round trip (a look at the X server) polls less often.

#include <chrono>
#include <thread>

namespace KXTest {

template <class Condition>
bool WaitUntil(Condition condition, int timeoutMs = 3000, int pollMs = 1)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
    }
    return true;
}

} // namespace KXTest
