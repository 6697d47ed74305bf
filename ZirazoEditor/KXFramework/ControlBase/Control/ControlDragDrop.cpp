// Dropping a dragged control onto another: while a free drag moves, the control under the mouse
// (the dragged one and its descendants left out) is asked for a drop target; the target hears
// the drag enter, move over it, leave and drop, and the cursor says whether a drop would land.

#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Windowing/CursorNameConstants.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"

namespace KX {

// The point is the mouse in the window's client coordinates.
void LControl::TrackDropTarget(PointT<double> point)
{
    const RCPtr<LRootWindow> rootWindow = GetRootWindowRef();
    if (!rootWindow)
        return;
    const RCPtr<LControl> self(this);
    RCPtrArray<LControl> ignored;
    GetAllDescendants(ignored);
    ignored.Add(self);
    MarkIgnoredByHitTest(ignored, true);
    PointT<int32_t> local;
    const RCPtr<LControl> under = rootWindow->ControlAtPoint(point.Round(), local, false);
    MarkIgnoredByHitTest(ignored, false);
    const RCPtr<LControl> target = under ? under->FindDropTarget(self, point) : RCPtr<LControl>();
    if (target.Get() != m_drag.dropTarget.Get()) {
        LeaveDropTarget(false);
        m_drag.dropTarget = target;
        if (target) {
            ShowRootCursor(CursorNames::DropMove());
            target->OnDragEnter(self);
        }
    }
    if (target)
        target->OnDragOver(self);
    else
        ShowRootCursor(u"UI_CURSOR_NO_DROP");
}

void LControl::MarkIgnoredByHitTest(const RCPtrArray<LControl>& controls, bool ignored)
{
    for (uint32_t index = 0; index < controls.GetCount(); ++index)
        (*controls.GetAt(index))->m_ignoredByHitTest = ignored;
}

void LControl::LeaveDropTarget(bool drop)
{
    const RCPtr<LControl> target = m_drag.dropTarget;
    if (!target)
        return;
    const RCPtr<LControl> self(this);
    target->StopAutoScroll(0);
    target->StopAutoScroll(1);
    if (drop)
        target->OnDrop(self);
    target->OnDragLeave(self);
    m_drag.dropTarget = nullptr;
}

void LControl::ShowRootCursor(const WideString& name)
{
    if (const RCPtr<LRootWindow> rootWindow = GetRootWindowRef())
        rootWindow->SetCursorByName(name);
}

// ---------------------------------------------------------------- what a class answers

bool LControl::CanAcceptDrop(const RCPtr<LControl>&)
{
    return false;
}

int32_t LControl::QueryDrop(const RCPtr<LControl>&)
{
    return 0;
}

void LControl::GetDragBounds(RectT<double>&) {}

void LControl::OnDragMoved(PointT<double>) {}

void LControl::OnDragEnter(const RCPtr<LControl>&) {}

void LControl::OnDragOver(const RCPtr<LControl>&) {}

void LControl::OnDragLeave(const RCPtr<LControl>&) {}

HRESULT LControl::OnDrop(const RCPtr<LControl>&)
{
    return S_FALSE;
}

} // namespace KX
