#pragma once
// The window manager's frame around a window that is not shown yet. SDL learns the frame only
// once the window is mapped, too late to place a first window inside the work area; EWMH lets a
// client ask the window manager for the frame it will give (_NET_REQUEST_FRAME_EXTENTS), which it
// writes into the window's _NET_FRAME_EXTENTS.

#include "KXFramework/Platform/Drawing/ScreenGeometry.h"

namespace KX::Platform {

// Asks the window manager for the frame of an SDL window on X11 and waits at most timeoutMs for
// its answer. False without X11, without a window manager that answers, or when time ran out.
bool RequestX11FrameExtents(void* window, int timeoutMs);

// The frame the window manager wrote for the window (left, top, right, bottom as x, y, width,
// height); false without X11 or when it wrote none.
bool ReadX11FrameExtents(void* window, ScreenRect& frame);

} // namespace KX::Platform
