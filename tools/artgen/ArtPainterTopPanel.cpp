/*
 * Paints a one-frame bar with a gradient ground and a grid of button looks that can carry a
 * symbol. Each button frame is built in layers: the common face, an accent bar if it is on, then
 * the gear, question mark or arrow named by the row. The symbol helpers only shape and paint; they
 * use the colour set just before they are called.
 */
#include "ArtPainterTopPanel.h"
#include "ArtPainterValueControls.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace ArtGen {

namespace {

void PaintGear(cairo_t* cr, double cx, double cy, double r)
{
    constexpr int kTeeth = 8;
    cairo_new_path(cr);
    for (int i = 0; i < kTeeth * 2; ++i) {
        const double a = i * kPi / kTeeth;
        const double radius = (i % 2 == 0) ? r : r * 0.72;
        // Sixteen flats sit 22.5 degrees apart, alternating between the full radius and 0.72 of
        // it. Each spans 9.375 degrees to either side, which leaves 3.75 degrees for the sloping
        // flank between neighbours.
        const double a0 = a - kPi / (kTeeth * 2.4);
        const double a1 = a + kPi / (kTeeth * 2.4);
        cairo_line_to(cr, cx + std::cos(a0) * radius, cy + std::sin(a0) * radius);
        cairo_line_to(cr, cx + std::cos(a1) * radius, cy + std::sin(a1) * radius);
    }
    cairo_close_path(cr);
    // Without a new sub-path, cairo would draw a line from the gear's rim to the start of the
    // hole.
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx, cy, r * 0.34, 2 * kPi, 0);
    // Under the even-odd rule the inner circle lies inside two outlines and stays empty, so the
    // face shows through the hub.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
}

void PaintQuestion(cairo_t* cr, double cx, double cy, double r)
{
    cairo_set_line_width(cr, std::max(1.5, r * 0.28));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_new_path(cr);
    // The hook runs clockwise from 189 degrees, at the left, over the top to 414, which is 54
    // degrees and lies at the lower right; the line then leads back to the stem's end.
    cairo_arc(cr, cx, cy - r * 0.35, r * 0.5, kPi * 1.05, kPi * 2.3);
    cairo_line_to(cr, cx, cy + r * 0.3);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy + r * 0.8, r * 0.16, 0, 2 * kPi);
    cairo_fill(cr);
}

void PaintArrow(cairo_t* cr, double cx, double cy, double r, bool right)
{
    // The sign mirrors the triangle about cx, so both directions share the same corners.
    const double d = right ? 1.0 : -1.0;
    cairo_new_path(cr);
    cairo_move_to(cr, cx + d * r * 0.6, cy);
    cairo_line_to(cr, cx - d * r * 0.45, cy - r * 0.7);
    cairo_line_to(cr, cx - d * r * 0.45, cy + r * 0.7);
    cairo_close_path(cr);
    cairo_fill(cr);
}

} // namespace

PaintedImage PaintTopBar(const StyleTable& style, const ImageRow& row)
{
    const PixelSize size = style.Size(row);
    CairoImage image(size.width, size.height);
    CairoContext cr(image.Surface());
    cairo_rectangle(cr, 0, 0, size.width, size.height);
    FillVertical(cr, Lighter(style.Color("PanelRaised"), 0.04), style.Color("Panel"), 0, size.height);
    cairo_new_path(cr);
    SetColor(cr, style.Accent(row), 0.85);
    // The accent rule takes the bottom two pixel rows, for instance 46 and 47 of a bar 48 high.
    cairo_rectangle(cr, 0, size.height - 2, size.width, 2);
    cairo_fill(cr);
    SetColor(cr, style.Color("PanelEdge"));
    cairo_rectangle(cr, 0, 0, size.width, 1);
    cairo_fill(cr);
    return {std::move(image), {row.file, size.width, size.height, size.width, size.height, 1, 1}, {}, {}};
}

PaintedImage PaintTopButton(const StyleTable& style, const ImageRow& row)
{
    const PixelSize size = style.Size(row);
    const Rgba accent = style.Accent(row);
    const auto found = row.keys.find("glyph");
    // The glyph key is optional. Without it the name "none" matches no branch below and the button
    // keeps a bare face.
    const std::string glyph = found != row.keys.end() ? found->second : "none";
    return PaintFrameGrid(row, size, 2 * kLooksPerGroup, kLooksPerGroup, [&](cairo_t* cr, int k) {
        const bool on = k >= kLooksPerGroup;
        const int kind = k % kLooksPerGroup;
        PaintFace(cr, style, accent, size, kind, on);
        if (on) {
            // The lit face of a chosen mode: an accent bar along the lower edge.
            SetColor(cr, accent, kind == kDisabledLook ? 0.4 : 1.0);
            // On a button 32 high the bar fills rows 28 and 29, which leaves two rows of the face
            // below it.
            cairo_rectangle(cr, 3, size.height - 4, size.width - 6, 2);
            cairo_fill(cr);
        }
        const double cx = size.width / 2.0;
        const double cy = size.height / 2.0 - 0.5;
        const double r = std::min(size.width, size.height) * 0.3;
        SetColor(cr, on ? accent : style.Color("Text"), kind == kDisabledLook ? 0.4 : 1.0);
        if (glyph == "settings")
            PaintGear(cr, cx, cy, r);
        else if (glyph == "help")
            PaintQuestion(cr, cx, cy, r * 0.8);
        else if (glyph == "prev" || glyph == "next")
            PaintArrow(cr, cx, cy, r * 0.8, glyph == "next");
    });
}

} // namespace ArtGen
