/*
 * Fills in the renderer interface with bodies that do no work, so code holding a renderer can run
 * a whole frame without output. InitRenderContextInfo makes the context, and RenderStart and
 * RenderFinish accept it without looking at it. The void drawing calls cannot report that nothing
 * was drawn, while the offscreen calls can and do.
 */
#pragma once
// KX::LD3D9Renderer: the placeholder renderer of type 2. It measures everything as empty, draws
// nothing and never makes a context current, so its state operations find no state to change.

#include "KXFramework/Renderer/Renderer.h"

namespace KX {

class LD3D9RenderContextInfo : public LRenderContextInfo {
public:
    using LRenderContextInfo::LRenderContextInfo;
    // A limit of zero in both directions, so no bitmap with any area fits.
    PointT<int32_t> GetMaxBitmapSize() const override { return {0, 0}; }
};

class LD3D9Renderer : public LRenderer {
public:
    // Callers must initialize the three outputs themselves, because success does not mean they
    // were written.
    HRESULT GetFontMetrics(const ConstRCPtr<LFont>& font, int32_t& lineHeight, int32_t& top, int32_t& bottom) override;
    RectT<float> MeasureText(const WideString& text, const ConstRCPtr<LFont>& font, uint32_t first, uint32_t count) override;
    int32_t GetRendererType() const override { return static_cast<int32_t>(RendererType::Direct3D9); }
    // Replaces whatever context held with a new LD3D9RenderContextInfo; viewport, window and
    // offscreen go straight to its constructor.
    HRESULT InitRenderContextInfo(const RectT<int32_t>& viewport, NativeWindowHandle window, bool offscreen,
        RCPtr<LRenderContextInfo>& context) override;
    HRESULT RenderStart(const ConstRCPtr<LRenderContextInfo>& context) override;
    HRESULT RenderFinish(const ConstRCPtr<LRenderContextInfo>& context) override;

    void DrawText(const WideString&, const ConstRCPtr<LFont>&, const PointT<int32_t>&, const ColorF&) override {}
    void FrameRect(const RectT<int32_t>&, const ColorF&, float) override {}
    void FillRect(const RectT<int32_t>&, const ColorF&, bool) override {}
    void FillAndFrameRect(const RectT<int32_t>&, const ColorF&, const ColorF&, float) override {}
    // The list's changed flag is not taken here, so a renderer that caches geometry still sees the
    // change later.
    void DrawColorRectList(const ColorRectListT<float>&, const PointT<double>&, bool) override {}
    void DrawLine(const PointT<float>&, const PointT<float>&, const ColorF&, float) override {}
    void DrawLineSegments(const PolylineT<float>&, const ColorF&, const PointT<float>&, const PointT<float>&, bool) override {}
    void DrawPolyline(const PolylineT<float>&, const ColorF&, const PointT<float>&, const PointT<float>&, bool) override {}
    void DrawPolygon(const PolylineT<float>&, const ColorF&, const PointT<float>&, const PointT<float>&, bool) override {}
    void FillPolygon(const PolylineT<float>&, const ColorF&, const PointT<float>&, const PointT<float>&, bool) override {}
    void DrawBitmap(const ConstRCPtr<LBitmap>&, const RectT<int32_t>&, ResizeType) override {}
    HRESULT DrawOffscreenContext(const ConstRCPtr<LRenderContextInfo>&, const PointT<int32_t>&, const RectT<int32_t>&) override;
    HRESULT ScrollOffscreenContext(const ConstRCPtr<LRenderContextInfo>&, const PointT<int32_t>&) override;
};

} // namespace KX
