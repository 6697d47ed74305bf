#pragma once
// Draws the image rows of the about page and the librarian's search field: the product's logo,
// the search frame in its five looks and the search icon.

#include "ArtPainter.h"

namespace ArtGen {

// LOGO: accent, size; the product's mark, a wave over a rounded square in the accent.
PaintedImage PaintProductLogo(const StyleTable& style, const ImageRow& row);
// SEARCH: accent, size; the frame of the search field in five frames left to right: normal,
// hover, focused, focused hover, disabled. Each is a rounded field whose ends are as wide as the
// radius, so that the looks can stretch the middle between the two ends.
PaintedImage PaintSearchFrame(const StyleTable& style, const ImageRow& row);
// GLASS: size; the search icon, a magnifying glass in the dim text colour on a clear ground.
PaintedImage PaintSearchIcon(const StyleTable& style, const ImageRow& row);

} // namespace ArtGen
