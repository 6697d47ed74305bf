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

constexpr int kLooks = 7;
constexpr int kDisabledLook = 6;
constexpr double kPi = 3.14159265358979323846;

// The button's look order: normal, hover, pressed, focused, focused hover, focused pressed, disabled.
bool Hovered(int look) { return look == 1 || look == 4; }

// A five-pointed star centred in the frame as a new path.
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner)
{
    cairo_new_path(cr);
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

std::vector<std::string> Glyphs(const std::string& list)
{
    std::vector<std::string> glyphs;
    std::stringstream stream(list);
    for (std::string glyph; std::getline(stream, glyph, ',');)
        if (!glyph.empty())
            glyphs.push_back(glyph);
    return glyphs;
}

void DrawGlyph(cairo_t* cr, const std::string& glyph, double w, double h)
{
    const double cx = w / 2.0;
    const double cy = h / 2.0;
    const double s = std::min(w, h) * 0.26;
    cairo_set_line_width(cr, std::max(1.6, s * 0.32));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (glyph == "add" || glyph == "remove") {
        cairo_move_to(cr, cx - s, cy);
        cairo_line_to(cr, cx + s, cy);
        if (glyph == "add") {
            cairo_move_to(cr, cx, cy - s);
            cairo_line_to(cr, cx, cy + s);
        }
        cairo_stroke(cr);
    } else {
        throw std::runtime_error("TOOLICON: unknown glyph \"" + glyph + "\"");
    }
}

} // namespace

PaintedImage PaintFavouriteStar(const StyleTable& style, const ImageRow& row)
{
    const PixelSize size = style.Size(row);
    const Rgba accent = style.Accent(row);
    return PaintFrameGrid(row, size, 2 * kLooks, kLooks, [&](cairo_t* cr, int k) {
        const bool on = k >= kLooks;
        const int look = k % kLooks;
        const double outer = std::min(size.width, size.height) * 0.48;
        StarPath(cr, size.width / 2.0, size.height / 2.0 + outer * 0.06, outer, outer * 0.45);
        const double alpha = look == kDisabledLook ? 0.35 : 1.0;
        if (on) {
            SetColor(cr, Hovered(look) ? Lighter(accent, 0.12) : accent, alpha);
            cairo_fill_preserve(cr);
        }
        cairo_set_line_width(cr, 1.0);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        SetColor(cr, on ? Lighter(accent, 0.2) : (Hovered(look) ? style.Color("Text") : style.Color("TextDim")),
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
    return PaintFrameGrid(row, size, int(glyphs.size()) * kLooks, kLooks, [&](cairo_t* cr, int k) {
        const int look = k % kLooks;
        PaintFace(cr, style, accent, size, look, false);
        SetColor(cr, Hovered(look) ? accent : style.Color("Text"), look == kDisabledLook ? 0.35 : 0.95);
        DrawGlyph(cr, glyphs[size_t(k / kLooks)], size.width, size.height);
    });
}

} // namespace ArtGen
