#pragma once
// The preset browser's and entry editor's images: the favourite star of a browser row (off and
// on, seven looks each) and the toolbar's icon buttons (add, remove), one row of seven looks per
// glyph.

#include "ArtPainter.h"

namespace ArtGen {

// STAR: accent, size; the off row and the on row of seven looks.
PaintedImage PaintFavouriteStar(const StyleTable& style, const ImageRow& row);
// TOOLICON: accent, size, glyphs (add and remove, joined by ","); one row of
// seven faces per glyph, the glyph drawn over each.
PaintedImage PaintToolbarIcons(const StyleTable& style, const ImageRow& row);

} // namespace ArtGen
