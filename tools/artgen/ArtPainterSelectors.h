#pragma once
// The buttons of the selectors: the MIDI channel buttons (a face that fills with the accent
// while on, the number drawn by the look) and the LED option buttons (a lamp in a bezel). Each
// is an off row and an on row of the button's seven looks.

#include "ArtPainter.h"

namespace ArtGen {

PaintedImage PaintChannelButton(const StyleTable& style, const ImageRow& row);
PaintedImage PaintLedButton(const StyleTable& style, const ImageRow& row);

} // namespace ArtGen
