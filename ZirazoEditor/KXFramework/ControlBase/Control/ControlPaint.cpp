// Painting a control and its subtree for a dirty region: its looks' layers, its own content,
// its children in paint order under the clip of the look they sit in, its overlay; controls that
// their parents do not clip are gathered for a second pass on top of everything.
//
// A full repaint walks every control of a window, so the walk touches the renderer's state only
// where something is drawn: a control decides that it draws nothing before it pushes a state, and
// a group of children shares one pushed state (each child's paint leaves the state as it found
// it, all its own changes being inside the state it pushes).

#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Regions/DirtyRectReach.h"
#include "KXFramework/ControlBase/Regions/ExtentLimits.h"
#include "KXFramework/ControlBase/Descriptors/LayoutDescriptor.h"
#include "KXFramework/Renderer/Renderer.h"

#include <algorithm>

namespace KX {

namespace {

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

// A relative clip pushed for one scope. The paint pass holds the renderer throughout, so unlike
// CAutoClip it takes no reference of its own.
class ScopedRelativeClip {
public:
    ScopedRelativeClip(LRenderer& renderer, const RectT<double>& bounds, const RectT<double>& clip) : m_renderer(renderer)
    {
        renderer.PushClipStencil(bounds, clip, ConstRCPtr<LStencil>(), true);
    }
    ~ScopedRelativeClip() { m_renderer.PopClip(); }
    ScopedRelativeClip(const ScopedRelativeClip&) = delete;
    ScopedRelativeClip& operator=(const ScopedRelativeClip&) = delete;

private:
    LRenderer& m_renderer;
};

// The state saved for one scope, to change the alpha inside it.
class ScopedSavedState {
public:
    explicit ScopedSavedState(LRenderer& renderer) : m_renderer(renderer) { renderer.PushClip(); }
    ~ScopedSavedState() { m_renderer.PopClip(); }
    ScopedSavedState(const ScopedSavedState&) = delete;
    ScopedSavedState& operator=(const ScopedSavedState&) = delete;

private:
    LRenderer& m_renderer;
};

// Where a relative push of bounds at position moves the origin: by the position's whole pixels.
PointT<double> OriginAfterPush(const RenderState* state, PointT<double> position)
{
    if (!state)
        return {};
    const PointT<double> step = RoundPixels(position);
    return {state->origin.x + step.x, state->origin.y + step.y};
}

// Decided before the control's state is pushed, from what the push would make of the state: the
// control's area (in its parent's coordinates) meets the clip, which a control of the pass of
// unclipped controls ignores, and the dirty region meets the control at the origin the push
// moves to.
bool MeetsDirtyPart(const LRenderer& renderer, const RectList& dirty, const RectT<double>& area, bool unclippedPass)
{
    const RenderState* state = CurrentState(renderer);
    if (IsEmptyArea(!unclippedPass && state ? Intersection(area, state->clip) : area))
        return false;
    return dirty.Intersects({0.0, 0.0, area.width, area.height}, OriginAfterPush(state, {area.x, area.y}));
}

// A look's clip for children that leaves nothing of the current clip draws nothing.
bool LeavesSomethingToDraw(const LRenderer& renderer, const PushClipParams& description)
{
    const RenderState* state = CurrentState(renderer);
    return description.flavor != 1
        || (!IsEmptyArea(description.clip) && (!state || !IsEmptyArea(Intersection(description.clip, state->clip))));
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

bool IsOfGroup(const LControl& child, int32_t group)
{
    return ClipsToItsParent(child) && DockedAxes(child) == group;
}

// A knob holds a look for each of its frames and shows one or two of them: the looks that show
// are found in one pass over the slots and the weights, before anything is drawn.
class ShowingLooks {
public:
    ShowingLooks(const RCPtr<LLook>* looks, uint32_t lookCount, const float* weights, uint32_t weightCount)
        : m_looks(looks), m_weights(weights), m_weighted(weights ? std::min(lookCount, weightCount) : 0)
    {
        for (uint32_t index = 0; index < m_weighted; ++index)
            if (IsShowing(index)) {
                if (m_count < kMostRemembered)
                    m_indices[m_count] = index;
                ++m_count;
            }
    }
    bool IsEmpty() const { return m_count == 0; }
    // Each showing look's index, in look order; past kMostRemembered the slots are walked again.
    template <class Visit>
    void ForEach(Visit visit) const
    {
        if (m_count <= kMostRemembered) {
            for (uint32_t slot = 0; slot < m_count; ++slot)
                visit(m_indices[slot]);
            return;
        }
        for (uint32_t index = 0; index < m_weighted; ++index)
            if (IsShowing(index))
                visit(index);
    }

private:
    static constexpr uint32_t kMostRemembered = 8;

    bool IsShowing(uint32_t index) const { return m_weights[index] > 0.0f && m_looks[index]; }

    const RCPtr<LLook>* m_looks;
    const float* m_weights;
    uint32_t m_weighted;
    uint32_t m_indices[kMostRemembered] = {};
    uint32_t m_count = 0;
};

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
    if (!unclipped) {
        RCPtrArray<LControl> scratch;
        return Paint(renderer, dirty, &scratch, unclippedPass);
    }
    RCPtrArray<LControl>& gathered = *unclipped;
    const PointT<double> position = GetPositionInParent();
    // Both rectangles are in the parent's coordinates; the origin moves to the control's corner.
    const RectT<double> area{position.x, position.y, m_size.x, m_size.y};
    if (!MeetsDirtyPart(renderer, dirty, area, unclippedPass)) {
        if (m_unclippedDescendants > 0)
            CollectUnclipped(gathered, true, false);
        return S_OK;
    }
    const ScopedRelativeClip controlClip(renderer, area, area);
    MultiplyAlpha(renderer, m_opacity);
    const RenderState* state = CurrentState(renderer);
    const PointT<double> origin = state ? state->origin : PointT<double>{};
    PaintLookLayers(renderer, dirty);
    PaintPerDirtyRect(renderer, dirty, origin, &LControl::DrawContent);
    PaintLabelsAndChildren(renderer, dirty, gathered);
    PaintPerDirtyRect(renderer, dirty, origin, &LControl::DrawOverlay);
    if (m_hasFocus && ShowsFocusFrame())
        PaintPerDirtyRect(renderer, dirty, origin, &LControl::DrawFocusFrame);
    for (uint32_t index = 0; index < m_children.GetCount(); ++index) {
        const RCPtr<LControl>& child = m_children.GetAt(index, kPaintOrder);
        if (!ClipsToItsParent(*child) && child->IsDisplayed(false))
            gathered.Add(child);
    }
    return S_OK;
}

// Every showing look's first layer before any look's second layer. A control holds a look for
// each of its conditions and shows one or two: the second layer goes over those the first found.
void LControl::PaintLookLayers(LRenderer& renderer, const RectList& dirty)
{
    const auto paintLayer = [&](uint32_t index, bool nonClient) {
        const RCPtr<LLook>& look = *m_looks.GetAt(index);
        renderer.PushClip();
        MultiplyAlpha(renderer, GetLookWeight(index));
        if (nonClient)
            look->DrawNonClientParts(renderer, dirty);
        else
            look->DrawClientPart(renderer, dirty);
        renderer.PopClip();
    };
    const ShowingLooks showing(m_looks.GetData(), m_looks.GetCount(), m_lookWeights.GetData(), m_lookWeights.GetCount());
    showing.ForEach([&](uint32_t index) { paintLayer(index, false); });
    showing.ForEach([&](uint32_t index) { paintLayer(index, true); });
}

void LControl::PaintPerDirtyRect(LRenderer& renderer, const RectList& dirty, PointT<double> origin,
    HRESULT (LControl::*draw)(LRenderer&))
{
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
        const ScopedRelativeClip clip(renderer, {0.0, 0.0, m_size.x, m_size.y}, part);
        (this->*draw)(renderer);
    }
}

// A control that shows no look still paints its children once, in its whole area; only a look's
// alpha and label text need a state of their own around them.
void LControl::PaintLabelsAndChildren(LRenderer& renderer, const RectList& dirty, RCPtrArray<LControl>& gathered)
{
    const ShowingLooks showing(m_looks.GetData(), m_looks.GetCount(), m_lookWeights.GetData(), m_lookWeights.GetCount());
    if (showing.IsEmpty()) {
        if (m_children.GetCount() != 0)
            PaintChildGroups(renderer, dirty, gathered, -1);
        return;
    }
    showing.ForEach([&](uint32_t index) {
        const RCPtr<LLook>& look = *m_looks.GetAt(index);
        const ScopedSavedState saved(renderer);
        MultiplyAlpha(renderer, GetLookWeight(index));
        look->DrawLabelText(renderer, dirty, m_labelTextScrolls ? m_scrollOffset : PointT<double>{});
        if (m_children.GetCount() != 0)
            PaintChildGroups(renderer, dirty, gathered, int32_t(index));
    });
}

// The clipping children come first in paint order: those docked on no axis, then on one axis,
// under the look's client clip; then those docked on both axes, moved but not clipped. Each
// group's children are painted under one pushed state.
void LControl::PaintChildGroups(LRenderer& renderer, const RectList& dirty, RCPtrArray<LControl>& gathered, int32_t lookIndex)
{
    uint32_t next = 0;
    const uint32_t count = m_children.GetCount();
    // A full repaint finds the children's fields evicted by the pixels of the last frame: asked
    // for all at once, before the first child is painted, their waits overlap instead of adding up.
    for (uint32_t index = 0; index < count; ++index) {
        const LControl& child = *m_children.GetAt(index, kPaintOrder);
        for (const void* field : {static_cast<const void*>(&child), static_cast<const void*>(&child.m_layout),
                 static_cast<const void*>(&child.m_unclippedDescendants), static_cast<const void*>(&child.m_looks),
                 static_cast<const void*>(&child.m_opacity), static_cast<const void*>(&child.m_children),
                 static_cast<const void*>(&child.m_labelTextScrolls)})
            __builtin_prefetch(field);
    }
    for (uint32_t index = 0; index < count; ++index)
        __builtin_prefetch(m_children.GetAt(index, kPaintOrder)->m_layout.Get());
    for (int32_t group = 0; group < 3 && next < count; ++group) {
        const uint32_t first = next;
        while (next < count && IsOfGroup(*m_children.GetAt(next, kPaintOrder), group))
            ++next;
        if (next == first)
            continue;
        const PushClipParams description = MakeLookClip(group < 2, lookIndex);
        if (!LeavesSomethingToDraw(renderer, description)) {
            for (uint32_t index = first; index < next; ++index) {
                const LControl& child = *m_children.GetAt(index, kPaintOrder);
                if (child.m_unclippedDescendants > 0)
                    child.CollectUnclipped(gathered, true, false);
            }
            continue;
        }
        const CAutoClip clip(RCPtr<LRenderer>(&renderer), description);
        for (uint32_t index = first; index < next; ++index)
            m_children.GetAt(index, kPaintOrder)->Paint(renderer, dirty, &gathered, false);
    }
}

} // namespace KX
