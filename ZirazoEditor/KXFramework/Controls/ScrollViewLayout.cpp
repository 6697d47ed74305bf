// The scroll view's extent and bars: the client size, the children's extent, which bars are
// needed, and the ranging of each bar, continuous or in whole steps.

#include "KXFramework/Controls/ScrollView.h"

#include "KXFramework/ControlBase/Descriptors/LayoutDescriptor.h"
#include "KXFramework/Controls/Scrollbar.h"
#include "KXFramework/ControlBase/Regions/ExtentLimits.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace KX {

namespace {

double On(PointT<double> point, int32_t axis)
{
    return axis == 0 ? point.x : point.y;
}

// Halves away from zero; beyond the 32-bit range the nearest limit.
int32_t WholeUnits(double value)
{
    const double rounded = std::round(value);
    // Written as a negated test so that NaN, which fails every comparison, also ends here; casting
    // NaN or an out-of-range double to int32_t is undefined.
    if (!(rounded > double(INT32_MIN)))
        return INT32_MIN;
    if (rounded > double(INT32_MAX))
        return INT32_MAX;
    return static_cast<int32_t>(rounded);
}

double ClampLargest(double value)
{
    return std::clamp(value, -kLargestExtent, kLargestExtent);
}

} // namespace

bool LScrollView::IsBarShown(const LControl* bar)
{
    // A bar without a layout counts as visible. The size matters as much as the flag, because
    // ShowScrollBar hides a bar by taking its thickness to 0 and leaves the flag alone.
    return bar && (!bar->GetLayout() || bar->GetLayout()->visible) && bar->GetSize().x > 0.0 && bar->GetSize().y > 0.0;
}

// ---------------------------------------------------------------- sizes

RectT<double> LScrollView::GetClientSize() const
{
    RectT<double> client = GetVisualPartRect(-1);
    // The corner's size is taken before the bar's own, matching ShowScrollBar, which sizes the
    // corner when there is one.
    if (IsBarShown(m_vBar.Get()))
        client.width -= m_corner ? m_corner->GetSize().x : m_vBar->GetSize().x;
    if (IsBarShown(m_hBar.Get()))
        client.height -= m_corner ? m_corner->GetSize().y : m_hBar->GetSize().y;
    // A view thinner than its bar ends at 0 rather than below: 12 units less a bar of 16 gives 0.
    client.width = std::max(0.0, client.width);
    client.height = std::max(0.0, client.height);
    return client;
}

RectT<double> LScrollView::GetClientInsets() const
{
    const RectT<double> client = GetClientSize();
    // An extent of 500 in a client width of 200 allows offsets up to 300. An extent of 0 means
    // that none was set, not that the content is empty, so it does not pin the offset to 0.
    const double x = m_clientExtent.x > 0.0 ? std::max(0.0, m_clientExtent.x - client.width) : kUnboundedRange;
    const double y = m_clientExtent.y > 0.0 ? std::max(0.0, m_clientExtent.y - client.height) : kUnboundedRange;
    return {0.0, 0.0, x, y};
}

PointT<double> LScrollView::GetScrollBarSize() const
{
    if (m_corner)
        return m_corner->GetSize();
    return {m_vBar ? m_vBar->GetSize().x : 0.0, m_hBar ? m_hBar->GetSize().y : 0.0};
}

// Docked children (the bars, the corner, docked headers) stay in view and are no content.
PointT<int32_t> LScrollView::GetChildrenExtent() const
{
    PointT<int32_t> extent{0, 0};
    for (uint32_t index = GetChildCount(); index-- > 0;) {
        const LControl& child = *GetChildAt(index);
        const RCPtr<LLayoutDescriptor>& layout = child.GetLayout();
        // Each axis is tested apart, so a header docked only on y still widens the extent.
        // Position and size are rounded separately, as whole units: 10.4 and 20.4 give 30, not 31.
        // Starting from 0, children left of or above the origin add nothing negative.
        if (!layout || !layout->xDocked)
            extent.x = std::max(extent.x, WholeUnits(child.GetPosition().x) + WholeUnits(child.GetSize().x));
        if (!layout || !layout->yDocked)
            extent.y = std::max(extent.y, WholeUnits(child.GetPosition().y) + WholeUnits(child.GetSize().y));
    }
    return extent;
}

double LScrollView::GetMaximumSize(int32_t axis)
{
    const RCPtr<LLayoutDescriptor>& layout = GetLayout();
    if (!layout || axis < 0 || axis > 1)
        return 0.0;
    const LimitPlacement& maximum = axis == 0 ? layout->xMaxSize : layout->yMaxSize;
    // The named control is not looked up; the name only selects the children's extent. That extent
    // comes from the children's present rectangles and is not multiplied by the scale factor,
    // unlike the declared maximum below.
    if (maximum.reference == kLimitNamed) {
        const PointT<int32_t> extent = GetChildrenExtent();
        return axis == 0 ? extent.x : extent.y;
    }
    return maximum.absOffset * GetScaleFactor();
}

RectT<double> LScrollView::GetBoundsRect() const
{
    const RCPtr<LLook>& look = GetLook(-1);
    const PointT<double> size = look ? PointT<double>{double(look->GetSize().x), double(look->GetSize().y)} : GetSize();
    const RectT<int32_t> children = GetChildrenBoundingRect();
    const PointT<double> offset = GetScrollOffset();
    // The size runs to the children's far edge but not past the look, and is at least 1: a far
    // edge at 85 in a look 50 wide gives 50.
    return {std::max(0.0, offset.x), std::max(0.0, offset.y),
            std::max(1.0, std::min(double(children.x + children.width), size.x)),
            std::max(1.0, std::min(double(children.y + children.height), size.y))};
}

// ---------------------------------------------------------------- extent

HRESULT LScrollView::SetAutoClientExtent(int32_t mode, int32_t marginX, int32_t marginY)
{
    // Mode 0 leaves the last computed extent in place, since UpdateAutoClientExtent then returns
    // before touching it.
    m_autoClientExtent = mode;
    m_autoExtentMargin[0] = marginX;
    m_autoExtentMargin[1] = marginY;
    UpdateAutoClientExtent();
    return S_OK;
}

PointT<double> LScrollView::ComputeAutoExtent() const
{
    const PointT<int32_t> children = GetChildrenExtent();
    // The sum is made in double, so a child extent near the 32-bit limit plus a margin cannot
    // overflow before the clamp.
    const double x = ClampLargest(double(children.x) + m_autoExtentMargin[0]);
    const double y = ClampLargest(double(children.y) + m_autoExtentMargin[1]);
    // An axis outside the mode hands back its present extent, so SetClientExtent sees no change
    // there.
    return {(m_autoClientExtent & kAutoExtentX) ? x : m_clientExtent.x,
            (m_autoClientExtent & kAutoExtentY) ? y : m_clientExtent.y};
}

HRESULT LScrollView::UpdateAutoClientExtent()
{
    if (m_autoClientExtent == 0)
        return S_FALSE;
    return SetClientExtent(ComputeAutoExtent());
}

HRESULT LScrollView::SetClientExtent(PointT<double> size)
{
    // Both axes must be within the tolerance to count as unchanged. This also ends the round trip
    // when laying out the bars leads back here with the same extent.
    if (std::fabs(size.x - m_clientExtent.x) < kExtentTolerance && std::fabs(size.y - m_clientExtent.y) < kExtentTolerance)
        return S_FALSE;
    // Stored before the layout, which reads it to decide on the bars. When LayoutScrollBars itself
    // is the caller, the nested LayoutScrollBars returns at once, so the notification goes out
    // while that outer pass is still running.
    m_clientExtent = size;
    UpdateScrollLayout();
    SendControlNotification(NID_CLIENT_EXTENT_CHANGE, ConstRCPtr<LRefCountedObject>());
    return S_OK;
}

HRESULT LScrollView::UpdateScrollLayout()
{
    return LayoutScrollBars();
}

void LScrollView::OnClientSizeChanged() {}

void LScrollView::OnScrollBarVisibilityChanged(int32_t) {}

void LScrollView::SetStepScroll(int32_t axis, bool stepped, int32_t step)
{
    // The arrays hold two entries. The values are only stored here and take effect the next time
    // UpdateScrollBars ranges the axis.
    if (axis < 0 || axis > 1)
        return;
    m_stepScroll[axis] = stepped ? 1 : 0;
    m_scrollStep[axis] = step;
}

// ---------------------------------------------------------------- showing the bars

bool LScrollView::HasBarRoom(int32_t axis) const
{
    // Unlike IsBarShown this looks only at the size across the bar, on the same control that
    // ShowScrollBar resizes, and ignores the visible flag.
    const LControl* holder = m_corner ? m_corner.Get() : axis == 0 ? static_cast<LControl*>(m_hBar.Get()) : m_vBar.Get();
    if (!holder)
        return false;
    return (axis == 0 ? holder->GetSize().y : holder->GetSize().x) > 0.0;
}

// The bars take their thickness from the corner in the skins, so sizing the corner across the
// bar shows or hides it; without a corner the bar itself is sized.
void LScrollView::ShowScrollBar(int32_t axis, bool show)
{
    const RCPtr<LScrollbar>& bar = axis == 0 ? m_hBar : m_vBar;
    if (!bar)
        return;
    // While a descriptor is being applied the size is written even if the state already matches,
    // because AttachScrollBars may just have read a new thickness.
    if (IsBarShown(bar.Get()) == show && !m_applyingDescriptor)
        return;
    const double thickness = GetScaleFactor() * (axis == 0 ? m_scrollBarSize.y : m_scrollBarSize.x);
    LControl& target = m_corner ? *m_corner : *bar;
    // A horizontal bar lies along x, so its thickness is a size on y, and the other way round.
    const int32_t across = axis == 0 ? 1 : 0;
    PositionPlacement position;
    SizePlacement size;
    if (Failed(target.GetPlacement(across, position, size)))
        return;
    // The declared size may refer to another control; it is turned into a plain own size so that
    // absOffset decides. The scaled thickness is cut to whole units: 17 at a scale of 1.25 is
    // 21.25 and becomes 21.
    size.reference = kSizeSelf;
    size.referenceName = Text();
    size.absOffset = show ? std::trunc(thickness) : 0.0;
    target.SetPlacement(across, position, size);
}

HRESULT LScrollView::LayoutScrollBars()
{
    if (m_inScrollLayout)
        return S_FALSE;
    // Resizing the bars and setting the extent can call back into this method; the flag turns
    // those calls away until the pass is done.
    m_inScrollLayout = true;
    const double scale = GetScaleFactor();
    const double barW = scale * m_scrollBarSize.x;
    const double barH = scale * m_scrollBarSize.y;
    const bool hadV = HasBarRoom(1);
    const bool hadH = HasBarRoom(0);
    const RectT<double> view = GetClientSize();
    // GetClientSize has already taken off the bars that show, so their thickness is added back to
    // get the room there would be without bars.
    const double fullW = view.width + (hadV ? barW : 0.0);
    const double fullH = view.height + (hadH ? barH : 0.0);
    UpdateAutoClientExtent();
    // Each bar takes room from the other axis, so one can force the other. With 100 by 100 units
    // and bars of 10, content of 105 by 95 needs the horizontal bar, which leaves a height of 90
    // and so calls for the vertical one too. Content that fits exactly needs no bar.
    bool needV = m_clientExtent.y > fullH;
    const bool needH = m_clientExtent.x > fullW - (needV ? barW : 0.0);
    if (needH && !needV)
        needV = m_clientExtent.y > fullH - barH;
    ShowScrollBar(1, needV);
    ShowScrollBar(0, needH);
    // Runs after both bars were shown or hidden, since the ranges depend on the client size they
    // leave.
    UpdateScrollBars();
    if (HasBarRoom(1) != hadV)
        OnScrollBarVisibilityChanged(1);
    if (HasBarRoom(0) != hadH)
        OnScrollBarVisibilityChanged(0);
    const RectT<double> now = GetClientSize();
    if (now.x != view.x || now.y != view.y || now.width != view.width || now.height != view.height)
        OnClientSizeChanged();
    // Picks up children that moved with the new client size. The flag is still set, so a changed
    // extent does not start another pass.
    UpdateAutoClientExtent();
    m_inScrollLayout = false;
    return S_OK;
}

// ---------------------------------------------------------------- ranging the bars

bool LScrollView::IsStepped(int32_t axis) const
{
    // A step of 0 or less would divide by zero: such an axis is ranged continuously.
    return m_stepScroll[axis] != 0 && m_scrollStep[axis] > 0;
}

void LScrollView::UpdateScrollBars()
{
    // The copies keep both bars referenced through the loop, even if a handler called during
    // ranging replaces the members.
    const RCPtr<LScrollbar> bars[2] = {m_hBar, m_vBar};
    for (int32_t axis = 0; axis < 2; ++axis) {
        if (!bars[axis] || !bars[axis]->GetParent())
            continue;
        if (IsStepped(axis))
            RangeSteppedAxis(*bars[axis], axis);
        else
            RangeContinuousAxis(*bars[axis], axis);
    }
}

// The bar counts units of content; the offset is re-derived from its value, which the bar keeps
// in units across the new range.
void LScrollView::RangeContinuousAxis(LScrollbar& bar, int32_t axis)
{
    // Measured anew at each call, because ranging the bar can change the client size before the
    // offset is worked out.
    const auto visible = [this, axis] {
        const RectT<double> client = GetClientSize();
        return axis == 0 ? client.width : client.height;
    };
    const double v = visible();
    const double e = On(m_clientExtent, axis);
    float page = 1.0f;
    float large = 1.0f;
    // With 200 units visible of 1000, the thumb takes 0.2 of the channel and a page step is 200 /
    // 800 = 0.25 of the range. With 600 visible, 600 / 400 is cut to 1, the whole range. Content
    // that fits keeps 1 for both, which also avoids dividing by zero.
    if (e > v) {
        page = static_cast<float>(v / e);
        large = std::clamp(static_cast<float>(v / (e - v)), 0.0f, 1.0f);
    }
    bar.SetRange(0.0, e - v, kLinearScale);
    SetBarSteps(bar, page, large, large / 10.0f);
    // Read after SetRange, which carries the bar's value into the new range. At 0.25 of a range of
    // 800 the offset is 200; content that fits gives 0.
    const double offset = std::max(0.0, std::round((e - visible()) * bar.GetNormalizedValue()));
    const PointT<double> current = GetScrollOffset();
    // Only this axis is replaced; an equal offset is not set again.
    if (On(current, axis) != offset)
        SetScrollOffset(axis == 0 ? PointT<double>{offset, current.y} : PointT<double>{current.x, offset});
}

// The bar counts whole steps (list items); the offset follows through the bar's notification.
void LScrollView::RangeSteppedAxis(LScrollbar& bar, int32_t axis)
{
    const RectT<double> client = GetClientSize();
    const double step = m_scrollStep[axis];
    // The caller has checked IsStepped, so the step is above 0. An extent of 1000, a client of 210
    // and a step of 20 give n = 50 and m = 10, the half-visible item not counted. The range is
    // then 40 steps, a line step 1 / 40 = 0.025, a page step 0.25 and the thumb share 0.2.
    const double n = std::trunc(On(m_clientExtent, axis) / step);
    const double m = std::trunc((axis == 0 ? client.width : client.height) / step);
    double small = 1.0;
    double large = std::min(1.0, m);
    double page = 1.0;
    if (n > m) {
        small = 1.0 / (n - m);
        large = std::min(1.0, small * m);
        page = m / n;
    }
    SetBarSteps(bar, page, large, small);
    // Read under the old range; after SetRange the same normalized value would stand for another
    // item. Below, item 45 under a new maximum of 40 becomes 40.
    const double current = bar.NormalizedToValue(bar.GetNormalizedValue());
    const double maximum = n > m ? n - m : 0.0;
    bar.SetRange(0.0, maximum, kLinearScale);
    SetBarSteps(bar, page, large, small);
    bar.SetNormalizedValue(bar.ValueToNormalized(std::min(maximum, current)));
}

void LScrollView::SetBarSteps(LScrollbar& bar, double page, double large, double small)
{
    bar.m_thumbProportion = page;
    bar.m_pageStep = large;
    bar.m_lineStep = small;
    // The thumb's length follows from the share just written, and its position from that length,
    // so both are redone here.
    bar.UpdateThumbSize();
}

double LScrollView::GetBarStep(const LScrollbar& bar, bool large)
{
    return large ? bar.m_pageStep : bar.m_lineStep;
}

// ---------------------------------------------------------------- bar to offset

int LScrollView::OnScrollBarValueChange(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>&)
{
    LScrollbar* bar = dynamic_cast<LScrollbar*>(distributor.Get());
    // A sender that is neither bar, or no scroll bar at all, gives -1 and leaves the offset alone.
    const int32_t axis = bar == nullptr ? -1 : bar == m_hBar.Get() ? 0 : bar == m_vBar.Get() ? 1 : -1;
    if (axis < 0)
        return 1;
    const double value = bar->NormalizedToValue(bar->GetNormalizedValue());
    // On a stepped axis the value counts items, so 7.6 with a step of 20 gives 140, the start of
    // item 7. A continuous axis already counts content units and is only rounded.
    const double offset = IsStepped(axis) ? std::trunc(value) * m_scrollStep[axis] : std::round(value);
    const PointT<double> current = GetScrollOffset();
    // MoveBarToOffset switches this handler off while it sets a bar, so a bar following the new
    // offset does not lead back here.
    SetScrollOffset(axis == 0 ? PointT<double>{offset, current.y} : PointT<double>{current.x, offset});
    return 1;
}

} // namespace KX
