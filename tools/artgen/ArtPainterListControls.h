#pragma once
// The tag filter's images: its frame in the combo box's seven states and the same seven
// signalled (something is checked), the filter icon, and a check box of three states (none,
// some, all checked), seven looks each.

#include "ArtPainter.h"

namespace ArtGen {

PaintedImage PaintFilterFrame(const StyleTable& style, const ImageRow& row);
PaintedImage PaintFilterIcon(const StyleTable& style, const ImageRow& row);
PaintedImage PaintThreeStateCheckBox(const StyleTable& style, const ImageRow& row);

} // namespace ArtGen
