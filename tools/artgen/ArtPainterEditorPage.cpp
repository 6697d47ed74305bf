/*
 * Paints three single-frame images for a page: an opaque gradient ground, a translucent veil and a
 * rounded box. Each painter takes its size from the row, draws in an inner block that ends the
 * cairo context before the image is moved out, and returns it with a one-frame manifest entry.
 */
#include "ArtPainterEditorPage.h"

namespace ArtGen {

namespace {

ManifestImage OneFrame(const ImageRow& row, PixelSize size)
{
    return {row.file, size.width, size.height, size.width, size.height, 1, 1};
}

} // namespace

PaintedImage PaintPageBackdrop(const StyleTable& style, const ImageRow& row)
{
    const PixelSize size = style.Size(row);
    const Rgba accent = style.Accent(row);
    CairoImage image(size.width, size.height);
    {
        CairoContext cr(image.Surface());
        cairo_rectangle(cr, 0, 0, size.width, size.height);
        FillVertical(cr, style.Color("Panel"), style.Color("PanelSunken"), 0, size.height);
        // FillVertical keeps the path it fills, so the page rectangle is dropped here; otherwise
        // the accent fill would cover the whole page as well as the top 3 pixels.
        cairo_new_path(cr);
        cairo_rectangle(cr, 0, 0, size.width, 3);
        SetColor(cr, accent, 0.85);
        cairo_fill(cr);
    }
    return {std::move(image), OneFrame(row, size), {}, {}};
}

PaintedImage PaintBlockVeil(const StyleTable& style, const ImageRow& row)
{
    const PixelSize size = style.Size(row);
    CairoImage image(size.width, size.height);
    {
        CairoContext cr(image.Surface());
        cairo_rectangle(cr, 0, 0, size.width, size.height);
        SetColor(cr, style.Color("PanelEdge"), 0.78);
        cairo_fill(cr);
    }
    return {std::move(image), OneFrame(row, size), {}, {}};
}

PaintedImage PaintBlockOverlay(const StyleTable& style, const ImageRow& row)
{
    const PixelSize size = style.Size(row);
    CairoImage image(size.width, size.height);
    {
        CairoContext cr(image.Surface());
        // The 1 pixel inset leaves room for the outer half of the 1.5 pixel edge, 0.75, which
        // would otherwise be clipped.
        RoundedRect(cr, 1, 1, size.width - 2, size.height - 2, 10);
        SetColor(cr, style.Color("PanelRaised"), 0.96);
        cairo_fill_preserve(cr);
        SetColor(cr, style.Color("TextDim"));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    return {std::move(image), OneFrame(row, size), {}, {}};
}

} // namespace ArtGen
