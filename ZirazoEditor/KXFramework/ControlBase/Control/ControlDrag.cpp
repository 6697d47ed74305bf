// Interactive drags of a control: moved freely and dropped onto another control (mode 1), moved
// inside its drag bounds while the parent scrolls near its edges (mode 3), or scrolling its own
// content kinetically (mode 6). A class chooses the mode from its OnConditionsChanged hook; the
// conditions start and end the drag, and every mouse move in between is one DragMove.

#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Control/ControlAxis.h"
#include "KXFramework/ControlBase/Descriptors/LayoutDescriptor.h"

namespace KX {

using ControlAxis::Allows;
using ControlAxis::Of;

HRESULT LControl::BeginDrag(int32_t mode, int32_t handles)
{
    m_drag.mode = mode;
    m_drag.handles = handles;
    return S_OK;
}

HRESULT LControl::BeginDragOperation()
{
    if (m_drag.mode == kDragNone)
        return S_FALSE;
    m_dragStart.lastDelta = {0.0, 0.0};
    m_drag.startRect = GetRect();
    if (m_drag.mode == kDragAndDrop) {
        m_drag.dropTarget = nullptr;
        m_drag.savedClip = ClipsToParent();
        SetClip(false);
        DockForMove();
    }
    StoreDragStartValues();
    return S_OK;
}

HRESULT LControl::ApplyDragDelta()
{
    m_drag.pressPosition.x += m_dragStart.lastDelta.x;
    m_drag.pressPosition.y += m_dragStart.lastDelta.y;
    m_dragStart.lastDelta = {0.0, 0.0};
    m_drag.startRect = GetRect();
    StoreDragStartValues();
    return S_OK;
}

void LControl::StoreDragStartValues()
{
    m_dragStart.size = m_size;
    m_dragStart.parentScroll = m_parent ? m_parent->m_scrollOffset : PointT<double>();
    for (int32_t axis = 0; axis < 2; ++axis) {
        PositionPlacement position;
        SizePlacement size;
        if (GetPlacement(axis, position, size) != S_OK)
            continue;
        m_dragStart.offsets[2 * axis] = position.absOffset;
        m_dragStart.offsets[2 * axis + 1] = size.absOffset;
    }
}

// The move param's point is in the control's coordinates where it was before this step; the
// press position is in the parent's.
HRESULT LControl::DragMove(PointT<double> move)
{
    const RCPtr<LControl> keepAlive(this);
    m_dragStart.inDragMove = true;
    const PointT<double> mouse{m_position.x + move.x, m_position.y + move.y};
    const PointT<double> origin = GetRootPosition();
    const PointT<double> mouseInWindow{origin.x + move.x, origin.y + move.y};
    PointT<double> delta{mouse.x - m_drag.pressPosition.x, mouse.y - m_drag.pressPosition.y};
    if (m_drag.mode == kDragWithinBounds) {
        delta = LimitToDragBounds(delta);
        ScrollParentNearEdges(mouse);
    }
    if (m_drag.mode == kDragAndDrop || m_drag.mode == kDragWithinBounds)
        ApplyPlacementDelta(delta);
    else if (m_drag.mode == kDragKineticScroll)
        ApplyKineticDelta(delta);
    m_dragStart.lastDelta = delta;
    if (m_drag.mode == kDragAndDrop)
        TrackDropTarget(mouseInWindow);
    OnDragMoved(move);
    m_dragStart.inDragMove = false;
    return S_OK;
}

// A docked position does not follow the parent's scroll, so the scroll made since the start is
// taken back out of the mouse's travel.
void LControl::ApplyPlacementDelta(PointT<double> delta)
{
    const PointT<double> parentScroll = m_parent ? m_parent->m_scrollOffset : PointT<double>();
    for (int32_t axis = 0; axis < 2; ++axis) {
        PositionPlacement position;
        SizePlacement size;
        if (!Allows(m_drag.handles, axis) || GetPlacement(axis, position, size) != S_OK)
            continue;
        double offset = m_dragStart.offsets[2 * axis] + Of(delta, axis);
        if (IsDocked(axis))
            offset -= Of(parentScroll, axis) - Of(m_dragStart.parentScroll, axis);
        position.absOffset = offset;
        SetPlacement(axis, position, size);
    }
}

HRESULT LControl::EndDrag()
{
    if (m_drag.mode == kDragNone)
        return S_FALSE;
    const RCPtr<LControl> keepAlive(this);
    if (m_drag.mode == kDragAndDrop) {
        ShowRootCursor(u"UI_CURSOR_ARROW");
        if (m_drag.savedClip)
            SetClip(true);
        UndockAfterMove();
        LeaveDropTarget(true);
        return S_OK;
    }
    if (m_parent) {
        m_parent->StopAutoScroll(0);
        m_parent->StopAutoScroll(1);
    }
    UpdateRenderCache();
    return S_OK;
}

// A control moved freely stays where the mouse puts it on the screen while the content under it
// scrolls: its free axes are docked for the drag, at the place they show.
void LControl::DockForMove()
{
    if (!m_layout)
        return;
    const PointT<double> parentScroll = m_parent ? m_parent->m_scrollOffset : PointT<double>();
    for (int32_t axis = 0; axis < 2; ++axis) {
        m_dragStart.madeDocked[axis] = false;
        PositionPlacement position;
        SizePlacement size;
        if (IsDocked(axis) || GetPlacement(axis, position, size) != S_OK)
            continue;
        m_dragStart.madeDocked[axis] = true;
        (axis == 0 ? m_layout->xDocked : m_layout->yDocked) = true;
        position.absOffset = Of(m_position, axis) - Of(parentScroll, axis);
        SetPlacement(axis, position, size);
    }
    if (m_parent && (m_dragStart.madeDocked[0] || m_dragStart.madeDocked[1]))
        m_parent->m_children.MarkChanged();
}

void LControl::UndockAfterMove()
{
    if (!m_layout)
        return;
    const PointT<double> parentScroll = m_parent ? m_parent->m_scrollOffset : PointT<double>();
    const bool changed = m_dragStart.madeDocked[0] || m_dragStart.madeDocked[1];
    for (int32_t axis = 0; axis < 2; ++axis) {
        PositionPlacement position;
        SizePlacement size;
        if (!m_dragStart.madeDocked[axis] || GetPlacement(axis, position, size) != S_OK)
            continue;
        m_dragStart.madeDocked[axis] = false;
        (axis == 0 ? m_layout->xDocked : m_layout->yDocked) = false;
        position.absOffset += Of(parentScroll, axis);
        SetPlacement(axis, position, size);
    }
    if (m_parent && changed)
        m_parent->m_children.MarkChanged();
}

PointT<double> LControl::GetDragOffset() const noexcept
{
    return m_dragStart.lastDelta;
}

} // namespace KX
