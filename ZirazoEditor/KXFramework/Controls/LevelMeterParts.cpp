/*
 * Rounds lengths and turns a length into a part's visibility and size along one axis.
 */
#include "KXFramework/Controls/LevelMeterParts.h"

#include "KXFramework/ControlBase/Descriptors/LayoutDescriptor.h"

#include <cmath>

namespace KX {

namespace MeterParts {

double Nearest(double value)
{
    return std::round(value);
}

void ShowAtLength(LControl& part, int32_t axis, double length)
{
    if (length < 1.0) {
        part.SetVisible(false);
        return;
    }
    part.SetVisible(true);
    PositionPlacement position;
    SizePlacement size;
    // SetPlacement takes position and size together, so the current position is read first;
    // without it the part keeps its old size.
    if (part.GetPlacement(axis, position, size) != S_OK)
        return;
    size = SizePlacement{kSizeSelf, LControl::Text(), 0.0f, length};
    part.SetPlacement(axis, position, size);
}

} // namespace MeterParts
} // namespace KX
