#include "ArtPainterValueControls.h"

#include <algorithm>
#include <cmath>

namespace ArtGen {

namespace {

// The look kinds of a group of seven.

bool IsFocused(int kind) { return kind >= kFocused && kind <= kFocusedPressed; }

} // namespace

void PaintFace(cairo_t* cr, const StyleTable& style, const Rgba& accent, PixelSize size, int kind, bool lit)
{
    const double w = size.width - 1.0;
    const double h = size.height - 1.0;
    const double radius = std::min(4.0, h / 2);
    const Rgba raised = lit ? Lighter(style.Color("PanelRaised"), 0.05) : style.Color("PanelRaised");
    RoundedRect(cr, 0.5, 0.5, w, h, radius);
    if (IsPressedLook(kind))
        FillVertical(cr, style.Color("PanelSunken"), style.Color("Panel"), 0, size.height);
    else
        FillVertical(cr, Lighter(raised, IsHoverLook(kind) ? 0.07 : 0.03), raised, 0, size.height);
    cairo_set_line_width(cr, IsFocused(kind) ? 1.5 : 1.0);
    if (IsFocused(kind) || IsPressedLook(kind))
        SetColor(cr, accent);
    else if (IsHoverLook(kind))
        SetColor(cr, accent, 0.6);
    else
        SetColor(cr, style.Color("PanelEdge"));
    cairo_stroke(cr);
    if (kind == kDisabled) {
        SetColor(cr, style.Color("Panel"), 0.55);
        RoundedRect(cr, 0, 0, size.width, size.height, radius);
        cairo_fill(cr);
    }
}

namespace {

// An accent lamp across the lower edge of a face; dark when off.
void PaintLamp(cairo_t* cr, const StyleTable& style, const Rgba& accent, double x, double y, double w, bool on, bool disabled)
{
    cairo_new_path(cr);
    RoundedRect(cr, x, y, w, 3, 1.5);
    if (on)
        SetColor(cr, accent, disabled ? 0.4 : 1.0);
    else
        SetColor(cr, style.Color("PanelSunken"));
    cairo_fill(cr);
}

// The wheel's slot, sunk into the panel.
void PaintWheelSlot(cairo_t* cr, const StyleTable& style, double w, double h)
{
    RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, 6);
    FillVertical(cr, style.Color("PanelSunken"), style.Color("Panel"), 0, h);
    SetColor(cr, style.Color("PanelEdge"));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// The value arc along the right edge: a flat arc bowing towards the edge, lit from the bottom up
// to the value.
void PaintWheelArc(cairo_t* cr, const StyleTable& style, const Rgba& accent, double w, double h, double value)
{
    const double arcX = w - 6;
    const double top = 14;
    const double bottom = h - 14;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 4);
    const double radius = (bottom - top) * 4;
    const double half = std::asin((bottom - top) / 2 / radius);
    const double centreX = arcX - radius;
    const double centreY = (top + bottom) / 2;
    cairo_new_path(cr);
    SetColor(cr, style.Color("KnobTrack"));
    cairo_arc(cr, centreX, centreY, radius, -half, half);
    cairo_stroke(cr);
    cairo_new_path(cr);
    SetColor(cr, accent);
    cairo_arc_negative(cr, centreX, centreY, radius, half, half - 2 * half * value);
    cairo_stroke(cr);
}

struct DrumRect {
    double x, top, w, h;
};

// The drum's body, shaded like a cylinder; the path stays for the clip of its ribs.
void ShadeWheelDrum(cairo_t* cr, const StyleTable& style, const DrumRect& drum)
{
    cairo_new_path(cr);
    RoundedRect(cr, drum.x, drum.top, drum.w, drum.h, 4);
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, drum.top, 0, drum.top + drum.h);
    const Rgba body = style.Color("KnobBody");
    const Rgba lit = Lighter(body, 0.12);
    cairo_pattern_add_color_stop_rgba(shade, 0.0, body.r * 0.5, body.g * 0.5, body.b * 0.5, 1);
    cairo_pattern_add_color_stop_rgba(shade, 0.5, lit.r, lit.g, lit.b, 1);
    cairo_pattern_add_color_stop_rgba(shade, 1.0, body.r * 0.5, body.g * 0.5, body.b * 0.5, 1);
    cairo_set_source(cr, shade);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(shade);
}

// The drum turns by a little over half a turn over the range; a rib at angle a (0 faces the
// player) stands at height sin(a) from the drum's middle. The rest mark is on the rib that faces
// the player at 0.
void PaintWheelRibs(cairo_t* cr, const StyleTable& style, const DrumRect& drum, double value)
{
    const double turn = -value * 0.6 * 2 * kPi;
    const int ribs = 24;
    for (int i = 0; i < ribs; ++i) {
        const double angle = i / double(ribs) * 2 * kPi + turn;
        if (std::cos(angle) < 0)
            continue;
        const double y = drum.top + drum.h / 2 - std::sin(angle) * drum.h / 2;
        SetColor(cr, style.Color("PanelEdge"), 0.35 + 0.5 * std::cos(angle));
        cairo_rectangle(cr, drum.x, y - 0.75, drum.w, 1.5);
        cairo_fill(cr);
    }
    if (std::cos(turn) >= 0) {
        SetColor(cr, style.Color("Text"), 0.9);
        cairo_rectangle(cr, drum.x + 3, drum.top + drum.h / 2 - std::sin(turn) * drum.h / 2 - 1.5, drum.w - 6, 3);
        cairo_fill(cr);
    }
}

// The drum: shaded, its ribs rolling with the value inside it, and its rim.
void PaintWheelDrum(cairo_t* cr, const StyleTable& style, double w, double h, double value)
{
    const DrumRect drum{8, 10, w - 30, h - 20};
    ShadeWheelDrum(cr, style, drum);
    cairo_save(cr);
    cairo_clip(cr);
    PaintWheelRibs(cr, style, drum, value);
    cairo_restore(cr);
    cairo_new_path(cr);
    RoundedRect(cr, drum.x + 0.5, drum.top + 0.5, drum.w - 1, drum.h - 1, 4);
    SetColor(cr, style.Color("PanelEdge"));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

} // namespace

// The wheel seen edge on in its slot: a drum whose ribs roll with the value, and beside it an arc
// lit in the accent from the bottom up to the value.
PaintedImage PaintWheelStrip(const StyleTable& style, const ImageRow& row)
{
    const PixelSize frame = style.Size(row);
    const int frames = style.Number(row, "frames");
    const int columns = style.Number(row, "columns");
    if (frames < 2 || columns < 1 || columns > frames)
        style.Fail(row.line, "a wheel needs frames >= 2 and 1 <= columns <= frames");
    const Rgba accent = style.Accent(row);
    const double w = frame.width;
    const double h = frame.height;
    return PaintFrameGrid(row, frame, frames, columns, [&](cairo_t* cr, int k) {
        const double value = k / double(frames - 1);
        PaintWheelSlot(cr, style, w, h);
        PaintWheelArc(cr, style, accent, w, h, value);
        PaintWheelDrum(cr, style, w, h, value);
    });
}

PaintedImage PaintSliderThumb(const StyleTable& style, const ImageRow& row)
{
    const PixelSize size = style.Size(row);
    const Rgba accent = style.Accent(row);
    return PaintFrameGrid(row, size, kLooksPerGroup, kLooksPerGroup, [&](cairo_t* cr, int kind) {
        PaintFace(cr, style, accent, size, kind, false);
        // The grip: a line across the thumb's middle.
        const bool wide = size.width >= size.height;
        SetColor(cr, style.Color("Text"), kind == kDisabled ? 0.35 : 0.9);
        if (wide)
            cairo_rectangle(cr, size.width / 2.0 - 1, 3, 2, size.height - 6);
        else
            cairo_rectangle(cr, 3, size.height / 2.0 - 1, size.width - 6, 2);
        cairo_fill(cr);
    });
}

PaintedImage PaintSliderMarker(const StyleTable& style, const ImageRow& row)
{
    const PixelSize size = style.Size(row);
    return PaintFrameGrid(row, size, 1, 1, [&](cairo_t* cr, int) {
        SetColor(cr, style.Color("TextDim"), 0.8);
        cairo_rectangle(cr, size.width / 2.0 - 0.5, 0, 1, size.height);
        cairo_fill(cr);
        cairo_rectangle(cr, 0, size.height / 2.0 - 0.5, size.width, 1);
        cairo_fill(cr);
    });
}

PaintedImage PaintStateButton(const StyleTable& style, const ImageRow& row)
{
    const PixelSize size = style.Size(row);
    const Rgba accent = style.Accent(row);
    const int states = style.Number(row, "states");
    if (states < 2 || states > 8)
        style.Fail(row.line, "a multi-state button needs 2 to 8 states");
    return PaintFrameGrid(row, size, states * kLooksPerGroup, kLooksPerGroup, [&](cairo_t* cr, int k) {
        const int state = k / kLooksPerGroup;
        const int kind = k % kLooksPerGroup;
        PaintFace(cr, style, accent, size, kind, state > 0);
        // One lamp per state, the current one lit.
        const double gap = 3;
        const double lampW = (size.width - 12 - gap * (states - 1)) / states;
        for (int s = 0; s < states; ++s)
            PaintLamp(cr, style, accent, 6 + s * (lampW + gap), size.height - 7, lampW, s == state, kind == kDisabled);
    });
}

PaintedImage PaintTabButton(const StyleTable& style, const ImageRow& row)
{
    const PixelSize size = style.Size(row);
    const Rgba accent = style.Accent(row);
    return PaintFrameGrid(row, size, 2 * kLooksPerGroup, kLooksPerGroup, [&](cairo_t* cr, int k) {
        const bool on = k >= kLooksPerGroup;
        const int kind = k % kLooksPerGroup;
        // A tab: rounded at the top, open at the bottom; the selected one joins the page.
        const double w = size.width - 1.0;
        const double h = size.height;
        cairo_new_path(cr);
        cairo_move_to(cr, 0.5, h);
        cairo_arc(cr, 5.5, 5.5, 5, kPi, 1.5 * kPi);
        cairo_arc(cr, w - 5, 5.5, 5, 1.5 * kPi, 0);
        cairo_line_to(cr, w + 0.5, h);
        const Rgba face = on ? style.Color("PanelRaised") : style.Color("Panel");
        FillVertical(cr, Lighter(face, IsHoverLook(kind) ? 0.07 : (on ? 0.04 : 0.0)), face, 0, h);
        SetColor(cr, IsFocused(kind) ? accent : style.Color("PanelEdge"), IsFocused(kind) ? 0.8 : 1.0);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        if (on || IsPressedLook(kind)) {
            SetColor(cr, accent, IsPressedLook(kind) && !on ? 0.5 : 1.0);
            cairo_rectangle(cr, 4, 1, size.width - 8, 2.5);
            cairo_fill(cr);
        }
        if (kind == kDisabled) {
            SetColor(cr, style.Color("Panel"), 0.55);
            cairo_rectangle(cr, 0, 0, size.width, size.height);
            cairo_fill(cr);
        }
    });
}

} // namespace ArtGen
