#pragma once
// The small codes and handles the renderer interface speaks in: which renderer draws and the native
// handles a render context is bound to (the platform layer's), and how a bitmap fills its destination.

#include "KXFramework/Platform/Drawing/NativeHandles.h"

#include <cstdint>

namespace KX {

// How DrawBitmap fills its destination, by the values the skins name ("Stretch", "Tile", "Center").
enum class ResizeType : int32_t {
    Stretch = 0,
    Tile = 1,
    Center = 2,
};

} // namespace KX
