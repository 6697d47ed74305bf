#pragma once
// KX::LRenderContextInfo: one drawing target (a window or an offscreen surface) with its current
// render state and the states that the push operations saved. Each renderer makes its own kind
// through InitRenderContextInfo; the OS window keeps the one of its window.

#include "KXFramework/ControlBase/Regions/RectList.h"
#include "KXFramework/ObjectBase/RefCountedObject.h"
#include "KXFramework/Renderer/RenderState.h"
#include "KXFramework/Renderer/RenderTypes.h"
#include "KXFramework/Utilities/Storage/RectT.h"

#include <cstdint>
#include <vector>

namespace KX {

class LRenderContextInfo : public LRefCountedObject {
public:
    LRenderContextInfo(const RectT<int32_t>& viewport, NativeWindowHandle window, bool offscreen)
        : window(window), offscreen(offscreen), viewport(viewport)
    {
    }

    // The largest bitmap the context can take (width, height).
    virtual PointT<int32_t> GetMaxBitmapSize() const = 0;

    NativeWindowHandle window = nullptr;
    // An offscreen surface is never presented to a window at the end of a frame.
    bool offscreen = false;
    // The rectangles of the window to present at the end of the frame; the OS window adds the
    // dirty rectangles before each frame.
    RectList updateRegion;
    RectT<int32_t> viewport;
    RenderState state;
    // Saved by the push operations, last in first out.
    std::vector<RenderState> savedStates;
    // The window's drawing surface; the OS window replaces it before each frame.
    NativeDeviceContext deviceContext = nullptr;

protected:
    ~LRenderContextInfo() override = default;
};

} // namespace KX
