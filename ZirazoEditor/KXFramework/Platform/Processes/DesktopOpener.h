#pragma once
// The desktop's opener, in place of the shell's "open" verb.

#include <string>

namespace KX::Platform {

// Starts the desktop opener ("xdg-open", found on PATH) with the target as its one argument,
// without a shell, and waits at most kOpenerVerdictMs for its verdict. False when it could not be
// started or ended with an error within that time; an opener still running then counts as one
// that opened the target (it may stay as long as the program it started).
bool StartDesktopOpener(const std::string& target);
inline constexpr int kOpenerVerdictMs = 1500;

// Whether a local file or folder of that path exists, so that the opener is only given one.
bool LocalPathExists(const std::string& path);

} // namespace KX::Platform
