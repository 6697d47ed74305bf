// Scrolling during and after drags: a control dragged inside its bounds scrolls its parent when
// the mouse nears the parent's visible edge, and a kinetic drag scrolls the control's own content
// with the mouse, measuring the speed it is released with so that the content glides on.

#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Control/ControlAxis.h"
#include "KXFramework/ControlBase/Control/ControlClock.h"
#include "KXFramework/ControlBase/Regions/ExtentLimits.h"

#include <algorithm>
#include <cmath>

namespace KX {

using ControlAxis::Allows;
using ControlAxis::ExtentOf;
using ControlAxis::Of;
using ControlAxis::OriginOf;

namespace {

// The band inside the parent's visible edges where a drag scrolls it, and the speed per unit
// of depth into that band.
constexpr double kEdgeMargin = 30.0;
constexpr double kEdgeSpeedPerUnit = 15.0;
// Velocities measured within this time of each other are averaged.
constexpr double kVelocityAveragingSeconds = 0.2;
// A release glides when it follows the last move this soon and is at least this fast.
constexpr int32_t kFlingReleaseMs = 100;
constexpr double kFlingMinimumSpeed = 1000.0;

} // namespace

// Origin and extent per axis of the scroll that a control allows for itself or a child.
RectT<double> LControl::GetClientInsets() const
{
    return {0.0, 0.0, kLargestExtent, kLargestExtent};
}

void LControl::GetKineticLimits(const LControl& source, int32_t axis, double& lower, double& upper) const
{
    const RectT<double> limits = source.GetClientInsets();
    lower = OriginOf(limits, axis);
    upper = lower + ExtentOf(limits, axis);
    if (upper < lower)
        std::swap(lower, upper);
}

// An empty extent of the bounds leaves that axis free.
PointT<double> LControl::LimitToDragBounds(PointT<double> delta)
{
    RectT<double> bounds;
    GetDragBounds(bounds);
    const RectT<double>& start = m_drag.startRect;
    for (int32_t axis = 0; axis < 2; ++axis) {
        if (!(ExtentOf(bounds, axis) > 0.0))
            continue;
        const double lowest = OriginOf(bounds, axis) - OriginOf(start, axis);
        const double highest = OriginOf(bounds, axis) + ExtentOf(bounds, axis) - OriginOf(start, axis) - ExtentOf(start, axis);
        Of(delta, axis) = std::max(lowest, std::min(Of(delta, axis), highest));
    }
    return delta;
}

// mouseInParent is in the parent's content coordinates, where its visible client area starts at
// its scroll offset.
void LControl::ScrollParentNearEdges(PointT<double> mouseInParent)
{
    if (!m_parent)
        return;
    LControl& parent = *m_parent;
    const RectT<double> client = parent.GetVisualPartRect(-1);
    for (int32_t axis = 0; axis < 2; ++axis) {
        if (!Allows(m_drag.handles, axis))
            continue;
        const double nearEdge = Of(parent.m_scrollOffset, axis);
        const double toFar = nearEdge + ExtentOf(client, axis) - Of(mouseInParent, axis);
        const double toNear = Of(mouseInParent, axis) - nearEdge;
        double speed = 0.0;
        if (toFar < kEdgeMargin)
            speed = (kEdgeMargin - toFar + 1.0) * kEdgeSpeedPerUnit;
        else if (toNear < kEdgeMargin)
            speed = -(kEdgeMargin - toNear + 1.0) * kEdgeSpeedPerUnit;
        if (speed == 0.0) {
            parent.StopAutoScroll(axis);
            continue;
        }
        double lower = 0.0;
        double upper = 0.0;
        GetKineticLimits(parent, axis, lower, upper);
        parent.BeginAutoScroll(axis, speed, lower, upper, RCPtr<LControl>(this));
    }
}

// Two moves within the same millisecond give no time to measure a speed over; such a sample
// keeps the velocity measured before instead of dividing by zero.
void LControl::ApplyKineticDelta(PointT<double> delta)
{
    const double elapsed = (m_lastMoveTime - m_previousMoveTime) / 1000.0;
    const LControl& limitsSource = m_parent ? *m_parent : *this;
    PointT<double> offset = m_scrollOffset;
    for (int32_t axis = 0; axis < 2; ++axis) {
        const double movement = Of(m_dragStart.lastDelta, axis) - Of(delta, axis);
        double& velocity = m_inertia[axis].velocity;
        if (elapsed > 0.0) {
            const double measured = movement / elapsed;
            velocity = velocity != 0.0 && elapsed < kVelocityAveragingSeconds ? (measured + velocity) / 2.0 : measured;
        }
        if (!Allows(m_drag.handles, axis) || movement == 0.0)
            continue;
        double lower = 0.0;
        double upper = 0.0;
        GetKineticLimits(limitsSource, axis, lower, upper);
        Of(offset, axis) = std::clamp(Of(offset, axis) + movement, lower, upper);
    }
    SetScrollOffset(offset);
}

HRESULT LControl::BeginFling()
{
    const int32_t now = ControlClock::GetTimeMs();
    m_releaseTime = now;
    if (now - m_lastMoveTime >= kFlingReleaseMs)
        return S_FALSE;
    HRESULT result = S_FALSE;
    for (int32_t axis = 0; axis < 2; ++axis) {
        const double velocity = m_inertia[axis].velocity;
        if (!Allows(m_drag.handles, axis) || !(std::fabs(velocity) >= kFlingMinimumSpeed))
            continue;
        double lower = 0.0;
        double upper = 0.0;
        GetKineticLimits(*this, axis, lower, upper);
        BeginAutoScroll(axis, velocity, lower, upper, RCPtr<LControl>());
        m_inertia[axis].active = true;
        result = S_OK;
    }
    return result;
}

} // namespace KX
