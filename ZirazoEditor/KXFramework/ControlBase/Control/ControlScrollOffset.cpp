// The scroll offset of a control's content: whole units only, so that an offset that changes by
// less than a unit sends nothing, repaints nothing and moves no child.

#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"

#include <cmath>

namespace KX {

namespace {

// A coordinate that is no number keeps the current one: an offset can only be a whole number.
double WholeOr(double value, double current)
{
    return std::isfinite(value) ? std::trunc(value) : current;
}

} // namespace

HRESULT LControl::SetScrollOffset(PointT<double> offset)
{
    m_scrollInProgress = true;
    const PointT<double> whole{WholeOr(offset.x, m_scrollOffset.x), WholeOr(offset.y, m_scrollOffset.y)};
    const bool changed = whole.x != m_scrollOffset.x || whole.y != m_scrollOffset.y;
    if (changed)
        MoveContent(whole);
    m_scrollInProgress = false;
    return changed ? S_OK : S_FALSE;
}

void LControl::MoveContent(PointT<double> offset)
{
    const RCPtr<LControl> keepAlive(this);
    InvalidateWithUnclipped();
    const PointT<double> old = m_scrollOffset;
    m_scrollOffset = offset;
    for (uint32_t index = 0; index < m_children.GetCount(); ++index) {
        const RCPtr<LControl> child = m_children.GetAt(index);
        child->OnParentScrolled(old, offset);
    }
    Invalidate({0.0, 0.0, m_size.x, m_size.y}, ClipsToParent());
    ScrollRenderCache(old, offset);
    SendControlNotification(NID_SCROLL_OFFSET_CHANGE, ConstRCPtr<LRefCountedObject>());
    RefreshHoverUnderMouse();
}

// The content moved under a resting mouse: hover follows it to whatever lies there now.
void LControl::RefreshHoverUnderMouse()
{
    const RCPtr<LRootWindow> rootWindow = GetRootWindowRef();
    if (!rootWindow || !rootWindow->IsActive())
        return;
    const PointT<int32_t> mouse = rootWindow->GetMousePosition();
    const PointT<double> origin = GetRootPosition();
    const bool inside = mouse.x >= origin.x && mouse.x < origin.x + m_size.x && mouse.y >= origin.y
        && mouse.y < origin.y + m_size.y;
    if (!inside)
        return;
    PointT<int32_t> local;
    rootWindow->ControlAtPoint(mouse, local, true);
}

} // namespace KX
