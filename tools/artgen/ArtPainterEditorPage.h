#pragma once
// Draws the image rows of the preset editor page: the page's backdrop behind the sections (one
// for the editor view, one for the sequencer view) and the overlay that covers the page while
// the instrument is not there.

#include "ArtPainter.h"

namespace ArtGen {

// BACKDROP: accent, size; a dark ground darkening downwards, with an accent rule along the top.
PaintedImage PaintPageBackdrop(const StyleTable& style, const ImageRow& row);
// VEIL: size; the translucent veil stretched over the whole page.
PaintedImage PaintBlockVeil(const StyleTable& style, const ImageRow& row);
// OVERLAY: size; the raised, rounded message box laid on the veil at its own size.
PaintedImage PaintBlockOverlay(const StyleTable& style, const ImageRow& row);

} // namespace ArtGen
