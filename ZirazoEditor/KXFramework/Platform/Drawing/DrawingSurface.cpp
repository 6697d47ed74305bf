#include "KXFramework/Platform/Drawing/DrawingSurface.h"

#include "KXFramework/Platform/Drawing/FallbackFaces.h"
#include "KXFramework/Platform/Drawing/NearestSampling.h"
#include "KXFramework/Platform/Drawing/PixelImage.h"
#include "KXFramework/Platform/Drawing/PixelKernels.h"

#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace KX::Platform {

namespace {

using PixelKernels::CopyColourWords;
using PixelKernels::FillWords;
using PixelKernels::OverWords;
using PixelKernels::Premultiply;
using PixelKernels::PremultiplyWords;
using PixelKernels::Unpremultiply;

void SetSource(cairo_t* cr, uint32_t argb)
{
    cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
        (argb >> 24) / 255.0);
}

void SelectFace(cairo_t* cr, const TextFace& face)
{
    cairo_select_font_face(cr, face.name.c_str(), (face.style & 2) ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
        (face.style & 1) ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, face.pixelSize);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    // Hinted metrics, to match the hinted outlines: with unhinted ones cairo bounds a run of text
    // by the outlines' unhinted boxes and cuts off a row that hinting moved up ("CUTOFF" drew
    // as "CUIOFF" in an 8-pixel face).
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

// Calls use(part) for each run of the text in the face that draws it, that face set in the
// context; the selected face is set again afterwards.
template <class Use>
void ForEachFaceRun(cairo_t* cr, const std::string& utf8, int32_t style, Use use)
{
    const std::vector<FaceRun> runs = SplitByFace(cr, utf8, style);
    if (runs.size() == 1 && runs.front().face == nullptr) {
        use(utf8);
        return;
    }
    cairo_font_face_t* selected = cairo_font_face_reference(cairo_get_font_face(cr));
    for (const FaceRun& run : runs) {
        cairo_set_font_face(cr, run.face != nullptr ? run.face : selected);
        use(utf8.substr(run.start, run.length));
    }
    cairo_set_font_face(cr, selected);
    cairo_font_face_destroy(selected);
}

double Advance(cairo_t* cr, const std::string& utf8, int32_t style)
{
    double advance = 0;
    if (utf8.empty())
        return advance;
    ForEachFaceRun(cr, utf8, style, [&](const std::string& part) {
        cairo_text_extents_t extents;
        cairo_text_extents(cr, part.c_str(), &extents);
        advance += extents.x_advance;
    });
    return advance;
}

// Text is measured on one shared 1 x 1 context. A measure depends on nothing but the face and the
// text, and the same texts are measured over and over (every value list of a kind holds the same
// words), so a face stays selected until another is asked for and each advance is kept once
// measured.
class TextMeasurer {
public:
    static TextMeasurer& Get()
    {
        static TextMeasurer measurer;
        return measurer;
    }
    TextFaceMetrics Metrics(const TextFace& face)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Select(face);
        return {m_extents.ascent, m_extents.descent, m_extents.height};
    }
    // The advances of utf8's first `left` and first `right` bytes, and the face's line height.
    TextRangeBounds Range(const std::string& utf8, size_t left, size_t right, const TextFace& face)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Select(face);
        const double leftEdge = AdvanceOf(utf8.substr(0, left));
        const double rightEdge = AdvanceOf(utf8.substr(0, right));
        return {leftEdge, 0, rightEdge - leftEdge, m_extents.height};
    }

private:
    static constexpr size_t kMostKeptAdvances = 65536;

    TextMeasurer()
    {
        m_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        m_context = cairo_create(m_surface);
    }
    void Select(const TextFace& face)
    {
        if (m_selected && m_face.name == face.name && m_face.pixelSize == face.pixelSize && m_face.style == face.style)
            return;
        SelectFace(m_context, face);
        cairo_font_extents(m_context, &m_extents);
        m_face = face;
        m_selected = true;
        m_faceKey = face.name;
        m_faceKey.push_back('\0');
        m_faceKey.append(reinterpret_cast<const char*>(&face.pixelSize), sizeof face.pixelSize);
        m_faceKey.append(reinterpret_cast<const char*>(&face.style), sizeof face.style);
    }
    double AdvanceOf(const std::string& utf8)
    {
        if (utf8.empty())
            return 0;
        std::string key = m_faceKey;
        key += utf8;
        if (const auto found = m_advances.find(key); found != m_advances.end())
            return found->second;
        if (m_advances.size() >= kMostKeptAdvances)
            m_advances.clear();
        const double advance = Advance(m_context, utf8, m_face.style);
        m_advances.emplace(std::move(key), advance);
        return advance;
    }

    std::mutex m_mutex;
    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_context = nullptr;
    bool m_selected = false;
    TextFace m_face;
    std::string m_faceKey;
    cairo_font_extents_t m_extents{};
    std::unordered_map<std::string, double> m_advances;
};

void AddPath(cairo_t* cr, const SurfacePath& path, double offset)
{
    for (const PathFigure& figure : path.figures) {
        if (figure.points.empty())
            continue;
        cairo_new_sub_path(cr);
        for (const SurfacePoint& p : figure.points)
            cairo_line_to(cr, p.x + offset, p.y + offset);
        if (figure.closed)
            cairo_close_path(cr);
    }
}

// Premultiplies the locked rectangle into rows of the given stride.
void PremultiplyRows(const PixelLock& lock, uint8_t* data, size_t stride)
{
    for (int32_t r = 0; r < lock.height; ++r) {
        const auto* source = reinterpret_cast<const uint32_t*>(lock.pixels + size_t(r) * lock.stride);
        PremultiplyWords(source, reinterpret_cast<uint32_t*>(data + size_t(r) * stride), size_t(lock.width));
    }
}

// A premultiplied copy of the image's rectangle; null when the rectangle holds no pixels.
cairo_surface_t* CopyImage(const PixelImage& image, int32_t x, int32_t y, int32_t width, int32_t height)
{
    PixelLock lock;
    if (width < 1 || height < 1 || !image.Lock(x, y, width, height, lock))
        return nullptr;
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, lock.width, lock.height);
    PremultiplyRows(lock, cairo_image_surface_get_data(copy), size_t(cairo_image_surface_get_stride(copy)));
    cairo_surface_mark_dirty(copy);
    return copy;
}

// A clip rectangle as SetClip was given it: in world coordinates of the translation then in force.
bool IsWhole(double v) { return std::floor(v) == v; }

} // namespace

// The translation and the clip are handed to cairo only when something is drawn through it: a
// tree of controls moves the origin and sets a clip for every control, and many draw nothing, or
// only opaque rectangles, which need no cairo.
struct DrawingSurface::Impl {
    struct ClipRect {
        double x = 0, y = 0, width = 0, height = 0;
        double tx = 0, ty = 0;
        cairo_antialias_t antialias = CAIRO_ANTIALIAS_DEFAULT;

        bool operator==(const ClipRect& o) const
        {
            return x == o.x && y == o.y && width == o.width && height == o.height && tx == o.tx && ty == o.ty && antialias == o.antialias;
        }
    };

    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    uint8_t* pixels = nullptr;
    size_t stride = 0;
    int32_t width = 1;
    int32_t height = 1;
    double tx = 0, ty = 0;
    double cairoTx = 0, cairoTy = 0; // the translation cairo's matrix holds
    bool highSpeed = false;
    bool clipped = false;      // a clip rectangle is in force
    bool clipPending = false;  // cairo does not hold the clip in force yet
    bool cairoClipped = false; // cairo holds the clip `applied`
    // Reset leaves the clearing of the pixels to the first use of them: a full repaint's first
    // fill often replaces every pixel, and clearing a window's surface first costs as much.
    bool clearPending = false;
    ClipRect clip, applied;
    // The arguments of the latest SetClip and the translation of its call, not yet settled into
    // `clip`: most clips of a paint are replaced before anything is drawn under them.
    struct RequestedClip {
        double x = 0, y = 0, width = 0, height = 0;
        double tx = 0, ty = 0;
    } requested;
    bool clipRequested = false;

    uint32_t* Row(int32_t y) const { return reinterpret_cast<uint32_t*>(pixels + size_t(y) * stride); }
    // The pixels as Reset left them, made clear before anything reads or draws over them.
    void ClearIfPending()
    {
        if (!clearPending)
            return;
        clearPending = false;
        cairo_surface_flush(surface);
        std::memset(pixels, 0, stride * size_t(height));
        cairo_surface_mark_dirty(surface);
    }
    // Locks the image's rectangle and readies (0, 0, replacedWidth, replacedHeight) to be written
    // pixel for pixel; false, changing nothing, when either rectangle is empty, the source leaves
    // its image or the place leaves the surface. A replacement of the whole surface needs no
    // pending clear.
    bool BeginReplacing(const PixelImage& image, int32_t sourceX, int32_t sourceY, int32_t sourceWidth,
        int32_t sourceHeight, int32_t replacedWidth, int32_t replacedHeight, PixelLock& lock)
    {
        if (replacedWidth < 1 || replacedHeight < 1 || replacedWidth > width || replacedHeight > height
            || !image.Lock(sourceX, sourceY, sourceWidth, sourceHeight, lock))
            return false;
        clearPending = clearPending && !(replacedWidth == width && replacedHeight == height);
        ClearIfPending();
        cairo_surface_flush(surface);
        return true;
    }
    void EndReplacing(int32_t replacedWidth, int32_t replacedHeight)
    {
        cairo_surface_mark_dirty_rectangle(surface, 0, 0, replacedWidth, replacedHeight);
    }
    // Fills (0, 0, replacedWidth, replacedHeight) with the locked pixels scaled to it, sampled
    // nearest, then premultiplied. A row that samples the source row of the one above is a copy of it.
    void SampleNearest(const PixelLock& lock, int32_t replacedWidth, int32_t replacedHeight)
    {
        const std::vector<int32_t> columns = NearestSourceIndices(lock.width, replacedWidth);
        const std::vector<int32_t> rows = NearestSourceIndices(lock.height, replacedHeight);
        for (int32_t r = 0; r < replacedHeight; ++r) {
            uint32_t* out = Row(r);
            if (r > 0 && rows[size_t(r)] == rows[size_t(r - 1)]) {
                std::memcpy(out, Row(r - 1), size_t(replacedWidth) * sizeof(uint32_t));
                continue;
            }
            const auto* source = reinterpret_cast<const uint32_t*>(lock.pixels + size_t(rows[size_t(r)]) * lock.stride);
            for (int32_t x = 0; x < replacedWidth; ++x)
                out[x] = source[columns[size_t(x)]];
            PremultiplyWords(out, out, size_t(replacedWidth));
        }
    }
    // A new cairo context on the pixels: no clip, no translation, default quality.
    void StartContext()
    {
        cr = cairo_create(surface);
        pixels = cairo_image_surface_get_data(surface);
        stride = size_t(cairo_image_surface_get_stride(surface));
        tx = ty = cairoTx = cairoTy = 0;
        highSpeed = clipped = clipPending = cairoClipped = clipRequested = false;
    }
    // The requested clip as SetClip's call would have made it. Nothing between the call and now
    // changed what it depends on: cairo's quality and the clip cairo holds change only after
    // settling.
    void SettleClip()
    {
        if (!clipRequested)
            return;
        clipRequested = false;
        const RequestedClip& r = requested;
        // Clip rectangles beyond the surface are cut so cairo's fixed-point range is never exceeded.
        const double left = std::clamp(r.x + r.tx, -1.0, width + 1.0) - r.tx;
        const double top = std::clamp(r.y + r.ty, -1.0, height + 1.0) - r.ty;
        const double right = std::clamp(r.x + r.width + r.tx, -1.0, width + 1.0) - r.tx;
        const double bottom = std::clamp(r.y + r.height + r.ty, -1.0, height + 1.0) - r.ty;
        clip = {left, top, std::max(0.0, right - left), std::max(0.0, bottom - top), r.tx, r.ty, cairo_get_antialias(cr)};
        clipped = true;
        clipPending = !(cairoClipped && applied == clip);
    }
    void ApplyTranslation(double x, double y)
    {
        if (x == cairoTx && y == cairoTy)
            return;
        cairo_identity_matrix(cr);
        cairo_translate(cr, x, y);
        cairoTx = x;
        cairoTy = y;
    }
    void ApplyClip()
    {
        SettleClip();
        if (!clipPending)
            return;
        clipPending = false;
        if (cairoClipped)
            cairo_reset_clip(cr);
        cairoClipped = clipped;
        if (!clipped)
            return;
        ApplyTranslation(clip.tx, clip.ty);
        const cairo_antialias_t antialias = cairo_get_antialias(cr);
        cairo_set_antialias(cr, clip.antialias);
        cairo_rectangle(cr, clip.x, clip.y, clip.width, clip.height);
        cairo_clip(cr);
        cairo_set_antialias(cr, antialias);
        applied = clip;
    }
    // The cairo context to draw through, holding the translation and the clip in force.
    cairo_t* Drawing()
    {
        ClearIfPending();
        ApplyClip();
        ApplyTranslation(tx, ty);
        return cr;
    }
    // The pixels [left, right) x [top, bottom) that a whole-pixel clip lets through; false when
    // the clip has fractional edges.
    bool WholeClip(int64_t& left, int64_t& top, int64_t& right, int64_t& bottom)
    {
        SettleClip();
        left = 0;
        top = 0;
        right = width;
        bottom = height;
        if (!clipped)
            return true;
        const double l = clip.x + clip.tx, t = clip.y + clip.ty, r = l + clip.width, b = t + clip.height;
        if (!IsWhole(l) || !IsWhole(t) || !IsWhole(r) || !IsWhole(b))
            return false;
        left = std::max<int64_t>(left, int64_t(l));
        top = std::max<int64_t>(top, int64_t(t));
        right = std::min<int64_t>(right, int64_t(r));
        bottom = std::min<int64_t>(bottom, int64_t(b));
        return true;
    }
    void FillRows(int64_t left, int64_t top, int64_t right, int64_t bottom, uint32_t pixel)
    {
        if (left >= right || top >= bottom)
            return;
        if (left == 0 && top == 0 && right == width && bottom == height)
            clearPending = false; // every pixel is replaced
        ClearIfPending();
        cairo_surface_flush(surface);
        for (int64_t row = top; row < bottom; ++row)
            FillWords(Row(int32_t(row)) + left, size_t(right - left), pixel);
        cairo_surface_mark_dirty_rectangle(surface, int(left), int(top), int(right - left), int(bottom - top));
    }
    // Draws the source rectangle [sourceX, sourceX + width) x [sourceY, sourceY + height) with its
    // top left at world (x, y), source-over, when it lands on whole pixels under a whole-pixel
    // clip; false, drawing nothing, otherwise. Pixels outside the source are clear, as in cairo.
    bool OverWholePixels(Impl& source, double x, double y, int32_t sourceX, int32_t sourceY, int32_t width, int32_t height)
    {
        const double left = x + tx, top = y + ty;
        int64_t clipLeft, clipTop, clipRight, clipBottom;
        if (width < 0 || height < 0 || !IsWhole(left) || !IsWhole(top) || std::fabs(left) > 1e9 || std::fabs(top) > 1e9
            || !WholeClip(clipLeft, clipTop, clipRight, clipBottom))
            return false;
        // The source rectangle cut to the source, in target pixels.
        const int64_t offsetX = int64_t(left) - sourceX, offsetY = int64_t(top) - sourceY;
        const int64_t drawLeft = std::max({clipLeft, int64_t(left), offsetX});
        const int64_t drawTop = std::max({clipTop, int64_t(top), offsetY});
        const int64_t drawRight = std::min({clipRight, int64_t(left) + width, offsetX + source.width});
        const int64_t drawBottom = std::min({clipBottom, int64_t(top) + height, offsetY + source.height});
        if (drawLeft >= drawRight || drawTop >= drawBottom)
            return true;
        source.ClearIfPending();
        ClearIfPending();
        cairo_surface_flush(source.surface);
        cairo_surface_flush(surface);
        for (int64_t row = drawTop; row < drawBottom; ++row)
            OverWords(source.Row(int32_t(row - offsetY)) + (drawLeft - offsetX), Row(int32_t(row)) + drawLeft, size_t(drawRight - drawLeft));
        cairo_surface_mark_dirty_rectangle(surface, int(drawLeft), int(drawTop), int(drawRight - drawLeft), int(drawBottom - drawTop));
        return true;
    }
    // HighSpeed puts pixel centres on integers: a 1-px line at y = 3 covers row 3 whole.
    double LineOffset() const { return highSpeed ? 0.5 : 0.0; }
};

namespace {

const cairo_user_data_key_t kOwnPixels{};

// An image surface over pixel memory of its own that is not cleared: a new surface is clear to
// whatever reads or draws on it first, as a reset one is, and most are then covered whole (a
// cached image, a full repaint). Cairo's own surface, cleared, when the memory cannot be had.
cairo_surface_t* UnclearedSurface(int32_t width, int32_t height)
{
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    void* pixels = stride > 0 ? std::malloc(size_t(stride) * size_t(height)) : nullptr;
    if (pixels == nullptr)
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(static_cast<unsigned char*>(pixels), CAIRO_FORMAT_ARGB32, width, height, stride);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS
        || cairo_surface_set_user_data(surface, &kOwnPixels, pixels, [](void* memory) { std::free(memory); }) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        std::free(pixels);
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    }
    return surface;
}

} // namespace

DrawingSurface::DrawingSurface(int32_t width, int32_t height) : m_impl(std::make_unique<Impl>())
{
    m_impl->width = std::max(width, 1);
    m_impl->height = std::max(height, 1);
    m_impl->surface = UnclearedSurface(m_impl->width, m_impl->height);
    m_impl->StartContext();
    m_impl->clearPending = true;
}

DrawingSurface::~DrawingSurface()
{
    cairo_destroy(m_impl->cr);
    cairo_surface_destroy(m_impl->surface);
}

void DrawingSurface::Reset()
{
    cairo_destroy(m_impl->cr);
    m_impl->StartContext();
    m_impl->clearPending = true;
}

int32_t DrawingSurface::GetWidth() const noexcept { return m_impl->width; }
int32_t DrawingSurface::GetHeight() const noexcept { return m_impl->height; }

uint32_t DrawingSurface::GetPixel(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= m_impl->width || y >= m_impl->height)
        return 0;
    m_impl->ClearIfPending();
    cairo_surface_flush(m_impl->surface);
    return Unpremultiply(m_impl->Row(y)[x]);
}

void DrawingSurface::SetPixel(int32_t x, int32_t y, uint32_t argb) { FillPixels(x, y, 1, 1, argb); }

void DrawingSurface::FillPixels(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t argb)
{
    const int64_t left = std::max<int64_t>(x, 0), top = std::max<int64_t>(y, 0);
    const int64_t right = std::min<int64_t>(int64_t(x) + width, m_impl->width);
    const int64_t bottom = std::min<int64_t>(int64_t(y) + height, m_impl->height);
    m_impl->FillRows(left, top, right, bottom, Premultiply(argb));
}

void DrawingSurface::Clear(uint32_t argb) { FillPixels(0, 0, m_impl->width, m_impl->height, argb); }

void DrawingSurface::SetTranslation(double x, double y)
{
    m_impl->tx = x;
    m_impl->ty = y;
}

void DrawingSurface::SetClip(double x, double y, double width, double height)
{
    Impl& s = *m_impl;
    s.requested = {x, y, width, height, s.tx, s.ty};
    s.clipRequested = true;
}

void DrawingSurface::ResetClip()
{
    m_impl->clipRequested = false;
    m_impl->clipped = false;
    m_impl->clipPending = m_impl->cairoClipped;
}

void DrawingSurface::SetHighSpeedQuality()
{
    // The clip keeps the quality that was in force when it was set.
    m_impl->SettleClip();
    m_impl->highSpeed = true;
    cairo_set_antialias(m_impl->cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_operator(m_impl->cr, CAIRO_OPERATOR_OVER);
}

void DrawingSurface::FillRect(double x, double y, double width, double height, uint32_t argb)
{
    if (width <= 0 || height <= 0)
        return;
    Impl& s = *m_impl;
    // An opaque colour over whole pixels replaces them: cairo would write the same words.
    const double left = x + s.tx, top = y + s.ty, right = left + width, bottom = top + height;
    int64_t clipLeft, clipTop, clipRight, clipBottom;
    if ((argb >> 24) == 0xFF && IsWhole(left) && IsWhole(top) && IsWhole(right) && IsWhole(bottom)
        && s.WholeClip(clipLeft, clipTop, clipRight, clipBottom)) {
        auto cut = [](double v, int64_t low, int64_t high) { return int64_t(std::clamp(v, double(low), double(high))); };
        s.FillRows(cut(left, clipLeft, clipRight), cut(top, clipTop, clipBottom), cut(right, clipLeft, clipRight),
            cut(bottom, clipTop, clipBottom), argb);
        return;
    }
    cairo_t* cr = s.Drawing();
    SetSource(cr, argb);
    cairo_rectangle(cr, x, y, width, height);
    cairo_fill(cr);
}

void DrawingSurface::FrameRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t argb, float lineWidth)
{
    if (width < 0 || height < 0)
        return;
    const double o = m_impl->LineOffset();
    cairo_t* cr = m_impl->Drawing();
    SetSource(cr, argb);
    cairo_set_line_width(cr, lineWidth);
    cairo_rectangle(cr, x + o, y + o, width, height);
    cairo_stroke(cr);
}

void DrawingSurface::DrawLine(SurfacePoint from, SurfacePoint to, uint32_t argb, float lineWidth)
{
    const double o = m_impl->LineOffset();
    cairo_t* cr = m_impl->Drawing();
    SetSource(cr, argb);
    cairo_set_line_width(cr, lineWidth);
    cairo_move_to(cr, from.x + o, from.y + o);
    cairo_line_to(cr, to.x + o, to.y + o);
    cairo_stroke(cr);
}

void DrawingSurface::StrokePath(const SurfacePath& path, uint32_t argb, float lineWidth, float scaleX, float scaleY)
{
    cairo_t* cr = m_impl->Drawing();
    cairo_save(cr);
    // The pixel-centre shift is not scaled with the path.
    cairo_translate(cr, m_impl->LineOffset(), m_impl->LineOffset());
    cairo_scale(cr, scaleX, scaleY);
    AddPath(cr, path, 0);
    cairo_restore(cr);
    SetSource(cr, argb);
    cairo_set_line_width(cr, lineWidth);
    cairo_stroke(cr);
}

void DrawingSurface::FillPath(const SurfacePath& path, uint32_t argb, float scaleX, float scaleY)
{
    cairo_t* cr = m_impl->Drawing();
    cairo_save(cr);
    cairo_scale(cr, scaleX, scaleY);
    AddPath(cr, path, 0);
    cairo_restore(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    SetSource(cr, argb);
    cairo_fill(cr);
}

void DrawingSurface::DrawSurface(const DrawingSurface& source, double x, double y, int32_t sourceX, int32_t sourceY,
    int32_t sourceWidth, int32_t sourceHeight)
{
    if (&source != this && m_impl->OverWholePixels(*source.m_impl, x, y, sourceX, sourceY, sourceWidth, sourceHeight))
        return;
    cairo_t* cr = m_impl->Drawing();
    source.m_impl->ClearIfPending();
    cairo_surface_flush(source.m_impl->surface);
    cairo_save(cr);
    cairo_rectangle(cr, x, y, sourceWidth, sourceHeight);
    cairo_clip(cr);
    cairo_set_source_surface(cr, source.m_impl->surface, x - sourceX, y - sourceY);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
}

void DrawingSurface::DrawImage(const PixelImage& image, int32_t sourceX, int32_t sourceY, int32_t sourceWidth,
    int32_t sourceHeight, double x, double y, double width, double height)
{
    cairo_surface_t* copy = CopyImage(image, sourceX, sourceY, sourceWidth, sourceHeight);
    if (copy == nullptr || width <= 0 || height <= 0) {
        cairo_surface_destroy(copy);
        return;
    }
    cairo_t* cr = m_impl->Drawing();
    cairo_save(cr);
    cairo_rectangle(cr, x, y, width, height);
    cairo_clip(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, width / cairo_image_surface_get_width(copy), height / cairo_image_surface_get_height(copy));
    cairo_set_source_surface(cr, copy, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), m_impl->highSpeed ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(copy);
}

// Nearest sampling picks source pixels without mixing them, so the image is sampled from its
// straight pixels and each drawn pixel is premultiplied once, the same pixels cairo would give.
bool DrawingSurface::ReplaceWithImage(const PixelImage& image, int32_t sourceX, int32_t sourceY, int32_t sourceWidth,
    int32_t sourceHeight, int32_t width, int32_t height)
{
    PixelLock lock;
    Impl& target = *m_impl;
    if (!target.BeginReplacing(image, sourceX, sourceY, sourceWidth, sourceHeight, width, height, lock))
        return false;
    if (width == lock.width && height == lock.height)
        PremultiplyRows(lock, target.pixels, target.stride);
    else
        target.SampleNearest(lock, width, height);
    target.EndReplacing(width, height);
    return true;
}

// The first row of tiles is premultiplied once and copied, each copy doubling the tiles across;
// every later row is a copy of the row a tile's height above.
bool DrawingSurface::ReplaceWithTiles(const PixelImage& image, int32_t sourceX, int32_t sourceY, int32_t sourceWidth,
    int32_t sourceHeight, int32_t width, int32_t height)
{
    PixelLock lock;
    Impl& target = *m_impl;
    if (!target.BeginReplacing(image, sourceX, sourceY, sourceWidth, sourceHeight, width, height, lock))
        return false;
    const size_t rowWidth = size_t(width), tileWidth = std::min(size_t(lock.width), rowWidth);
    for (int32_t r = 0; r < height; ++r) {
        uint32_t* row = target.Row(r);
        if (r >= lock.height) {
            std::memcpy(row, target.Row(r - lock.height), rowWidth * sizeof(uint32_t));
            continue;
        }
        PremultiplyWords(reinterpret_cast<const uint32_t*>(lock.pixels + size_t(r) * lock.stride), row, tileWidth);
        for (size_t filled = tileWidth; filled < rowWidth; filled *= 2)
            std::memcpy(row + filled, row, std::min(filled, rowWidth - filled) * sizeof(uint32_t));
    }
    target.EndReplacing(width, height);
    return true;
}

void DrawingSurface::DrawText(const std::string& utf8, const TextFace& face, double x, double y, uint32_t argb)
{
    if (utf8.empty())
        return;
    cairo_t* cr = m_impl->Drawing();
    SelectFace(cr, face);
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    SetSource(cr, argb);
    const double baseline = y + font.ascent;
    cairo_move_to(cr, x, baseline);
    ForEachFaceRun(cr, utf8, face.style, [&](const std::string& part) { cairo_show_text(cr, part.c_str()); });
    if ((face.style & (4 | 8)) == 0)
        return;
    const double width = Advance(cr, utf8, face.style);
    const double thickness = std::max(1.0, std::round(face.pixelSize / 14.0));
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    if (face.style & 4)
        cairo_rectangle(cr, x, std::round(baseline + font.descent / 2), width, thickness);
    if (face.style & 8)
        cairo_rectangle(cr, x, std::round(baseline - font.ascent * 0.35), width, thickness);
    cairo_fill(cr);
    cairo_restore(cr);
}

void DrawingSurface::Flush()
{
    m_impl->ClearIfPending();
    cairo_surface_flush(m_impl->surface);
}

bool DrawingSurface::WritePng(const std::string& path) const
{
    m_impl->ClearIfPending();
    cairo_surface_flush(m_impl->surface);
    return cairo_surface_write_to_png(m_impl->surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

// Every frame presented reads its rectangles here: the surface is flushed once, and opaque pixels
// (most of a skin) need no division.
std::vector<uint32_t> DrawingSurface::ReadRows(int32_t x, int32_t y, int32_t width, int32_t height) const
{
    std::vector<uint32_t> rows(size_t(std::max(width, 0)) * size_t(std::max(height, 0)), 0);
    if (width <= 0 || height <= 0)
        return rows;
    m_impl->ClearIfPending();
    cairo_surface_flush(m_impl->surface);
    const int32_t firstColumn = std::max(x, 0), lastColumn = std::min<int64_t>(int64_t(x) + width, m_impl->width);
    for (int32_t r = std::max(y, 0); r < std::min<int64_t>(int64_t(y) + height, m_impl->height); ++r) {
        const uint32_t* line = m_impl->Row(r);
        const size_t rowStart = size_t(r - y) * size_t(width);
        for (int32_t c = firstColumn; c < lastColumn; ++c) {
            const uint32_t pixel = line[c];
            rows[rowStart + size_t(c - x)] = (pixel >> 24) == 0xFF ? pixel : Unpremultiply(pixel);
        }
    }
    return rows;
}

TextFaceMetrics MeasureTextFace(const TextFace& face)
{
    return TextMeasurer::Get().Metrics(face);
}

TextRangeBounds MeasureTextRange(const std::string& utf8, size_t firstByte, size_t byteCount, const TextFace& face)
{
    firstByte = std::min(firstByte, utf8.size());
    byteCount = std::min(byteCount, utf8.size() - firstByte);
    return TextMeasurer::Get().Range(utf8, firstByte, firstByte + byteCount, face);
}

namespace {

// A straight ARGB pixel over white in the window surface's format. The usual 32-bit formats are
// packed directly: SDL_MapRGB for each of a million pixels costs more than the rest of a frame.
uint32_t WindowPixel(const SDL_PixelFormat& format, uint32_t argb)
{
    const uint32_t a = argb >> 24;
    auto over = [a](uint32_t v) { return a == 0xFF ? v : (v * a + 255 * (255 - a) + 127) / 255; };
    const uint32_t red = over((argb >> 16) & 0xFF), green = over((argb >> 8) & 0xFF), blue = over(argb & 0xFF);
    if (format.BytesPerPixel == 4 && format.Rloss == 0 && format.Gloss == 0 && format.Bloss == 0)
        return (red << format.Rshift) | (green << format.Gshift) | (blue << format.Bshift) | format.Amask;
    return SDL_MapRGB(&format, uint8_t(red), uint8_t(green), uint8_t(blue));
}

} // namespace

// The surface's words are premultiplied 0xAARRGGBB. A window surface with the same channel order
// takes the opaque ones (nearly all of a frame) as they are, a row at a time; the rest are put
// over white one by one.
bool PresentToWindow(void* window, const DrawingSurface& surface, const std::vector<EdgeRect>& rects)
{
    SDL_Surface* target = SDL_GetWindowSurface(static_cast<SDL_Window*>(window));
    if (target == nullptr)
        return false;
    const SDL_PixelFormat& format = *target->format;
    const bool sameOrder = format.BytesPerPixel == 4 && format.Rshift == 16 && format.Gshift == 8 && format.Bshift == 0
        && format.Rloss == 0 && format.Gloss == 0 && format.Bloss == 0;
    const uint32_t alphaBits = format.Amask;
    DrawingSurface::Impl& source = *surface.m_impl;
    source.ClearIfPending();
    cairo_surface_flush(source.surface);
    std::vector<SDL_Rect> updated;
    updated.reserve(rects.size());
    SDL_LockSurface(target);
    for (const EdgeRect& rect : rects) {
        const int32_t left = std::max(rect.left, 0), top = std::max(rect.top, 0);
        const int32_t right = std::min({rect.right, target->w, source.width});
        const int32_t bottom = std::min({rect.bottom, target->h, source.height});
        if (left >= right || top >= bottom)
            continue;
        for (int32_t r = top; r < bottom; ++r) {
            const uint32_t* in = source.Row(r);
            auto* line = static_cast<uint8_t*>(target->pixels) + size_t(r) * size_t(target->pitch);
            if (sameOrder) {
                auto* out = reinterpret_cast<uint32_t*>(line);
                if ((CopyColourWords(in + left, out + left, size_t(right - left), alphaBits) >> 24) == 0xFF)
                    continue;
                for (int32_t c = left; c < right; ++c)
                    if ((in[c] >> 24) != 0xFF)
                        out[c] = WindowPixel(format, Unpremultiply(in[c]));
                continue;
            }
            for (int32_t c = left; c < right; ++c) {
                const uint32_t argb = (in[c] >> 24) == 0xFF ? in[c] : Unpremultiply(in[c]);
                const uint32_t pixel = WindowPixel(format, argb);
                std::memcpy(line + size_t(c) * format.BytesPerPixel, &pixel, format.BytesPerPixel);
            }
        }
        updated.push_back({left, top, right - left, bottom - top});
    }
    SDL_UnlockSurface(target);
    return updated.empty() || SDL_UpdateWindowSurfaceRects(static_cast<SDL_Window*>(window), updated.data(), int(updated.size())) == 0;
}

} // namespace KX::Platform
