#pragma once
// KX::Platform::DrawingSurface: the stand-in for a GDI+ bitmap with its graphics, over a cairo
// image surface. Colours go in and come out as straight ARGB; the pixels are kept
// premultiplied. Coordinates of the drawing calls go through the world translation and the
// clip; SetPixel, FillPixels and GetPixel work on surface pixels.

#include "KXFramework/Platform/Drawing/ScreenGeometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace KX::Platform {

class PixelImage;

struct SurfacePoint {
    float x = 0;
    float y = 0;
};

// One figure of a path: its points, joined by lines, closed or open.
struct PathFigure {
    std::vector<SurfacePoint> points;
    bool closed = false;
};

struct SurfacePath {
    std::vector<PathFigure> figures;
};

// A face by name, an em size in pixels and the style bits bold 1, italic 2, underline 4, strikeout 8.
struct TextFace {
    std::string name;
    double pixelSize = 12;
    int32_t style = 0;
};

// Font metrics in pixels from the font file: ascent and descent positive, height the line spacing.
struct TextFaceMetrics {
    double ascent = 0;
    double descent = 0;
    double height = 0;
};

// Measured character range: left edge and advance of the range, and the line box.
struct TextRangeBounds {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// A rectangle of a surface to present, left and top inside, right and bottom outside.
class DrawingSurface {
public:
    // At least 1 x 1 pixels; the surface starts transparent.
    DrawingSurface(int32_t width, int32_t height);
    ~DrawingSurface();
    DrawingSurface(const DrawingSurface&) = delete;
    DrawingSurface& operator=(const DrawingSurface&) = delete;

    int32_t GetWidth() const noexcept;
    int32_t GetHeight() const noexcept;
    // As if made anew at the same size, keeping the pixel memory: transparent pixels, no clip, no
    // translation, default quality.
    void Reset();

    // --- pixels, in surface coordinates, never blended; pixels off the surface are ignored ---
    uint32_t GetPixel(int32_t x, int32_t y) const;
    void SetPixel(int32_t x, int32_t y, uint32_t argb);
    // Replaces the pixels of the rectangle (cut to the surface) row by row.
    void FillPixels(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t argb);
    void Clear(uint32_t argb = 0);

    // --- graphics state ---
    void SetTranslation(double x, double y);
    // Clip rectangle in world coordinates: it goes through the translation in force.
    void SetClip(double x, double y, double width, double height);
    void ResetClip();
    // HighSpeed: lines and paths unantialiased, pixel centres on integers, nearest-neighbour
    // sampling of drawn images.
    void SetHighSpeedQuality();

    // --- drawing through translation and clip, source-over ---
    void FillRect(double x, double y, double width, double height, uint32_t argb);
    void FrameRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t argb, float lineWidth);
    void DrawLine(SurfacePoint from, SurfacePoint to, uint32_t argb, float lineWidth);
    // Scales the path by (scaleX, scaleY) about the world origin.
    void StrokePath(const SurfacePath& path, uint32_t argb, float lineWidth, float scaleX, float scaleY);
    void FillPath(const SurfacePath& path, uint32_t argb, float scaleX, float scaleY);
    // Draws the source rectangle of another surface with its top left at (x, y).
    void DrawSurface(const DrawingSurface& source, double x, double y, int32_t sourceX, int32_t sourceY,
        int32_t sourceWidth, int32_t sourceHeight);
    // Draws the source rectangle of an image (straight ARGB) scaled into the destination.
    void DrawImage(const PixelImage& image, int32_t sourceX, int32_t sourceY, int32_t sourceWidth,
        int32_t sourceHeight, double x, double y, double width, double height);
    // Replaces the pixels of (0, 0, width, height) with the source rectangle of an image (straight
    // ARGB) scaled to it, sampled nearest and premultiplied: what DrawImage gives at high speed
    // quality onto a clear surface, without a premultiplied copy of the source to composite.
    // Neither translation nor clip applies. False, changing nothing, when a rectangle is empty,
    // the source leaves the image or the destination is larger than the surface.
    bool ReplaceWithImage(const PixelImage& image, int32_t sourceX, int32_t sourceY, int32_t sourceWidth,
        int32_t sourceHeight, int32_t width, int32_t height);
    // Replaces the pixels of (0, 0, width, height) with tiles of the source rectangle of an image
    // (straight ARGB), premultiplied, the first at (0, 0): what drawing each tile gives onto a
    // clear surface. Neither translation nor clip applies; refused as ReplaceWithImage is.
    bool ReplaceWithTiles(const PixelImage& image, int32_t sourceX, int32_t sourceY, int32_t sourceWidth,
        int32_t sourceHeight, int32_t width, int32_t height);
    // Grey-antialiased text; (x, y) is the top left of the line box.
    void DrawText(const std::string& utf8, const TextFace& face, double x, double y, uint32_t argb);

    // Pushes pending drawing into the pixels.
    void Flush();
    bool WritePng(const std::string& path) const;

    // The straight-ARGB pixel rows, for presenting; row r starts at r * width.
    std::vector<uint32_t> ReadRows(int32_t x, int32_t y, int32_t width, int32_t height) const;

private:
    friend bool PresentToWindow(void* window, const DrawingSurface& surface, const std::vector<EdgeRect>& rects);

    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// Metrics of a face (an unknown face measures as fontconfig's match for it).
TextFaceMetrics MeasureTextFace(const TextFace& face);
// The bounds of utf8 bytes [first, first + count) laid out from the line's left edge; advances
// are those DrawText lays out with.
TextRangeBounds MeasureTextRange(const std::string& utf8, size_t firstByte, size_t byteCount, const TextFace& face);

// Copies the rectangles of the surface into an SDL window (an SDL_Window*), composited over
// white; false when the window has no surface.
bool PresentToWindow(void* window, const DrawingSurface& surface, const std::vector<EdgeRect>& rects);

} // namespace KX::Platform
