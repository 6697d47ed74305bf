/*
 * Supplies the out-of-line half of a renderer without output: measuring and frame calls succeed,
 * and the offscreen operations report E_NOTIMPL.
 */
#include "KXFramework/Renderer/D3D9Renderer.h"

namespace KX {

// The outputs keep the caller's values despite S_OK, so an LFont gets its own -1 back as line
// height and asks again next time.
HRESULT LD3D9Renderer::GetFontMetrics(const ConstRCPtr<LFont>&, int32_t&, int32_t&, int32_t&) { return S_OK; }

RectT<float> LD3D9Renderer::MeasureText(const WideString&, const ConstRCPtr<LFont>&, uint32_t, uint32_t) { return {}; }

HRESULT LD3D9Renderer::InitRenderContextInfo(const RectT<int32_t>& viewport, NativeWindowHandle window, bool offscreen,
    RCPtr<LRenderContextInfo>& context)
{
    context = RCPtr<LRenderContextInfo>(new LD3D9RenderContextInfo(viewport, window, offscreen));
    return S_OK;
}

HRESULT LD3D9Renderer::RenderStart(const ConstRCPtr<LRenderContextInfo>&) { return S_OK; }

HRESULT LD3D9Renderer::RenderFinish(const ConstRCPtr<LRenderContextInfo>&) { return S_OK; }

HRESULT LD3D9Renderer::DrawOffscreenContext(const ConstRCPtr<LRenderContextInfo>&, const PointT<int32_t>&, const RectT<int32_t>&)
{
    return E_NOTIMPL;
}

HRESULT LD3D9Renderer::ScrollOffscreenContext(const ConstRCPtr<LRenderContextInfo>&, const PointT<int32_t>&) { return E_NOTIMPL; }

} // namespace KX
