#pragma once
// Draws the push button's fourteen looks and the pieces of the scroll bars. Seven-look groups
// follow the button's look order (normal, hover, pressed, focused, focused hover, focused
// pressed, disabled); a push button has its off group on the first row and its on group on the
// second. Scroll-bar pieces are drawn for one axis (axis=vertical or axis=horizontal) and stay
// the same along it, so that the descriptor can stretch them to any length.

#include "ArtPainter.h"

namespace ArtGen {

// PUSH: accent, size; the off row and the on row of seven looks.
PaintedImage PaintPushButton(const StyleTable& style, const ImageRow& row);
// CHANNEL: accent, size, axis; the channel's normal look, then its paging look.
PaintedImage PaintScrollChannel(const StyleTable& style, const ImageRow& row);
// SCROLLTHUMB: accent, size, axis; seven looks of a pill whose rounded ends take cap= pixels.
PaintedImage PaintScrollThumb(const StyleTable& style, const ImageRow& row);
// STEP: accent, size, axis; the seven looks of the button toward the start (dec), then the
// seven of the button toward the end (inc), one row each.
PaintedImage PaintScrollStep(const StyleTable& style, const ImageRow& row);

} // namespace ArtGen
