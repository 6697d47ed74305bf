#pragma once
// KX::LGDIRenderer: the renderer of type 1, which paints the editor's windows. All drawing goes
// into the current surface of the context that the latest RenderStart made current; RenderFinish
// presents it. Fonts are kept in a sorted cache, polyline paths in a cache keyed by the polyline.

#include "KXFramework/Renderer/Gdi/GDIRenderContextInfo.h"
#include "KXFramework/Renderer/Renderer.h"
#include "KXFramework/Utilities/Graphics/Bitmap.h"
#include "KXFramework/Utilities/Storage/HashedList.h"
#include "KXFramework/Utilities/Storage/PurgableObjectCache.h"

#include <string>
#include <vector>

namespace KX {

// The metrics rounding: halves away from zero after adding (or subtracting) one half, so a
// positive value rounds up unless its fraction is below 0.001 of the pad the callers add.
int32_t RoundFontMetric(float value);

class LGDIRenderer : public LRenderer {
public:
    // The font units: pixels for metrics, points for measuring and drawing.
    static constexpr int32_t kUnitPixel = 2;
    static constexpr int32_t kUnitPoint = 3;

    struct SFontEntry {
        WideString name;
        float emSize = 0;
        int32_t style = 0;
        int32_t unit = kUnitPixel;
        Platform::TextFace face;
        int32_t lineHeight = 0;
        int32_t top = 0;
        int32_t descent = 0;
    };

    class LGraphicsPath : public LRefCountedObject {
    public:
        Platform::SurfacePath path;

    protected:
        ~LGraphicsPath() override = default;
    };

    class LCachedBitmap : public LRefCountedObject {
    public:
        std::unique_ptr<Platform::DrawingSurface> image;

    protected:
        ~LCachedBitmap() override = default;
    };

    // The bitmap cache key: one bitmap object at one destination size.
    struct CashableBitmapDescriptor {
        ConstRCPtr<LBitmap> bitmap;
        int32_t width = 0;
        int32_t height = 0;
        bool operator==(const CashableBitmapDescriptor& other) const
        {
            return bitmap.Get() == other.bitmap.Get() && width == other.width && height == other.height;
        }
        static unsigned GetHashBits(const CashableBitmapDescriptor& key);
        static CashableBitmapDescriptor GetKey(const CashableBitmapDescriptor& key) { return key; }
    };

    LGDIRenderer();

    HRESULT GetFontMetrics(const ConstRCPtr<LFont>& font, int32_t& lineHeight, int32_t& top, int32_t& bottom) override;
    RectT<float> MeasureText(const WideString& text, const ConstRCPtr<LFont>& font, uint32_t start, uint32_t count) override;
    int32_t GetRendererType() const override { return static_cast<int32_t>(RendererType::GdiPlus); }
    HRESULT InitRenderContextInfo(const RectT<int32_t>& viewport, NativeWindowHandle window, bool offscreen,
        RCPtr<LRenderContextInfo>& context) override;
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

    // The cache entry for the font at the unit and scale, made on first use.
    const SFontEntry& GetFontEntry(const ConstRCPtr<LFont>& font, int32_t unit, float scale);
    size_t GetFontEntryCount() const { return m_fonts.size(); }
    // How many paths were built, for tests of the path cache.
    uint32_t GetPathBuildCount() const { return m_pathBuilds; }
    int32_t GetCachedBitmapCount() const { return m_bitmaps.GetTakenCount(); }
    // The cached bitmaps still held: a purge releases a bitmap but keeps its entry's key.
    int32_t GetHeldCachedBitmapCount() const
    {
        int32_t held = 0;
        for (int32_t index = 0; index < m_bitmaps.GetCapacity(); ++index)
            held += m_bitmaps.EntryAt(index).IsPurged() ? 0 : 1;
        return held;
    }

protected:
    ~LGDIRenderer() override = default;

private:
    enum class PathKind { Segments, Open, Closed, Filled };
    static uintptr_t PathKey(const PolylineT<float>& polyline) { return polyline.GetHandle(); }
    using PathCache = PurgableObjectCache<LGraphicsPath, PolylineT<float>, uintptr_t, &LGDIRenderer::PathKey, 8,
        &GetBits<8, 4, uintptr_t>>;

    using BitmapCache = PurgableObjectCache<LCachedBitmap, CashableBitmapDescriptor, CashableBitmapDescriptor,
        &CashableBitmapDescriptor::GetKey, 8, &CashableBitmapDescriptor::GetHashBits>;

    RCPtr<LCachedBitmap> MakeCachedBitmap(const LBitmap& bitmap, int32_t width, int32_t height, ResizeType resize) const;
    void DrawPath(const PolylineT<float>& polyline, const ColorF& color, const PointT<float>& offset,
        const PointT<float>& scale, bool useCache, PathKind kind);
    LGDIRenderContextInfo* Target() const { return m_current.Get(); }
    static LGDIRenderContextInfo* AsOffscreen(const ConstRCPtr<LRenderContextInfo>& context);
    void PurgeWhenDue();

    float m_scale = 1.0f;
    RCPtr<LGDIRenderContextInfo> m_current;
    int32_t m_screenResolution = 96;
    PathCache m_paths{256};
    BitmapCache m_bitmaps{256};
    uint32_t m_lastPurge = 0;
    std::vector<SFontEntry> m_fonts;
    uint32_t m_pathBuilds = 0;
};

} // namespace KX
