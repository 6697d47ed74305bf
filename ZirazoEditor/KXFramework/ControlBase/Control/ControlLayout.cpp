// A control's rectangle from its layout: the frames its placements measure from, anchoring and
// docking, the size limits, snapping to pixels, and the geometry queries built on them.

#include "KXFramework/ControlBase/Control/Control.h"

#include "KXFramework/ControlBase/Control/ControlApplication.h"
#include "KXFramework/ControlBase/Control/ControlClock.h"
#include "KXFramework/ControlBase/Text/FontDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/LayoutDescriptor.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "KXFramework/Renderer/FontRenderer/Font.h"
#include "KXFramework/ControlBase/Regions/ExtentLimits.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace KX {

namespace {

// Placement arithmetic rounds half away from zero.
double Nearest(double value)
{
    return std::round(value);
}

double ClampLarge(double value)
{
    return std::clamp(value, -kLargestExtent, kLargestExtent);
}

// A value just below a whole number counts as that number.
double FloorTolerant(double value)
{
    // The tolerance covers values that arithmetic left one or two steps short of a whole number:
    // 2.9999999999999996 is about 4.4e-16 below 3, within 3 * DBL_EPSILON, so it gives 3, while
    // 2.999 still gives 2. A plain floor would lose a whole pixel there.
    const double floor = std::floor(value);
    return floor + 1.0 - value <= std::fabs(value) * DBL_EPSILON ? floor + 1.0 : floor;
}

// Returns a reference so that CalculateControlRect can write x and y through one loop body. Axis 0
// is x, and any other value reads y, so callers check the range first.
double& On(PointT<double>& point, int32_t axis)
{
    return axis == 0 ? point.x : point.y;
}

double On(const PointT<double>& point, int32_t axis)
{
    return axis == 0 ? point.x : point.y;
}

// A span on one axis. With a parent control the origin is counted from that parent's client
// origin, the coordinates child positions are kept in.
struct Frame {
    double origin = 0.0;
    double extent = 0.0;
};

// What one axis of a placement measures from.
struct AxisFrames {
    Frame parent;
    Frame client;
    const LControl* parentControl = nullptr;
    PointT<double> referencePoint;
    int32_t axis = 0;

    Frame Named(const StringT<char16_t, char>& name) const
    {
        // A top-level control has no siblings, so a named reference means the reference point
        // instead. The extent of 0 makes relOffset add nothing, leaving only absOffset to shift
        // from that point.
        if (!parentControl)
            return {On(referencePoint, axis), 0.0};
        const RCPtr<LControl>& sibling = parentControl->GetChildControl(name);
        // An unknown name gives a frame of zero origin and extent, so the placement falls back to
        // its absolute offset from the client origin.
        if (!sibling)
            return {};
        const bool docked = sibling->GetLayout() && (axis == 0 ? sibling->GetLayout()->xDocked : sibling->GetLayout()->yDocked);
        // A docked sibling's stored position already includes the parent's scroll, added in
        // CalculateControlRect. Taking it out gives the unscrolled place; a docked control
        // measuring from it adds the scroll once for itself, so it is not counted twice.
        const double scroll = docked ? On(parentControl->GetScrollOffset(), axis) : 0.0;
        return {On(sibling->GetPosition(), axis) - scroll, On(sibling->GetSize(), axis)};
    }
    Frame ForPosition(const PositionPlacement& placement) const
    {
        if (placement.reference == kPositionClient)
            return client;
        // Any reference other than client or sibling measures from the parent's whole rectangle,
        // including its frame.
        return placement.reference == kPositionSibling ? Named(placement.referenceName) : parent;
    }
    Frame ForSizeEdge(const SizePlacement& placement) const
    {
        if (placement.reference == kSizeClient)
            return client;
        return placement.reference == kSizeNamed ? Named(placement.referenceName) : parent;
    }
    // The named sibling's width (kind 4) or height (kind 5); false without one.
    bool NamedExtent(const SizePlacement& placement, double& extent) const
    {
        if (!parentControl)
            return false;
        const RCPtr<LControl>& sibling = parentControl->GetChildControl(placement.referenceName);
        if (!sibling)
            return false;
        extent = placement.reference == kSizeNamedWidth ? sibling->GetSize().x : sibling->GetSize().y;
        return true;
    }
};

AxisFrames FramesOfParent(const LControl& parent, int32_t axis)
{
    const RectT<double> client = parent.GetVisualPartRect(-1);
    AxisFrames frames;
    frames.axis = axis;
    frames.parentControl = &parent;
    // Child coordinates start at the client origin, so the parent's outer edge lies before it.
    // With a client origin of 4 and a parent width of 200, the frame runs from -4 to 196.
    frames.parent = {-(axis == 0 ? client.x : client.y), On(parent.GetSize(), axis)};
    frames.client = {0.0, axis == 0 ? client.width : client.height};
    return frames;
}

AxisFrames FramesOfScreen(const RectT<double>& screen, PointT<double> clientSize, PointT<double> reference, int32_t axis)
{
    AxisFrames frames;
    frames.axis = axis;
    frames.parent = {axis == 0 ? screen.x : screen.y, axis == 0 ? screen.width : screen.height};
    frames.client = {0.0, On(clientSize, axis)};
    frames.referencePoint = reference;
    return frames;
}

// Finds the size that puts one edge at the given place once the caller has moved the position back
// by anchor * size. Zero comes back when the edge sits on the position, or when the anchor fixes
// the very side that would have to move.
double FarEdgeSize(double edge, double position, double anchor)
{
    const double length = edge - position;
    // Solves position - anchor * size + size = edge. For position 100, edge 160 and anchor 0.25
    // the size is 60 / 0.75 = 80; the caller then steps back 20, and the control covers 80 to 160.
    if (length > 0.0 && anchor >= 0.0 && anchor < 1.0)
        return length / (1.0 - anchor);
    // The edge lies before the position, so it becomes the near edge: position - anchor * size =
    // edge. For position 100, edge 40 and anchor 0.5 the size is 120, covering 40 to 160.
    if (length < 0.0 && anchor > 0.0 && anchor <= 1.0)
        return length / -anchor;
    return 0.0;
}

double SizeOnAxis(const AxisFrames& frames, const SizePlacement& size, double anchor, double position, double scale)
{
    const double absolute = size.absOffset * scale;
    switch (size.reference) {
    case kSizeSelf:
        return std::max(0.0, absolute);
    case kSizeNamedWidth:
    case kSizeNamedHeight: {
        double extent = 0.0;
        // Without the named sibling only the absolute part counts. The sum is held at 0 or more,
        // because a negative absolute offset can outweigh the sibling's extent.
        const double relative = frames.NamedExtent(size, extent) ? size.relOffset * extent : 0.0;
        return std::max(0.0, relative + absolute);
    }
    case kSizeParent:
    case kSizeClient:
    case kSizeNamed: {
        const Frame frame = frames.ForSizeEdge(size);
        // In these cases the placement describes where an edge lies, not a length. Only the
        // relative share is rounded here, so a fractional scaled offset survives until the final
        // rectangle is rounded.
        const double edge = Nearest(size.relOffset * frame.extent) + frame.origin + absolute;
        return FarEdgeSize(edge, position, anchor);
    }
    default:
        return 0.0;
    }
}

const PositionPlacement& PositionOf(const LLayoutDescriptor& layout, int32_t axis)
{
    return axis == 0 ? layout.xPosition : layout.yPosition;
}

const SizePlacement& SizeOf(const LLayoutDescriptor& layout, int32_t axis)
{
    return axis == 0 ? layout.xSize : layout.ySize;
}

bool IsToControl(const LimitPlacement& limit)
{
    return limit.reference == kLimitNamed;
}

// The change the absolute or to-control pass made; failures win over changes.
HRESULT Combine(HRESULT first, HRESULT second)
{
    if (first < 0 || second < 0)
        return E_FAIL;
    return first == S_FALSE || second == S_FALSE ? S_FALSE : S_OK;
}

// 1 for a change, 0 for none, as the limit passes report.
HRESULT Changed(bool changed)
{
    // S_FALSE is a success code, so a test for a negative result sees only real failures and not
    // the difference between changed and unchanged.
    return changed ? S_FALSE : S_OK;
}

} // namespace

// ---------------------------------------------------------------- the rectangle from the layout

HRESULT LControl::CalculateControlRect(const LLayoutDescriptor* layout, const LControl* parent,
    const RectT<double>& screenRect, PointT<double> clientSize, PointT<double> referencePoint, double scale,
    RectT<double>& result)
{
    if (!layout)
        return E_INVALIDARG;
    PointT<double> position;
    PointT<double> size;
    // Within an axis the order matters: the anchor point comes first because an edge-based size is
    // measured from it, then the size, and only then the step back from the anchor point to the
    // near edge.
    for (int32_t axis = 0; axis < 2; ++axis) {
        const AxisFrames frames = parent ? FramesOfParent(*parent, axis) : FramesOfScreen(screenRect, clientSize, referencePoint, axis);
        const PositionPlacement& placement = PositionOf(*layout, axis);
        const Frame frame = frames.ForPosition(placement);
        double& p = On(position, axis);
        double& s = On(size, axis);
        // With a parent 200 wide, a client origin of 4, relOffset 0.5, absOffset 10 and scale 2,
        // the anchor point is 100 + 20 - 4 = 116.
        p = Nearest(placement.relOffset * frame.extent) + placement.absOffset * scale + frame.origin;
        s = SizeOnAxis(frames, SizeOf(*layout, axis), placement.anchor, p, scale);
        p -= placement.anchor * s;
        // GetRootPosition takes the parent's scroll offset off every child. Adding it here for a
        // docked axis cancels that, so the docked child stays in place while its siblings scroll.
        // It has to be laid out again after the offset changes.
        if (parent && (axis == 0 ? layout->xDocked : layout->yDocked))
            p += On(parent->GetScrollOffset(), axis);
    }
    result.x = Nearest(position.x);
    result.y = Nearest(position.y);
    // Both edges are rounded and the width is their difference, so neighbours sharing an edge meet
    // without a gap or overlap. Position 10.4 and width 20.3 give edges 10 and 31, hence a width
    // of 21 rather than 20.
    result.width = Nearest(position.x + size.x) - result.x;
    result.height = Nearest(position.y + size.y) - result.y;
    return S_OK;
}

RectT<double> LControl::SnapToPixels(const RectT<double>& rect)
{
    RectT<double> snapped = rect;
    // A negative extent is turned into the same area with a positive one: x 10 and width -4 become
    // x 6 and width 4. This must come before the edges are taken, or right would lie left of left.
    if (snapped.width < 0.0) {
        snapped.x += snapped.width;
        snapped.width = -snapped.width;
    }
    if (snapped.height < 0.0) {
        snapped.y += snapped.height;
        snapped.height = -snapped.height;
    }
    const double left = FloorTolerant(snapped.x);
    const double top = FloorTolerant(snapped.y);
    const double right = FloorTolerant(snapped.x + snapped.width);
    const double bottom = FloorTolerant(snapped.y + snapped.height);
    return {left, top, right - left, bottom - top};
}

// The top-level frames come from the root window's client area on the virtual screen and the
// mouse: its own root window, else the application's first one.
HRESULT LControl::LayoutRect(RectT<double>& result)
{
    // The empty screen, client size and reference point are not read on this path, since a parent
    // supplies all its frames itself.
    if (m_parent)
        return CalculateControlRect(m_layout.Get(), m_parent.Get(), {}, {}, {}, GetScaleFactor(), result);
    // An initialized top-level control must have its own window. Only one not yet initialized may
    // borrow the application's first window for its frames.
    if (m_initialized && !m_rootWindow)
        return E_FAIL;
    IControlApplication* app = GetControlApplication();
    RCPtr<LRootWindow> window = m_rootWindow;
    if (!window && app && app->GetRootWindowCount() > 0)
        window = app->GetRootWindowAt(0);
    if (!window)
        return E_FAIL;
    const RectT<int32_t> client = window->GetWindowRect();
    int32_t screenX = 0, screenY = 0, screenWidth = 0, screenHeight = 0;
    int32_t mouseX = 0, mouseY = 0;
    if (app) {
        app->GetVirtualScreenRect(screenX, screenY, screenWidth, screenHeight);
        app->GetMousePosition(mouseX, mouseY);
    }
    // The virtual screen seen from the client origin, as top-level window placement sees it.
    const RectT<double> screen{-double(client.x), -double(client.y), double(screenWidth), double(screenHeight)};
    // The mouse is brought into client coordinates, the ones the result is in: with the client at
    // 300 and the mouse at 350, a placement named from it starts at 50.
    const PointT<double> mouse{double(mouseX - client.x), double(mouseY - client.y)};
    return CalculateControlRect(m_layout.Get(), nullptr, screen, {double(client.width), double(client.height)}, mouse,
        GetScaleFactor(), result);
}

HRESULT LControl::UpdateLayout()
{
    if (!m_layout)
        return E_FAIL;
    if (!m_parent && m_initialized && !m_rootWindow)
        return E_FAIL;
    RectT<double> rect;
    const HRESULT result = LayoutRect(rect);
    if (result < 0)
        return result;
    PointT<double> position{rect.x, rect.y};
    PointT<double> size{rect.width, rect.height};
    // The minimum goes first, so where the two absolute limits conflict the maximum has the last
    // word for a control that is not its window's root. Both passes may move the position as well
    // as the size, which is why snapping waits until they are done.
    ApplyMinimumSize(position, size);
    // A window's root control fills the client area past its largest size: the window tells
    // the window manager that size, and one that reads no size hints (or a desktop without one,
    // where any program may size the window) gives more all the same. Held at its largest, the
    // control would leave the rest of the window undrawn, and asking the window back to that
    // size would not help: such a window manager refuses the request.
    if (!IsRootOfItsWindow())
        ApplyMaximumSize(position, size);
    const RectT<double> snapped = SnapToPixels({position.x, position.y, size.x, size.y});
    return SetPositionAndSize({snapped.x, snapped.y}, {snapped.width, snapped.height});
}

HRESULT LControl::SetRect(const RectT<double>& rect)
{
    // Leaves the placements as they are, so the next successful UpdateLayout computes the
    // rectangle from them again and replaces this one.
    return SetPositionAndSize({rect.x, rect.y}, {rect.width, rect.height});
}

// ---------------------------------------------------------------- size limits

// The text is measured through the application renderer, by the look that draws it: the widest
// line across, the lines laid out at the look's text width for this control width down.
double LControl::MeasureTextExtent(int32_t axis, double width) const
{
    LLook* look = GetLook(-1).Get();
    LFontText* text = look ? look->GetText().Get() : nullptr;
    // A negative result means there is nothing to measure. Zero cannot serve for that, because
    // ApplyMinimumOnAxis takes any value from 0 up as the limit.
    if (!text)
        return -1.0;
    if (axis == 0)
        return look->GetWidthForTextWidth(float(text->GetMaxLineWidth()));
    const RectT<float> box = look->GetTextRect(float(width), float(m_size.y));
    // The text height depends on where lines break, so the look's text box for the proposed width
    // is found first and rounded to the whole pixels the text is laid out in.
    return look->GetHeightForTextHeight(float(text->GetTextHeight(int32_t(std::lround(box.width)))));
}

// The extent the children need in the client area (docked ones without the scroll; with more than
// one child only those clipped to this control), with the showing look's margins around it, so
// that a control sized by its children holds them whole inside its frame.
double LControl::ChildrenExtent(int32_t axis, const Text& referenceName) const
{
    int32_t first = 0;
    int32_t last = int32_t(m_children.GetCount()) - 1;
    // "Children" is a reserved word for the whole child list. Any other name narrows the range to
    // that one child, and -1 stands at both ends when no child has the name.
    if (referenceName != Text(u"Children")) {
        const RCPtr<LControl>& named = GetChildControl(referenceName);
        first = last = named ? GetChildIndex(named.Get()) : -1;
    }
    const double extent = GetChildrenExtent(first, last, axis == 1);
    if (extent <= 0.0)
        return 0.0;
    // GetChildrenExtent adds the far margin; the near one is the client's origin.
    const RectT<double> client = GetVisualPartRect(-1);
    return extent + (axis == 0 ? client.x : client.y);
}

HRESULT LControl::ApplyMaximumOnAxis(int32_t axis, double& position, double& size)
{
    const LimitPlacement& maximum = axis == 0 ? m_layout->xMaxSize : m_layout->yMaxSize;
    const double anchor = PositionOf(*m_layout, axis).anchor;
    const double scale = GetScaleFactor();
    if (!IsToControl(maximum)) {
        const double limit = maximum.absOffset * scale;
        // A limit of 0 means no maximum, not a maximum of nothing.
        if (limit == 0.0 || size <= limit)
            return Changed(false);
        // The cut is shared out by the anchor so that the anchored point stays put. At anchor 0.5,
        // a size of 100 cut to 60 moves the position by 20, and the centre stays where it was.
        position += Nearest(anchor * (size - limit));
        size = limit;
        return Changed(true);
    }
    if (m_children.GetCount() == 0)
        return Changed(false);
    const double extent = ChildrenExtent(axis, maximum.referenceName);
    if (extent <= 0.0 || extent == size)
        return Changed(false);
    // The children's extent is laid as a box on the same anchor point, and the offsets count from
    // its near edge. With position 0, anchor 0, extent 60, relOffset 1 and absOffset 10 at scale
    // 1, the edge is at 70.
    const double edge = (position + anchor * (size - extent)) + maximum.relOffset * extent + maximum.absOffset * scale;
    // The maximum only ever shrinks: an edge on or outside the current bounds changes nothing.
    if (!(position < edge && edge < position + size))
        return Changed(false);
    position += Nearest(anchor * (position + size - edge));
    size = Nearest(edge) - position;
    return Changed(true);
}

HRESULT LControl::ApplyMinimumOnAxis(int32_t axis, double& position, double& size, double width)
{
    const LimitPlacement& minimum = axis == 0 ? m_layout->xMinSize : m_layout->yMinSize;
    const double anchor = PositionOf(*m_layout, axis).anchor;
    const double scale = GetScaleFactor();
    if (!IsToControl(minimum)) {
        const int32_t overflow = axis == 0 ? m_textOverflow.x : m_textOverflow.y;
        // Text that wraps across fits any width; it sets no minimum there.
        const bool textSized = overflow != 0 && !(axis == 0 && overflow == LFontDescriptor::kOverflowWrap);
        const double text = textSized ? MeasureTextExtent(axis, width) : -1.0;
        // Measured text replaces the configured minimum altogether, even when the text is smaller.
        // The absolute offset counts only when there is no text to measure or the axis is not
        // sized by text.
        const double limit = text >= 0.0 ? text : minimum.absOffset * scale;
        if (size >= limit)
            return Changed(false);
        position -= Nearest(anchor * (limit - size));
        size = limit;
        return Changed(true);
    }
    if (m_children.GetCount() == 0)
        return Changed(false);
    const double extent = ChildrenExtent(axis, minimum.referenceName);
    const double edge = (position + anchor * (size - extent)) + minimum.relOffset * extent + minimum.absOffset * scale;
    // An edge already inside the control, or exactly on its bounds, needs no growth. Children
    // without extent set no minimum.
    if (extent <= 0.0 || extent == size || (edge >= position && edge <= position + size))
        return Changed(false);
    if (edge < position) {
        // Growth must hold the anchored point. At anchor 0 that point is the near edge itself,
        // which then cannot move back, and the division below would be by zero. Failing here
        // leaves position and size untouched.
        if (!(anchor > 0.0 && anchor <= 1.0))
            return E_FAIL;
        // Only the share before the anchor reaches towards the edge. With anchor 0.5, position
        // 100, size 40 and edge 80, the size grows by 20 / 0.5 to 80, and 80 to 160 keeps the
        // centre at 120.
        size += Nearest((position - edge) / anchor);
        position = edge;
        return Changed(true);
    }
    // The mirror case: at anchor 1 the far edge is the fixed point and cannot move outwards.
    if (!(anchor >= 0.0 && anchor < 1.0))
        return E_FAIL;
    // With anchor 0.25, position 100, size 40 and edge 170, the far side lacks 30, so the position
    // moves back 0.25 * 30 / 0.75 = 10. The control covers 90 to 170, and its anchored point stays
    // at 110.
    position -= Nearest(anchor * (edge - (position + size)) / (1.0 - anchor));
    size = Nearest(edge) - position;
    return Changed(true);
}

HRESULT LControl::ApplyMinimumSize(PointT<double>& position, PointT<double>& size)
{
    if (!m_layout)
        return E_FAIL;
    const HRESULT across = ApplyMinimumOnAxis(0, position.x, size.x, size.x);
    // The width pass has to finish first: size.x is passed here after it may have grown, and the
    // height of wrapped text depends on that width.
    return Combine(across, ApplyMinimumOnAxis(1, position.y, size.y, size.x));
}

HRESULT LControl::ApplyMaximumSize(PointT<double>& position, PointT<double>& size)
{
    if (!m_layout)
        return E_FAIL;
    // Neither call reads what the other changes, so the order in which the arguments are evaluated
    // does not matter.
    return Combine(ApplyMaximumOnAxis(0, position.x, size.x), ApplyMaximumOnAxis(1, position.y, size.y));
}

double LControl::GetMinimumSize(int32_t axis)
{
    if (!m_layout || axis < 0 || axis > 1)
        return 0.0;
    const LimitPlacement& minimum = axis == 0 ? m_layout->xMinSize : m_layout->yMinSize;
    SizePlacement& placement = axis == 0 ? m_layout->xSize : m_layout->ySize;
    const bool overflow = (axis == 0 ? m_textOverflow.x : m_textOverflow.y) != 0;
    // The stored number answers directly only when neither a child, the text nor a relative size
    // has a part in it. Everything else has to be measured by a trial layout.
    if (!IsToControl(minimum) && placement.reference != kSizeNamed && placement.relOffset == 0.0f && !overflow)
        return minimum.absOffset * GetScaleFactor();
    // placement refers into the live layout, so a copy is needed to restore it. The trial asks for
    // size 0 and lets UpdateLayout raise it to the minimum. This really resizes the control and
    // back again, so the call is not a plain query.
    const SizePlacement saved = placement;
    placement = SizePlacement{kSizeSelf, Text(), 0.0f, 0.0};
    UpdateLayout();
    // Must be read before the second UpdateLayout, which brings back the normal size.
    const double measured = On(m_size, axis);
    placement = saved;
    UpdateLayout();
    return measured;
}

PointT<double> LControl::GetMinimumSize()
{
    return {GetMinimumSize(0), GetMinimumSize(1)};
}

double LControl::GetMaximumSize(int32_t axis)
{
    if (!m_layout || axis < 0 || axis > 1)
        return 0.0;
    const LimitPlacement& maximum = axis == 0 ? m_layout->xMaxSize : m_layout->yMaxSize;
    // A maximum set by children has no fixed number, so the current size is reported for it. For
    // an absolute limit, 0 means there is none.
    return IsToControl(maximum) ? On(m_size, axis) : maximum.absOffset * GetScaleFactor();
}

PointT<double> LControl::GetMaximumSize()
{
    return {GetMaximumSize(0), GetMaximumSize(1)};
}

// ---------------------------------------------------------------- placements

namespace {

// Stores a pair of placements given at the control's scale in the layout's unscaled units;
// false when the layout already held them, so that nothing is laid out again.
template <class First, class Second>
bool StoreUnscaled(const First& first, const Second& second, First& storedFirst, Second& storedSecond, double scale)
{
    First newFirst = first;
    Second newSecond = second;
    // Only absolute offsets depend on scale: 50 at scale 2 is stored as 25, while relative offsets
    // are shares and stay as given. GetPlacement and GetSizeLimits multiply by the same factor on
    // the way out.
    newFirst.absOffset /= scale;
    newSecond.absOffset /= scale;
    if (storedFirst == newFirst && storedSecond == newSecond)
        return false;
    storedFirst = newFirst;
    storedSecond = newSecond;
    return true;
}

} // namespace

HRESULT LControl::GetPlacement(int32_t axis, PositionPlacement& position, SizePlacement& size) const
{
    if (axis < 0 || axis > 1 || !m_layout)
        return E_INVALIDARG;
    const double scale = GetScaleFactor();
    // The caller gets copies, so scaling them below leaves the layout's own values unscaled.
    position = PositionOf(*m_layout, axis);
    size = SizeOf(*m_layout, axis);
    position.absOffset *= scale;
    size.absOffset *= scale;
    return S_OK;
}

HRESULT LControl::SetPlacement(int32_t axis, const PositionPlacement& position, const SizePlacement& size)
{
    if (axis < 0 || axis > 1 || !m_layout)
        return E_INVALIDARG;
    // S_FALSE tells the caller that nothing changed and no layout ran; otherwise the result is
    // that of UpdateLayout. The new values stay stored even if that layout fails.
    if (!StoreUnscaled(position, size, axis == 0 ? m_layout->xPosition : m_layout->yPosition,
                       axis == 0 ? m_layout->xSize : m_layout->ySize, GetScaleFactor()))
        return S_FALSE;
    return UpdateLayout();
}

HRESULT LControl::GetSizeLimits(int32_t axis, LimitPlacement& minimum, LimitPlacement& maximum) const
{
    if (axis < 0 || axis > 1 || !m_layout)
        return E_INVALIDARG;
    const double scale = GetScaleFactor();
    minimum = axis == 0 ? m_layout->xMinSize : m_layout->yMinSize;
    maximum = axis == 0 ? m_layout->xMaxSize : m_layout->yMaxSize;
    minimum.absOffset *= scale;
    maximum.absOffset *= scale;
    return S_OK;
}

HRESULT LControl::SetSizeLimits(int32_t axis, const LimitPlacement& minimum, const LimitPlacement& maximum)
{
    if (axis < 0 || axis > 1 || !m_layout)
        return E_INVALIDARG;
    if (!StoreUnscaled(minimum, maximum, axis == 0 ? m_layout->xMinSize : m_layout->yMinSize,
                       axis == 0 ? m_layout->xMaxSize : m_layout->yMaxSize, GetScaleFactor()))
        return S_FALSE;
    return UpdateLayout();
}

void LControl::SetLayout(const RCPtr<LLayoutDescriptor>& layout)
{
    // No layout runs here: position and size stay as they were until UpdateLayout is called.
    m_layout = layout;
    if (m_parent)
        m_parent->m_children.MarkChanged();
}

// ---------------------------------------------------------------- scale

// The flag of the descriptor's layout, not of the control's own copy: run-time placements never
// change whether a control scales. A control built in code scales.
bool LControl::IsScalable(bool recursive) const
{
    for (const LControl* control = this; control; control = recursive ? control->m_parent.Get() : nullptr) {
        const LControlDescriptor* descriptor = control->m_descriptor.Get();
        const LLayoutDescriptor* layout = descriptor ? descriptor->GetLayout().Get() : nullptr;
        if (layout && !layout->scales)
            return false;
    }
    return true;
}

// Every layout asks this several times: one walk to the root gathers the flags, the factors
// (multiplied from this control up) and the root window.
double LControl::GetScaleFactor() const
{
    if (!IsScalable(false))
        return 1.0;
    double factor = m_scaleFactor;
    const LControl* root = this;
    for (const LControl* ancestor = m_parent.Get(); ancestor; ancestor = ancestor->m_parent.Get()) {
        // One ancestor that does not scale switches scaling off for everything below it, whatever
        // factors were gathered so far.
        if (!ancestor->IsScalable(false))
            return 1.0;
        factor *= ancestor->m_scaleFactor;
        root = ancestor;
    }
    const LRootWindow* rootWindow = root->m_rootWindow.Get();
    // Without a root window the result is 1, and the gathered factors are dropped. With one,
    // factors of 1.5 here, 1 on the parent and 2 on the window give 3.
    return rootWindow ? factor * rootWindow->GetScaleFactor() : 1.0;
}

HRESULT LControl::SetScale(double x, double y, double factor)
{
    // x is the outer scale before the change and y the one after it. The former own factor is kept
    // because font and children both need the ratio of new to old. A factor of 0 or less means the
    // own factor stays.
    const double old = m_scaleFactor;
    if (factor > 0.0)
        m_scaleFactor = static_cast<float>(factor);
    else
        factor = old;
    // A control that does not follow the display scale keeps its text at the size its place holds.
    if (m_font && old * x != 0.0 && IsScalable(true)) {
        // The font follows the ratio of total scales: size 12 with x 1, y 1.5 and an unchanged
        // factor of 1 becomes 18. The check above keeps the divisor from being zero.
        m_font = LFont::GetFont(m_font->GetFace(), static_cast<float>(m_font->GetSize() * (factor * y) / (old * x)), m_font->GetStyle());
        GiveLooksFont(m_font);
    }
    RequestLayout(nullptr);
    const bool wasSuspended = m_layoutSuspended;
    m_layoutSuspended = true;
    // Each child gets this control's old and new totals as its outer scales and keeps its own
    // factor, so the change multiplies down the tree.
    for (uint32_t index = 0; index < m_children.GetCount(); ++index)
        m_children.GetAt(index)->SetScaleXY(old * x, factor * y);
    // Put back rather than cleared, so a suspension that was already in force when SetScale was
    // called outlasts it.
    m_layoutSuspended = wasSuspended;
    RequestLayout(nullptr);
    return S_OK;
}

HRESULT LControl::SetScaleXY(double x, double y)
{
    return SetScale(x, y, 0.0);
}

HRESULT LControl::SetScaleFactor(double factor)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative factors.
    if (!(factor > 0.0))
        return E_INVALIDARG;
    const RCPtr<LRootWindow> rootWindow = GetRootWindowRef();
    const double windowScale = rootWindow ? rootWindow->GetScaleFactor() : 1.0;
    // The outer scale is the same before and after, so only the own factor changes the ratio.
    // Ancestors' factors can be left out because they would cancel in it.
    SetScale(windowScale, windowScale, factor);
    return S_OK;
}

// ---------------------------------------------------------------- positions and bounds

PointT<double> LControl::GetRootPosition() const
{
    PointT<double> position = m_position;
    for (const LControl* ancestor = m_parent.Get(); ancestor; ancestor = ancestor->m_parent.Get()) {
        const RectT<double> client = ancestor->GetVisualPartRect(-1);
        // A position counts from the parent's client origin in scrolled content, so each step adds
        // the ancestor's client origin and position and takes off its scroll. A child at 10 in a
        // parent at 100 with client origin 4 and scroll 30 lands at 84.
        position.x += client.x + ancestor->m_position.x - ancestor->m_scrollOffset.x;
        position.y += client.y + ancestor->m_position.y - ancestor->m_scrollOffset.y;
    }
    return position;
}

PointT<double> LControl::GetRootOffset() const
{
    const PointT<double> position = GetRootPosition();
    return {-position.x, -position.y};
}

PointT<double> LControl::GetPositionRelativeTo(const LControl& other, PointT<double> point) const
{
    const PointT<double> from = other.GetRootPosition();
    const PointT<double> to = GetRootPosition();
    // Takes a point in the other control's coordinates to this one's by way of the root. Each root
    // position is rounded by itself, so the shift is a whole number: 10.4 and 3.6 give 10 - 4 = 6.
    return {point.x + ClampLarge(Nearest(from.x)) - ClampLarge(Nearest(to.x)),
            point.y + ClampLarge(Nearest(from.y)) - ClampLarge(Nearest(to.y))};
}

bool LControl::ContainsPoint(PointT<int32_t> point) const
{
    // The point is in the coordinates m_position uses, those of the parent's client area. The far
    // edge is excluded: at position 10 and size 20, 29 is inside and 30 belongs to a neighbour
    // starting there.
    const double x = point.x - Nearest(m_position.x);
    const double y = point.y - Nearest(m_position.y);
    return x >= 0.0 && x < m_size.x && y >= 0.0 && y < m_size.y;
}

RectT<double> LControl::GetBoundsRect() const
{
    // The origin is the scroll offset, so this is the stretch of scrolled content now in view.
    return {m_scrollOffset.x, m_scrollOffset.y, ClampLarge(m_size.x), ClampLarge(m_size.y)};
}

RectT<double> LControl::GetClientSize() const
{
    // The whole size from origin 0, without the showing look's margins; GetVisualPartRect(-1)
    // gives the area inside them.
    return {0.0, 0.0, m_size.x, m_size.y};
}

RectT<int32_t> LControl::GetChildrenBoundingRect() const
{
    bool any = false;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    for (uint32_t index = 0; index < m_children.GetCount(); ++index) {
        const LControl& child = *m_children.GetAt(index);
        // A child docked on either axis is left out, because its position moves with the scroll
        // offset and would make the bounds change while scrolling.
        if (child.IsDocked(0) || child.IsDocked(1))
            continue;
        const RectT<int32_t> r = child.GetRect().Round();
        // The first child sets the bounds instead of being joined to the zeros, which would
        // stretch them to the origin: a lone child from 50 to 80 gives 50 and width 30. With no
        // child counted the result is an empty rectangle at 0.
        left = any ? std::min(left, r.x) : r.x;
        top = any ? std::min(top, r.y) : r.y;
        right = any ? std::max(right, r.x + r.width) : r.x + r.width;
        bottom = any ? std::max(bottom, r.y + r.height) : r.y + r.height;
        any = true;
    }
    return {left, top, right - left, bottom - top};
}

bool LControl::IsDisplayed(bool recursive) const
{
    for (const LControl* control = this; control; control = control->m_parent.Get()) {
        const bool visible = !control->m_layout || control->m_layout->visible;
        // A control without a layout counts as visible, but one without area does not. When
        // recursive, a single hidden or empty ancestor is enough to fail; look weights play no
        // part.
        if (!visible || !(control->m_size.x > 0.0) || !(control->m_size.y > 0.0))
            return false;
        if (!recursive)
            break;
    }
    return true;
}

} // namespace KX
