#pragma once
// The pack editor's images: the frame of a bank slot, off and then lit while a dragged preset
// would land on it.

#include "ArtPainter.h"

namespace ArtGen {

PaintedImage PaintBankSlotFrame(const StyleTable& style, const ImageRow& row);

} // namespace ArtGen
