// The extent that a control's children need, for sizes that refer to "Children"; it adds the
// showing look's far margin, so it is kept with the looks.
#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Regions/ExtentLimits.h"

#include <algorithm>

namespace KX {

double LControl::GetChildrenExtent(int32_t first, int32_t last, bool vertical) const
{
    if (first < 0 || last < 0 || last < first)
        return 0.0;
    const int32_t axis = vertical ? 1 : 0;
    const int32_t count = static_cast<int32_t>(GetChildCount());
    double extent = 0.0;
    for (int32_t index = std::min(last, count - 1); index >= first; --index) {
        const LControl& child = *GetChildAt(static_cast<uint32_t>(index));
        if (first != last && !child.ClipsToParent())
            continue;
        const RectT<double> rect = child.GetRect();
        PointT<double> position{rect.x, rect.y};
        if (const LControl* parent = child.GetParent())
            position = GetPositionRelativeTo(*parent, position);
        // A docked child moves with the scrolled contents; its extent is where it lies unscrolled.
        if (child.IsDocked(axis))
            position = {position.x - m_scrollOffset.x, position.y - m_scrollOffset.y};
        extent = std::max(extent, vertical ? position.y + rect.height : position.x + rect.width);
    }
    if (extent <= kEmptyExtent)
        return 0.0;
    const RectT<double> client = GetVisualPartRect(-1);
    const double farMargin = vertical ? m_size.y - client.height - client.y : m_size.x - client.width - client.x;
    return extent + farMargin;
}

} // namespace KX
