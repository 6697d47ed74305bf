// Closing a control, and removing a child that may be in the middle of handling its own event:
// the child is hidden at once and closed from the parent's next idle step.

#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"

namespace KX {

HRESULT LControl::RemoveChildControl(const RCPtr<LControl>& child)
{
    if (!child || child->m_parent.Get() != this)
        return E_INVALIDARG;
    for (uint32_t index = 0; index < m_deferredRemovals.GetCount(); ++index)
        if (m_deferredRemovals.GetAt(index)->Get() == child.Get())
            return S_FALSE;
    if (child->m_capture)
        child->OnCaptureLost();
    child->SetVisible(false);
    const bool first = m_deferredRemovals.GetCount() == 0;
    m_deferredRemovals.Add(child);
    if (first)
        StartIdleNotifications();
    return S_OK;
}

// Children removed while the flush runs wait for the next one; the list's idle request goes
// only with an emptied list, never for a flush that found nothing.
void LControl::FlushDeferredRemovals()
{
    const uint32_t count = m_deferredRemovals.GetCount();
    if (count == 0)
        return;
    const RCPtr<LControl> keepAlive(this);
    for (uint32_t done = 0; done < count && m_deferredRemovals.GetCount() > 0; ++done) {
        const RCPtr<LControl> child = *m_deferredRemovals.GetAt(0);
        if (child)
            child->Close();
        RCPtr<LControl> removed;
        m_deferredRemovals.RemoveItem(0, removed);
    }
    if (m_deferredRemovals.GetCount() == 0)
        StopIdleNotifications();
}

HRESULT LControl::Close()
{
    const RCPtr<LControl> keepAlive(this);
    if (!m_parent)
        NotifyClosing();
    SetVisible(false);
    SetClip(true);
    if (m_capture)
        OnCaptureLost();
    ShowToolTip(false);
    FlushDeferredRemovals();
    while (m_idleRequests > 0)
        StopIdleNotifications();
    if (m_parent)
        return AttachToParent(RCPtr<LControl>());
    m_rootWindow = nullptr;
    return S_OK;
}

} // namespace KX
