// How a dirty rectangle travels from a control to its root window, cut by every ancestor that
// clips; the controls that draw outside their parents; what follows a change of a control's
// rectangle; and the re-layout requests that children make of their parents.

#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Descriptors/LayoutDescriptor.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "KXFramework/ControlBase/Regions/ExtentLimits.h"

#include <algorithm>
#include <cmath>

namespace KX {

namespace {

// The overlap of a and b; its width or height is not above 2^-52 when they do not overlap.
RectT<double> Cut(const RectT<double>& a, const RectT<double>& b)
{
    const double left = std::max(a.x, b.x);
    const double top = std::max(a.y, b.y);
    // Spans 0 to 10 and 6 to 20 give left 6 and width 4; spans 0 to 10 and 15 to 20 give width -5,
    // which IsEmptyCut reports as empty.
    return {left, top, std::min(a.x + a.width, b.x + b.width) - left, std::min(a.y + a.height, b.y + b.height) - top};
}

bool IsEmptyCut(const RectT<double>& rect)
{
    // Written as negated comparisons so that a NaN extent also counts as empty.
    return !(rect.width > kEmptyExtent) || !(rect.height > kEmptyExtent);
}

RectT<double> Moved(const RectT<double>& rect, PointT<double> by)
{
    return {rect.x + by.x, rect.y + by.y, rect.width, rect.height};
}

PointT<int32_t> WholeUnits(PointT<double> size)
{
    return size.Round();
}

// The list that gathers unclipped controls for one invalidation; the UI thread's alone.
RCPtrArray<LControl>& ScratchList()
{
    // Allocated once and never freed, so no destructor runs at program exit. Whoever fills the
    // list must empty it again, as it also holds references to the controls.
    static RCPtrArray<LControl>* list = new RCPtrArray<LControl>();
    return *list;
}

} // namespace

// ---------------------------------------------------------------- positions

PointT<double> LControl::GetPositionInParent() const
{
    if (!m_parent)
        return m_position;
    const RectT<double> client = m_parent->GetVisualPartRect(-1);
    // m_position is in the parent's scrolled content; this gives the place in the parent's own
    // rectangle. Position 100, scroll 30 and client x 4 give 74.
    return {m_position.x - m_parent->m_scrollOffset.x + client.x, m_position.y - m_parent->m_scrollOffset.y + client.y};
}

// ---------------------------------------------------------------- invalidation

HRESULT LControl::Invalidate(const RectT<double>& rect, bool clip)
{
    // InvalidateInParent refuses a control that is not displayed; its root position is not needed.
    if (!IsDisplayed(false))
        return S_FALSE;
    // One unit more on each side, so that rounding to whole units at the window cannot shave off
    // an edge: 0 to 10 becomes -1 to 11.
    const RectT<double> grown{rect.x - 1.0, rect.y - 1.0, rect.width + 2.0, rect.height + 2.0};
    PointT<double> rootPosition = GetPositionInParent();
    if (m_parent) {
        const PointT<double> parentRoot = m_parent->GetRootPosition();
        rootPosition = {rootPosition.x + parentRoot.x, rootPosition.y + parentRoot.y};
    }
    return InvalidateInParent(Moved(grown, rootPosition), clip, grown);
}

// Climbs to the root with two rectangles: rootRect stays as it was in root coordinates, while
// localRect is cut and moved into the next parent's coordinates at each level. A hidden ancestor
// or an empty cut ends the climb with S_FALSE, and the window is not told.
HRESULT LControl::InvalidateInParent(const RectT<double>& rootRect, bool clip, const RectT<double>& localRect)
{
    if (!IsDisplayed(false))
        return S_FALSE;
    RectT<double> local = localRect;
    if (clip && ClipsToParent()) {
        RectT<double> area{0.0, 0.0, m_size.x, m_size.y};
        if (m_parent) {
            const PointT<double> inParent = GetPositionInParent();
            // The parent's whole rectangle, not just its client area, seen from this control: at
            // 30 in a parent 100 wide it runs from -30 to 70.
            area = {-inParent.x, -inParent.y, m_parent->m_size.x, m_parent->m_size.y};
        } else if (m_rootWindow) {
            const RectT<int32_t> client = m_rootWindow->GetWindowRect();
            area = {-m_position.x, -m_position.y, double(client.width), double(client.height)};
        }
        local = Cut(local, area);
        if (IsEmptyCut(local))
            return S_FALSE;
    } else {
        // From a control its parent does not clip, no ancestor cuts the rectangle again.
        clip = false;
    }
    if (m_parent)
        return m_parent->InvalidateInParent(rootRect, clip, Moved(local, GetPositionInParent()));
    if (!m_rootWindow)
        return S_OK;
    // If every level clipped, only the part that survived the cuts is passed on. Once clip has
    // been turned off, the cuts made so far are dropped and the whole rootRect goes to the window.
    m_rootWindow->Invalidate((clip ? Cut(rootRect, local) : rootRect).Round());
    return S_OK;
}

// Adds a floating control before its descendants, with siblings in paint order, and returns how
// many were added.
uint32_t LControl::CollectUnclipped(RCPtrArray<LControl>& list, bool displayedOnly, bool addSelf) const
{
    uint32_t added = 0;
    if (addSelf && !ClipsToParent()) {
        list.Add(RCPtr<LControl>(const_cast<LControl*>(this)));
        ++added;
    }
    for (uint32_t index = 0; index < m_children.GetCount(); ++index) {
        const LControl& child = *m_children.GetAt(index, kPaintOrder);
        if (displayedOnly && !child.IsDisplayed(false))
            continue;
        // The count of unclipped descendants spares a walk through branches without any. A clipped
        // child that has some is entered, but does not add itself.
        if (child.ClipsToParent() && child.m_unclippedDescendants <= 0)
            continue;
        added += child.CollectUnclipped(list, displayedOnly, true);
    }
    return added;
}

void LControl::InvalidateWithUnclipped()
{
    // With nothing floating below, only a control that floats itself has work here; for a clipped
    // one this does nothing.
    if (m_unclippedDescendants <= 0) {
        if (!ClipsToParent())
            Invalidate({0.0, 0.0, m_size.x, m_size.y}, false);
        return;
    }
    // The list is shared, so nothing called before RemoveAll may enter this method again: it would
    // add to, and then empty, the list being walked.
    RCPtrArray<LControl>& gathered = ScratchList();
    CollectUnclipped(gathered, true, true);
    for (uint32_t index = gathered.GetCount(); index-- > 0;) {
        LControl& control = **gathered.GetAt(index);
        // Only unclipped controls were gathered, so clip is false here and each rectangle reaches
        // the window uncut.
        control.Invalidate({0.0, 0.0, control.m_size.x, control.m_size.y}, control.ClipsToParent());
    }
    gathered.RemoveAll();
}

// ---------------------------------------------------------------- rectangle changes

HRESULT LControl::SetPositionAndSize(PointT<double> position, PointT<double> size)
{
    if (position.x == m_position.x && position.y == m_position.y && size.x == m_size.x && size.y == m_size.y)
        return S_FALSE;
    GetActiveLookRect();
    // A size change below the tolerance is still stored, but the children are not laid out for it.
    const bool resized = std::fabs(size.x - m_size.x) >= kExtentTolerance || std::fabs(size.y - m_size.y) >= kExtentTolerance;
    // Called before the change to repaint the area being left, and again after it for the new one;
    // either call alone would leave stale pixels when the control moves.
    InvalidateWholeArea();
    m_position = position;
    m_size = size;
    ResizeLooks();
    if (resized && !m_layoutSuspended) {
        // While this is set, RequestLayout starts no layout of this control, so the children's
        // changes below cannot set off one pass each. If the control has size limits, a single
        // UpdateLayout follows them.
        m_layoutSuspended = true;
        const PointT<int32_t> whole = WholeUnits(m_size);
        for (uint32_t index = 0; index < m_children.GetCount(); ++index)
            m_children.GetAt(index)->SyncWindowRect(whole.x, whole.y);
        if (m_hasSizeLimits)
            UpdateLayout();
        m_layoutSuspended = false;
    }
    if (m_parent)
        RelayoutFollowingSiblings();
    else if (IsRootOfItsWindow())
        SizeWindowToControl(*m_rootWindow);
    // A control shrunk to nothing hands the focus to its parent. The negated test also catches a
    // NaN size.
    if (!(m_size.x > 0.0 && m_size.y > 0.0) && m_parent && HasOrContainsFocus())
        m_parent->SetFocus(true);
    InvalidateWholeArea();
    UpdateRenderCache();
    return S_OK;
}

// The first call covers the control's own rectangle, the second the floating descendants that may
// reach beyond it.
void LControl::InvalidateWholeArea()
{
    Invalidate({0.0, 0.0, m_size.x, m_size.y}, ClipsToParent());
    if (m_unclippedDescendants > 0)
        InvalidateWithUnclipped();
}

// A sibling that moves carries the pass on to those after it through its own rectangle change.
void LControl::RelayoutFollowingSiblings()
{
    // An own reference keeps the parent alive through the layouts below.
    RCPtr<LControl> parent = m_parent;
    const int32_t position = parent->GetChildIndex(this);
    if (position < 0)
        return;
    // S_FALSE lets the loop go on to the next sibling; any other result ends it. The parent's
    // RequestLayout runs in both cases.
    for (uint32_t index = uint32_t(position) + 1; index < parent->m_children.GetCount(); ++index)
        if (parent->m_children.GetAt(index)->UpdateLayout() != S_FALSE)
            break;
    parent->RequestLayout(this);
}

bool LControl::IsRootOfItsWindow() const
{
    return !m_parent && m_rootWindow && m_rootWindow->GetRootControl().Get() == this;
}

void LControl::SizeWindowToControl(LRootWindow& rootWindow)
{
    // The window is placed by the present screen position of its client corner, so only the size
    // is taken from the control.
    const PointT<int32_t> origin = rootWindow.ClientToScreen({0, 0});
    const PointT<int32_t> whole = WholeUnits(m_size);
    rootWindow.SetWindowRect({origin.x, origin.y, whole.x, whole.y});
}

HRESULT LControl::SyncWindowRect(int32_t width, int32_t height)
{
    if (!m_followsParent)
        return S_OK;
    const PointT<int32_t> before = WholeUnits(m_size);
    UpdateLayout();
    if (m_parent)
        return S_OK;
    const PointT<int32_t> after = WholeUnits(m_size);
    const bool changed = after.x != before.x || after.y != before.y;
    // For a root control only. If it stays 300 x 200 while the window became 400 x 200, the size
    // did not change and does not match, so the window is set back to 300 x 200.
    if (changed || (after.x == width && after.y == height))
        return S_OK;
    // The control's size does not follow the window: the window follows the control.
    if (const RCPtr<LRootWindow> rootWindow = GetRootWindowRef())
        SizeWindowToControl(*rootWindow);
    return S_OK;
}

HRESULT LControl::OnParentScrolled(PointT<double>, PointT<double>)
{
    // Other children need no layout, since GetPositionInParent subtracts the parent's scroll
    // offset whenever it is asked.
    if (IsDocked(0) || IsDocked(1))
        UpdateLayout();
    return S_OK;
}

HRESULT LControl::RequestLayout(LControl* child)
{
    // A child's change matters to this control's own layout only if it has size limits. With a
    // window the layout is queued there, without one it runs at once; the render cache is told of
    // the child either way.
    if (m_hasSizeLimits && !m_layoutSuspended) {
        const RCPtr<LRootWindow> rootWindow = GetRootWindowRef();
        if (rootWindow)
            rootWindow->QueueLayout(this);
        else
            UpdateLayout();
    }
    UpdateRenderCacheDirty(child);
    return S_OK;
}

} // namespace KX
