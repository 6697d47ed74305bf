// Painting a control and its subtree for a dirty region: its looks' layers, its own content,
// its children in paint order under the clip of the look they sit in, its overlay; controls that
// their parents do not clip are gathered for a second pass on top of everything.

#include "KXFramework/ControlBase/Control.h"
#include "KXFramework/ControlBase/DirtyRectReach.h"
#include "KXFramework/ControlBase/LayoutDescriptor.h"
#include "KXFramework/Renderer/Renderer.h"

#include <algorithm>

namespace KX {

namespace {

constexpr double kEmptyExtent = 2.220446049250313e-16; // 2^-52

// The renderer keeps the alpha in its current state and never applies it itself: the tree
// multiplies it in as it descends, and the popped state gives it back.
void MultiplyAlpha(LRenderer& renderer, float factor)
{
    if (const LRenderContextInfo* context = renderer.GetCurrentContext())
        const_cast<LRenderContextInfo*>(context)->state.opacity *= factor;
}

const RenderState* CurrentState(const LRenderer& renderer)
{
    const LRenderContextInfo* context = renderer.GetCurrentContext();
    return context ? &context->state : nullptr;
}

RectT<double> Intersection(const RectT<double>& a, const RectT<double>& b)
{
    const double left = std::max(a.x, b.x);
    const double top = std::max(a.y, b.y);
    return {left, top, std::min(a.x + a.width, b.x + b.width) - left, std::min(a.y + a.height, b.y + b.height) - top};
}

bool IsEmptyArea(const RectT<double>& rect)
{
    return !(rect.width > kEmptyExtent) || !(rect.height > kEmptyExtent);
}

PushClipParams ClipTo(const RectT<double>& bounds, const RectT<double>& clip)
{
    PushClipParams params;
    params.flavor = 1;
    params.bounds = bounds;
    params.clip = clip;
    params.relative = true;
    return params;
}

int32_t DockedAxes(const LControl& child)
{
    const LLayoutDescriptor* layout = child.GetLayout().Get();
    return layout ? int32_t(layout->xDocked) + int32_t(layout->yDocked) : 0;
}

bool ClipsToItsParent(const LControl& control)
{
    return !control.GetLayout() || control.GetLayout()->clip;
}

} // namespace

// Children's positions in their parent already hold the client origin and the scroll offset, so
// a look's clip never moves the origin again: it cuts to the client rectangle, or (for children
// docked on both axes) leaves the state as it is.
PushClipParams LControl::MakeLookClip(bool client, int32_t lookIndex) const
{
    if (!client) {
        PushClipParams params;
        params.flavor = 2;
        return params;
    }
    const RCPtr<LLook>& look = GetLook(lookIndex);
    PushClipParams params = ClipTo({0.0, 0.0, m_size.x, m_size.y}, GetVisualPartRect(lookIndex));
    if (look)
        params.stencil = look->GetStencil();
    return params;
}

HRESULT LControl::Paint(LRenderer& renderer, const RectList& dirty, RCPtrArray<LControl>* unclipped, bool unclippedPass)
{
    if (unclippedPass == ClipsToParent())
        return E_INVALIDARG;
    if (!IsDisplayed(false))
        return S_OK;
    RCPtrArray<LControl> scratch;
    RCPtrArray<LControl>& gathered = unclipped ? *unclipped : scratch;
    const PointT<double> position = GetPositionInParent();
    RectT<double> rect{position.x, position.y, m_size.x, m_size.y};
    const RenderState* state = CurrentState(renderer);
    if (!unclippedPass && state)
        rect = Intersection(rect, state->clip);
    if (IsEmptyArea(rect)) {
        if (m_unclippedDescendants > 0)
            CollectUnclipped(gathered, true, false);
        return S_OK;
    }
    const RCPtr<LRenderer> renderers(&renderer);
    // Both rectangles are in the parent's coordinates; the origin moves to the control's corner.
    const RectT<double> area{position.x, position.y, m_size.x, m_size.y};
    CAutoClip controlClip(renderers, ClipTo(area, area));
    MultiplyAlpha(renderer, m_opacity);
    state = CurrentState(renderer);
    const PointT<double> origin = state ? state->origin : PointT<double>{};
    if (!dirty.Intersects({0.0, 0.0, m_size.x, m_size.y}, origin)) {
        if (m_unclippedDescendants > 0)
            CollectUnclipped(gathered, true, false);
        return S_OK;
    }
    PaintLookLayers(renderer, dirty);
    PaintPerDirtyRect(renderer, dirty, origin, &LControl::DrawContent);
    PaintLabelsAndChildren(renderer, dirty, gathered);
    PaintPerDirtyRect(renderer, dirty, origin, &LControl::DrawOverlay);
    for (uint32_t index = 0; index < m_children.GetCount(); ++index) {
        const RCPtr<LControl>& child = m_children.GetAt(index, kPaintOrder);
        if (!ClipsToItsParent(*child) && child->IsDisplayed(false))
            gathered.Add(child);
    }
    return S_OK;
}

// Every showing look's first layer before any look's second layer.
void LControl::PaintLookLayers(LRenderer& renderer, const RectList& dirty)
{
    for (int32_t layer = 0; layer < 2; ++layer)
        for (uint32_t index = 0; index < m_looks.GetCount(); ++index) {
            const RCPtr<LLook>& look = *m_looks.GetAt(index);
            if (!look || !(GetLookWeight(index) > 0.0f))
                continue;
            renderer.PushClip();
            MultiplyAlpha(renderer, GetLookWeight(index));
            if (layer == 0)
                look->DrawClientPart(renderer, dirty);
            else
                look->DrawNonClientParts(renderer, dirty);
            renderer.PopClip();
        }
}

void LControl::PaintPerDirtyRect(LRenderer& renderer, const RectList& dirty, PointT<double> origin,
    HRESULT (LControl::*draw)(LRenderer&))
{
    const RCPtr<LRenderer> renderers(&renderer);
    const DirtyRectReach reach(origin, {0.0, 0.0, m_size.x, m_size.y});
    for (const RectList::Node* node = dirty.GetFirst(); node; node = node->next) {
        const PixelRect& r = node->rect;
        if (reach.Misses(r))
            continue;
        const RectT<double> part = Intersection(
            {r.left - origin.x, r.top - origin.y, double(r.right - r.left), double(r.bottom - r.top)},
            {0.0, 0.0, m_size.x, m_size.y});
        if (IsEmptyArea(part))
            continue;
        CAutoClip clip(renderers, ClipTo({0.0, 0.0, m_size.x, m_size.y}, part));
        (this->*draw)(renderer);
    }
}

// A control that shows no look still paints its children once, in its whole area.
void LControl::PaintLabelsAndChildren(LRenderer& renderer, const RectList& dirty, RCPtrArray<LControl>& gathered)
{
    const RCPtr<LRenderer> renderers(&renderer);
    const bool anyShowing = GetActiveLookIndex() >= 0;
    for (int32_t index = anyShowing ? 0 : -1; index < int32_t(m_looks.GetCount()); ++index) {
        if (index >= 0 && (!*m_looks.GetAt(uint32_t(index)) || !(GetLookWeight(uint32_t(index)) > 0.0f)))
            continue;
        PushClipParams copy;
        CAutoClip saved(renderers, copy);
        if (index >= 0) {
            MultiplyAlpha(renderer, GetLookWeight(uint32_t(index)));
            (*m_looks.GetAt(uint32_t(index)))->DrawLabelText(renderer, dirty, m_labelTextScrolls ? m_scrollOffset : PointT<double>{});
        }
        if (m_children.GetCount() != 0)
            PaintChildGroups(renderer, dirty, gathered, index);
        if (index < 0)
            break;
    }
}

// The clipping children come first in paint order: those docked on no axis, then on one axis,
// under the look's client clip; then those docked on both axes, moved but not clipped.
void LControl::PaintChildGroups(LRenderer& renderer, const RectList& dirty, RCPtrArray<LControl>& gathered, int32_t lookIndex)
{
    const RCPtr<LRenderer> renderers(&renderer);
    uint32_t next = 0;
    const uint32_t count = m_children.GetCount();
    for (int32_t group = 0; group < 3; ++group) {
        const PushClipParams description = MakeLookClip(group < 2, lookIndex);
        const RenderState* state = CurrentState(renderer);
        const bool visible = description.flavor != 1
            || (!IsEmptyArea(description.clip) && (!state || !IsEmptyArea(Intersection(description.clip, state->clip))));
        for (; next < count; ++next) {
            const RCPtr<LControl>& child = m_children.GetAt(next, kPaintOrder);
            if (!ClipsToItsParent(*child) || DockedAxes(*child) != group)
                break;
            if (!visible) {
                if (child->m_unclippedDescendants > 0)
                    child->CollectUnclipped(gathered, true, false);
                continue;
            }
            CAutoClip clip(renderers, description);
            child->Paint(renderer, dirty, &gathered, false);
        }
    }
}

} // namespace KX
