#pragma once
// KX::DirtyRectReach: tells the dirty rectangles that cannot meet a target before any rectangle
// arithmetic. A paint offers every part of every control each rectangle of its region (a
// received preset's region holds about a hundred), and nearly all of them lie elsewhere.

#include "KXFramework/ControlBase/Regions/PixelRect.h"
#include "KXFramework/Utilities/Storage/RectT.h"

namespace KX {

class DirtyRectReach {
public:
    // The target in the coordinates whose corner is at origin in window pixels.
    DirtyRectReach(PointT<double> origin, const RectT<double>& target) noexcept
        : m_left(origin.x + target.x - 1.0), m_top(origin.y + target.y - 1.0),
          m_right(origin.x + target.x + target.width + 1.0), m_bottom(origin.y + target.y + target.height + 1.0)
    {
    }
    // True only for a rectangle a whole pixel or more beyond the target on some side: its part of
    // the target is empty, whatever the rounding of the finer arithmetic.
    bool Misses(const PixelRect& rect) const noexcept
    {
        return rect.right <= m_left || rect.left >= m_right || rect.bottom <= m_top || rect.top >= m_bottom;
    }

private:
    double m_left, m_top, m_right, m_bottom;
};

} // namespace KX
