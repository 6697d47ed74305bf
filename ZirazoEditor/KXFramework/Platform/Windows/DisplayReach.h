#pragma once
// Whether the program reaches a display its user looks at. When no X11 or Wayland display
// answers, SDL falls back to a driver without one (offscreen or dummy): windows are made and
// shown to nobody, and a program that waits for its user waits forever. Such a driver counts as
// a display only when it was asked for by name (SDL_VIDEODRIVER), as for drawing off screen.

#include <string>

namespace KX::Platform {

// Starts SDL's video for the process (StartSdlVideoForProcess) on X11 (or the driver
// SDL_VIDEODRIVER names) and tells whether it reached a display. False with the reason when it did
// not, such as "DISPLAY and WAYLAND_DISPLAY are not set", "cannot connect to the X display \":7\""
// or, on a Wayland desktop without Xwayland, that the editor draws only through X11.
bool ReachDisplay(std::string& reason);

// Whether the video driver of that name draws to no display, and whether the hint naming the
// drivers to try (SDL_VIDEODRIVER, comma-separated) names it.
bool IsDriverWithoutDisplay(const std::string& driver);
bool IsDriverRequested(const std::string& driver, const char* requestedDrivers);

} // namespace KX::Platform
