// Work of a control that outlasts the event that starts it (automatic scrolling, gliding, size
// animations, deferred removals) runs in the idle step. The control handles its root window's
// NID_IDLE only while at least one such piece of work holds an idle request.

#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Control/ControlAxis.h"
#include "KXFramework/ControlBase/Control/ControlClock.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "KXFramework/Notification/Notification.h"

#include <algorithm>
#include <cmath>

namespace KX {

namespace {

// Steps of speed x time are whole units, halves away from zero.
double Nearest(double value)
{
    return std::round(value);
}

// A glide keeps its release speed this long before it slows down.
constexpr int32_t kGlideHoldMs = 1000;

} // namespace

// ---------------------------------------------------------------- idle requests

HRESULT LControl::StartIdleNotifications()
{
    if (++m_idleRequests != 1)
        return S_OK;
    const HRESULT result = RegisterIdleStep();
    if (result < 0)
        m_idleRequests = 0;
    return result < 0 ? result : S_OK;
}

int32_t LControl::StopIdleNotifications()
{
    if (m_idleRequests <= 0)
        return 0;
    if (--m_idleRequests == 0)
        UnregisterIdleStep();
    return m_idleRequests;
}

// Only a tree shown in a window has an idle step to take part in; a control without its handler
// table is not initialised yet and registers once its window attaches (RegisterNotifications).
HRESULT LControl::RegisterIdleStep()
{
    const RCPtr<LRootWindow> rootWindow = GetRootWindowRef();
    if (!rootWindow || !rootWindow->GetRootControl() || !m_handlers)
        return S_FALSE;
    const RCPtr<LNotificationDistributor> distributor(rootWindow.Get());
    if (m_handlers->IsMapped(distributor.Get(), NID_IDLE))
        return S_FALSE;
    return m_handlers->RegisterNotification(&LControl::OnIdleNotification, distributor, NID_IDLE, 0);
}

void LControl::UnregisterIdleStep()
{
    const RCPtr<LRootWindow> rootWindow = GetRootWindowRef();
    if (!rootWindow || !rootWindow->GetRootControl() || !m_handlers)
        return;
    const RCPtr<LNotificationDistributor> distributor(rootWindow.Get());
    if (m_handlers->IsMapped(distributor.Get(), NID_IDLE))
        UnregisterNotification(distributor, NID_IDLE);
}

void LControl::RegisterPendingIdleSteps(LControl& control)
{
    if (control.m_idleRequests > 0)
        control.RegisterIdleStep();
    for (uint32_t index = 0; index < control.m_children.GetCount(); ++index)
        if (LControl* child = control.m_children.GetAt(index).Get())
            RegisterPendingIdleSteps(*child);
}

HRESULT LControl::RegisterNotifications()
{
    return m_idleRequests > 0 ? RegisterIdleStep() : S_OK;
}

int LControl::OnIdleNotification(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    RunIdleStep();
    return 1;
}

// ---------------------------------------------------------------- the idle step

HRESULT LControl::RunIdleStep()
{
    if (m_idleRequests <= 0)
        return S_OK;
    const RCPtr<LControl> keepAlive(this);
    const double now = ControlClock::GetTime();
    for (int32_t axis = 0; axis < 2; ++axis) {
        const double elapsed = now - m_autoScroll[axis].lastTime;
        StepAutoScroll(axis, now, elapsed);
        StepGlideDecay(axis, elapsed);
        StepSizeAnimation(axis);
    }
    FlushDeferredRemovals();
    if (m_idleRequests > 0)
        OnIdle();
    return S_OK;
}

void LControl::StepAutoScroll(int32_t axis, double now, double elapsed)
{
    AutoScroll& scroll = m_autoScroll[axis];
    if (!scroll.active)
        return;
    const double step = Nearest(elapsed * scroll.speed);
    scroll.lastTime = now;
    if (step == 0.0 || std::isnan(step))
        return;
    PointT<double> offset = m_scrollOffset;
    const double lower = std::min(scroll.minimumOffset, scroll.maximumOffset);
    const double upper = std::max(scroll.minimumOffset, scroll.maximumOffset);
    ControlAxis::Of(offset, axis) = std::clamp(ControlAxis::Of(offset, axis) + step, lower, upper);
    SetScrollOffset(offset);
    const RCPtr<LControl> target = scroll.target;
    const RCPtr<LRootWindow> rootWindow = GetRootWindowRef();
    if (!target || !rootWindow)
        return;
    const PointT<int32_t> mouse = rootWindow->GetMousePosition();
    const PointT<double> origin = target->GetRootPosition();
    target->DragMove({mouse.x - origin.x, mouse.y - origin.y});
}

// The decrement is taken over the same time as the scroll step just made, so that the glide
// slows by the decay per second of running time.
void LControl::StepGlideDecay(int32_t axis, double elapsed)
{
    if (!m_inertia[axis].active || ControlClock::GetTimeMs() - m_releaseTime <= kGlideHoldMs)
        return;
    const double decrement = Nearest(elapsed * m_inertiaDecay);
    double& speed = m_autoScroll[axis].speed;
    if (speed > 0.0 && speed > decrement)
        speed -= decrement;
    else if (speed < 0.0 && speed < -decrement)
        speed += decrement;
    else
        StopAutoScroll(axis);
}

void LControl::OnIdle() {}

} // namespace KX
