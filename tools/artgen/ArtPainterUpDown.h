#pragma once
// The arrow buttons of a number field: the up button's four states (normal, hover, pressed,
// disabled) top to bottom, then the down button's, each frame the row's size.

#include "ArtPainter.h"

namespace ArtGen {

PaintedImage PaintUpDown(const StyleTable& style, const ImageRow& row);

} // namespace ArtGen
