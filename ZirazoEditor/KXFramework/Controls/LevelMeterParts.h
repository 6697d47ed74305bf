#pragma once
// What the level meter and the progress bar share: a part whose length on one axis shows a
// fraction, and the rounding of lengths to whole pixels.

#include "KXFramework/ControlBase/Control/Control.h"

namespace KX::MeterParts {

// Half away from zero, as every length of these controls rounds.
double Nearest(double value);

// Hides the part when the length is below one pixel; otherwise shows it with an absolute size
// of that length on the axis (size kind "self"), its position left as it is.
void ShowAtLength(LControl& part, int32_t axis, double length);

} // namespace KX::MeterParts
