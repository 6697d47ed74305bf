#include "ArtPainterEditorPanels.h"
#include "ArtPainterValueControls.h"

#include <algorithm>
#include <cmath>

namespace ArtGen {

namespace {

// The middle of every knob's ring is straight up.
constexpr double kRingMiddle = kRingStart + kRingSweep / 2;

// The body and pointer of a knob frame over the ring that PaintKnobFrame draws, with the arc
// between the middle and the value lit instead of the arc from the start.
void PaintBipolarFrame(cairo_t* cr, const StyleTable& style, const Rgba& accent, double side, double value)
{
    PaintKnobFrame(cr, style, style.Color("KnobTrack"), side, value);
    const double c = side / 2;
    const double angle = kRingStart + kRingSweep * value;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, side * 0.075);
    SetColor(cr, accent);
    cairo_new_path(cr);
    if (angle >= kRingMiddle)
        cairo_arc(cr, c, c, side * 0.42, kRingMiddle, std::max(angle, kRingMiddle + 0.02));
    else
        cairo_arc(cr, c, c, side * 0.42, angle, kRingMiddle);
    cairo_stroke(cr);
    // The centre mark, so that the player sees where zero is.
    SetColor(cr, style.Color("Text"), 0.8);
    cairo_set_line_width(cr, std::max(1.0, side * 0.03));
    cairo_move_to(cr, c, c - side * 0.49);
    cairo_line_to(cr, c, c - side * 0.35);
    cairo_stroke(cr);
}

} // namespace

PaintedImage PaintBipolarKnobStrip(const StyleTable& style, const ImageRow& row)
{
    return PaintKnobStripWith(style, row, PaintBipolarFrame);
}

PaintedImage PaintKnobFocusFrame(const StyleTable& style, const ImageRow& row)
{
    const PixelSize size = style.Size(row);
    CairoImage image(size.width, size.height);
    CairoContext cr(image.Surface());
    const double inset = 1.5;
    const double radius = std::min(size.width, size.height) * 0.18;
    cairo_set_line_width(cr, 2.0);
    RoundedRect(cr, inset, inset, size.width - 2 * inset, size.height - 2 * inset, radius);
    SetColor(cr, style.Color("KnobFocus"), 0.9);
    cairo_stroke(cr);
    return {std::move(image), {row.file, size.width, size.height, size.width, size.height, 1, 1}, {}, {}};
}

PaintedImage PaintToggleButton(const StyleTable& style, const ImageRow& row)
{
    const PixelSize size = style.Size(row);
    const Rgba accent = style.Accent(row);
    return PaintFrameGrid(row, size, 2 * kLooksPerGroup, kLooksPerGroup, [&](cairo_t* cr, int k) {
        const bool on = k >= kLooksPerGroup;
        const int kind = k % kLooksPerGroup;
        PaintFace(cr, style, accent, size, kind, on);
        const double lamp = std::min(8.0, size.height * 0.32);
        cairo_new_path(cr);
        cairo_arc(cr, 6 + lamp / 2, size.height / 2.0, lamp / 2, 0, 2 * kPi);
        if (on)
            SetColor(cr, accent, kind == kDisabledLook ? 0.4 : 1.0);
        else
            SetColor(cr, style.Color("PanelSunken"));
        cairo_fill(cr);
    });
}

} // namespace ArtGen
