// The OS window's paint cycle: the root window's dirty region and what the OS counts as invalid
// are drawn in one frame of the renderer. A region that is exactly the whole window is drawn
// whole; otherwise only the dirty region is drawn and the renderer presents the rest from what it
// already holds.
#include "KXFramework/ControlBase/Windowing/OSWindow.h"

namespace KX {
namespace {

bool IsWholeViewport(const RectList& region, const RectT<int32_t>& viewport)
{
    const RectList::Node* first = region.GetFirst();
    return first != nullptr && first->next == nullptr && first->rect.left == viewport.x && first->rect.top == viewport.y &&
           first->rect.right == viewport.x + viewport.width && first->rect.bottom == viewport.y + viewport.height;
}

} // namespace

bool OSWindow::PaintIfInvalid()
{
    if (m_native == nullptr || !m_rootWindow || !m_renderer || !m_context)
        return false;
    RectList dirty;
    m_rootWindow->TakeDirtyRegion(dirty);
    if (dirty.IsEmpty() && m_invalid.IsEmpty())
        return false;
    RectList& region = m_context->updateRegion;
    region.Clear();
    region.AppendCopy(dirty);
    for (const RectList::Node* node = m_invalid.GetFirst(); node != nullptr; node = node->next)
        region.AddRect(node->rect);
    m_context->deviceContext = m_native;
    m_renderer->RenderStart(ConstRCPtr<LRenderContextInfo>(m_context));
    ++m_paintCount;
    m_rootWindow->Paint(IsWholeViewport(region, m_context->viewport) ? region : dirty);
    m_renderer->RenderFinish(ConstRCPtr<LRenderContextInfo>(m_context));
    m_invalid.Clear();
    region.Clear();
    m_context->deviceContext = nullptr;
    return true;
}

} // namespace KX
