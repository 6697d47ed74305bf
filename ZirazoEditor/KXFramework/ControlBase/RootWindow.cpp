/*
 * Answers the control tree's requests from the window's own members. Invalidated rectangles are
 * cut to the client area and gathered in a dirty region, which TakeDirtyRegion hands over and
 * empties under the same lock. Layout requests wait in a list until RunPendingLayouts works
 * through them. Hit tests are passed on to the root control.
 */
#include "KXFramework/ControlBase/RootWindow.h"

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/ControlBase/Control.h"

#include <algorithm>

namespace KX {

LRootWindow::~LRootWindow() = default;

double LRootWindow::GetScaleFactor() const
{
    const LFrameworkApp* app = LFrameworkApp::GetFrameworkApp();
    const double appScale = app ? app->GetUIScale() : 1.0;
    // This is the mean of the two DPI values over 96: 144 on both axes gives 288 / 192 = 1.5.
    return appScale * m_windowScale * m_extraScale * (m_dpiX + m_dpiY) / 192.0;
}

HRESULT LRootWindow::SetWindowRect(const RectT<int32_t>& rect)
{
    if (rect.x == m_windowRect.x && rect.y == m_windowRect.y && rect.width == m_windowRect.width
        && rect.height == m_windowRect.height)
        return S_FALSE;
    m_windowRect = rect;
    if (m_rootControl) {
        const LLayoutDescriptor* layout = m_rootControl->GetLayout().Get();
        // A pure move invalidates too. A root control without a layout is treated as one that
        // clips.
        m_rootControl->Invalidate({0.0, 0.0, double(rect.width), double(rect.height)}, !layout || layout->clip);
    }
    return S_OK;
}

PointT<int32_t> LRootWindow::ClientToScreen(PointT<int32_t> point) const
{
    return {point.x + m_windowRect.x, point.y + m_windowRect.y};
}

void LRootWindow::SetTitle(const StringT<char16_t, char>& title)
{
    m_title = title;
}

void LRootWindow::Invalidate(const RectT<int32_t>& rect)
{
    const RectT<int32_t> client = GetWindowRect();
    const int64_t left = std::max<int64_t>(0, rect.x);
    const int64_t top = std::max<int64_t>(0, rect.y);
    // The 64-bit sum keeps a large x plus width from overflowing; x -10 with width 30 leaves 0 to
    // 20.
    const int64_t right = std::min<int64_t>(int64_t(rect.x) + rect.width, client.width);
    const int64_t bottom = std::min<int64_t>(int64_t(rect.y) + rect.height, client.height);
    if (right - left < 1 || bottom - top < 1)
        return;
    MutexGuard guard(&m_dirtyLock);
    m_dirtyRegion.AddRect(PixelRect{int32_t(left), int32_t(top), int32_t(right), int32_t(bottom)});
}

void LRootWindow::TakeDirtyRegion(RectList& region)
{
    // One lock covers both copy and clear, so a rectangle invalidated in between cannot be lost.
    MutexGuard guard(&m_dirtyLock);
    region.Clear();
    region.AppendCopy(m_dirtyRegion);
    m_dirtyRegion.Clear();
}

HRESULT LRootWindow::QueueLayout(LControl* control)
{
    if (!control)
        return E_INVALIDARG;
    const uint32_t count = m_pendingLayouts.GetCount();
    // Only the last entry is compared: A, A queues one layout, but A, B, A queues three.
    if (count == 0 || m_pendingLayouts.GetAt(count - 1)->Get() != control)
        m_pendingLayouts.Add(RCPtr<LControl>(control));
    return HRESULT(m_pendingLayouts.GetCount());
}

uint32_t LRootWindow::RunPendingLayouts()
{
    // The list is copied and emptied first, so a layout queued during UpdateLayout waits for the
    // next run instead of changing the array being walked.
    RCPtrArray<LControl> pending(m_pendingLayouts);
    m_pendingLayouts.RemoveAll();
    for (uint32_t index = 0; index < pending.GetCount(); ++index)
        (*pending.GetAt(index))->UpdateLayout();
    return pending.GetCount();
}

RCPtr<LControl> LRootWindow::ControlAtPoint(PointT<int32_t> point, PointT<int32_t>& local, bool)
{
    local = {0, 0};
    if (!m_rootControl)
        return RCPtr<LControl>();
    const PointT<int32_t> origin = m_rootControl->GetPosition().Round();
    int32_t level = INT32_MIN;
    return m_rootControl->HitTest({point.x - origin.x, point.y - origin.y}, true, local, level);
}

HRESULT LRootWindow::ReleaseInternalReferences()
{
    m_pendingLayouts.RemoveAll();
    m_rootControl = nullptr;
    return LRefCountedObject::ReleaseInternalReferences();
}

} // namespace KX
