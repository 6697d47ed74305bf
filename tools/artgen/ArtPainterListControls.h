#pragma once
// The tag filter's images: its frame in the combo box's seven states and the same seven
// signalled (something is checked), the filter icon, and a check box of three states (none,
// some, all checked), seven looks each. The popup menus' marks: the check mark and the submenu
// arrow, each plain and on a highlighted row.

#include "ArtPainter.h"

namespace ArtGen {

PaintedImage PaintFilterFrame(const StyleTable& style, const ImageRow& row);
PaintedImage PaintFilterIcon(const StyleTable& style, const ImageRow& row);
PaintedImage PaintThreeStateCheckBox(const StyleTable& style, const ImageRow& row);
PaintedImage PaintMenuMarks(const StyleTable& style, const ImageRow& row);

} // namespace ArtGen
