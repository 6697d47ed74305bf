#pragma once
// One axis of a point or a rectangle, for the code that treats x and y alike (0 x, 1 y).

#include "KXFramework/Utilities/Storage/RectT.h"

namespace KX::ControlAxis {

inline double& Of(PointT<double>& point, int32_t axis)
{
    return axis == 0 ? point.x : point.y;
}

inline double Of(const PointT<double>& point, int32_t axis)
{
    return axis == 0 ? point.x : point.y;
}

inline double OriginOf(const RectT<double>& rect, int32_t axis)
{
    return axis == 0 ? rect.x : rect.y;
}

inline double ExtentOf(const RectT<double>& rect, int32_t axis)
{
    return axis == 0 ? rect.width : rect.height;
}

// The handle bit of the axis in a drag's handle bits.
inline bool Allows(int32_t handles, int32_t axis)
{
    return (handles & (1 << axis)) != 0;
}

} // namespace KX::ControlAxis
