/*
 * Paints a vertical sheet of eight frames, four button states for the first arrow and then the
 * same four for the second. PaintUpDown resolves the row's size and accent, then shifts the origin
 * to each frame in turn, so PaintFace and PaintArrowHead both draw as if their frame began at 0,0.
 * The face goes first, because the arrow lies on top of it.
 */
#include "ArtPainterUpDown.h"

#include <algorithm>

namespace ArtGen {

namespace {

constexpr int kStates = 4; // normal, hover, pressed, disabled
constexpr int kArrows = 2; // up, down

// A flat face with a one-pixel edge: lifted when hovered, sunk when pressed.
void PaintFace(cairo_t* cr, const StyleTable& style, const Rgba& accent, PixelSize size, int state)
{
    // Disabled has no branch here: it shares the normal face and edge, and only the arrow is
    // dimmed.
    const Rgba face = state == 2 ? style.Color("PanelSunken") : style.Color("PanelRaised");
    SetColor(cr, face);
    cairo_rectangle(cr, 0, 0, size.width, size.height);
    cairo_fill(cr);
    if (state == 1) {
        SetColor(cr, style.Color("White"), 0.06);
        cairo_rectangle(cr, 0, 0, size.width, size.height);
        cairo_fill(cr);
    }
    cairo_set_line_width(cr, 1.0);
    if (state == 1 || state == 2)
        SetColor(cr, accent, state == 1 ? 0.65 : 1.0);
    else
        SetColor(cr, style.Color("PanelEdge"));
    // Inset by half a pixel so the one-pixel stroke fills whole pixels instead of blurring across
    // two.
    cairo_rectangle(cr, 0.5, 0.5, size.width - 1.0, size.height - 1.0);
    cairo_stroke(cr);
}

// A filled triangle centred in the face, pointing up or down (or, on its side, left or right);
// the accent while pressed.
void PaintArrowHead(cairo_t* cr, const StyleTable& style, const Rgba& accent, PixelSize size, int state, bool first,
                    bool sideways)
{
    // In a 16 x 12 frame half is 12 * 0.28 = 3.36; an unpressed up arrow then has its tip at y 6 -
    // 2.016 = 3.984 and its base at 8.016. The floor of 2 keeps the arrow visible in tiny frames.
    const double half = std::max(2.0, std::min(size.width, size.height) * 0.28);
    const double cx = size.width / 2.0, cy = size.height / 2.0 + (state == 2 ? 0.5 : 0.0);
    const double along = sideways ? cx : cy;
    const double tip = first ? along - half * 0.6 : along + half * 0.6;
    const double base = first ? along + half * 0.6 : along - half * 0.6;
    cairo_new_path(cr);
    if (sideways) {
        cairo_move_to(cr, tip, cy);
        cairo_line_to(cr, base, cy + half);
        cairo_line_to(cr, base, cy - half);
    } else {
        cairo_move_to(cr, cx, tip);
        cairo_line_to(cr, cx + half, base);
        cairo_line_to(cr, cx - half, base);
    }
    cairo_close_path(cr);
    if (state == 3)
        SetColor(cr, style.Color("TextDim"), 0.5);
    else if (state == 2)
        SetColor(cr, accent);
    else
        SetColor(cr, style.Color("Text"), state == 1 ? 1.0 : 0.85);
    cairo_fill(cr);
}

} // namespace

PaintedImage PaintUpDown(const StyleTable& style, const ImageRow& row)
{
    const PixelSize size = style.Size(row);
    const Rgba accent = style.Accent(row);
    // "arrows=sideways" paints the left arrow's states, then the right arrow's.
    const auto arrows = row.keys.find("arrows");
    const bool sideways = arrows != row.keys.end() && arrows->second == "sideways";
    const int frames = kStates * kArrows;
    CairoImage image(size.width, size.height * frames);
    CairoContext cr(image.Surface());
    for (int frame = 0; frame < frames; ++frame) {
        cairo_save(cr);
        cairo_translate(cr, 0, frame * size.height);
        // Frame 5 gives 5 % 4 = 1, hover, and is not below 4, so it shows the second arrow.
        PaintFace(cr, style, accent, size, frame % kStates);
        PaintArrowHead(cr, style, accent, size, frame % kStates, frame < kStates, sideways);
        cairo_restore(cr);
    }
    return {std::move(image), {row.file, size.width, size.height * frames, size.width, size.height, 1, frames}, {}, {}};
}

} // namespace ArtGen
