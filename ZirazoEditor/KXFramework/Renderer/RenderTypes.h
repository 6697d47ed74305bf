#pragma once
// The small codes and handles the renderer interface speaks in: which renderer draws, how a bitmap
// fills its destination, and the native handles a render context is bound to.

#include <cstdint>

namespace KX {

// The renderer type codes; the application answers GdiPlus for every window.
enum class RendererType : int32_t {
    OpenGL = 0,
    GdiPlus = 1,
    Direct3D9 = 2,
};

// How DrawBitmap fills its destination, by the values the skins name ("Stretch", "Tile", "Center").
enum class ResizeType : int32_t {
    Stretch = 0,
    Tile = 1,
    Center = 2,
};

// The OS window a context draws into, and the drawing surface of that window for one frame; both
// are opaque to everything above the platform layer and null for a context without a window.
using NativeWindowHandle = void*;
using NativeDeviceContext = void*;

} // namespace KX
