/*
 * Draws text, shapes and bitmaps into the surface of the current GDI context. RenderStart makes a
 * context current and prepares its surface, the drawing calls go to that surface, and RenderFinish
 * presents it and returns to the enclosing frame's context, if there is one. Fonts, paths and
 * scaled bitmaps are each kept in a cache of their own, so repeated drawing skips measuring,
 * building and resizing. Translation is recorded in the base class's state and copied to the
 * surface, so the two must change together through Translate.
 */
#include "KXFramework/Renderer/Gdi/GDIRenderer.h"

#include "KXFramework/ObjectBase/Exception.h"
#include "KXFramework/Renderer/FontRenderer/Font.h"
#include "KXFramework/Renderer/RendererHost.h"
#include "KXFramework/Utilities/Graphics/Bitmap.h"

#include <algorithm>
#include <cmath>

namespace KX {

namespace {

constexpr const char kNoContext[] =
    "Runtime Error : KX::LGDIRenderer::DrawBitmap : ZirazoEditor/KXFramework/Renderer/Gdi/GDIRenderer : Line 595";
constexpr const char kBadResizeType[] = "Invalid Argument : Invalid ResizeType passed to DrawBitmap. : "
                                        "KX::LGDIRenderer::DrawBitmap : ZirazoEditor/KXFramework/Renderer/Gdi/GDIRenderer : Line 586";
// Five minutes.
constexpr uint32_t kPurgeIntervalMs = 300000;
// A scale closer to 1 than this is drawn as exactly 1.
constexpr float kScaleEpsilon = 1.1920929e-6f;

// UTF-8 of the text, with the byte offset of each code unit (and one past the end).
std::string ToUtf8(const char16_t* text, uint32_t length, std::vector<size_t>* offsets = nullptr)
{
    // Mostly one byte a unit: growing the buffers one unit at a time reallocated them several
    // times for each text measured or drawn.
    std::string out;
    out.reserve(length);
    if (offsets)
        offsets->reserve(offsets->size() + length + 1);
    for (uint32_t i = 0; i < length; ++i) {
        // The offset is taken before the unit's bytes are written, so it marks where they start.
        // For the letter A followed by U+20AC the offsets are 0, 1 and 4.
        if (offsets)
            offsets->push_back(out.size());
        uint32_t code = text[i];
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. Both halves get the
            // same offset, the start of the four bytes, so no range can cut the character in two.
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
            if (offsets)
                offsets->push_back(out.size());
        } else if (code >= 0xD800 && code < 0xE000) {
            // A surrogate without its partner becomes the replacement character, which keeps the
            // output valid UTF-8.
            code = 0xFFFD;
        }
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            // U+20AC comes out as E2 82 AC.
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xF0 | (code >> 18));
            out += char(0x80 | ((code >> 12) & 0x3F));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    }
    // The extra offset lets a range that ends at the end of the text find its last byte like any
    // other.
    if (offsets)
        offsets->push_back(out.size());
    return out;
}

// Names compare code unit by code unit as unsigned numbers.
int CompareNames(const WideString& a, const WideString& b)
{
    const char16_t* x = a.GetConstBuffer();
    const char16_t* y = b.GetConstBuffer();
    // The loop stops at the first difference or at the terminator, so a name that begins another
    // one sorts before it.
    for (; *x && *x == *y; ++x, ++y) {
    }
    return int(uint16_t(*x)) - int(uint16_t(*y));
}

// What a font entry is found by. It refers to the font's own face name: every text measured or
// drawn looks its entry up, and only a new entry needs a copy of the name.
struct FontEntryKey {
    const WideString& name;
    float emSize;
    int32_t style;
    int32_t unit;
};

// The order of the font cache. It takes two types because the search compares an entry with a key,
// and the equality test then compares the key with an entry. The name comes last, so strings are
// compared only when all the numbers agree.
template <class A, class B>
bool SortsBefore(const A& e, const B& probe)
{
    if (e.emSize != probe.emSize)
        return e.emSize < probe.emSize;
    if (e.style != probe.style)
        return e.style < probe.style;
    if (e.unit != probe.unit)
        return e.unit < probe.unit;
    return CompareNames(e.name, probe.name) < 0;
}

int32_t RoundToInt(float value)
{
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. The clamp comes before the
    // conversion because a value outside the range of int32_t has no defined result there.
    const double rounded = value < 0 ? std::ceil(double(value) - 0.5) : std::floor(double(value) + 0.5);
    return int32_t(std::clamp(rounded, -2147483648.0, 2147483647.0));
}

} // namespace

int32_t RoundFontMetric(float value)
{
    // The conversion cuts off the fraction, so adding half first rounds to the nearest whole
    // number, with halves going away from zero.
    const float padded = value < 0 ? value - 0.5f : value + 0.5f;
    return static_cast<int32_t>(padded);
}

LGDIRenderer::LGDIRenderer() : m_lastPurge(GetRendererTimeMs()) {}

// Finds the font's measured face in the sorted cache or adds it. The reference points into the
// cache, and a later insertion may move the entries, so use it before asking for another font.
const LGDIRenderer::SFontEntry& LGDIRenderer::GetFontEntry(const ConstRCPtr<LFont>& font, int32_t unit, float scale)
{
    const FontEntryKey key{font->GetFace(), scale * font->GetSize(), font->GetStyle(), unit};
    auto found = std::lower_bound(m_fonts.begin(), m_fonts.end(), key, SortsBefore<SFontEntry, FontEntryKey>);
    // The search gives the first entry that does not sort before the key. If the key does not sort
    // before that entry either, the two are equal.
    if (found != m_fonts.end() && !SortsBefore(key, *found))
        return *found;
    SFontEntry probe;
    probe.name = key.name;
    probe.emSize = key.emSize;
    probe.style = key.style;
    probe.unit = unit;
    // A point is 96 / 72 pixels on the 96 dots-per-inch surfaces.
    const float pixels = unit == kUnitPoint ? probe.emSize * 96.0f / 72.0f : probe.emSize;
    probe.face.name = ToUtf8(probe.name.GetConstBuffer(), probe.name.GetLength());
    // 12 points become 16 pixels. The unit is part of the key, so the same number asked for in
    // pixels has an entry of its own.
    probe.face.pixelSize = pixels;
    probe.face.style = probe.style;
    const Platform::TextFaceMetrics metrics = Platform::MeasureTextFace(probe.face);
    // Together with the rounding, the extra 0.499 pushes nearly every fraction outwards while
    // whole numbers stay: a height of 15.2 becomes 16 and 15.0 stays 15. The top goes the same way
    // upwards, from -12.3 to -13.
    probe.lineHeight = RoundFontMetric(float(metrics.height) + 0.499f);
    probe.top = RoundFontMetric(float(-metrics.ascent) - 0.499f);
    probe.descent = RoundFontMetric(float(metrics.descent) + 0.499f);
    // Inserting at the position found keeps the cache sorted, which the binary search relies on.
    return *m_fonts.insert(found, std::move(probe));
}

HRESULT LGDIRenderer::GetFontMetrics(const ConstRCPtr<LFont>& font, int32_t& lineHeight, int32_t& top, int32_t& bottom)
{
    if (!font)
        return E_INVALIDARG;
    const SFontEntry& entry = GetFontEntry(font, kUnitPixel, 1.0f);
    lineHeight = entry.lineHeight;
    top = entry.top;
    bottom = entry.descent;
    return S_OK;
}

RectT<float> LGDIRenderer::MeasureText(const WideString& text, const ConstRCPtr<LFont>& font, uint32_t start, uint32_t count)
{
    const uint32_t length = text.GetLength();
    if (length == 0 || !font)
        return {0, 0, 0, 0};
    // Start and count are cut to the text, so a huge count cannot make first + n overflow. A start
    // at or past the end leaves a count of 0.
    uint32_t first = std::min(start, length);
    uint32_t n = std::min(start < length ? count : 0u, length - first);
    // An empty range after the start of the text is answered with the right edge of what precedes
    // it. With 5 units, start 5 and count 1, units 0 to 4 are measured and the result is a box of
    // width 0 at their end.
    const bool edge = n == 0 && first > 0;
    if (edge) {
        n = first;
        first = 0;
    }
    const SFontEntry& entry = GetFontEntry(font, kUnitPoint, 1.0f);
    // A whole text, as the lists and labels measure, runs from the first byte to the last and
    // needs no offset of each unit.
    const bool whole = first == 0 && n == length;
    std::vector<size_t> offsets;
    const std::string utf8 = ToUtf8(text.GetConstBuffer(), length, whole ? nullptr : &offsets);
    const size_t byteStart = whole ? 0 : offsets[first];
    const size_t byteCount = whole ? utf8.size() : offsets[first + n] - offsets[first];
    const Platform::TextRangeBounds bounds = Platform::MeasureTextRange(utf8, byteStart, byteCount, entry.face);
    // Converts from the screen's resolution to 96 dots per inch: at 192 every measure is halved.
    const float k = 96.0f / float(m_screenResolution);
    if (edge)
        return {k * float(bounds.x + bounds.width), k * float(bounds.y), 0.0f, k * float(bounds.height)};
    return {k * float(bounds.x), k * float(bounds.y), k * float(bounds.width), k * float(bounds.height)};
}

HRESULT LGDIRenderer::InitRenderContextInfo(const RectT<int32_t>& viewport, NativeWindowHandle window, bool offscreen,
    RCPtr<LRenderContextInfo>& context)
{
    context = RCPtr<LRenderContextInfo>(new LGDIRenderContextInfo(viewport, window, offscreen));
    return context ? S_OK : E_FAIL;
}

HRESULT LGDIRenderer::RenderStart(const ConstRCPtr<LRenderContextInfo>& context)
{
    LRenderer::RenderStart(context);
    // The cast holds because this renderer's contexts come from InitRenderContextInfo, which makes
    // only this type.
    m_current = RCPtr<LGDIRenderContextInfo>(static_cast<LGDIRenderContextInfo*>(CurrentContext()));
    // The surface must be prepared before its graphics is fetched, since a change of size replaces
    // the graphics object.
    m_current->PrepareSurfaces();
    m_scale = 96.0f / 96.0f;
    Platform::DrawingSurface& graphics = m_current->GetGraphics();
    graphics.SetHighSpeedQuality();
    // Only the outermost frame starts from the context's origin; nested frames keep their own.
    if (GetContextDepth() == 1) {
        const PointT<double>& origin = m_current->state.origin;
        if (origin.x != 0.0 || origin.y != 0.0)
            graphics.SetTranslation(origin.x, origin.y);
    }
    return S_OK;
}

HRESULT LGDIRenderer::RenderFinish(const ConstRCPtr<LRenderContextInfo>& context)
{
    // Presenting comes first, while this frame's context is still the current one.
    if (m_current)
        m_current->Present();
    m_current = nullptr;
    LRenderer::RenderFinish(context);
    // When frames are nested, drawing after this point goes to the enclosing frame's context
    // again.
    if (LRenderContextInfo* top = CurrentContext())
        m_current = RCPtr<LGDIRenderContextInfo>(static_cast<LGDIRenderContextInfo*>(top));
    PurgeWhenDue();
    return S_OK;
}

void LGDIRenderer::PurgeWhenDue()
{
    const uint32_t now = GetRendererTimeMs();
    // The unsigned difference survives a wrap of the millisecond counter: from 0xFFFFFFF0 to 0x10
    // is 32 ms. Compared as a signed number, a clock that stepped back gives a negative value and
    // no purge.
    if (static_cast<int32_t>(now - m_lastPurge) > static_cast<int32_t>(kPurgeIntervalMs)) {
        m_bitmaps.Purge();
        m_lastPurge = now;
    }
}

void LGDIRenderer::DrawText(const WideString& text, const ConstRCPtr<LFont>& font, const PointT<int32_t>& position, const ColorF& color)
{
    if (!Target() || !font)
        return;
    const SFontEntry& entry = GetFontEntry(font, kUnitPoint, m_scale);
    // The text is laid out from one pixel above the given position.
    Target()->GetGraphics().DrawText(ToUtf8(text.GetConstBuffer(), text.GetLength()), entry.face, position.x,
        position.y - 1, color.ToARGB());
}

void LGDIRenderer::FrameRect(const RectT<int32_t>& rect, const ColorF& color, float lineWidth)
{
    if (Target())
        Target()->GetGraphics().FrameRect(rect.x, rect.y, rect.width, rect.height, color.ToARGB(), lineWidth);
}

void LGDIRenderer::FillRect(const RectT<int32_t>& rect, const ColorF& color, bool blend)
{
    if (!Target())
        return;
    Platform::DrawingSurface& graphics = Target()->GetGraphics();
    if (blend)
        graphics.FillRect(rect.x, rect.y, rect.width, rect.height, color.ToARGB());
    else
        graphics.FillPixels(rect.x, rect.y, rect.width, rect.height, color.ToARGB());
}

void LGDIRenderer::DrawColorRectList(const ColorRectListT<float>& list, const PointT<double>& offset, bool)
{
    if (!Target())
        return;
    Translate(offset);
    // If the lists differ in length, the rectangles or colours left over are ignored.
    const size_t count = std::min(list.rects.size(), list.colors.size());
    // From the last down to the first, so the first rectangle ends up on top.
    for (size_t i = count; i-- > 0;) {
        const RectT<float>& r = list.rects[i];
        ColorF color;
        color.SetARGB(list.colors[i]);
        // Scaling comes before rounding: an x of 10.4 at scale 1.5 is 15.6 and lands on 16.
        FillRect({RoundToInt(r.x * list.scale.x), RoundToInt(r.y * list.scale.y), RoundToInt(r.width * list.scale.x),
                     RoundToInt(r.height * list.scale.y)},
            color, true);
    }
    // The offset applies to this list alone, so it is taken back for whatever is drawn next.
    Translate({-offset.x, -offset.y});
}

void LGDIRenderer::DrawLine(const PointT<float>& from, const PointT<float>& to, const ColorF& color, float lineWidth)
{
    if (Target())
        Target()->GetGraphics().DrawLine({from.x, from.y}, {to.x, to.y}, color.ToARGB(), lineWidth);
}

void LGDIRenderer::DrawLineSegments(const PolylineT<float>& polyline, const ColorF& color, const PointT<float>& offset,
    const PointT<float>& scale, bool useCache)
{
    DrawPath(polyline, color, offset, scale, useCache, PathKind::Segments);
}

void LGDIRenderer::DrawPolyline(const PolylineT<float>& polyline, const ColorF& color, const PointT<float>& offset,
    const PointT<float>& scale, bool useCache)
{
    DrawPath(polyline, color, offset, scale, useCache, PathKind::Open);
}

void LGDIRenderer::DrawPolygon(const PolylineT<float>& polyline, const ColorF& color, const PointT<float>& offset,
    const PointT<float>& scale, bool useCache)
{
    DrawPath(polyline, color, offset, scale, useCache, PathKind::Closed);
}

void LGDIRenderer::FillPolygon(const PolylineT<float>& polyline, const ColorF& color, const PointT<float>& offset,
    const PointT<float>& scale, bool useCache)
{
    DrawPath(polyline, color, offset, scale, useCache, PathKind::Filled);
}

namespace {

Platform::SurfacePath BuildPath(const PolylineT<float>& polyline, bool segments, bool closed)
{
    Platform::SurfacePath path;
    const std::vector<PointT<float>>& points = polyline.points;
    if (segments) {
        // Points are taken two at a time, each pair an open figure of its own. A last point
        // without a partner is dropped: 5 points make 2 segments.
        for (size_t i = 0; i + 1 < points.size(); i += 2)
            path.figures.push_back({{{points[i].x, points[i].y}, {points[i + 1].x, points[i + 1].y}}, false});
        return path;
    }
    // Otherwise all the points form one figure, which the closed flag joins back to its start.
    Platform::PathFigure figure;
    figure.closed = closed;
    for (const PointT<float>& p : points)
        figure.points.push_back({p.x, p.y});
    path.figures.push_back(std::move(figure));
    return path;
}

} // namespace

// The shared body of the four polyline calls: fetch or build the path, draw it under a temporary
// translation, then drop it from the cache if the caller does not want it kept.
void LGDIRenderer::DrawPath(const PolylineT<float>& polyline, const ColorF& color, const PointT<float>& offset,
    const PointT<float>& scale, bool useCache, PathKind kind)
{
    if (!Target())
        return;
    RCPtr<LGraphicsPath>& slot = m_paths.Lookup(polyline, false);
    // A path built from the old points is discarded, and the test below builds it anew.
    if (polyline.TakeChanged())
        slot = nullptr;
    if (!slot) {
        slot = RCPtr<LGraphicsPath>(new LGraphicsPath());
        slot->path = BuildPath(polyline, kind == PathKind::Segments, kind != PathKind::Open);
        ++m_pathBuilds;
    }
    // This second reference keeps the path alive while it is drawn, independently of the cache
    // slot.
    const RCPtr<LGraphicsPath> path = slot;
    Translate({double(offset.x), double(offset.y)});
    const bool unscaled = std::fabs(scale.x - 1.0f) < kScaleEpsilon && std::fabs(scale.y - 1.0f) < kScaleEpsilon;
    const float sx = unscaled ? 1.0f : scale.x;
    const float sy = unscaled ? 1.0f : scale.y;
    Platform::DrawingSurface& graphics = Target()->GetGraphics();
    // Offset and scale are applied while drawing and are not stored in the path, so a polyline
    // that moves or zooms does not need a rebuild.
    if (kind == PathKind::Filled)
        graphics.FillPath(path->path, color.ToARGB(), sx, sy);
    else
        graphics.StrokePath(path->path, color.ToARGB(), polyline.lineWidth, sx, sy);
    Translate({-double(offset.x), -double(offset.y)});
    // This also removes a path that an earlier call with caching had kept.
    if (!useCache)
        m_paths.Remove(polyline);
}

unsigned LGDIRenderer::CashableBitmapDescriptor::GetHashBits(const CashableBitmapDescriptor& key)
{
    // Bitmaps cut from one image share a bucket.
    const void* image = key.bitmap ? static_cast<const void*>(key.bitmap->GetImage()) : nullptr;
    // Only the image's address is hashed, so bitmaps that differ in size or position within it are
    // told apart by the key comparison, not here.
    return GetBits<8, 4, uintptr_t>(reinterpret_cast<uintptr_t>(image));
}

RCPtr<LGDIRenderer::LCachedBitmap> LGDIRenderer::MakeCachedBitmap(const LBitmap& bitmap, int32_t width, int32_t height,
    ResizeType resize) const
{
    RCPtr<LCachedBitmap> cached(new LCachedBitmap());
    cached->image = std::make_unique<Platform::DrawingSurface>(width, height);
    Platform::DrawingSurface& work = *cached->image;
    work.SetHighSpeedQuality();
    const Platform::PixelImage* image = bitmap.GetImage();
    const BitmapSize size = bitmap.GetSize();
    // The surface is returned even with nothing drawn on it, so DrawBitmap caches it and does not
    // try again on each call.
    if (image == nullptr || width < 1 || height < 1)
        return cached;
    const double sw = size.width, sh = size.height, dw = width, dh = height;
    auto draw = [&](double x, double y, double w, double h) {
        work.DrawImage(*image, bitmap.GetX(), bitmap.GetY(), size.width, size.height, x, y, w, h);
    };
    // Most looks show their images whole, stretched or at their own size, or tiled: the pixels go
    // straight into the cache. A source rectangle that leaves its image leaves the cache clear.
    if ((sw == dw && sh == dh) || static_cast<int32_t>(resize) == 0) {
        work.ReplaceWithImage(*image, bitmap.GetX(), bitmap.GetY(), size.width, size.height, width, height);
        return cached;
    }
    switch (static_cast<int32_t>(resize)) {
    case 1:
        work.ReplaceWithTiles(*image, bitmap.GetX(), bitmap.GetY(), size.width, size.height, width, height);
        break;
    case 2:
        // Centred at its own size. An image larger than the target gets a negative position and
        // loses both sides equally: 100 wide in 60 starts at -20.
        draw((dw - sw) / 2, (dh - sh) / 2, sw, sh);
        break;
    case 3:
        // The smaller of the two ratios is used, so the whole image fits with its proportions
        // kept. 200 x 100 in 100 x 100 has ratios 0.5 and 1: it is drawn 100 x 50, starting at y
        // 25.
        if (dh / sh > dw / sw) {
            const double h = sh * dw / sw;
            draw(0, (dh - h) / 2, dw, h);
        } else {
            const double w = sw * dh / sh;
            draw((dw - w) / 2, 0, w, dh);
        }
        break;
    default:
        // The exception leaves before DrawBitmap fills its slot, so no half-made image is cached.
        ThrowInvalidArgument(kBadResizeType);
    }
    return cached;
}

void LGDIRenderer::DrawBitmap(const ConstRCPtr<LBitmap>& bitmap, const RectT<int32_t>& destination, ResizeType resize)
{
    // Unlike the other drawing calls, which return quietly without a current context, this one
    // throws, even for a null bitmap.
    if (!Target())
        ThrowRuntimeError(kNoContext);
    if (!bitmap)
        return;
    RCPtr<LCachedBitmap>& slot = m_bitmaps.Lookup({bitmap, destination.width, destination.height}, false);
    if (!slot)
        slot = MakeCachedBitmap(*bitmap, destination.width, destination.height, resize);
    if (destination.width < 1 || destination.height < 1)
        return;
    const Platform::DrawingSurface& image = *slot->image;
    // The cached image already has the destination's size, so it is copied pixel for pixel.
    Target()->GetGraphics().DrawSurface(image, destination.x, destination.y, 0, 0, image.GetWidth(), image.GetHeight());
}

LGDIRenderContextInfo* LGDIRenderer::AsOffscreen(const ConstRCPtr<LRenderContextInfo>& context)
{
    // Gives null for a window context or one of another renderer, which the callers report as
    // E_INVALIDARG.
    auto* gdi = dynamic_cast<LGDIRenderContextInfo*>(const_cast<LRenderContextInfo*>(context.Get()));
    return gdi && gdi->offscreen ? gdi : nullptr;
}

HRESULT LGDIRenderer::DrawOffscreenContext(const ConstRCPtr<LRenderContextInfo>& offscreen, const PointT<int32_t>& position,
    const RectT<int32_t>& source)
{
    LGDIRenderContextInfo* context = AsOffscreen(offscreen);
    if (!context)
        return E_INVALIDARG;
    if (!Target())
        return E_FAIL;
    Target()->GetGraphics().DrawSurface(context->GetGraphics(), position.x, position.y, source.x, source.y, source.width, source.height);
    return S_OK;
}

HRESULT LGDIRenderer::ScrollOffscreenContext(const ConstRCPtr<LRenderContextInfo>& offscreen, const PointT<int32_t>& offset)
{
    LGDIRenderContextInfo* context = AsOffscreen(offscreen);
    if (!context)
        return E_INVALIDARG;
    // This has to be a copy of the pointer: GetCurrentSurface returns a reference to the member,
    // which would name the other surface after the swap.
    const RCPtr<LGDIRendererOffscreenSurface> kept = context->GetCurrentSurface();
    context->SwapSurfaces();
    Platform::DrawingSurface& target = context->GetGraphics();
    // Whatever the shifted copy does not cover stays clear: an offset of y -10 leaves the bottom
    // 10 rows empty.
    target.Clear(0);
    const Platform::DrawingSurface& source = kept->GetGraphics();
    // The copy is in surface pixels, whatever translation and clip the graphics has.
    target.ResetClip();
    target.SetTranslation(0, 0);
    target.DrawSurface(source, offset.x, offset.y, 0, 0, source.GetWidth(), source.GetHeight());
    const PointT<double>& origin = context->state.origin;
    // Later drawing into this context expects its own origin, so the translation is put back after
    // the copy.
    target.SetTranslation(origin.x, origin.y);
    return S_OK;
}

void LGDIRenderer::SetClipRect(const RectT<double>& clip)
{
    LRenderer::SetClipRect(clip);
    if (Target())
        Target()->GetGraphics().SetClip(clip.x, clip.y, clip.width, clip.height);
}

void LGDIRenderer::Translate(const PointT<double>& offset)
{
    // The base class goes first because the surface is given the resulting origin as a whole, not
    // the step.
    LRenderer::Translate(offset);
    if (Target())
        Target()->GetGraphics().SetTranslation(Target()->state.origin.x, Target()->state.origin.y);
}

} // namespace KX
