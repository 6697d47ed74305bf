#pragma once
// Draws the image rows of the editor's section panels: the strip of a centre-zero knob, whose
// value ring grows from the top in either direction, the focus frame laid over a knob that has
// the keyboard focus, and the toggle button's looks with their lamp.

#include "ArtPainter.h"

namespace ArtGen {

// BIPOLAR: accent, size, frames, columns; frame k shows the value k / (frames - 1), the middle
// frame (of an odd count) an empty ring.
PaintedImage PaintBipolarKnobStrip(const StyleTable& style, const ImageRow& row);
// FOCUS: size; a rounded frame in the focus colour on a clear ground, stretched over any knob.
PaintedImage PaintKnobFocusFrame(const StyleTable& style, const ImageRow& row);
// TOGGLE: accent, size; the off row and the on row of seven looks in the button's look order,
// a lamp at the left that the on row lights.
PaintedImage PaintToggleButton(const StyleTable& style, const ImageRow& row);

} // namespace ArtGen
