#pragma once
// The DPI the desktop sets for its programs: X11's Xft.dpi resource, which desktops set from their
// scaling setting (a 200 % desktop sets 192). It is read from the resource string the X server
// handed over at connection, so it costs no request, until the desktop changes its resources while
// the program runs (its settings, xrdb): from then on it is read from the server.

#include <cstdint>
#include <string>

union SDL_Event;

namespace KX::Platform {

// Has SDL hand over the X events it reads, so that a change of the desktop's resources is seen;
// does nothing without X11. Called whenever a window is made. It holds SDL's one event filter,
// which keeps only those of the handed-over events.
void WatchDesktopResources();

// True when the event tells that the desktop's resources changed (the root window's
// RESOURCE_MANAGER); from then on ReadXftDpi asks the server for them.
bool IsDesktopResourcesChange(const SDL_Event& event);

// Xft.dpi of the X display the SDL window is on; false without X11 or when it is not set.
bool ReadXftDpi(void* window, int32_t& dpi);

// Xft.dpi of an X resource string ("Xft.dpi:\t192\n..."), rounded; false when it is not set
// or not a DPI (below 1, above 10000).
bool XftDpiOfResources(const std::string& resources, int32_t& dpi);

} // namespace KX::Platform
