#pragma once
// Draws one image row of the style table: the panel texture, a section band, a knob strip, a
// button's states, a drop cursor or the program's icon. The same row always gives the same pixels.

#include "ArtManifest.h"
#include "CairoImage.h"
#include "StyleTable.h"

#include <optional>

namespace ArtGen {

struct PaintedImage {
    CairoImage image;
    ManifestImage entry;
    std::optional<ManifestCursor> cursor;
    std::optional<ManifestIcon> icon;
};

PaintedImage PaintImage(const StyleTable& style, const ImageRow& row);

// One knob frame at value 0..1, drawn into a square of the given side at the current origin.
void PaintKnobFrame(cairo_t* cr, const StyleTable& style, const Rgba& accent, double side, double value);

} // namespace ArtGen
