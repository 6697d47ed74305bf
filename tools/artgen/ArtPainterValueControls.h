#pragma once
// Draws the image rows of the value controls and the buttons that choose: the modulation wheel's
// strip, the slider's thumb and track markers, the multi-state button's looks and the tab
// button's looks. Seven-look strips follow the button's look order (normal, hover, pressed,
// focused, focused hover, focused pressed, disabled), one row of seven per state.

#include "ArtPainter.h"

namespace ArtGen {

// One look of a push-button face: raised, lit on hover, sunken when pressed, an accent rim with
// the focus, dimmed when disabled. kind: the look's place in its group of seven; lit: the face of
// a button that is on.
void PaintFace(cairo_t* cr, const StyleTable& style, const Rgba& accent, PixelSize size, int kind, bool lit);

// WHEEL: accent, size, frames, columns.
PaintedImage PaintWheelStrip(const StyleTable& style, const ImageRow& row);
// THUMB: accent, size; one row of seven looks.
PaintedImage PaintSliderThumb(const StyleTable& style, const ImageRow& row);
// MARKER: size; a tick that marks a track end in the skin editor (the slider hides it).
PaintedImage PaintSliderMarker(const StyleTable& style, const ImageRow& row);
// STATES: accent, size, states; one row of seven looks per state, the state shown as lit dots.
PaintedImage PaintStateButton(const StyleTable& style, const ImageRow& row);
// TAB: accent, size; the off row and the on row of seven looks.
PaintedImage PaintTabButton(const StyleTable& style, const ImageRow& row);

} // namespace ArtGen
