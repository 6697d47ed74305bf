// The root window's dirty region and its paint pass: invalidations are merged into one region
// under its lock, and a paint draws the tree for that region, then the controls that float over
// their parents, lowest zOrder first.

#include "KXFramework/ControlBase/Windowing/RootWindow.h"

#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Descriptors/LayoutDescriptor.h"
#include "KXFramework/Renderer/Renderer.h"

#include <algorithm>
#include <vector>

namespace KX {

namespace {

// Reused by every paint of every window; painting runs on the UI thread only.
RCPtrArray<LControl>& GatheringList()
{
    static RCPtrArray<LControl> list;
    return list;
}

int32_t ZOrderOf(const LControl& control)
{
    const LLayoutDescriptor* layout = control.GetLayout().Get();
    return layout ? layout->zOrder : 0;
}

bool ClipsToItsParent(const LControl& control)
{
    const LLayoutDescriptor* layout = control.GetLayout().Get();
    return !layout || layout->clip;
}

bool InsidePaint(const LRenderer& renderer)
{
    const LRenderContextInfo* context = renderer.GetCurrentContext();
    return context && !context->savedStates.empty();
}

} // namespace

void LRootWindow::Invalidate(const RectT<int32_t>& rect)
{
    const RectT<int32_t> client = GetWindowRect();
    const int64_t left = std::max<int64_t>(0, rect.x);
    const int64_t top = std::max<int64_t>(0, rect.y);
    const int64_t right = std::min<int64_t>(int64_t(rect.x) + rect.width, client.width);
    const int64_t bottom = std::min<int64_t>(int64_t(rect.y) + rect.height, client.height);
    if (right - left < 1 || bottom - top < 1)
        return;
    {
        MutexGuard guard(&m_dirtyLock);
        m_dirtyRegion.AddRect(PixelRect{int32_t(left), int32_t(top), int32_t(right), int32_t(bottom)});
    }
    if (m_services)
        m_services->InvalidateRect({int32_t(left), int32_t(top), int32_t(right - left), int32_t(bottom - top)});
}

void LRootWindow::InvalidateAll()
{
    const RectT<int32_t> client = GetWindowRect();
    Invalidate({0, 0, client.width, client.height});
}

void LRootWindow::TakeDirtyRegion(RectList& region)
{
    if (m_fullRedraw) {
        m_fullRedraw = false;
        InvalidateAll();
    }
    MutexGuard guard(&m_dirtyLock);
    region.Clear();
    region.AppendCopy(m_dirtyRegion);
    m_dirtyRegion.Clear();
}

HRESULT LRootWindow::Paint(const RectList& region)
{
    if (!m_rootControl || region.IsEmpty() || !m_renderer)
        return S_FALSE;
    if (InsidePaint(*m_renderer)) {
        // A paint of this renderer is under way: draw nothing now, everything at the next paint.
        if (m_services)
            m_services->InvalidateAll();
        return S_FALSE;
    }
    PixelRect bounds;
    region.GetBounds(bounds);
    const RectT<double> root = m_rootControl->GetRect();
    const double left = std::max(root.x, double(bounds.left));
    const double top = std::max(root.y, double(bounds.top));
    const double right = std::min(root.x + root.width, double(bounds.right));
    const double bottom = std::min(root.y + root.height, double(bounds.bottom));
    const RectT<int32_t> client = GetWindowRect();
    const RCPtr<LControl> rootControl = m_rootControl;
    m_renderer->PushClipStencil({0.0, 0.0, double(client.width), double(client.height)},
        {left, top, std::max(0.0, right - left), std::max(0.0, bottom - top)}, ConstRCPtr<LStencil>(), false);
    // A root control whose layout does not clip is drawn in the pass of such controls.
    PaintTree(*rootControl, region, !ClipsToItsParent(*rootControl));
    m_renderer->PopClip();
    return S_OK;
}

void LRootWindow::PaintTree(LControl& control, const RectList& region, bool unclippedPass)
{
    if (!m_renderer)
        return;
    RCPtrArray<LControl>& list = GatheringList();
    list.RemoveAll();
    control.Paint(*m_renderer, region, &list, unclippedPass);
    // Painting a gathered control gathers again into the same list: work on a copy.
    RCPtrArray<LControl> gathered(list);
    list.RemoveAll();
    PaintGathered(gathered, region);
}

void LRootWindow::PaintGathered(RCPtrArray<LControl>& gathered, const RectList& region)
{
    std::vector<RCPtr<LControl>> order;
    order.reserve(gathered.GetCount());
    for (uint32_t index = 0; index < gathered.GetCount(); ++index)
        order.push_back(*gathered.GetAt(index));
    std::stable_sort(order.begin(), order.end(),
        [](const RCPtr<LControl>& a, const RCPtr<LControl>& b) { return ZOrderOf(*a) < ZOrderOf(*b); });
    for (const RCPtr<LControl>& control : order) {
        const LControl* parent = control->GetParent();
        if (!parent)
            continue;
        // The control places itself in its parent's coordinates: the origin goes to the parent's
        // corner on the window, the clip to the control's own rectangle there.
        const PointT<int32_t> origin = parent->GetRootPosition().Round();
        const PointT<double> at = control->GetPositionInParent();
        const PointT<double> size = control->GetSize();
        const RectT<int32_t> client = GetWindowRect();
        m_renderer->PushClipStencil({double(origin.x), double(origin.y), double(client.width), double(client.height)},
            {at.x, at.y, size.x, size.y}, ConstRCPtr<LStencil>(), false);
        if (const LRenderContextInfo* context = m_renderer->GetCurrentContext()) {
            // A floating control does not inherit the alpha or the stencil of where it was met;
            // its own opacity is multiplied in by its paint.
            RenderState& state = const_cast<LRenderContextInfo*>(context)->state;
            state.opacity = 1.0f;
            state.stencilSet = false;
            state.stencil = ConstRCPtr<LStencil>();
        }
        PaintTree(*control, region, true);
        m_renderer->PopClip();
    }
}

} // namespace KX
