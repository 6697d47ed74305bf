/*
 * Paints two kinds of on/off button, each as an off row and an on row of looks. The first lays an
 * accent fill over the common face from PaintFace; the second draws its own round bezel and lamp
 * and does not use that face. In both, the frame number gives the row by comparison and the look
 * by remainder.
 */
#include "ArtPainterSelectors.h"

#include "ArtPainterValueControls.h"

#include <algorithm>

namespace ArtGen {

namespace {

} // namespace

PaintedImage PaintChannelButton(const StyleTable& style, const ImageRow& row)
{
    const PixelSize size = style.Size(row);
    const Rgba accent = style.Accent(row);
    return PaintFrameGrid(row, size, 2 * kLooksPerGroup, kLooksPerGroup, [&](cairo_t* cr, int k) {
        const bool on = k >= kLooksPerGroup;
        const int kind = k % kLooksPerGroup;
        PaintFace(cr, style, accent, size, kind, on);
        if (!on)
            return;
        cairo_new_path(cr);
        // The 2 pixel inset leaves the rim of the face visible around the fill, which is
        // translucent so that the face's look still shows through.
        RoundedRect(cr, 2, 2, size.width - 4, size.height - 4, 3);
        SetColor(cr, accent, kind == kDisabledLook ? 0.25 : 0.55);
        cairo_fill(cr);
    });
}

PaintedImage PaintLedButton(const StyleTable& style, const ImageRow& row)
{
    const PixelSize size = style.Size(row);
    const Rgba accent = style.Accent(row);
    return PaintFrameGrid(row, size, 2 * kLooksPerGroup, kLooksPerGroup, [&](cairo_t* cr, int k) {
        const bool on = k >= kLooksPerGroup;
        const int kind = k % kLooksPerGroup;
        const double cx = size.width / 2.0, cy = size.height / 2.0;
        // The 1 pixel margin keeps the bezel's edge inside the frame; a 24 pixel button gets
        // radius 11.
        const double radius = std::min(size.width, size.height) / 2.0 - 1.0;
        // The bezel: its edge takes the accent while hovered, focused or pressed.
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, radius, 0, 2 * kPi);
        SetColor(cr, style.Color("PanelSunken"));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1.0);
        SetColor(cr, kind == 0 || kind == kDisabledLook ? style.Color("PanelEdge") : accent, kind == 1 ? 0.6 : 1.0);
        cairo_stroke(cr);
        // The lamp, with a glow when lit.
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, radius * 0.55, 0, 2 * kPi);
        if (on)
            SetColor(cr, kind == kDisabledLook ? WithAlpha(accent, 0.4) : Lighter(accent, 0.15));
        else
            SetColor(cr, style.Color("KnobTrack"), kind == kDisabledLook ? 0.5 : 1.0);
        cairo_fill(cr);
        if (on && kind != kDisabledLook) {
            // The glow lies over the lamp and the ring around it but stops short of the bezel's
            // edge: at radius 11 the lamp takes 6.05 and the glow 9.9.
            cairo_arc(cr, cx, cy, radius * 0.9, 0, 2 * kPi);
            SetColor(cr, accent, 0.25);
            cairo_fill(cr);
        }
    });
}

} // namespace ArtGen
