/*
 * Paints a two-frame strip of a rounded slot, plain and lit. Both frames share one outline and a
 * gradient face; the lit one adds an accent tint and a thicker accent edge.
 */
#include "ArtPainterLibraryPacks.h"

#include <algorithm>

namespace ArtGen {

PaintedImage PaintBankSlotFrame(const StyleTable& style, const ImageRow& row)
{
    const PixelSize size = style.Size(row);
    const Rgba accent = style.Accent(row);
    return PaintFrameGrid(row, size, 2, 2, [&](cairo_t* cr, int k) {
        const bool lit = k == 1;
        // Low slots get a smaller corner: 4 pixels at height 12, the full 6 from height 18.
        const double radius = std::min(6.0, size.height / 3.0);
        RoundedRect(cr, 1.0, 1.0, size.width - 2.0, size.height - 2.0, radius);
        const Rgba face = style.Color("PanelRaised");
        FillVertical(cr, Lighter(face, lit ? 0.08 : 0.03), face, 0, size.height);
        if (lit) {
            SetColor(cr, accent, 0.26);
            cairo_fill_preserve(cr);
        }
        cairo_set_line_width(cr, lit ? 2.0 : 1.0);
        if (lit)
            SetColor(cr, accent);
        else
            SetColor(cr, style.Color("KnobTrack"));
        cairo_stroke(cr);
    });
}

} // namespace ArtGen
