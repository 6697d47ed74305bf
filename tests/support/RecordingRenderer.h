#pragma once
// A renderer for tests of whatever paints: it runs the base render-state algebra unchanged,
// records every drawing call with its arguments and the origin and clip in force at the call, and
// measures text in fixed monospace metrics. Looks, controls and views assert on its records
// instead of on pixels.

#include "KXFramework/Renderer/Renderer.h"
#include "KXFramework/Utilities/Storage/ColorF.h"

#include <string>
#include <utility>
#include <vector>

namespace KXTest {

// One drawing call. Fields an operation does not use keep their defaults.
struct RecordedCall {
    std::string operation;
    // FrameRect, FillRect, FillAndFrameRect, DrawBitmap: the rectangle; DrawOffscreenContext: the source.
    KX::RectT<double> rect;
    // DrawText and DrawOffscreenContext: the position; DrawLine: from; the polyline and list
    // operations and ScrollOffscreenContext: the offset.
    KX::PointT<double> point;
    // DrawLine: to; the polyline operations: the scale.
    KX::PointT<double> point2;
    // The first colour given (the fill of FillAndFrameRect), then the second.
    KX::ColorF color;
    KX::ColorF color2;
    float lineWidth = 0;
    // FillRect: blend; the polyline and list operations: use the cache.
    bool flag = false;
    KX::ResizeType resize = KX::ResizeType::Stretch;
    KX::WideString text;
    const KX::LFont* font = nullptr;
    // The bitmap, polyline, list or offscreen context drawn.
    const void* object = nullptr;
    // The polyline's points after scale and offset, or the list's rectangles.
    std::vector<KX::PointT<double>> points;
    // The state in force.
    KX::PointT<double> origin;
    KX::RectT<double> clip;
};

class RecordingContext : public KX::LRenderContextInfo {
public:
    using KX::LRenderContextInfo::LRenderContextInfo;
    KX::PointT<int32_t> GetMaxBitmapSize() const override { return {4096, 4096}; }
};

class RecordingRenderer : public KX::LRenderer {
public:
    // Every character is charWidth wide; a line is lineHeight high, its top -ascent above the baseline.
    int32_t charWidth = 8;
    int32_t lineHeight = 16;
    int32_t top = -12;
    int32_t bottom = 4;
    // What GetFontMetrics answers; a failure leaves the outputs untouched.
    KX::HRESULT metricsResult = KX::S_OK;
    int32_t rendererType = static_cast<int32_t>(KX::RendererType::GdiPlus);

    std::vector<RecordedCall> calls;
    // Each MeasureText call as (first, count).
    std::vector<std::pair<uint32_t, uint32_t>> measured;
    int32_t metricsRequests = 0;

    static KX::RCPtr<RecordingRenderer> Make() { return KX::RCPtr<RecordingRenderer>(new RecordingRenderer()); }

    // A window context of the given size, not yet started.
    KX::RCPtr<KX::LRenderContextInfo> MakeContext(int32_t width = 640, int32_t height = 480, bool offscreen = false)
    {
        KX::RCPtr<KX::LRenderContextInfo> context;
        InitRenderContextInfo({0, 0, width, height}, nullptr, offscreen, context);
        return context;
    }

    std::vector<RecordedCall> CallsOf(const std::string& operation) const
    {
        std::vector<RecordedCall> found;
        for (const RecordedCall& call : calls)
            if (call.operation == operation)
                found.push_back(call);
        return found;
    }

    KX::HRESULT GetFontMetrics(const KX::ConstRCPtr<KX::LFont>&, int32_t& height, int32_t& lineTop, int32_t& lineBottom) override
    {
        ++metricsRequests;
        if (KX::Failed(metricsResult))
            return metricsResult;
        height = lineHeight;
        lineTop = top;
        lineBottom = bottom;
        return KX::S_OK;
    }
    KX::RectT<float> MeasureText(const KX::WideString&, const KX::ConstRCPtr<KX::LFont>&, uint32_t first, uint32_t count) override
    {
        measured.emplace_back(first, count);
        return {static_cast<float>(first) * charWidth, 0.0f, static_cast<float>(count) * charWidth, static_cast<float>(lineHeight)};
    }
    int32_t GetRendererType() const override { return rendererType; }
    KX::HRESULT InitRenderContextInfo(const KX::RectT<int32_t>& viewport, KX::NativeWindowHandle window, bool offscreen,
        KX::RCPtr<KX::LRenderContextInfo>& context) override
    {
        context = KX::RCPtr<KX::LRenderContextInfo>(new RecordingContext(viewport, window, offscreen));
        return KX::S_OK;
    }

    void DrawText(const KX::WideString& text, const KX::ConstRCPtr<KX::LFont>& font, const KX::PointT<int32_t>& position,
        const KX::ColorF& color) override
    {
        RecordedCall& call = Record("DrawText");
        call.text = text;
        call.font = font.Get();
        call.point = {double(position.x), double(position.y)};
        call.color = color;
    }
    void FrameRect(const KX::RectT<int32_t>& rect, const KX::ColorF& color, float lineWidth) override
    {
        RecordedCall& call = Record("FrameRect");
        call.rect = rect.ToDouble();
        call.color = color;
        call.lineWidth = lineWidth;
    }
    void FillRect(const KX::RectT<int32_t>& rect, const KX::ColorF& color, bool blend) override
    {
        RecordedCall& call = Record("FillRect");
        call.rect = rect.ToDouble();
        call.color = color;
        call.flag = blend;
    }
    void FillAndFrameRect(const KX::RectT<int32_t>& rect, const KX::ColorF& fill, const KX::ColorF& frame, float lineWidth) override
    {
        RecordedCall& call = Record("FillAndFrameRect");
        call.rect = rect.ToDouble();
        call.color = fill;
        call.color2 = frame;
        call.lineWidth = lineWidth;
        KX::LRenderer::FillAndFrameRect(rect, fill, frame, lineWidth);
    }
    void DrawColorRectList(const KX::ColorRectListT<float>& list, const KX::PointT<double>& offset, bool useCache) override
    {
        RecordedCall& call = Record("DrawColorRectList");
        call.object = &list;
        call.point = offset;
        call.flag = useCache;
        for (const KX::RectT<float>& rect : list.rects)
            call.points.push_back({double(rect.x), double(rect.y)});
    }
    void DrawLine(const KX::PointT<float>& from, const KX::PointT<float>& to, const KX::ColorF& color, float lineWidth) override
    {
        RecordedCall& call = Record("DrawLine");
        call.point = {double(from.x), double(from.y)};
        call.point2 = {double(to.x), double(to.y)};
        call.color = color;
        call.lineWidth = lineWidth;
    }
    void DrawLineSegments(const KX::PolylineT<float>& polyline, const KX::ColorF& color, const KX::PointT<float>& offset,
        const KX::PointT<float>& scale, bool useCache) override
    {
        RecordPolyline("DrawLineSegments", polyline, color, offset, scale, useCache);
    }
    void DrawPolyline(const KX::PolylineT<float>& polyline, const KX::ColorF& color, const KX::PointT<float>& offset,
        const KX::PointT<float>& scale, bool useCache) override
    {
        RecordPolyline("DrawPolyline", polyline, color, offset, scale, useCache);
    }
    void DrawPolygon(const KX::PolylineT<float>& polyline, const KX::ColorF& color, const KX::PointT<float>& offset,
        const KX::PointT<float>& scale, bool useCache) override
    {
        RecordPolyline("DrawPolygon", polyline, color, offset, scale, useCache);
    }
    void FillPolygon(const KX::PolylineT<float>& polyline, const KX::ColorF& color, const KX::PointT<float>& offset,
        const KX::PointT<float>& scale, bool useCache) override
    {
        RecordPolyline("FillPolygon", polyline, color, offset, scale, useCache);
    }
    void DrawBitmap(const KX::ConstRCPtr<KX::LBitmap>& bitmap, const KX::RectT<int32_t>& destination, KX::ResizeType resize) override
    {
        RecordedCall& call = Record("DrawBitmap");
        call.object = bitmap.Get();
        call.rect = destination.ToDouble();
        call.resize = resize;
    }
    KX::HRESULT DrawOffscreenContext(const KX::ConstRCPtr<KX::LRenderContextInfo>& offscreen, const KX::PointT<int32_t>& position,
        const KX::RectT<int32_t>& source) override
    {
        RecordedCall& call = Record("DrawOffscreenContext");
        call.object = offscreen.Get();
        call.point = {double(position.x), double(position.y)};
        call.rect = source.ToDouble();
        return offscreen && offscreen->offscreen ? KX::S_OK : KX::E_INVALIDARG;
    }
    KX::HRESULT ScrollOffscreenContext(const KX::ConstRCPtr<KX::LRenderContextInfo>& offscreen, const KX::PointT<int32_t>& offset) override
    {
        RecordedCall& call = Record("ScrollOffscreenContext");
        call.object = offscreen.Get();
        call.point = {double(offset.x), double(offset.y)};
        return offscreen && offscreen->offscreen ? KX::S_OK : KX::E_INVALIDARG;
    }

private:
    RecordedCall& Record(const char* operation)
    {
        RecordedCall call;
        call.operation = operation;
        if (const KX::LRenderContextInfo* context = GetCurrentContext()) {
            call.origin = context->state.origin;
            call.clip = context->state.clip;
        }
        calls.push_back(std::move(call));
        return calls.back();
    }
    void RecordPolyline(const char* operation, const KX::PolylineT<float>& polyline, const KX::ColorF& color,
        const KX::PointT<float>& offset, const KX::PointT<float>& scale, bool useCache)
    {
        RecordedCall& call = Record(operation);
        call.object = &polyline;
        call.color = color;
        call.point = {double(offset.x), double(offset.y)};
        call.point2 = {double(scale.x), double(scale.y)};
        call.lineWidth = polyline.lineWidth;
        call.flag = useCache;
        for (const KX::PointT<float>& p : polyline.points)
            call.points.push_back({double(p.x) * scale.x + offset.x, double(p.y) * scale.y + offset.y});
    }
};

} // namespace KXTest
