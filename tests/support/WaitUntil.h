#pragma once
// Polls a condition every millisecond until it holds or the time is up; true when it held. For
// tests that wait on another thread without a signal of their own to wait for.

#include <chrono>
#include <thread>

namespace KXTest {

template <class Condition>
bool WaitUntil(Condition condition, int timeoutMs = 3000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace KXTest
