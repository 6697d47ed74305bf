#pragma once
// The rectangles the platform layer hands over, in screen or window pixels: a position with a
// size (windows, displays), or four edges with the right and bottom ones exclusive (areas to
// present).

#include <cstdint>

namespace KX::Platform {

struct ScreenRect {
    int32_t x = 0, y = 0, width = 0, height = 0;
};

struct EdgeRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

} // namespace KX::Platform
