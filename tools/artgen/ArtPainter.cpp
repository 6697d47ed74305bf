/*
 * Turns one row of the style table into pixels together with the manifest entry that describes
 * them. PaintImage picks a painter by the row's kind; the painter reads size and colours from the
 * table, draws on a fresh CairoImage and moves it into a PaintedImage. Kinds with several looks
 * stack or tile equal frames, and the entry records that layout. The helpers after the unnamed
 * namespace are shared with the painters for other kinds. They work on cairo's current path:
 * FillVertical keeps it while a plain fill or stroke clears it, so the order of path, fill and
 * stroke calls matters.
 */
#include "ArtPainter.h"
#include "ArtPainterValueControls.h"
#include "ArtPainterSelectors.h"
#include "ArtPainterUpDown.h"
#include "ArtPainterAboutSearch.h"
#include "ArtPainterEditorPanels.h"
#include "ArtPainterEditorPage.h"
#include "ArtPainterButtonsScrollBars.h"
#include "ArtPainterPlayingPanels.h"
#include "ArtPainterLibrarian.h"
#include "ArtPainterLibraryPacks.h"
#include "ArtPainterTopPanel.h"
#include "ArtPainterListControls.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>

namespace ArtGen {

namespace {

// PaintButtonState tests these states as bare numbers, so their order and count must change
// together with it.
constexpr int kButtonStates = 4; // normal, hover, pressed, disabled

// The entry for an image that is one frame: image size and frame size agree, in one column.
ManifestImage SingleFrame(const ImageRow& row, PixelSize size)
{
    return {row.file, size.width, size.height, size.width, size.height, 1, 1};
}

// A fine grain over the panel colour; a fixed generator keeps every build's texture the same.
PaintedImage PaintPanel(const StyleTable& style, const ImageRow& row)
{
    const PixelSize size = style.Size(row);
    CairoImage image(size.width, size.height);
    const Rgba panel = style.Color("Panel");
    // The loop below writes to the pixel memory directly, so cairo must first finish pending
    // drawing, and mark_dirty afterwards tells it that the memory has changed.
    cairo_surface_flush(image.Surface());
    unsigned char* data = cairo_image_surface_get_data(image.Surface());
    const int stride = cairo_image_surface_get_stride(image.Surface());
    uint32_t seed = 0x2545F491u;
    for (int y = 0; y < size.height; ++y) {
        auto* pixels = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < size.width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            // Takes the generator's top byte, because the low bits of such a sequence repeat
            // quickly. The remainder 0 to 4 becomes a grain of -2 to 2: a top byte of 43 leaves 3
            // and gives 1.
            const int grain = static_cast<int>((seed >> 24) % 5) - 2;
            // All three channels get the same grain, so the brightness varies but the tint hardly
            // does. The clamp keeps a very dark or bright channel from spilling into its
            // neighbour's bits.
            auto channel = [&](double v) { return static_cast<uint32_t>(std::clamp(std::lround(v * 255) + grain, 0L, 255L)); };
            pixels[x] = 0xFF000000u | channel(panel.r) << 16 | channel(panel.g) << 8 | channel(panel.b);
        }
    }
    cairo_surface_mark_dirty(image.Surface());
    return {std::move(image), SingleFrame(row, size), {}, {}};
}

// Uniform across its width, so that it stretches to any section without distortion.
PaintedImage PaintBand(const StyleTable& style, const ImageRow& row)
{
    const PixelSize size = style.Size(row);
    const Rgba accent = style.Accent(row);
    CairoImage image(size.width, size.height);
    CairoContext cr(image.Surface());
    cairo_rectangle(cr, 0, 0, size.width, size.height);
    FillVertical(cr, style.Color("PanelRaised"), style.Color("Panel"), 0, size.height);
    // FillVertical kept the full rectangle in the path; without this reset the accent glow would
    // be filled over the whole band.
    cairo_new_path(cr);
    // The glow starts below the 3-pixel accent line and is at most 8 pixels high. Its gradient is
    // fixed from 3 to 11, so a band 10 high gets 7 rows and cuts the fade short rather than
    // squeezing it.
    cairo_rectangle(cr, 0, 3, size.width, std::min(8, size.height - 3));
    FillVertical(cr, WithAlpha(accent, 0.22), WithAlpha(accent, 0.0), 3, 11);
    cairo_new_path(cr);
    SetColor(cr, accent);
    cairo_rectangle(cr, 0, 0, size.width, 3);
    cairo_fill(cr);
    SetColor(cr, style.Color("PanelEdge"));
    cairo_rectangle(cr, 0, size.height - 1, size.width, 1);
    cairo_fill(cr);
    return {std::move(image), SingleFrame(row, size), {}, {}};
}

PaintedImage PaintKnobStrip(const StyleTable& style, const ImageRow& row)
{
    return PaintKnobStripWith(style, row, PaintKnobFrame);
}

// Draws one state at the current origin: face, edge, highlight, then the veil of the disabled
// state. State 3 has the face and edge of state 0 and differs only by that veil.
void PaintButtonState(cairo_t* cr, const StyleTable& style, const Rgba& accent, PixelSize size, int state)
{
    const double w = size.width - 1.0;
    const double h = size.height - 1.0;
    const double radius = std::min(4.0, h / 2);
    const Rgba raised = style.Color("PanelRaised");
    // The half-pixel offset puts the 1-pixel edge stroke on whole pixels, which keeps it sharp.
    RoundedRect(cr, 0.5, 0.5, w, h, radius);
    if (state == 2) {
        FillVertical(cr, style.Color("PanelSunken"), style.Color("Panel"), 0, size.height);
    } else {
        const Rgba top = Lighter(raised, state == 1 ? 0.06 : 0.03);
        FillVertical(cr, top, state == 1 ? Lighter(raised, 0.02) : raised, 0, size.height);
    }
    cairo_set_line_width(cr, 1.0);
    if (state == 1 || state == 2)
        SetColor(cr, accent, state == 1 ? 0.65 : 1.0);
    else
        SetColor(cr, style.Color("PanelEdge"));
    // Strokes the same outline that FillVertical filled and kept, and clears it for the highlight.
    cairo_stroke(cr);
    // A pressed face looks sunken, so it gets no lit upper edge.
    if (state != 2) {
        SetColor(cr, style.Color("White"), 0.07);
        cairo_move_to(cr, radius, 1.5);
        cairo_line_to(cr, size.width - radius, 1.5);
        cairo_stroke(cr);
    }
    if (state == 3) {
        SetColor(cr, style.Color("Panel"), 0.55);
        // Covers the full frame rather than the half-pixel inset outline, so that the edge stroke
        // fades along with the face.
        RoundedRect(cr, 0, 0, size.width, size.height, radius);
        cairo_fill(cr);
    }
}

PaintedImage PaintButton(const StyleTable& style, const ImageRow& row)
{
    const PixelSize size = style.Size(row);
    const Rgba accent = style.Accent(row);
    CairoImage image(size.width, size.height * kButtonStates);
    CairoContext cr(image.Surface());
    for (int state = 0; state < kButtonStates; ++state) {
        cairo_save(cr);
        // The states are stacked downwards: with a row size of 80 x 24 the image is 80 x 96 and
        // the pressed state starts at y = 48. Save and restore keep the offsets from adding up.
        cairo_translate(cr, 0, state * size.height);
        PaintButtonState(cr, style, accent, size, state);
        cairo_restore(cr);
    }
    return {std::move(image), {row.file, size.width, size.height * kButtonStates, size.width, size.height, 1, kButtonStates}, {}, {}};
}

void PaintArrow(cairo_t* cr, const StyleTable& style, double hotX, double hotY)
{
    // Corner points relative to the hot spot, with the tip at 0, 0; the arrow reaches 15 pixels to
    // the right and 25 down.
    static const double kArrow[][2] = {{0, 0}, {0, 21}, {5, 16}, {9, 25}, {12, 24}, {8, 15}, {15, 15}};
    cairo_new_path(cr);
    for (const auto& point : kArrow)
        cairo_line_to(cr, hotX + point[0] + 0.5, hotY + point[1] + 0.5);
    cairo_close_path(cr);
    SetColor(cr, style.Color("White"));
    cairo_fill_preserve(cr);
    SetColor(cr, style.Color("Black"));
    cairo_set_line_width(cr, 1.0);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_stroke(cr);
}

// The drop mark: a dashed page for a move, a page with a plus for a copy.
void PaintDropMark(cairo_t* cr, const StyleTable& style, const std::string& mark, PixelSize size)
{
    // Anchors the 12 x 9 page to the lower right corner: in a 32 x 32 cursor it runs from 16.5,
    // 19.5 to 28.5, 28.5. Its outline uses the line width of 1 left by PaintArrow, which must
    // therefore run first.
    const double x = size.width - 15.5;
    const double y = size.height - 12.5;
    cairo_rectangle(cr, x, y, 12, 9);
    SetColor(cr, style.Color("White"));
    cairo_fill_preserve(cr);
    SetColor(cr, style.Color("Black"));
    const double dash[] = {2.0, 1.0};
    // A dash count of 0 turns dashing off, so a copy gets a solid outline.
    cairo_set_dash(cr, dash, mark == "move" ? 2 : 0, 0);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    if (mark == "copy") {
        cairo_move_to(cr, x + 6, y + 2);
        cairo_line_to(cr, x + 6, y + 7);
        cairo_move_to(cr, x + 3.5, y + 4.5);
        cairo_line_to(cr, x + 8.5, y + 4.5);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
}

PaintedImage PaintCursor(const StyleTable& style, const ImageRow& row)
{
    const PixelSize size = style.Size(row);
    const int hotX = style.Number(row, "hotX");
    const int hotY = style.Number(row, "hotY");
    const std::string mark = style.Text(row, "mark");
    // Checked before painting, because PaintDropMark would draw an unknown mark as a solid page
    // without a plus.
    if (mark != "move" && mark != "copy")
        style.Fail(row.line, "mark=" + mark + " is neither move nor copy");
    // The hot spot is a pixel index, so a 32-pixel width allows 0 to 31.
    if (hotX < 0 || hotY < 0 || hotX >= size.width || hotY >= size.height)
        style.Fail(row.line, "the hot spot lies outside the cursor");
    CairoImage image(size.width, size.height);
    CairoContext cr(image.Surface());
    PaintArrow(cr, style, hotX, hotY);
    PaintDropMark(cr, style, mark, size);
    return {std::move(image), SingleFrame(row, size), ManifestCursor{row.file, style.Text(row, "id"), hotX, hotY}, {}};
}

// A rounded tile with a knob whose ring carries every section's accent.
PaintedImage PaintIcon(const StyleTable& style, const ImageRow& row)
{
    const PixelSize size = style.Size(row);
    // The drawing is a square of the shorter side from the upper left corner; the measures below
    // scale with it.
    const double side = std::min(size.width, size.height);
    CairoImage image(size.width, size.height);
    CairoContext cr(image.Surface());
    RoundedRect(cr, side * 0.04, side * 0.04, side * 0.92, side * 0.92, side * 0.18);
    FillVertical(cr, style.Color("PanelRaised"), style.Color("PanelSunken"), 0, side);
    SetColor(cr, style.Color("PanelEdge"));
    cairo_set_line_width(cr, std::max(1.0, side / 64));
    cairo_stroke(cr);
    const auto& accents = style.Accents();
    const double c = side / 2;
    // Splits the three-quarter turn evenly: with six accents each gets 45 degrees.
    const double step = kRingSweep / static_cast<double>(accents.size());
    cairo_set_line_width(cr, side * 0.08);
    for (size_t i = 0; i < accents.size(); ++i) {
        Rgba accent;
        ParseRgba(accents[i].text, accent);
        SetColor(cr, accent);
        cairo_new_path(cr);
        // Trimming 0.03 radians from each end leaves gaps of 0.06. Round caps would reach about
        // 0.125 radians past each end and close them, so this ring is drawn before PaintKnobFrame
        // sets that cap style.
        cairo_arc(cr, c, c, side * 0.32, kRingStart + step * i + 0.03, kRingStart + step * (i + 1) - 0.03);
        cairo_stroke(cr);
    }
    cairo_save(cr);
    // Centres the knob frame of 0.6 side. Its own ring ends at about 0.275 side from the centre,
    // just within the accent ring, whose inner edge lies at 0.28.
    cairo_translate(cr, c - side * 0.3, c - side * 0.3);
    PaintKnobFrame(cr, style, style.Color("Text"), side * 0.6, 0.7);
    cairo_restore(cr);
    ManifestIcon icon{row.file, style.Number(row, "id")};
    return {std::move(image), SingleFrame(row, size), {}, icon};
}

} // namespace

// Here alpha scales the colour's own alpha, whereas WithAlpha replaces it: a colour at 0.5 drawn
// with 0.5 comes out at 0.25.
void SetColor(cairo_t* cr, const Rgba& c, double alpha)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alpha);
}

Rgba WithAlpha(const Rgba& c, double alpha)
{
    return {c.r, c.g, c.b, alpha, c.text};
}

// Adds a fixed step instead of scaling, so 0.20 raised by 0.06 gives 0.26 and 0.98 stops at 1.
// Alpha stays as it was.
Rgba Lighter(const Rgba& c, double amount)
{
    auto up = [&](double v) { return std::min(1.0, v + amount); };
    return {up(c.r), up(c.g), up(c.b), c.a, c.text};
}

// cairo_arc joins each corner to the previous one with a line, which draws the straight sides. The
// sub-path is added to whatever path exists, and r should not exceed half of w or h.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 1.5 * kPi);
    cairo_close_path(cr);
}

void FillVertical(cairo_t* cr, const Rgba& top, const Rgba& bottom, double y0, double y1)
{
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(gradient, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(gradient, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, gradient);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the gradient, so releasing ours is fine. The gradient
    // remains the current source, so callers set a colour before they stroke the kept path.
    cairo_pattern_destroy(gradient);
}

PaintedImage PaintKnobStripWith(const StyleTable& style, const ImageRow& row, KnobFramePainter paintFrame)
{
    const PixelSize frame = style.Size(row);
    const int frames = style.Number(row, "frames");
    const int columns = style.Number(row, "columns");
    // At least two frames are needed because the value is divided by frames - 1. With 65 frames,
    // frame 32 shows 32 / 64 = 0.5.
    if (frames < 2 || columns < 1 || columns > frames)
        style.Fail(row.line, "a knob needs frames >= 2 and 1 <= columns <= frames");
    const Rgba accent = style.Accent(row);
    return PaintFrameGrid(row, frame, frames, columns, [&](cairo_t* cr, int k) {
        paintFrame(cr, style, accent, std::min(frame.width, frame.height), k / double(frames - 1));
    });
}

void PaintKnobFrame(cairo_t* cr, const StyleTable& style, const Rgba& accent, double side, double value)
{
    const double c = side / 2;
    const double ring = side * 0.42;
    const double body = side * 0.30;
    // With y pointing down, angles grow clockwise: value 0 points to the lower left at 135
    // degrees, 0.5 straight up at 270, and 1 to the lower right at 405.
    const double angle = kRingStart + kRingSweep * value;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, side * 0.075);
    SetColor(cr, style.Color("KnobTrack"));
    cairo_new_path(cr);
    cairo_arc(cr, c, c, ring, kRingStart, kRingStart + kRingSweep);
    cairo_stroke(cr);
    SetColor(cr, accent);
    cairo_new_path(cr);
    cairo_arc(cr, c, c, ring, kRingStart, angle);
    cairo_stroke(cr);
    SetColor(cr, style.Color("PanelEdge"), 0.7);
    cairo_new_path(cr);
    // A slightly larger disc, shifted down, shows as a shadow beneath the body, which is drawn
    // over it.
    cairo_arc(cr, c, c + side * 0.02, body + side * 0.02, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_arc(cr, c, c, body, 0, 2 * kPi);
    FillVertical(cr, Lighter(style.Color("KnobBody"), 0.08), style.Color("KnobBody"), c - body, c + body);
    // Drops the body circle that FillVertical kept; otherwise the pointer's stroke would outline
    // the body too.
    cairo_new_path(cr);
    SetColor(cr, style.Color("Text"));
    cairo_set_line_width(cr, std::max(1.0, side * 0.06));
    cairo_move_to(cr, c + std::cos(angle) * body * 0.35, c + std::sin(angle) * body * 0.35);
    cairo_line_to(cr, c + std::cos(angle) * body * 0.85, c + std::sin(angle) * body * 0.85);
    cairo_stroke(cr);
}

PaintedImage PaintImage(const StyleTable& style, const ImageRow& row)
{
    using Painter = std::function<PaintedImage(const StyleTable&, const ImageRow&)>;
    // Built once, on the first call. A new kind needs an entry here, since at() throws
    // std::out_of_range for a kind that is not in the map.
    static const std::map<std::string, Painter> kPainters = {
        {"PANEL", PaintPanel}, {"BAND", PaintBand}, {"KNOB", PaintKnobStrip},
        {"BUTTON", PaintButton}, {"CURSOR", PaintCursor}, {"ICON", PaintIcon},
        // The value controls and the choosing buttons (ArtPainterValueControls.cpp).
        {"WHEEL", PaintWheelStrip}, {"THUMB", PaintSliderThumb}, {"MARKER", PaintSliderMarker},
        {"STATES", PaintStateButton}, {"TAB", PaintTabButton},
        {"UPDOWN", PaintUpDown},
        // The editor's section panels (ArtPainterEditorPanels.cpp).
        {"BIPOLAR", PaintBipolarKnobStrip}, {"FOCUS", PaintKnobFocusFrame}, {"TOGGLE", PaintToggleButton},
        // The selectors' buttons (ArtPainterSelectors.cpp).
        {"MIDICHANNEL", PaintChannelButton}, {"LED", PaintLedButton},
        // The playing sections' keys (ArtPainterPlayingPanels.cpp).
        {"KEY", PaintKeyboardKey},
        // The push button and the scroll bars' pieces (ArtPainterButtonsScrollBars.cpp).
        {"PUSH", PaintPushButton}, {"CHANNEL", PaintScrollChannel}, {"SCROLLTHUMB", PaintScrollThumb}, {"STEP", PaintScrollStep},
        // The about page and the search field (ArtPainterAboutSearch.cpp).
        {"LOGO", PaintProductLogo}, {"SEARCH", PaintSearchFrame}, {"GLASS", PaintSearchIcon},
        // The tag filter (ArtPainterListControls.cpp).
        {"FILTERFRAME", PaintFilterFrame}, {"FILTERICON", PaintFilterIcon}, {"TRISTATE", PaintThreeStateCheckBox},
        // The popup menus' check mark and submenu arrow (ArtPainterListControls.cpp).
        {"MENUMARKS", PaintMenuMarks},
        // The preset browser's star and the entry editor's toolbar (ArtPainterLibrarian.cpp).
        {"STAR", PaintFavouriteStar}, {"TOOLICON", PaintToolbarIcons},
        // The pack editor's bank slots (ArtPainterLibraryPacks.cpp).
        {"SLOTFRAME", PaintBankSlotFrame},
        // The device view's top panel (ArtPainterTopPanel.cpp).
        {"TOPBAR", PaintTopBar}, {"TOPBUTTON", PaintTopButton},
        // The preset editor page (ArtPainterEditorPage.cpp).
        {"BACKDROP", PaintPageBackdrop}, {"VEIL", PaintBlockVeil}, {"OVERLAY", PaintBlockOverlay},
    };
    return kPainters.at(row.kind)(style, row);
}

} // namespace ArtGen
