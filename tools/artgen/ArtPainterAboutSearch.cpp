/*
 * Paints the search field's frame in its five looks, the magnifying glass and the logo. Each
 * public painter reads its size and colours from the row and the style table, then hands a drawing
 * lambda to PaintFrameGrid, which allocates the image and moves the origin to each frame. For the
 * search frame, the frame number is the look that selects the colours.
 */
#include "ArtPainterAboutSearch.h"

#include <algorithm>
#include <cmath>

namespace ArtGen {

namespace {

// SearchFrameColours switches on these positions as bare numbers, so the order must match its
// cases.
constexpr int kSearchLooks = 5; // normal, hover, focused, focused hover, disabled

// The edge width is in pixels and also decides how far the outline is set in.
struct FrameColours {
    Rgba fill;
    Rgba edge;
    double edgeWidth;
};

FrameColours SearchFrameColours(const StyleTable& style, const Rgba& accent, int look)
{
    switch (look) {
    case 1:
        return {style.Color("TextBoxHover"), Lighter(style.Color("TextBoxEdge"), 0.12), 1.0};
    case 2:
        return {style.Color("TextBox"), accent, 1.5};
    case 3:
        return {style.Color("TextBoxHover"), Lighter(accent, 0.15), 1.5};
    case 4:
        return {style.Color("TextBoxDisabled"), WithAlpha(style.Color("TextBoxEdge"), 0.5), 1.0};
    // Covers look 0, the normal one.
    default:
        return {style.Color("TextBox"), style.Color("TextBoxEdge"), 1.0};
    }
}

void PaintSearchFrameLook(cairo_t* cr, const StyleTable& style, const Rgba& accent, PixelSize size, int look)
{
    const FrameColours colours = SearchFrameColours(style, accent, look);
    // Half the stroke lies outside its path, so this inset makes the edge end exactly at the
    // frame's border.
    const double inset = colours.edgeWidth / 2;
    // Taking the inset off the radius keeps the outer corner the same in every look: a focused
    // edge of 1.5 gives 7.25 + 0.75 = 8, a normal one 7.5 + 0.5 = 8.
    const double radius = std::min(size.height / 2.0, 8.0) - inset;
    RoundedRect(cr, inset, inset, size.width - 2 * inset, size.height - 2 * inset, radius);
    SetColor(cr, colours.fill);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, colours.edgeWidth);
    SetColor(cr, colours.edge);
    cairo_stroke(cr);
}

} // namespace

PaintedImage PaintSearchFrame(const StyleTable& style, const ImageRow& row)
{
    const PixelSize frame = style.Size(row);
    // Two ends of 8 pixels and at least one pixel between them to stretch make 17.
    if (frame.width < 2 * 8 + 1 || frame.height < 8)
        style.Fail(row.line, "a search frame needs at least 17 x 8 pixels");
    const Rgba accent = style.Accent(row);
    return PaintFrameGrid(row, frame, kSearchLooks, kSearchLooks,
                          [&](cairo_t* cr, int look) { PaintSearchFrameLook(cr, style, accent, frame, look); });
}

PaintedImage PaintSearchIcon(const StyleTable& style, const ImageRow& row)
{
    const PixelSize size = style.Size(row);
    return PaintFrameGrid(row, size, 1, 1, [&](cairo_t* cr, int) {
        const double side = std::min(size.width, size.height);
        const double radius = side * 0.28;
        const double cx = side * 0.42, cy = side * 0.42;
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        SetColor(cr, style.Color("TextDim"));
        cairo_set_line_width(cr, std::max(1.5, side * 0.11));
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, radius, 0, 2 * kPi);
        cairo_stroke(cr);
        cairo_set_line_width(cr, std::max(2.0, side * 0.15));
        // The lens radius projected onto the diagonal. The factor 1.15 starts the handle within
        // the rim's stroke, so the two join: at side 16 it runs from about 10.4 to 14.1 on both
        // axes.
        const double handle = radius * std::sqrt(0.5);
        cairo_move_to(cr, cx + handle * 1.15, cy + handle * 1.15);
        cairo_line_to(cr, side * 0.88, side * 0.88);
        cairo_stroke(cr);
    });
}

PaintedImage PaintProductLogo(const StyleTable& style, const ImageRow& row)
{
    const PixelSize size = style.Size(row);
    const Rgba accent = style.Accent(row);
    return PaintFrameGrid(row, size, 1, 1, [&](cairo_t* cr, int) {
        const double w = size.width, h = size.height;
        RoundedRect(cr, 1, 1, w - 2, h - 2, std::min(w, h) * 0.18);
        FillVertical(cr, Lighter(style.Color("KnobBody"), 0.10), style.Color("PanelSunken"), 0, h);
        cairo_set_line_width(cr, 1.0);
        SetColor(cr, accent, 0.9);
        cairo_stroke(cr);
        // One period and a half of a wave whose crests fall, as a decaying note does.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, std::max(2.0, w * 0.05));
        SetColor(cr, accent);
        cairo_new_path(cr);
        constexpr int kSteps = 64;
        for (int i = 0; i <= kSteps; ++i) {
            const double t = double(i) / kSteps;
            const double x = w * (0.16 + 0.68 * t);
            // The minus lifts the first crest, since y grows downwards. The swings shrink from
            // about 0.30 h at the first crest to 0.62 h in the trough and 0.43 h at the last
            // crest.
            const double y = h * (0.5 - 0.26 * std::exp(-1.6 * t) * std::sin(3 * kPi * t));
            if (i == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        cairo_stroke(cr);
        SetColor(cr, style.Color("Text"), 0.85);
        cairo_set_line_width(cr, std::max(1.0, w * 0.02));
        // The base line spans the same width as the wave and lies below its trough.
        cairo_move_to(cr, w * 0.16, h * 0.78);
        cairo_line_to(cr, w * 0.84, h * 0.78);
        cairo_stroke(cr);
    });
}

} // namespace ArtGen
