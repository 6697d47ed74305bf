#pragma once
// KX::LGLRenderer: the renderer of type 0, drawing through OpenGL 1.x: immediate quads and lines,
// vertex arrays, display lists for polylines, polygons and rectangle lists, one texture per
// bitmap image, the scissor box for clipping and GLU tessellation for filled polygons. Text goes
// through its font renderer. The projection puts (0, 0) at the viewport's top-left corner with y
// down, and the model-view matrix carries the current origin.
//
// The renderer has one GL context for all its render contexts, made on a hidden helper window
// that it keeps: an offscreen context is drawn with the context current on that window.

#include "KXFramework/Platform/Drawing/GLContext.h"
#include "KXFramework/Renderer/FontRenderer/FontRenderer.h"
#include "KXFramework/Renderer/OpenGL/GLDisplayList.h"
#include "KXFramework/Renderer/OpenGL/GLRenderContextInfo.h"
#include "KXFramework/Renderer/OpenGL/GLTexture.h"
#include "KXFramework/Renderer/Renderer.h"
#include "KXFramework/Utilities/Storage/PurgableObjectCache.h"

#include <vector>

namespace KX {

class LGLRenderer : public LRenderer {
public:
    static constexpr uint32_t kPurgeIntervalMs = 300000;

    // Chooses the pixel format and makes the GL context; a failure shows the OpenGL error box
    // and throws a Runtime Error.
    LGLRenderer(const RCPtr<LFontRenderer>& fontRenderer, NativeWindowHandle window);

    HRESULT GetFontMetrics(const ConstRCPtr<LFont>& font, int32_t& lineHeight, int32_t& top, int32_t& bottom) override;
    // The whole text, whatever range is asked.
    RectT<float> MeasureText(const WideString& text, const ConstRCPtr<LFont>& font, uint32_t start, uint32_t count) override;
    int32_t GetRendererType() const override { return static_cast<int32_t>(RendererType::OpenGL); }
    HRESULT InitRenderContextInfo(const RectT<int32_t>& viewport, NativeWindowHandle window, bool offscreen,
        RCPtr<LRenderContextInfo>& context) override;
    HRESULT SetViewport(const RectT<int32_t>& viewport) override;
    HRESULT RenderStart(const ConstRCPtr<LRenderContextInfo>& context) override;
    HRESULT RenderFinish(const ConstRCPtr<LRenderContextInfo>& context) override;

    void DrawText(const WideString& text, const ConstRCPtr<LFont>& font, const PointT<int32_t>& position, const ColorF& color) override;
    void FrameRect(const RectT<int32_t>& rect, const ColorF& color, float lineWidth) override;
    void FillRect(const RectT<int32_t>& rect, const ColorF& color, bool blend) override;
    void DrawColorRectList(const ColorRectListT<float>& list, const PointT<double>& offset, bool useCache) override;
    void DrawLine(const PointT<float>& from, const PointT<float>& to, const ColorF& color, float lineWidth) override;
    void DrawLineSegments(const PolylineT<float>& polyline, const ColorF& color, const PointT<float>& offset,
        const PointT<float>& scale, bool useCache) override;
    void DrawPolyline(const PolylineT<float>& polyline, const ColorF& color, const PointT<float>& offset,
        const PointT<float>& scale, bool useCache) override;
    void DrawPolygon(const PolylineT<float>& polyline, const ColorF& color, const PointT<float>& offset,
        const PointT<float>& scale, bool useCache) override;
    void FillPolygon(const PolylineT<float>& polyline, const ColorF& color, const PointT<float>& offset,
        const PointT<float>& scale, bool useCache) override;
    void DrawBitmap(const ConstRCPtr<LBitmap>& bitmap, const RectT<int32_t>& destination, ResizeType resize) override;
    HRESULT DrawOffscreenContext(const ConstRCPtr<LRenderContextInfo>& offscreen, const PointT<int32_t>& position,
        const RectT<int32_t>& source) override;
    HRESULT ScrollOffscreenContext(const ConstRCPtr<LRenderContextInfo>& offscreen, const PointT<int32_t>& offset) override;
    void SetClipRect(const RectT<double>& clip) override;
    void Translate(const PointT<double>& offset) override;

    // True when the name is a whole word of the window system's extensions; a query that cannot
    // be made shows the OpenGL error box and answers false.
    bool HasWglExtension(NativeWindowHandle deviceContext, const char* name) const;

    // Where Tile puts the whole source: columns from the destination's x, rows from its y, while
    // inside it; none for a source without width or height (the stepping would never advance).
    static std::vector<PointT<float>> TilePositions(const RectT<int32_t>& destination, float sourceWidth, float sourceHeight);

    const RCPtr<LFontRenderer>& GetFontRenderer() const { return m_fontRenderer; }
    bool IsDoubleBuffered() const { return m_doubleBuffered; }
    bool SwapsByCopy() const { return m_swapCopies; }
    uint32_t GetPixelFormatFlags() const { return m_pixelFormatFlags; }
    uint32_t GetLastPurgeTime() const { return m_lastPurgeTime; }
    int32_t GetBitmapTextureCount() const { return m_bitmapTextures.GetTakenCount(); }

protected:
    ~LGLRenderer() override;
    // The application's millisecond clock (the platform's without an application).
    virtual uint32_t GetTimeMs() const;
    // Starts the purge interval now (a renderer with a clock of its own calls it once made).
    void RestartPurgeClock() { m_lastPurgeTime = GetTimeMs(); }

private:
    enum class Geometry { Segments, Strip, Outline, Fill };
    static uintptr_t PolylineKey(const PolylineT<float>& polyline) { return polyline.GetHandle(); }
    static uintptr_t RectListKey(const ColorRectListT<float>& list) { return list.GetHandle(); }
    static uintptr_t ImageKey(const ConstRCPtr<LBitmap>& bitmap);
    using PolylineCache = PurgableObjectCache<LGLDisplayList, PolylineT<float>, uintptr_t, &LGLRenderer::PolylineKey, 8,
        &GetBits<8, 4, uintptr_t>>;
    using RectListCache = PurgableObjectCache<LGLDisplayList, ColorRectListT<float>, uintptr_t, &LGLRenderer::RectListKey,
        8, &GetBits<8, 4, uintptr_t>>;
    using TextureCache = PurgableObjectCache<LGLTexture, ConstRCPtr<LBitmap>, uintptr_t, &LGLRenderer::ImageKey, 8,
        &GetBits<8, 4, uintptr_t>>;

    void CreateContext(NativeWindowHandle window);
    void RequestCopyingFormat(NativeWindowHandle window);
    [[noreturn]] void Fail(const char* messageId, const char* errorText) const;
    void ShowError(const std::string& message, uint32_t type) const;
    bool MakeCurrent(LGLRenderContextInfo& context);
    void ReportMakeCurrentFailure();
    void SetInitialState() const;
    // The scissor box of a rectangle relative to the origin.
    void ApplyScissor(const RectT<double>& clip) const;
    void CopyBackToFront() const;
    void PurgeWhenDue();
    void DrawGeometry(const PolylineT<float>& polyline, const ColorF& color, const PointT<float>& offset,
        const PointT<float>& scale, bool useCache, Geometry geometry);
    PolylineCache& CacheOf(Geometry geometry);
    static void IssueGeometry(const PolylineT<float>& polyline, Geometry geometry);
    void IssueRectList(const ColorRectListT<float>& list);
    static LGLRenderContextInfo* AsOffscreen(const ConstRCPtr<LRenderContextInfo>& context);
    LGLRenderContextInfo* Current() const { return static_cast<LGLRenderContextInfo*>(CurrentContext()); }

    RCPtr<LFontRenderer> m_fontRenderer;
    NativeWindowHandle m_window = nullptr;
    NativeWindowHandle m_helperWindow = nullptr;
    bool m_doubleBuffered = true;
    bool m_swapCopies = true;
    bool m_reportedMakeCurrent = false;
    uint32_t m_lastPurgeTime = 0;
    PolylineCache m_fillPolygonLists{256};
    PolylineCache m_polygonLists{256};
    PolylineCache m_lineSegmentLists{256};
    PolylineCache m_polylineLists{256};
    RectListCache m_colorRectLists{256};
    TextureCache m_bitmapTextures{64};
    Platform::GLContextHandle m_glContext = nullptr;
    int32_t m_pixelFormat = 0;
    uint32_t m_pixelFormatFlags = 0;
    WideString m_caption;
    WideString m_updateDriver;
};

} // namespace KX
