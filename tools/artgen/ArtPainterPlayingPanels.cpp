/*
 * Paints a piano key as an off row and an on row of looks. The tone picks a rest and a shade
 * colour, each frame chooses a top and a bottom colour from these or the accent, and the gradient
 * between them fills the key's outline. The edge is stroked after the fill, and the disabled look
 * is veiled last.
 */
#include "ArtPainterPlayingPanels.h"

#include <algorithm>

namespace ArtGen {

namespace {

} // namespace

PaintedImage PaintKeyboardKey(const StyleTable& style, const ImageRow& row)
{
    const PixelSize size = style.Size(row);
    const Rgba accent = style.Accent(row);
    const std::string tone = style.Text(row, "tone");
    // Checked first because the code below treats every tone other than white as black.
    if (tone != "white" && tone != "black")
        style.Fail(row.line, row.file + ": tone= must be white or black");
    const bool white = tone == "white";
    const Rgba rest = white ? Rgba{0.925, 0.910, 0.875, 1.0, {}} : Rgba{0.102, 0.106, 0.118, 1.0, {}};
    const Rgba shade = white ? Rgba{0.769, 0.753, 0.714, 1.0, {}} : Rgba{0.020, 0.020, 0.024, 1.0, {}};
    return PaintFrameGrid(row, size, 2 * kLooksPerGroup, kLooksPerGroup, [&](cairo_t* cr, int k) {
        const bool on = k >= kLooksPerGroup;
        const int kind = k % kLooksPerGroup;
        const double w = size.width - 1.0;
        const double h = size.height - 1.0;
        // Square at the top, where the key goes under the panel; rounded at the front.
        cairo_new_path(cr);
        cairo_move_to(cr, 0.5, 0.5);
        cairo_line_to(cr, 0.5 + w, 0.5);
        cairo_line_to(cr, 0.5 + w, h - 3);
        // The centre w - 2.5 plus the radius 3 meets the right side at w + 0.5. Cairo joins this
        // arc to the next with a straight line, which forms the front edge.
        cairo_arc(cr, w - 2.5, h - 3, 3, 0, 1.5708);
        cairo_arc(cr, 3.5, h - 3, 3, 1.5708, 3.14159);
        cairo_close_path(cr);
        Rgba top = rest;
        Rgba bottom = shade;
        if (on && IsPressedLook(kind)) {
            // Held down: the key sinks, its front darker.
            top = shade;
            bottom = white ? Rgba{0.62, 0.60, 0.56, 1.0, {}} : Rgba{0.0, 0.0, 0.0, 1.0, {}};
        } else if (on) {
            // Lit by the instrument: the accent over the key.
            top = Lighter(accent, white ? 0.25 : 0.0);
            bottom = accent;
        } else if (IsHoverLook(kind)) {
            top = Lighter(rest, white ? 0.03 : 0.08);
        }
        // The clip is undone before the stroke, since it would cut off the outer half of the edge;
        // the path survives for that stroke.
        cairo_save(cr);
        cairo_clip_preserve(cr);
        FillVertical(cr, top, bottom, 0, size.height);
        cairo_restore(cr);
        cairo_set_line_width(cr, 1.0);
        // A pressed look in the off row keeps its rest colours and shows only through this accent
        // edge.
        SetColor(cr, on || IsPressedLook(kind) ? accent : style.Color("PanelEdge"), on ? 1.0 : 0.8);
        cairo_stroke(cr);
        if (kind == kDisabled) {
            SetColor(cr, style.Color("Panel"), 0.55);
            cairo_rectangle(cr, 0, 0, size.width, size.height);
            cairo_fill(cr);
        }
    });
}

} // namespace ArtGen
