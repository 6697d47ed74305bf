#pragma once
// Draws one image row of the style table: the panel texture, a section band, a knob strip, a
// button's states, a drop cursor or the program's icon. The same row always gives the same pixels.

#include "ArtManifest.h"
#include "CairoImage.h"
#include "StyleTable.h"

#include <optional>

namespace ArtGen {

struct PaintedImage {
    CairoImage image;
    ManifestImage entry;
    std::optional<ManifestCursor> cursor;
    std::optional<ManifestIcon> icon;
};

PaintedImage PaintImage(const StyleTable& style, const ImageRow& row);

// The measures the painters share.
inline constexpr double kPi = 3.14159265358979323846;
// A knob's value ring runs clockwise over three quarters of a turn, open at the bottom.
inline constexpr double kRingStart = 0.75 * kPi;
inline constexpr double kRingSweep = 1.5 * kPi;
// The looks of a control group in the style's strips, in their order; the last is the disabled one.
enum LookKind { kNormal, kHover, kPressed, kFocused, kFocusedHover, kFocusedPressed, kDisabled };
inline constexpr int kLooksPerGroup = 7;
inline constexpr int kDisabledLook = kDisabled;
inline bool IsHoverLook(int kind) { return kind == kHover || kind == kFocusedHover; }
inline bool IsPressedLook(int kind) { return kind == kPressed || kind == kFocusedPressed; }

// Drawing steps the painters share.
void SetColor(cairo_t* cr, const Rgba& c, double alpha = 1.0);
Rgba WithAlpha(const Rgba& c, double alpha);
// Each channel raised by amount, up to 1.
Rgba Lighter(const Rgba& c, double amount);
// A rounded rectangle as a new sub-path.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// Fills the current path with a vertical gradient from y0 to y1 and keeps the path.
void FillVertical(cairo_t* cr, const Rgba& top, const Rgba& bottom, double y0, double y1);

// A grid of frames, row by row, each drawn by draw(cr, k) at its own origin.
template <class Draw>
PaintedImage PaintFrameGrid(const ImageRow& row, PixelSize frame, int frames, int columns, Draw draw)
{
    const int rows = (frames + columns - 1) / columns;
    CairoImage image(frame.width * columns, frame.height * rows);
    CairoContext cr(image.Surface());
    ManifestImage entry{row.file, image.Width(), image.Height(), frame.width, frame.height, columns, frames};
    for (int k = 0; k < frames; ++k) {
        cairo_save(cr);
        cairo_translate(cr, entry.FrameX(k), entry.FrameY(k));
        draw(cr, k);
        cairo_restore(cr);
    }
    return {std::move(image), entry, {}, {}};
}

// A knob strip (accent, size, frames, columns): frame k drawn by paintFrame at the value
// k / (frames - 1).
using KnobFramePainter = void (*)(cairo_t* cr, const StyleTable& style, const Rgba& accent, double side, double value);
PaintedImage PaintKnobStripWith(const StyleTable& style, const ImageRow& row, KnobFramePainter paintFrame);

// One knob frame at value 0..1, drawn into a square of the given side at the current origin.
void PaintKnobFrame(cairo_t* cr, const StyleTable& style, const Rgba& accent, double side, double value);

} // namespace ArtGen
