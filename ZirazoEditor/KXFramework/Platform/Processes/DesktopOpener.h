#pragma once
// The desktop's opener, in place of the shell's "open" verb.

#include <string>

namespace KX::Platform {

// Starts the desktop opener ("xdg-open", found on PATH) with the target as its one argument,
// without a shell and without waiting for it. False when it could not be started.
bool StartDesktopOpener(const std::string& target);

// Whether a local file or folder of that path exists, so that the opener is only given one.
bool LocalPathExists(const std::string& path);

} // namespace KX::Platform
