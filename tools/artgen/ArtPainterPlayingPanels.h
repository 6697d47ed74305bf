#pragma once
// Draws the image rows of the playing sections: the keys of the on-screen keyboard, white and
// black, up, pressed with the mouse and lit by a note from the instrument.

#include "ArtPainter.h"

namespace ArtGen {

// KEY: accent, size, tone (white or black); the off row and the on row of seven looks in the
// button's look order. The off row is the key at rest; the on row's pressed looks are the key
// held down with the mouse, its other looks the key lit by the instrument in the accent.
PaintedImage PaintKeyboardKey(const StyleTable& style, const ImageRow& row);

} // namespace ArtGen
