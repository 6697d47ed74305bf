#pragma once
// Draws the image rows of the device view's top panel: the bar behind the preset name, menu and
// mode buttons, and the top panel's buttons with their glyphs.

#include "ArtPainter.h"

namespace ArtGen {

// TOPBAR: accent, size; a raised strip with an accent line along its lower edge, stretched
// across the window.
PaintedImage PaintTopBar(const StyleTable& style, const ImageRow& row);
// TOPBUTTON: accent, size, glyph; the off row and the on row of seven looks in the button's look
// order, the on row lit with the accent. glyph: settings (a gear), help (a question mark), prev
// and next (arrows), none (a plain face for a text).
PaintedImage PaintTopButton(const StyleTable& style, const ImageRow& row);

} // namespace ArtGen
