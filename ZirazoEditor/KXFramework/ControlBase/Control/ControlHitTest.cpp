// Finding the control under a point: top-down through the tree, topmost children first, with
// floating controls (their layout does not clip them) above ordinary ones by their z order,
// transparent looks passed over, and dragged controls ignored while their drop target is sought.

#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Descriptors/LayoutDescriptor.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"

#include <algorithm>
#include <climits>

namespace KX {

namespace {

// Marks a control with no floating control at or above it; only a zOrder above this value lifts a
// level off it.
constexpr int32_t kOrdinaryLevel = INT32_MIN;

bool Inside(PointT<int32_t> point, const RectT<int32_t>& rect)
{
    // The far edges are exclusive, so x 10 with width 5 covers 10 to 14 and an empty rectangle
    // holds no point. The sums are made in 64 bits because x + width may exceed int32_t.
    return point.x >= rect.x && point.x < int64_t(rect.x) + rect.width && point.y >= rect.y
        && point.y < int64_t(rect.y) + rect.height;
}

void SetIgnored(const RCPtrArray<LControl>& controls, bool ignored, void (*apply)(LControl&, bool))
{
    for (uint32_t index = 0; index < controls.GetCount(); ++index)
        apply(**controls.GetAt(index), ignored);
}

bool Contains(const RCPtrArray<LControl>& list, const LControl* control)
{
    for (uint32_t index = 0; index < list.GetCount(); ++index)
        if (list.GetAt(index)->Get() == control)
            return true;
    return false;
}

} // namespace

// Takes the highest zOrder among this control and its ancestors that their parents do not clip. A
// clipped button in a floating panel of zOrder 5 is at level 5, and so is a floating child of
// zOrder 2 inside that panel.
int32_t LControl::GetEffectiveZLevel() const
{
    int32_t level = kOrdinaryLevel;
    for (const LControl* control = this; control; control = control->m_parent.Get())
        if (!control->ClipsToParent())
            level = std::max(level, control->m_layout->zOrder);
    return level;
}

// The point is in this control's own coordinates. On entry level is the level a floating control
// must beat; allowed says whether the ancestors let ordinary controls be hit here. Both local and
// level are written only when a control is returned.
RCPtr<LControl> LControl::HitTest(PointT<int32_t> point, bool allowed, PointT<int32_t>& local, int32_t& level)
{
    if (!IsDisplayed(false))
        return RCPtr<LControl>();
    const PointT<int32_t> position = m_position.Round();
    const bool inside = ContainsPoint({point.x + position.x, point.y + position.y});
    // Floating descendants may lie outside this rectangle, so the subtree can be skipped only when
    // there are none.
    if (!inside && m_unclippedDescendants == 0)
        return RCPtr<LControl>();

    RCPtr<LControl> best;
    int32_t bestLevel = level;
    PointT<int32_t> bestLocal;
    const int32_t ownLevel = GetEffectiveZLevel();
    const PointT<int32_t> scroll = m_scrollOffset.Round();
    for (const RectT<int32_t>& client : ShowingClientRects()) {
        const bool clientHit = Inside(point, client);
        // Into content coordinates, in which children are placed: with point 50, scroll 20 and
        // client x 4 the base is 66, and a child at 60 is then tested at 6.
        const PointT<int32_t> base{point.x + scroll.x - client.x, point.y + scroll.y - client.y};
        for (uint32_t index = m_children.GetCount(); index-- > 0;) {
            const RCPtr<LControl>& child = m_children.GetAt(index, kPaintOrder);
            // Inside a floating control the children are tried whatever the ancestors allow.
            // Otherwise the point must be in the client area, except for a child docked on both
            // axes, which may lie outside it.
            const bool reachable = ownLevel != kOrdinaryLevel
                || (inside && allowed && ((child->IsDocked(0) && child->IsDocked(1)) || clientHit));
            const bool floating = !child->ClipsToParent() || child->m_unclippedDescendants > 0;
            // The walk runs from the topmost child down, so the first hit settles it among
            // ordinary children. Branches with floating controls are still searched, since one
            // painted earlier may have a higher level.
            if (!(!best && reachable) && !floating)
                continue;
            const PointT<int32_t> childPosition = child->m_position.Round();
            PointT<int32_t> childLocal;
            int32_t childLevel = bestLevel;
            RCPtr<LControl> hit = child->HitTest({base.x - childPosition.x, base.y - childPosition.y},
                allowed && inside, childLocal, childLevel);
            // At equal levels the earlier hit stays, which is the one painted on top. An ordinary
            // control found in a later branch comes back with kOrdinaryLevel and so cannot replace
            // a hit.
            if (hit && (!best || childLevel > bestLevel)) {
                best = hit;
                bestLevel = childLevel;
                bestLocal = childLocal;
            }
        }
    }
    if (best) {
        level = bestLevel;
        local = bestLocal;
        return best;
    }
    if (!IsHitHere(point, allowed, inside, level))
        return RCPtr<LControl>();
    local = point;
    level = ownLevel;
    return RCPtr<LControl>(this);
}

// A clipping child is hit only inside its parent's client area, unless it is docked on both axes.
bool LControl::IsHitHere(PointT<int32_t> point, bool allowed, bool inside, int32_t level)
{
    if (!inside || m_ignoredByHitTest)
        return false;
    const int32_t ownLevel = GetEffectiveZLevel();
    // An ordinary control relies on allowed alone; a floating one ignores allowed but must be
    // strictly above the level already found.
    if (!((ownLevel == kOrdinaryLevel && allowed) || ownLevel > level))
        return false;
    if (m_parent && ClipsToParent() && !(IsDocked(0) && IsDocked(1))) {
        const RectT<double> client = m_parent->GetVisualPartRect(-1);
        const PointT<double> inParent = GetPositionInParent();
        const RectT<int32_t> clientHere =
            RectT<double>{client.x - inParent.x, client.y - inParent.y, client.width, client.height}.Round();
        if (!Inside(point, clientHere))
            return false;
    }
    return !IsTransparentAt({double(point.x), double(point.y)});
}

// Climbs from this control to the first one that accepts the drop. The dragged control and its
// descendants carry the ignore flag meanwhile, so hit tests see through them.
RCPtr<LControl> LControl::FindDropTarget(const RCPtr<LControl>& dragged, PointT<double> point)
{
    RCPtrArray<LControl> ignored;
    if (dragged) {
        dragged->GetAllDescendants(ignored);
        ignored.Add(dragged);
    }
    const auto apply = [](LControl& control, bool flag) { control.m_ignoredByHitTest = flag; };
    SetIgnored(ignored, true, apply);
    const RCPtr<LRootWindow> rootWindow = GetRootWindowRef();
    RCPtrArray<LControl> visited;
    RCPtr<LControl> result;
    RCPtr<LControl> current(this);
    while (current) {
        if (!current->m_ignoredByHitTest && current->CanAcceptDrop(dragged)) {
            result = current;
            break;
        }
        if (current->ClipsToParent() || !rootWindow) {
            current = current->m_parent;
            continue;
        }
        // Meeting the same floating control twice means the search goes in circles, so it ends
        // without a target.
        if (Contains(visited, current.Get()))
            break;
        visited.Add(current);
        // A floating control may lie over what the drop is meant for: search again beneath it.
        PointT<int32_t> local;
        const RCPtr<LControl> found = rootWindow->ControlAtPoint(point.Round(), local, false);
        // A hit on this control or inside it would lead straight back here, so the climb goes on
        // at the parent. Any other hit becomes the next candidate, and no hit ends the loop.
        current = found && current->IsAncestorOrSelfOf(*found) ? current->m_parent : found;
    }
    // The loop is left by break and not by return, so that the flags are cleared on every path; a
    // flag left set would keep the control out of later hit tests.
    SetIgnored(ignored, false, apply);
    return result;
}

bool LControl::IsAncestorOrSelfOf(const LControl& control) const
{
    for (const LControl* walk = &control; walk; walk = walk->m_parent.Get())
        if (walk == this)
            return true;
    return false;
}

PointT<int32_t> LControl::GetMousePositionInContent() const
{
    const RCPtr<LRootWindow> rootWindow = GetRootWindowRef();
    if (!rootWindow)
        return {0, 0};
    const PointT<int32_t> mouse = rootWindow->GetMousePosition();
    const PointT<int32_t> root = GetRootPosition().Round();
    const PointT<int32_t> scroll = m_scrollOffset.Round();
    const RectT<int32_t> client = GetVisualPartRect(-1).Round();
    const PointT<int32_t> farMargins = GetShowingLookFarMargins();
    // Undoes the root position and client origin and adds the scroll: mouse 200, root 120, scroll
    // 30, client 4 and no margin give 106.
    return {mouse.x - root.x + scroll.x - client.x + farMargins.x, mouse.y - root.y + scroll.y - client.y + farMargins.y};
}

} // namespace KX
