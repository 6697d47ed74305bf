/*
 * Paints list and menu controls as frame grids: a drop-down frame, a funnel, a three-state check
 * box and menu marks. Each callback splits its frame number into a state and a look, then layers
 * face, tint, edge and mark in that order, since later drawing covers earlier. The drop-down frame
 * has its own look order, read through the three Combo helpers, while the check box takes its
 * looks from PaintFace.
 */
#include "ArtPainterListControls.h"

#include "ArtPainterValueControls.h"

#include <algorithm>

namespace ArtGen {

namespace {

constexpr int kComboLooks = 7;
constexpr int kButtonLooks = 7;
constexpr int kCheckStates = 3;

// The combo box's look order: closed, closed focused, closed hover, closed hover focused,
// open focused, open hover focused, disabled.
bool ComboFocused(int look) { return look == 1 || look == 3 || look == 4 || look == 5; }
bool ComboHover(int look) { return look == 2 || look == 3 || look == 5; }
// The open looks are also focused ones, so an open box gets the focus edge as well.
bool ComboOpen(int look) { return look == 4 || look == 5; }

} // namespace

PaintedImage PaintFilterFrame(const StyleTable& style, const ImageRow& row)
{
    const PixelSize size = style.Size(row);
    const Rgba accent = style.Accent(row);
    // Frame 9 of the 14, for example, is in the signalled row with look 2, closed and hovered.
    return PaintFrameGrid(row, size, 2 * kComboLooks, kComboLooks, [&](cairo_t* cr, int k) {
        const bool signalled = k >= kComboLooks;
        const int look = k % kComboLooks;
        const double w = size.width - 1.0;
        const double h = size.height - 1.0;
        const double radius = std::min(4.0, h / 2);
        // Starting at half a pixel puts a 1 pixel edge exactly on the outermost pixels, so it
        // stays sharp.
        RoundedRect(cr, 0.5, 0.5, w, h, radius);
        const Rgba face = ComboOpen(look) ? style.Color("ComboFaceOpen") : style.Color("ComboFace");
        FillVertical(cr, Lighter(face, ComboHover(look) ? 0.06 : 0.02), face, 0, size.height);
        if (signalled) {
            SetColor(cr, accent, 0.22);
            // The tint lies over the face rather than replacing it, so hover and open still show,
            // and the path stays for the edge.
            cairo_fill_preserve(cr);
        }
        cairo_set_line_width(cr, ComboFocused(look) || signalled ? 1.5 : 1.0);
        if (signalled)
            SetColor(cr, accent, ComboFocused(look) || ComboHover(look) ? 1.0 : 0.8);
        else
            SetColor(cr, ComboFocused(look) ? style.Color("ComboEdgeFocus") : style.Color("ComboEdge"));
        cairo_stroke(cr);
        // The drop arrow at the right end.
        const double ax = size.width - 12.0;
        // On a 100 by 24 frame the arrow has corners (84, 10) and (92, 10) and its tip at (88,
        // 15). Its distance from the right end is fixed, so a wider frame does not move it
        // inwards.
        const double ay = size.height / 2.0 - 2.0;
        cairo_move_to(cr, ax - 4, ay);
        cairo_line_to(cr, ax + 4, ay);
        cairo_line_to(cr, ax, ay + 5);
        cairo_close_path(cr);
        SetColor(cr, signalled ? accent : style.Color("TextDim"), look == 6 ? 0.35 : 1.0);
        cairo_fill(cr);
        // The disabled look is drawn like a closed box and then half covered with the panel
        // colour, so this has to come last. The arrow is therefore faded twice.
        if (look == 6) {
            SetColor(cr, style.Color("Panel"), 0.5);
            RoundedRect(cr, 0, 0, size.width, size.height, radius);
            cairo_fill(cr);
        }
    });
}

PaintedImage PaintFilterIcon(const StyleTable& style, const ImageRow& row)
{
    const PixelSize size = style.Size(row);
    // There is a single frame, so the callback ignores its number.
    return PaintFrameGrid(row, size, 1, 1, [&](cairo_t* cr, int) {
        const double w = size.width;
        const double h = size.height;
        // A funnel: a wide mouth narrowing to a short spout.
        cairo_move_to(cr, w * 0.12, h * 0.18);
        cairo_line_to(cr, w * 0.88, h * 0.18);
        cairo_line_to(cr, w * 0.58, h * 0.52);
        cairo_line_to(cr, w * 0.58, h * 0.84);
        // The spout's left side ends higher than its right, which gives it a slanted cut.
        cairo_line_to(cr, w * 0.42, h * 0.74);
        cairo_line_to(cr, w * 0.42, h * 0.52);
        cairo_close_path(cr);
        SetColor(cr, style.Color("TextDim"));
        cairo_fill(cr);
    });
}

PaintedImage PaintThreeStateCheckBox(const StyleTable& style, const ImageRow& row)
{
    const PixelSize size = style.Size(row);
    const Rgba accent = style.Accent(row);
    // Three rows of seven make 21 frames; frame 16 is state 2, all checked, in look 2.
    return PaintFrameGrid(row, size, kCheckStates * kButtonLooks, kButtonLooks, [&](cairo_t* cr, int k) {
        const int state = k / kButtonLooks;
        const int kind = k % kButtonLooks;
        // Some and all checked share the lit face, so only the mark, a dash or a tick, tells them
        // apart.
        PaintFace(cr, style, accent, size, kind, state > 0);
        const double w = size.width;
        const double h = size.height;
        const double alpha = kind == 6 ? 0.35 : 1.0;
        SetColor(cr, state == 0 ? style.Color("TextDim") : accent, alpha);
        // The mark is 2.24 pixels thick in a 16 pixel box and never thinner than 1.5, so it stays
        // readable in small ones.
        cairo_set_line_width(cr, std::max(1.5, w * 0.14));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        if (state == 1) {
            cairo_move_to(cr, w * 0.28, h * 0.5);
            cairo_line_to(cr, w * 0.72, h * 0.5);
            cairo_stroke(cr);
        } else if (state == 2) {
            cairo_move_to(cr, w * 0.25, h * 0.52);
            cairo_line_to(cr, w * 0.43, h * 0.70);
            cairo_line_to(cr, w * 0.76, h * 0.30);
            cairo_stroke(cr);
        }
    });
}

// Four frames in a row: the check mark, the check mark on a highlighted row, the submenu arrow,
// the arrow on a highlighted row.
PaintedImage PaintMenuMarks(const StyleTable& style, const ImageRow& row)
{
    const PixelSize size = style.Size(row);
    return PaintFrameGrid(row, size, 4, 4, [&](cairo_t* cr, int k) {
        const double w = size.width;
        const double h = size.height;
        // The odd frame of each pair is the highlighted one; there the tick and the arrow use the
        // same colour.
        const bool highlighted = k % 2 == 1;
        if (k < 2) {
            SetColor(cr, style.Color(highlighted ? "MenuCheckHover" : "MenuCheck"));
            cairo_set_line_width(cr, std::max(1.5, w * 0.16));
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_move_to(cr, w * 0.18, h * 0.54);
            cairo_line_to(cr, w * 0.42, h * 0.78);
            cairo_line_to(cr, w * 0.84, h * 0.24);
            cairo_stroke(cr);
            return;
        }
        // A small triangle pointing right, centred, towards the side the submenu opens.
        SetColor(cr, style.Color(highlighted ? "MenuCheckHover" : "MenuArrow"));
        cairo_move_to(cr, w * 0.34, h * 0.22);
        cairo_line_to(cr, w * 0.72, h * 0.5);
        cairo_line_to(cr, w * 0.34, h * 0.78);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
}

} // namespace ArtGen
