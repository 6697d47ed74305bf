/*
 * Keeps a context's two pixel surfaces in step with its viewport and shows the finished frame. A
 * frame calls PrepareSurfaces, draws into the current surface and then calls Present; SwapSurfaces
 * brings the spare forward so that one surface can be copied into the other. A new size reaches
 * the spare only at the swap, through m_spareStale and m_spareSize.
 */
#include "KXFramework/Renderer/Gdi/GDIRenderContextInfo.h"

#include <algorithm>
#include <vector>

namespace KX {

LGDIRendererOffscreenSurface::LGDIRendererOffscreenSurface(NativeWindowHandle window, const PointT<int32_t>& size)
    : m_window(window)
{
    SetSize(size);
}

HRESULT LGDIRendererOffscreenSurface::SetSize(const PointT<int32_t>& size)
{
    // A viewport of 0 still gets a 1 x 1 surface, so GetGraphics has something to return.
    const int32_t width = std::max(size.x, 1), height = std::max(size.y, 1);
    // Remade at the same size, the surface keeps its pixel memory: a full repaint allocates nothing.
    if (m_surface && m_surface->GetWidth() == width && m_surface->GetHeight() == height) {
        m_surface->Reset();
        return S_OK;
    }
    // The old pixels are freed before the new ones are allocated, so the two are not held at once.
    m_surface.reset();
    m_surface = std::make_unique<Platform::DrawingSurface>(width, height);
    return S_OK;
}

PointT<int32_t> LGDIRendererOffscreenSurface::GetSize() const
{
    return m_surface ? PointT<int32_t>{m_surface->GetWidth(), m_surface->GetHeight()} : PointT<int32_t>{0, 0};
}

LGDIRenderContextInfo::LGDIRenderContextInfo(const RectT<int32_t>& viewport, NativeWindowHandle window, bool offscreen)
    : LRenderContextInfo(viewport, window, offscreen)
    , m_current(new LGDIRendererOffscreenSurface(window, {viewport.width, viewport.height}))
    , m_spare(new LGDIRendererOffscreenSurface(window, {viewport.width, viewport.height}))
{
}

bool LGDIRenderContextInfo::UpdateIsWholeViewport() const
{
    // Only a single rectangle equal to the viewport counts; several that cover it together are
    // treated as a partial repaint.
    if (updateRegion.GetCount() != 1)
        return false;
    const PixelRect& rect = updateRegion.GetFirst()->rect;
    return rect.left == viewport.x && rect.top == viewport.y && rect.right - rect.left == viewport.width
        && rect.bottom - rect.top == viewport.height;
}

void LGDIRenderContextInfo::PrepareSurfaces()
{
    // On a partial repaint at an unchanged size the pixels must stay, since only part of them is
    // drawn again.
    const PointT<int32_t> size = m_current->GetSize();
    if (size.x == viewport.width && size.y == viewport.height && !UpdateIsWholeViewport())
        return;
    m_current->SetSize({viewport.width, viewport.height});
    // Nothing sees the spare surface until a swap makes it current: it is remade then.
    m_spareSize = {viewport.width, viewport.height};
    m_spareStale = true;
}

void LGDIRenderContextInfo::SwapSurfaces()
{
    if (m_spareStale) {
        m_spare->SetSize(m_spareSize);
        m_spareStale = false;
    }
    std::swap(m_current, m_spare);
}

void LGDIRenderContextInfo::Present()
{
    GetGraphics().Flush();
    if (offscreen || window == nullptr)
        return;
    std::vector<Platform::EdgeRect> rects;
    for (const RectList::Node* node = updateRegion.GetFirst(); node; node = node->next)
        rects.push_back({node->rect.left, node->rect.top, node->rect.right, node->rect.bottom});
    Platform::PresentToWindow(window, GetGraphics(), rects);
}

} // namespace KX
