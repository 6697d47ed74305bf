/*
 * Paints two frame grids with cairo: a star with an off and an on row, and icon buttons with one
 * row per glyph named in the style row. PaintFrameGrid calls back with a running frame number k;
 * dividing by kLooksPerGroup gives the row and the remainder gives the look. The star is built as
 * a path that is filled and then outlined. Icons go over a face from PaintFace, in a colour set
 * before DrawGlyph picks the shape by name.
 */
#include "ArtPainterLibrarian.h"

#include "ArtPainterValueControls.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace ArtGen {

namespace {


// A five-pointed star centred in the frame as a new path.
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner)
{
    cairo_new_path(cr);
    // Outer and inner corners alternate every 36 degrees. Cairo's y axis points down, so the start
    // at -90 degrees is straight up: corner 0 is the top point, corner 1 an inner notch at -54
    // degrees.
    for (int point = 0; point < 10; ++point) {
        const double radius = point % 2 == 0 ? outer : inner;
        const double angle = -kPi / 2 + point * kPi / 5;
        const double x = cx + radius * std::cos(angle);
        const double y = cy + radius * std::sin(angle);
        if (point == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

// Empty entries are dropped, so "add,,remove," gives two glyphs. Spaces are not trimmed: " remove"
// keeps its space and DrawGlyph rejects it. The order of the list becomes the order of the rows.
std::vector<std::string> Glyphs(const std::string& list)
{
    std::vector<std::string> glyphs;
    std::stringstream stream(list);
    for (std::string glyph; std::getline(stream, glyph, ',');)
        if (!glyph.empty())
            glyphs.push_back(glyph);
    return glyphs;
}

// A glyph's centre and half size.
struct GlyphBox {
    double cx, cy, s;
};

void DrawPlusOrMinus(cairo_t* cr, const GlyphBox& g, bool plus)
{
    cairo_move_to(cr, g.cx - g.s, g.cy);
    cairo_line_to(cr, g.cx + g.s, g.cy);
    if (plus) {
        cairo_move_to(cr, g.cx, g.cy - g.s);
        cairo_line_to(cr, g.cx, g.cy + g.s);
    }
    cairo_stroke(cr);
}

// A plus a little to the left, the drop arrow at the right.
void DrawAddMenu(cairo_t* cr, const GlyphBox& g)
{
    const double cx = g.cx, cy = g.cy, s = g.s;
    // The plus spans -1.25 s to 0.35 s around the centre and the arrow below 0.65 s to 1.55 s,
    // which keeps a gap of 0.3 s between them.
    const double px = cx - s * 0.45;
    cairo_move_to(cr, px - s * 0.8, cy);
    cairo_line_to(cr, px + s * 0.8, cy);
    cairo_move_to(cr, px, cy - s * 0.8);
    cairo_line_to(cr, px, cy + s * 0.8);
    cairo_stroke(cr);
    const double ax = cx + s * 1.1;
    cairo_move_to(cr, ax - s * 0.45, cy - s * 0.2);
    cairo_line_to(cr, ax + s * 0.45, cy - s * 0.2);
    cairo_line_to(cr, ax, cy + s * 0.35);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// A tray with an arrow going down into it (import) or up out of it (export).
void DrawTrayArrow(cairo_t* cr, const GlyphBox& g, bool into)
{
    const double cx = g.cx, cy = g.cy, s = g.s;
    cairo_move_to(cr, cx - s, cy + s * 0.2);
    cairo_line_to(cr, cx - s, cy + s);
    cairo_line_to(cr, cx + s, cy + s);
    cairo_line_to(cr, cx + s, cy + s * 0.2);
    const double top = cy - s * 1.1;
    const double bottom = cy + s * 0.45;
    cairo_move_to(cr, cx, top);
    cairo_line_to(cr, cx, bottom);
    const double tip = into ? bottom : top;
    // The barbs lie behind the tip, against the direction of travel. With y pointing down, import
    // has its tip at cy + 0.45 s and barbs at cy - 0.05 s; export has its tip at cy - 1.1 s and
    // barbs at cy - 0.6 s.
    const double back = into ? -s * 0.5 : s * 0.5;
    cairo_move_to(cr, cx - s * 0.5, tip + back);
    cairo_line_to(cr, cx, tip);
    cairo_line_to(cr, cx + s * 0.5, tip + back);
    cairo_stroke(cr);
}

// Two sheets: the front one down and to the right, the back one showing above and left of it.
void DrawTwoSheets(cairo_t* cr, const GlyphBox& g)
{
    const double w = g.s * 1.3;
    const double o = g.s * 0.55;
    // Both sheets together measure w + o = 1.85 s, so starting half of that before the centre
    // centres the pair.
    const double bx = g.cx - w / 2 - o / 2;
    const double by = g.cy - w / 2 - o / 2;
    // The back sheet is an open line that starts and ends on the front sheet's edges, so no hidden
    // edge shows through the unfilled front.
    cairo_move_to(cr, bx + o, by + w);
    cairo_line_to(cr, bx, by + w);
    cairo_line_to(cr, bx, by);
    cairo_line_to(cr, bx + w, by);
    cairo_line_to(cr, bx + w, by + o);
    cairo_rectangle(cr, bx + o, by + o, w, w);
    cairo_stroke(cr);
}

// Sets the pen for all glyphs but no colour, which the caller must have set. Names must match
// exactly; an unknown one throws instead of leaving a blank button.
void DrawGlyph(cairo_t* cr, const std::string& glyph, double w, double h)
{
    const GlyphBox g{w / 2.0, h / 2.0, std::min(w, h) * 0.26};
    // The pen grows with the glyph but keeps a floor: a 24 pixel button has s = 6.24 and a pen of
    // about 2.0, while below about 19 pixels it stays at 1.6.
    cairo_set_line_width(cr, std::max(1.6, g.s * 0.32));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (glyph == "add" || glyph == "remove")
        DrawPlusOrMinus(cr, g, glyph == "add");
    else if (glyph == "addmenu")
        DrawAddMenu(cr, g);
    else if (glyph == "import" || glyph == "export")
        DrawTrayArrow(cr, g, glyph == "import");
    else if (glyph == "duplicate")
        DrawTwoSheets(cr, g);
    else
        throw std::runtime_error("TOOLICON: unknown glyph \"" + glyph + "\"");
}

} // namespace

// Alpha 2/255: nothing the eye sees, enough for the pointer.
constexpr double kClickableBackdropAlpha = 2.0 / 255.0;

PaintedImage PaintFavouriteStar(const StyleTable& style, const ImageRow& row)
{
    const PixelSize size = style.Size(row);
    const Rgba accent = style.Accent(row);
    return PaintFrameGrid(row, size, 2 * kLooksPerGroup, kLooksPerGroup, [&](cairo_t* cr, int k) {
        const bool on = k >= kLooksPerGroup;
        const int look = k % kLooksPerGroup;
        // The pointer finds a control where its picture has pixels: an all but invisible backdrop
        // makes the whole square of the star take a click, not only its outline.
        cairo_rectangle(cr, 0, 0, size.width, size.height);
        SetColor(cr, style.Color("TextDim"), kClickableBackdropAlpha);
        cairo_fill(cr);
        const double outer = std::min(size.width, size.height) * 0.48;
        // The top point reaches a full outer radius above the centre, the lower points only about
        // 0.81 of it below, so the star is moved down a little to look centred.
        StarPath(cr, size.width / 2.0, size.height / 2.0 + outer * 0.06, outer, outer * 0.45);
        const double alpha = look == kDisabledLook ? 0.35 : 1.0;
        if (on) {
            SetColor(cr, IsHoverLook(look) ? Lighter(accent, 0.12) : accent, alpha);
            // The path is kept because the outline below strokes the same star.
            cairo_fill_preserve(cr);
        }
        cairo_set_line_width(cr, 1.0);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        SetColor(cr, on ? Lighter(accent, 0.2) : (IsHoverLook(look) ? style.Color("Text") : style.Color("TextDim")),
                 alpha * (on ? 1.0 : 0.8));
        cairo_stroke(cr);
    });
}

PaintedImage PaintToolbarIcons(const StyleTable& style, const ImageRow& row)
{
    const PixelSize size = style.Size(row);
    const Rgba accent = style.Accent(row);
    const std::vector<std::string> glyphs = Glyphs(style.Text(row, "glyphs"));
    if (glyphs.empty())
        throw std::runtime_error("TOOLICON: no glyphs");
    // With "add,remove" there are 14 frames in two rows; frame 8 is glyph 1, remove, in look 1,
    // hover.
    return PaintFrameGrid(row, size, int(glyphs.size()) * kLooksPerGroup, kLooksPerGroup, [&](cairo_t* cr, int k) {
        const int look = k % kLooksPerGroup;
        PaintFace(cr, style, accent, size, look, false);
        SetColor(cr, IsHoverLook(look) ? accent : style.Color("Text"), look == kDisabledLook ? 0.35 : 0.95);
        DrawGlyph(cr, glyphs[size_t(k / kLooksPerGroup)], size.width, size.height);
    });
}

} // namespace ArtGen
