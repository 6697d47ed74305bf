#pragma once
// KX::LGLRenderContextInfo: the render context of the OpenGL renderer, for a window or offscreen.
// A window context draws into the window's back buffer. An offscreen context draws into a
// framebuffer object whose colour texture (the size of the viewport, stored bottom-up) is what
// GetTexture answers; it is made the first time the context is made current, and remade when the
// viewport's size changes.

#include "KXFramework/Platform/Drawing/GLContext.h"
#include "KXFramework/Renderer/RenderContextInfo.h"

namespace KX {

class LGLRenderContextInfo : public LRenderContextInfo {
public:
    // Reads GL_MAX_VIEWPORT_DIMS from the current GL context (0 × 0 when none is current).
    LGLRenderContextInfo(const RectT<int32_t>& viewport, NativeWindowHandle window, bool offscreen);

    PointT<int32_t> GetMaxBitmapSize() const override { return {maxViewportWidth, maxViewportHeight}; }

    void SwapBuffers() const;
    // Binds the GL context to this context's target: the window, or (offscreen) the helper window
    // with the framebuffer object bound. False when the platform refuses.
    bool MakeCurrent(Platform::GLContextHandle context, NativeWindowHandle helperWindow);
    // The GL texture of an offscreen context's image; 0 for a window context.
    uint32_t GetTexture() const { return m_texture; }

    int32_t maxViewportWidth = 0;
    int32_t maxViewportHeight = 0;
    NativeWindowHandle swapDeviceContext = nullptr;

protected:
    ~LGLRenderContextInfo() override;

private:
    bool PrepareFramebuffer();
    void ReleaseFramebuffer();

    uint32_t m_framebuffer = 0;
    uint32_t m_texture = 0;
    int32_t m_targetWidth = 0;
    int32_t m_targetHeight = 0;
};

} // namespace KX
