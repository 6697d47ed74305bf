#pragma once
// The renderer kinds and the opaque native handles that the platform layer and the renderers above
// it pass between them: which renderer draws a window, the OS window a context draws into, and the
// drawing surface of that window for one frame.

#include <cstdint>

namespace KX {

// The renderer type codes; the application answers GdiPlus for every window.
enum class RendererType : int32_t {
    OpenGL = 0,
    GdiPlus = 1,
    Direct3D9 = 2,
};

// Both are opaque to everything above the platform layer and null for a context without a window.
using NativeWindowHandle = void*;
using NativeDeviceContext = void*;

} // namespace KX
