#include "ArtPainterButtonsScrollBars.h"

#include <algorithm>
#include <cmath>

namespace ArtGen {

namespace {

constexpr int kLooks = 7;

bool Focused(int look) { return look >= kFocused && look <= kFocusedPressed; }

// Each channel of a moved toward b by t.
Rgba Mix(const Rgba& a, const Rgba& b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t, a.text};
}

bool IsVertical(const StyleTable& style, const ImageRow& row)
{
    const std::string axis = style.Text(row, "axis");
    if (axis != "vertical" && axis != "horizontal")
        style.Fail(row.line, "axis=" + axis + " is neither vertical nor horizontal");
    return axis == "vertical";
}

// A push-button face. Off: raised panel grey; on: tinted with the accent and rimmed by it. Under
// the pointer it lightens, pressed it sinks, with the focus a second accent ring sits inside the
// edge, disabled it fades into the panel.
void PaintPushFace(cairo_t* cr, const StyleTable& style, const Rgba& accent, PixelSize size, int look, bool on)
{
    const double w = size.width, h = size.height;
    const double radius = std::min(4.0, h / 2);
    const Rgba raised = style.Color("PanelRaised");
    Rgba top = on ? Mix(raised, accent, 0.42) : Lighter(raised, 0.035);
    Rgba bottom = on ? Mix(raised, accent, 0.30) : raised;
    if (IsHoverLook(look)) {
        top = Lighter(top, 0.06);
        bottom = Lighter(bottom, 0.04);
    }
    if (IsPressedLook(look)) {
        top = on ? Mix(style.Color("PanelSunken"), accent, 0.30) : style.Color("PanelSunken");
        bottom = on ? Mix(style.Color("Panel"), accent, 0.36) : style.Color("Panel");
    }
    RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, radius);
    FillVertical(cr, top, bottom, 0, h);
    cairo_set_line_width(cr, 1.0);
    if (on || IsPressedLook(look))
        SetColor(cr, accent, IsHoverLook(look) || IsPressedLook(look) ? 1.0 : 0.8);
    else if (IsHoverLook(look))
        SetColor(cr, accent, 0.55);
    else
        SetColor(cr, style.Color("PanelEdge"));
    cairo_stroke(cr);
    if (!IsPressedLook(look)) {
        // The lit upper edge of a raised face.
        SetColor(cr, style.Color("White"), on ? 0.16 : 0.07);
        cairo_move_to(cr, radius, 1.5);
        cairo_line_to(cr, w - radius, 1.5);
        cairo_stroke(cr);
    }
    if (Focused(look)) {
        RoundedRect(cr, 2.5, 2.5, w - 5, h - 5, std::max(1.0, radius - 2));
        SetColor(cr, on ? style.Color("Text") : accent, on ? 0.55 : 0.75);
        cairo_stroke(cr);
    }
    if (look == kDisabled) {
        SetColor(cr, style.Color("Panel"), 0.55);
        RoundedRect(cr, 0, 0, w, h, radius);
        cairo_fill(cr);
    }
}

// The channel across its thickness: a sunken groove between two edge lines.
void PaintChannel(cairo_t* cr, const StyleTable& style, const Rgba& accent, PixelSize size, bool vertical, bool paging)
{
    const double length = vertical ? size.height : size.width;
    const double thickness = vertical ? size.width : size.height;
    auto across = [&](double from, double extent) {
        if (vertical)
            cairo_rectangle(cr, from, 0, extent, length);
        else
            cairo_rectangle(cr, 0, from, length, extent);
    };
    const Rgba groove = style.Color("PanelSunken");
    SetColor(cr, paging ? Mix(groove, accent, 0.34) : groove);
    across(0, thickness);
    cairo_fill(cr);
    // A soft shadow along the far side of the first edge, where light would not reach.
    SetColor(cr, style.Color("Black"), 0.25);
    across(1, 2);
    cairo_fill(cr);
    SetColor(cr, style.Color("PanelEdge"));
    across(0, 1);
    cairo_fill(cr);
    across(thickness - 1, 1);
    cairo_fill(cr);
}

// How far the thumb stands in from the channel's edges.
double ThumbInset(double thickness)
{
    return std::max(2.0, std::floor(thickness * 0.18));
}

// The thumb: a pill inset from the channel's edges, drawn along the frame's length; each rounded
// end takes 1 + half its girth.
void PaintThumb(cairo_t* cr, const StyleTable& style, const Rgba& accent, PixelSize size, bool vertical, int look)
{
    const double length = vertical ? size.height : size.width;
    const double thickness = vertical ? size.width : size.height;
    const double inset = ThumbInset(thickness);
    const double girth = thickness - 2 * inset;
    auto pill = [&](double grow) {
        const double x0 = 1 - grow, y0 = inset - grow, along = length - 2 + 2 * grow, across = girth + 2 * grow;
        if (vertical)
            RoundedRect(cr, y0, x0, across, along, across / 2);
        else
            RoundedRect(cr, x0, y0, along, across, across / 2);
    };
    Rgba face = Lighter(style.Color("KnobTrack"), 0.10);
    if (IsHoverLook(look))
        face = Lighter(face, 0.12);
    if (IsPressedLook(look))
        face = Mix(face, accent, 0.75);
    if (look == kDisabled)
        face = Mix(style.Color("PanelSunken"), face, 0.35);
    // A veil too faint to see over the whole frame: the pointer takes the thumb anywhere across
    // the bar, its margins beside the pill included, instead of paging the channel beneath.
    SetColor(cr, style.Color("Black"), 1.0 / 255);
    cairo_paint(cr);
    cairo_new_path(cr);
    pill(0);
    SetColor(cr, face);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.0);
    SetColor(cr, Focused(look) ? accent : style.Color("PanelEdge"), Focused(look) ? 0.9 : 0.8);
    cairo_stroke(cr);
    // A highlight along the lit side, the same all along the thumb.
    cairo_new_path(cr);
    SetColor(cr, style.Color("White"), look == kDisabled ? 0.03 : 0.12);
    const double lit = inset + 1.5;
    if (vertical) {
        cairo_move_to(cr, lit, inset + 1);
        cairo_line_to(cr, lit, length - inset - 1);
    } else {
        cairo_move_to(cr, inset + 1, lit);
        cairo_line_to(cr, length - inset - 1, lit);
    }
    cairo_stroke(cr);
}

// A step button: the channel's groove with an arrow head pointing along the axis.
void PaintStep(cairo_t* cr, const StyleTable& style, const Rgba& accent, PixelSize size, bool vertical, bool towardEnd, int look)
{
    Rgba face = style.Color("PanelSunken");
    if (IsHoverLook(look))
        face = Lighter(face, 0.05);
    if (IsPressedLook(look))
        face = Mix(face, accent, 0.25);
    SetColor(cr, face);
    cairo_rectangle(cr, 0, 0, size.width, size.height);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.0);
    SetColor(cr, Focused(look) ? accent : style.Color("PanelEdge"));
    cairo_rectangle(cr, 0.5, 0.5, size.width - 1, size.height - 1);
    cairo_stroke(cr);
    const double cx = size.width / 2.0, cy = size.height / 2.0;
    const double half = std::max(2.0, std::min(size.width, size.height) * 0.24);
    const double sign = towardEnd ? 1.0 : -1.0;
    cairo_new_path(cr);
    if (vertical) {
        cairo_move_to(cr, cx, cy + sign * half * 0.6);
        cairo_line_to(cr, cx + half, cy - sign * half * 0.6);
        cairo_line_to(cr, cx - half, cy - sign * half * 0.6);
    } else {
        cairo_move_to(cr, cx + sign * half * 0.6, cy);
        cairo_line_to(cr, cx - sign * half * 0.6, cy + half);
        cairo_line_to(cr, cx - sign * half * 0.6, cy - half);
    }
    cairo_close_path(cr);
    if (look == kDisabled)
        SetColor(cr, style.Color("TextDim"), 0.45);
    else if (IsPressedLook(look))
        SetColor(cr, accent);
    else
        SetColor(cr, IsHoverLook(look) ? style.Color("Text") : style.Color("TextDim"));
    cairo_fill(cr);
}

} // namespace

PaintedImage PaintPushButton(const StyleTable& style, const ImageRow& row)
{
    const PixelSize size = style.Size(row);
    const Rgba accent = style.Accent(row);
    return PaintFrameGrid(row, size, 2 * kLooks, kLooks, [&](cairo_t* cr, int k) {
        PaintPushFace(cr, style, accent, size, k % kLooks, k >= kLooks);
    });
}

PaintedImage PaintScrollChannel(const StyleTable& style, const ImageRow& row)
{
    const PixelSize size = style.Size(row);
    const Rgba accent = style.Accent(row);
    const bool vertical = IsVertical(style, row);
    return PaintFrameGrid(row, size, 2, 2, [&](cairo_t* cr, int k) { PaintChannel(cr, style, accent, size, vertical, k == 1); });
}

PaintedImage PaintScrollThumb(const StyleTable& style, const ImageRow& row)
{
    const PixelSize size = style.Size(row);
    const Rgba accent = style.Accent(row);
    const bool vertical = IsVertical(style, row);
    const int cap = style.Number(row, "cap");
    const int length = vertical ? size.height : size.width;
    const int thickness = vertical ? size.width : size.height;
    // The rounded ends must fit inside the caps, and a middle must be left to stretch.
    const double end = 1 + (thickness - 2 * ThumbInset(thickness)) / 2;
    if (cap * 2 >= length || cap < end)
        style.Fail(row.line, "cap=" + std::to_string(cap) + " must hold a rounded end and leave a middle");
    return PaintFrameGrid(row, size, kLooks, kLooks, [&](cairo_t* cr, int k) { PaintThumb(cr, style, accent, size, vertical, k); });
}

PaintedImage PaintScrollStep(const StyleTable& style, const ImageRow& row)
{
    const PixelSize size = style.Size(row);
    const Rgba accent = style.Accent(row);
    const bool vertical = IsVertical(style, row);
    return PaintFrameGrid(row, size, 2 * kLooks, kLooks, [&](cairo_t* cr, int k) {
        PaintStep(cr, style, accent, size, vertical, k >= kLooks, k % kLooks);
    });
}

} // namespace ArtGen
