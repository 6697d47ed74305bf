#pragma once
// The DPI the desktop sets for its programs: X11's Xft.dpi resource, which desktops set from their
// scaling setting (a 200 % desktop sets 192). It is read from the resource string the X server
// handed over at connection, so it costs no request.

#include <cstdint>
#include <string>

namespace KX::Platform {

// Xft.dpi of the X display the SDL window is on; false without X11 or when it is not set.
bool ReadXftDpi(void* window, int32_t& dpi);

// Xft.dpi of an X resource string ("Xft.dpi:\t192\n..."), rounded; false when it is not set
// or not a DPI (below 1, above 10000).
bool XftDpiOfResources(const std::string& resources, int32_t& dpi);

} // namespace KX::Platform
