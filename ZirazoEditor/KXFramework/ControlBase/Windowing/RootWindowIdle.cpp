// The root window's idle step: queued keys, the controls waiting for a new layout, the window's
// own notification queue with NID_IDLE, and a requested end of the modal loop.

#include "KXFramework/ControlBase/Windowing/RootWindow.h"

#include "KXFramework/ControlBase/Control/Control.h"

namespace KX {

HRESULT LRootWindow::QueueLayout(LControl* control)
{
    if (!control)
        return E_INVALIDARG;
    const uint32_t count = m_pendingLayouts.GetCount();
    if (count == 0 || m_pendingLayouts.GetAt(count - 1)->Get() != control)
        m_pendingLayouts.Add(RCPtr<LControl>(control));
    return HRESULT(m_pendingLayouts.GetCount());
}

uint32_t LRootWindow::ProcessLayoutQueue(uint32_t count)
{
    uint32_t processed = 0;
    while (processed < count && m_pendingLayouts.GetCount() > 0) {
        RCPtr<LControl> control;
        m_pendingLayouts.RemoveItem(0, control);
        ++processed;
        if (control)
            control->UpdateLayout();
    }
    return processed;
}

uint32_t LRootWindow::RunPendingLayouts()
{
    return ProcessLayoutQueue(UINT32_MAX);
}

bool LRootWindow::ProcessKeyQueue(bool sendIdle)
{
    const RCPtr<LRootWindow> self(this);
    while (m_keyQueue.GetCount() > 0) {
        const RCPtr<LKeyParam> key = m_keyQueue.Dequeue();
        HideToolTip();
        if (const RCPtr<LControl> focus = m_focusControl)
            focus->OnKey(key);
    }
    const uint32_t layouts = RunPendingLayouts();
    const bool stillQueued = ProcessQueue(sendIdle);
    if (m_modalEndRequested) {
        m_modalEndRequested = 0;
        if (m_services)
            m_services->EndModal(m_modalResult);
    }
    return layouts > 0 || stillQueued;
}

} // namespace KX
