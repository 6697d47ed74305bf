#pragma once
// The monotonic clock and the desktop's opener, in place of the performance counter and the
// shell's "open" verb.

#include <cstdint>
#include <string>

namespace KX::Platform {

// Nanoseconds of a monotonic clock.
int64_t MonotonicNanoseconds();

// Starts the desktop opener ("xdg-open", found on PATH) with the target as its one argument,
// without a shell and without waiting for it. False when it could not be started.
bool StartDesktopOpener(const std::string& target);

bool LocalPathExists(const std::string& path);

} // namespace KX::Platform
