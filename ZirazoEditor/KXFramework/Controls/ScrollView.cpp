// The scroll view as a control: its notifications, its rectangle and offset hooks, creation and
// re-applied descriptors, and the mouse wheel.

#include "KXFramework/Controls/ScrollView.h"

#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/ControlBase/Windowing/KeyCode.h"
#include "KXFramework/ControlBase/Descriptors/LayoutDescriptor.h"
#include "KXFramework/Controls/Scrollbar.h"
#include "KXFramework/Notification/AutoNotificationDisabler.h"

#include <algorithm>
#include <cmath>

namespace KX {

namespace {

double On(PointT<double> point, int32_t axis)
{
    return axis == 0 ? point.x : point.y;
}

// The layout the skin declared for a child, else the child's own.
const LLayoutDescriptor* DeclaredLayout(const LControl& control)
{
    const ConstRCPtr<LControlDescriptor>& descriptor = control.GetDescriptor();
    if (descriptor && descriptor->GetLayout())
        return descriptor->GetLayout().Get();
    return control.GetLayout().Get();
}

} // namespace

LScrollView::~LScrollView() = default;

// ---------------------------------------------------------------- notifications

// ---------------------------------------------------------------- rectangle and offset hooks

RectT<double> LScrollView::GetActiveLookRect() const
{
    m_inRectChange = true;
    return LControl::GetActiveLookRect();
}

void LScrollView::UpdateRenderCache()
{
    LControl::UpdateRenderCache();
    m_inRectChange = false;
    if (m_applyingDescriptor && IsInitialized())
        return;
    UpdateAutoClientExtent();
    LayoutScrollBars();
}

HRESULT LScrollView::ScrollRenderCache(PointT<double> oldOffset, PointT<double> newOffset)
{
    MoveBarToOffset(m_hBar, 0, newOffset.x);
    MoveBarToOffset(m_vBar, 1, newOffset.y);
    return LControl::ScrollRenderCache(oldOffset, newOffset);
}

// A bar the view never subscribed to (its Initialize stopped early) has no echo to switch off.
void LScrollView::MoveBarToOffset(const RCPtr<LScrollbar>& bar, int32_t axis, double offset)
{
    if (!bar)
        return;
    const RectT<double> client = GetClientSize();
    const double range = std::max(0.0, On(m_clientExtent, axis) - (axis == 0 ? client.width : client.height));
    const double position = range > 0.0 ? offset / range : 0.0;
    const RCPtr<LNotificationDistributor> distributor(bar.Get());
    if (!m_handler || !m_handler->IsMapped(distributor.Get(), NID_VALUE_CHANGE)) {
        bar->SetNormalizedValue(position);
        return;
    }
    CAutoNotificationDisabler<LScrollView> disabled(m_handler, distributor, NID_VALUE_CHANGE);
    bar->SetNormalizedValue(position);
}

void LScrollView::UpdateRenderCacheDirty(LControl* child)
{
    if (child && !m_inScrollLayout && !m_inSetScrollOffset && !m_inRectChange) {
        const RCPtr<LLayoutDescriptor>& layout = child->GetLayout();
        if (layout && layout->xDocked && layout->yDocked)
            LayoutScrollBars();
        else
            UpdateAutoClientExtent();
    }
    LControl::UpdateRenderCacheDirty(child);
}

HRESULT LScrollView::SetScrollOffset(PointT<double> offset)
{
    const bool wasSetting = m_inSetScrollOffset;
    m_inSetScrollOffset = true;
    const HRESULT result = LControl::SetScrollOffset(offset);
    m_inSetScrollOffset = wasSetting;
    return result;
}

void LScrollView::OnChildRemoved(const RCPtr<LControl>& child, uint32_t formerPosition)
{
    LControl::OnChildRemoved(child, formerPosition);
    if (GetRootWindowRef())
        UpdateAutoClientExtent();
}

// ---------------------------------------------------------------- creation and descriptors

HRESULT LScrollView::Initialize()
{
    const HRESULT result = LControl::Initialize();
    if (Failed(result))
        return result;
    CreateHandler();
    m_corner = GetChildControl(Text(u"corner"));
    m_hBar = RCPtr<LScrollbar>(dynamic_cast<LScrollbar*>(GetChildControl(Text(u"hBar")).Get()));
    m_vBar = RCPtr<LScrollbar>(dynamic_cast<LScrollbar*>(GetChildControl(Text(u"vBar")).Get()));
    DockScrollBars();
    return AttachScrollBars();
}

// The bars and the corner stay in view whatever a skin says of them: a bar that moved with the
// content would run from under the pointer that drags its thumb, and off the view.
void LScrollView::DockScrollBars()
{
    for (LControl* part : {static_cast<LControl*>(m_hBar.Get()), static_cast<LControl*>(m_vBar.Get()), m_corner.Get()})
        if (part != nullptr && part->GetLayout()) {
            part->GetLayout()->xDocked = true;
            part->GetLayout()->yDocked = true;
        }
}

// The thickness of the bars comes from the corner's declared size: "self" gives it directly,
// "~WID~name" / "~HGT~name" as a share of a named child's width or height.
HRESULT LScrollView::AttachScrollBars()
{
    if (m_corner) {
        const LLayoutDescriptor* layout = DeclaredLayout(*m_corner);
        for (int32_t axis = 0; layout && axis < 2; ++axis) {
            const SizePlacement& size = axis == 0 ? layout->xSize : layout->ySize;
            double& thickness = axis == 0 ? m_scrollBarSize.x : m_scrollBarSize.y;
            if (size.reference == kSizeSelf) {
                thickness = size.absOffset;
            } else if (size.reference == kSizeNamedWidth || size.reference == kSizeNamedHeight) {
                const RCPtr<LControl>& named = GetChildControl(size.referenceName);
                if (named)
                    thickness = size.relOffset * On(named->GetSize(), size.reference == kSizeNamedWidth ? 0 : 1)
                        + size.absOffset;
            } else if (axis == 0) {
                return E_FAIL;
            }
        }
    } else {
        m_scrollBarSize = {0.0, 0.0};
    }
    const RCPtr<LScrollbar>* bars[2] = {&m_hBar, &m_vBar};
    for (int32_t axis = 0; axis < 2; ++axis) {
        const RCPtr<LScrollbar>& bar = *bars[axis];
        if (!bar)
            continue;
        if (!IsInitialized())
            m_handler->RegisterNotification(&LScrollView::OnScrollBarValueChange,
                RCPtr<LNotificationDistributor>(bar.Get()), NID_VALUE_CHANGE, 0);
        double& thickness = axis == 0 ? m_scrollBarSize.y : m_scrollBarSize.x;
        const LLayoutDescriptor* layout = DeclaredLayout(*bar);
        if (thickness == 0.0 && layout)
            thickness = axis == 0 ? layout->ySize.absOffset : layout->xSize.absOffset;
    }
    LayoutScrollBars();
    return S_OK;
}

HRESULT LScrollView::ApplyCreateParams()
{
    const HRESULT result = LControl::ApplyCreateParams();
    Text x;
    Text y;
    const bool hasX = FindCreateParam(Text(u"AUTO_CLIENT_EXTENT_X"), x);
    const bool hasY = FindCreateParam(Text(u"AUTO_CLIENT_EXTENT_Y"), y);
    if (hasX || hasY) {
        m_autoClientExtent = (hasX && IsTrueText(x) ? kAutoExtentX : 0) | (hasY && IsTrueText(y) ? kAutoExtentY : 0);
        m_autoExtentMargin[0] = m_autoExtentMargin[1] = 0;
        UpdateAutoClientExtent();
    }
    return result;
}

// During creation only the control base runs; on a live view (the control editor applying an
// edited descriptor) the bars are attached again and laid out once at the end, with the
// automatic extent held off while the children are re-skinned.
HRESULT LScrollView::ApplyDescriptor(const ConstRCPtr<LControlDescriptor>& descriptor)
{
    m_applyingDescriptor = true;
    if (!IsInitialized()) {
        const HRESULT result = LControl::ApplyDescriptor(descriptor);
        m_applyingDescriptor = false;
        return result;
    }
    const int32_t mode = m_autoClientExtent;
    m_autoClientExtent = 0;
    const HRESULT result = LControl::ApplyDescriptor(descriptor);
    AttachScrollBars();
    m_autoClientExtent = mode;
    UpdateAutoClientExtent();
    LayoutScrollBars();
    UpdateRenderCache();
    m_applyingDescriptor = false;
    return result;
}

// ---------------------------------------------------------------- the mouse wheel

// Both wheels: a step away from the user or to the left moves towards the start of the range.
HRESULT LScrollView::WheelStep(LScrollbar& bar, int32_t modifiers, bool towardsEnd)
{
    const double step = GetBarStep(bar, (modifiers & KeyModifiers::kShift) != 0);
    bar.SetNormalizedValue(bar.GetNormalizedValue() + (towardsEnd ? step : -step));
    return S_OK;
}

HRESULT LScrollView::OnMouseWheelHook(const RCPtr<LMouseWheelParam>& wheel)
{
    const bool horizontal = IsBarShown(m_hBar.Get());
    const bool vertical = IsBarShown(m_vBar.Get());
    if (!wheel || (!horizontal && !vertical))
        return S_FALSE;
    const bool alt = (wheel->m_modifiers & KeyModifiers::kAlt) != 0;
    LScrollbar& bar = !horizontal ? *m_vBar : !vertical ? *m_hBar : alt ? *m_hBar : *m_vBar;
    return WheelStep(bar, wheel->m_modifiers, wheel->m_direction == WheelDirections::kTowardUser);
}

HRESULT LScrollView::OnMouseHWheelHook(const RCPtr<LMouseWheelParam>& wheel)
{
    const bool horizontal = IsBarShown(m_hBar.Get());
    if (!wheel || (!horizontal && !IsBarShown(m_vBar.Get())))
        return S_FALSE;
    LScrollbar& bar = horizontal ? *m_hBar : *m_vBar;
    return WheelStep(bar, wheel->m_modifiers, wheel->m_direction == WheelDirections::kLeft);
}

} // namespace KX
