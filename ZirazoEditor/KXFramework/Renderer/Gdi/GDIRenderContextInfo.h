#pragma once
// KX::LGDIRendererOffscreenSurface and KX::LGDIRenderContextInfo: every GDI+ render context
// draws into the current of its two surfaces, each the size of the viewport; at the end of a
// frame a window context copies its update rectangles into the window.

#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/ObjectBase/RefCountedObject.h"
#include "KXFramework/Platform/Drawing/DrawingSurface.h"
#include "KXFramework/Renderer/RenderContextInfo.h"

#include <memory>

namespace KX {

class LGDIRendererOffscreenSurface : public LRefCountedObject {
public:
    LGDIRendererOffscreenSurface(NativeWindowHandle window, const PointT<int32_t>& size);
    // Remakes the pixels at the size, at least 1 x 1, transparent, with fresh graphics; always S_OK.
    HRESULT SetSize(const PointT<int32_t>& size);
    PointT<int32_t> GetSize() const;
    Platform::DrawingSurface& GetGraphics() const { return *m_surface; }

protected:
    ~LGDIRendererOffscreenSurface() override = default;

private:
    NativeWindowHandle m_window = nullptr;
    std::unique_ptr<Platform::DrawingSurface> m_surface;
};

class LGDIRenderContextInfo : public LRenderContextInfo {
public:
    LGDIRenderContextInfo(const RectT<int32_t>& viewport, NativeWindowHandle window, bool offscreen);

    PointT<int32_t> GetMaxBitmapSize() const override { return {4096, 4096}; }
    Platform::DrawingSurface& GetGraphics() const { return m_current->GetGraphics(); }
    const RCPtr<LGDIRendererOffscreenSurface>& GetCurrentSurface() const { return m_current; }

    // Remakes both surfaces when the viewport's size changed or the update region is exactly the
    // whole viewport; a partial repaint draws over the previous frame. The spare surface is remade
    // by the next swap, the first moment anything sees it.
    void PrepareSurfaces();
    // A window context copies each update rectangle into its window.
    void Present();
    // Exchanges the current and the spare surface.
    void SwapSurfaces();

protected:
    ~LGDIRenderContextInfo() override = default;

private:
    bool UpdateIsWholeViewport() const;

    RCPtr<LGDIRendererOffscreenSurface> m_current;
    RCPtr<LGDIRendererOffscreenSurface> m_spare;
    // Set by PrepareSurfaces: the spare surface is to be remade at this size before it is used.
    bool m_spareStale = false;
    PointT<int32_t> m_spareSize;
};

} // namespace KX
