#pragma once
// The clocks the control layer times presses, animations and scroll speeds by.

#include <cstdint>

namespace KX::ControlClock {

// Seconds as a 64-bit float.
double GetTime();
// Milliseconds.
int32_t GetTimeMs();

} // namespace KX::ControlClock
