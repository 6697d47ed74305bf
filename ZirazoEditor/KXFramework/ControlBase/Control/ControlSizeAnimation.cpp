// A panel that grows to its maximum or shrinks to nothing a little every idle step: its size
// placement of kind Self gains or loses one unit per elapsed millisecond until the layout's limit
// stops it.

#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Control/ControlAxis.h"
#include "KXFramework/ControlBase/Control/ControlClock.h"
#include "KXFramework/ControlBase/Descriptors/LayoutDescriptor.h"

#include <algorithm>
#include <cmath>

namespace KX {

namespace {

SizePlacement& SizeOn(LLayoutDescriptor& layout, int32_t axis)
{
    return axis == 0 ? layout.xSize : layout.ySize;
}

} // namespace

// An axis that shrinks takes over the idle request of its shrinking when it turns to grow, and
// the other way round: each animation of an axis holds one request while it lasts.
HRESULT LControl::BeginGrowAnimation(int32_t axis)
{
    if (axis < 0 || axis > 1 || !m_layout)
        return E_FAIL;
    SizeAnimation& animation = m_sizeAnimation[axis];
    if (animation.growing)
        return S_FALSE;
    SizePlacement& size = SizeOn(*m_layout, axis);
    const LimitPlacement& maximum = axis == 0 ? m_layout->xMaxSize : m_layout->yMaxSize;
    if (size.reference != kSizeSelf || maximum.reference == kLimitNamed || maximum.absOffset == 0.0)
        return E_FAIL;
    size.absOffset = std::trunc(ControlAxis::Of(m_size, axis) / GetScaleFactor());
    const bool holdsRequest = animation.shrinking;
    animation.growing = true;
    animation.shrinking = false;
    animation.growStart = ControlClock::GetTimeMs();
    return holdsRequest ? S_OK : StartIdleNotifications();
}

HRESULT LControl::BeginShrinkAnimation(int32_t axis)
{
    if (axis < 0 || axis > 1 || !m_layout)
        return E_FAIL;
    SizeAnimation& animation = m_sizeAnimation[axis];
    if (animation.shrinking)
        return S_FALSE;
    SizePlacement& size = SizeOn(*m_layout, axis);
    const LimitPlacement& minimum = axis == 0 ? m_layout->xMinSize : m_layout->yMinSize;
    if (size.reference != kSizeSelf || minimum.reference != kLimitSelf)
        return E_FAIL;
    size.absOffset = std::trunc(ControlAxis::Of(m_size, axis) / GetScaleFactor());
    const bool holdsRequest = animation.growing;
    animation.shrinking = true;
    animation.growing = false;
    animation.shrinkStart = ControlClock::GetTimeMs();
    return holdsRequest ? S_OK : StartIdleNotifications();
}

// UpdateLayout answers 1 when the size did not change any more: the limit (or 0) is reached. A
// layout that fails ends the animation too, as it could never reach its end.
void LControl::StepSizeAnimation(int32_t axis)
{
    SizeAnimation& animation = m_sizeAnimation[axis];
    if (!m_layout || !(animation.growing || animation.shrinking))
        return;
    const int32_t now = ControlClock::GetTimeMs();
    int32_t& start = animation.growing ? animation.growStart : animation.shrinkStart;
    const int32_t elapsed = now - start;
    if (elapsed <= 0)
        return;
    start = now;
    double& offset = SizeOn(*m_layout, axis).absOffset;
    offset = animation.growing ? offset + elapsed : std::max(0.0, offset - elapsed);
    if (UpdateLayout() == S_OK)
        return;
    animation.growing = false;
    animation.shrinking = false;
    StopIdleNotifications();
}

} // namespace KX
