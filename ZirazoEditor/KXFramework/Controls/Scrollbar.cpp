// The scroll bar's parts, its thumb geometry and its position. Dragging, paging, line steps and
// keys are in ScrollbarInput.cpp.

#include "KXFramework/Controls/Scrollbar.h"

#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/ControlBase/Descriptors/LayoutDescriptor.h"

#include <algorithm>
#include <cmath>

namespace KX {

LScrollbar::LScrollbar(LControl* parent, const Text& name) : LClientWithHandler(parent, name)
{
    // The base is called directly because this class's SetRange would carry over an old value, and
    // there is none yet.
    LControl::SetRange(0.0, 100.0, kLinearScale);
}

LScrollbar::~LScrollbar() = default;

HRESULT LScrollbar::ReleaseInternalReferences()
{
    // Once these are empty, the geometry methods find no thumb and move nothing.
    m_dec = RCPtr<LButton>();
    m_inc = RCPtr<LButton>();
    m_thumb = RCPtr<LButton>();
    m_channel = RCPtr<LControl>();
    return LControl::ReleaseInternalReferences();
}

// ---------------------------------------------------------------- creation

HRESULT LScrollbar::Initialize()
{
    if (LControl::Initialize() < 0)
        return E_FAIL;
    // The order matters: Register needs the handler, the axis needs the step buttons, and the
    // geometry needs the axis.
    CreateHandler();
    BindChannelAndThumb();
    BindStepButtons();
    FollowStepButtonsAxis();
    UpdateRenderCache();
    // The flag keeps a second Initialize from registering with the parent twice.
    if (GetParent() && !m_siblingKeysRegistered) {
        Register(GetParentRef(), NID_SIBLING_KEY, &LScrollbar::OnSiblingKeyOffered);
        m_siblingKeysRegistered = true;
    }
    return S_OK;
}

void LScrollbar::Register(const RCPtr<LControl>& source, const WideChar* name, Handler handler)
{
    m_handler->RegisterNotification(handler, RCPtr<LNotificationDistributor>(source.Get()), name, 0);
}

void LScrollbar::BindChannelAndThumb()
{
    m_channel = GetChildControl(Text(u"channel"));
    // The thumb is a child of the channel, so without a channel there is no thumb to bind either.
    if (!m_channel)
        return;
    Register(m_channel, NID_LEFT_DRAG_CONDITION_CHANGE, &LScrollbar::OnChannelPressCondition);
    Register(m_channel, NID_HOVER_CONDITION_CHANGE, &LScrollbar::OnChannelHoverCondition);
    m_thumb = RCPtr<LButton>(dynamic_cast<LButton*>(m_channel->GetChildControl(Text(u"thumb")).Get()));
    if (!m_thumb)
        return;
    Register(RCPtr<LControl>(m_thumb.Get()), NID_MOUSE_MOVE, &LScrollbar::OnThumbMouseMove);
    Register(RCPtr<LControl>(m_thumb.Get()), NID_LEFT_DRAG_CONDITION_CHANGE, &LScrollbar::OnThumbDragCondition);
    m_thumb->m_keepPressedWhileDragged = true;
}

void LScrollbar::BindStepButtons()
{
    m_dec = RCPtr<LButton>(dynamic_cast<LButton*>(GetChildControl(Text(u"dec")).Get()));
    m_inc = RCPtr<LButton>(dynamic_cast<LButton*>(GetChildControl(Text(u"inc")).Get()));
    for (const RCPtr<LButton>* button : {&m_dec, &m_inc}) {
        // Either button may be absent; the other still works, but FollowStepButtonsAxis then
        // leaves the axis as it is.
        if (!*button)
            continue;
        Register(RCPtr<LControl>(button->Get()), NID_BUTTON_AUTOREPEAT, &LScrollbar::OnStepButtonRepeat);
        (*button)->m_autoRepeat = true;
    }
}

// The bar lies the way its step buttons are spread.
void LScrollbar::FollowStepButtonsAxis()
{
    if (!m_dec || !m_inc)
        return;
    const PointT<double> dec = m_dec->GetPosition();
    const PointT<double> inc = m_inc->GetPosition();
    // Buttons at (0, 0) and (180, 0) make the bar horizontal. Equal spread counts as vertical,
    // which includes both buttons lying on one spot.
    m_axis = (inc.x - dec.x) > (inc.y - dec.y) ? kHorizontal : kVertical;
}

void LScrollbar::PostInitialize()
{
    LControl::PostInitialize();
    SetNotFocusable(true);
    for (LControl* part : {static_cast<LControl*>(m_dec.Get()), static_cast<LControl*>(m_inc.Get()),
             m_channel.Get(), static_cast<LControl*>(m_thumb.Get())})
        if (part)
            part->SetNotFocusable(true);
    // Taken before the geometry is redone, because UpdateThumbSize uses it as the shortest allowed
    // length.
    TakeThumbThickness();
    UpdateRenderCache();
}

// A thumb is never shorter than it is thick.
void LScrollbar::TakeThumbThickness()
{
    // The thickness is the size across the bar: a vertical thumb 16 wide is at least 16 long.
    if (m_thumb)
        m_minThumbLength = m_axis == kVertical ? m_thumb->GetSize().x : m_thumb->GetSize().y;
}

// ---------------------------------------------------------------- notifications

// ---------------------------------------------------------------- thumb geometry

void LScrollbar::UpdateRenderCache()
{
    LControl::UpdateRenderCache();
    if (!m_thumb || !m_channel)
        return;
    // A bar made with no size yet (a hidden bar of a popup) has both step buttons in one corner,
    // which reads as the wrong axis: the laid-out bar decides again.
    if (GetSize().x > 0.0 && GetSize().y > 0.0) {
        const int32_t axis = m_axis;
        FollowStepButtonsAxis();
        // After a turn the thickness lies on the other axis, so the shortest length is read again.
        if (m_axis != axis)
            TakeThumbThickness();
    }
    const RectT<double> client = m_channel->GetVisualPartRect(-1);
    // Start and end are measured from the channel's client origin, while m_channelOffset adds the
    // channel's own position to reach the bar's coordinates. Mixing the two would shift a point by
    // that offset.
    m_channelStart = 0.0;
    m_channelOffset = AxisOf(m_channel->GetPosition()) + (m_axis == kHorizontal ? client.x : client.y);
    m_channelEnd = m_axis == kHorizontal ? client.width : client.height;
    UpdateThumbSize();
}

HRESULT LScrollbar::UpdateThumbSize()
{
    // A channel of 200 with a share of 0.2 gives 40; a share of 0.01 gives 2 and is raised to the
    // shortest length. The length is kept even without a thumb, because TravelLength reads it.
    m_thumbLength = std::trunc(std::max(m_minThumbLength, (m_channelEnd - m_channelStart) * m_thumbProportion) + 0.5);
    if (!m_thumb)
        return S_FALSE;
    // Length first: the position is a share of the travel, which depends on the length.
    SetThumbLength(m_thumbLength);
    return PositionThumb();
}

// A thumb as long as its channel or longer has no travel: it stays at the start.
double LScrollbar::TravelLength() const
{
    return std::max(0.0, m_channelEnd - m_channelStart - m_thumbLength);
}

HRESULT LScrollbar::PositionThumb()
{
    // During a drag the thumb's place is left to the drag, and a value set from elsewhere must not
    // pull it away.
    if (m_dragging || !m_thumb)
        return S_FALSE;
    // With a channel of 200 and a thumb of 40 the travel is 160, so a normalized value of 0.25
    // puts the thumb at 40.
    const double target = std::round(m_channelStart + TravelLength() * GetNormalizedValue());
    if (AxisOf(m_thumb->GetPosition()) == target)
        return S_FALSE;
    SetThumbOffset(target);
    return S_OK;
}

void LScrollbar::SetThumbOffset(double offset)
{
    PositionPlacement position;
    SizePlacement size;
    if (m_thumb->GetPlacement(m_axis, position, size) < 0)
        return;
    // Only the offset changes; the declared reference stays. The callers have checked that there
    // is a thumb.
    position.absOffset = offset;
    m_thumb->SetPlacement(m_axis, position, size);
}

void LScrollbar::SetThumbLength(double length)
{
    PositionPlacement position;
    SizePlacement size;
    if (m_thumb->GetPlacement(m_axis, position, size) < 0)
        return;
    // The declared size may be a share of something else; reference and share are reset so that
    // the length alone counts.
    size.reference = kSizeSelf;
    size.relOffset = 0.0f;
    size.absOffset = length;
    m_thumb->SetPlacement(m_axis, position, size);
}

int32_t LScrollbar::HitTestChannel(PointT<double> point) const
{
    if (!m_thumb)
        return kNoZone;
    const double along = AxisOf(point);
    const double thumbStart = AxisOf(m_thumb->GetPosition());
    const double thumbEnd = thumbStart + AxisOf(m_thumb->GetSize());
    // The point is in the channel's coordinates. With a thumb from 40 to 80 in a channel of 200,
    // 20 lies before, 60 on the thumb and 150 after. Both thumb edges belong to the channel, and
    // points beyond its ends to no zone.
    if (m_channelStart <= along && along <= thumbStart)
        return kZoneBefore;
    if (thumbEnd <= along && along <= m_channelEnd)
        return kZoneAfter;
    return kNoZone;
}

// ---------------------------------------------------------------- position and range

void LScrollbar::ApplyPosition(double position)
{
    // Calls the base directly, past the drag check in SetNormalizedValue. The clamp lets NaN
    // through, so callers must keep it out.
    LControl::SetNormalizedValue(std::clamp(position, 0.0, 1.0));
}

double LScrollbar::SetNormalizedValue(double value)
{
    // While dragging the value is only put aside, unclamped, and the caller gets the present
    // position back. SetRange goes through here too, so the value it carries over also waits.
    if (m_dragging) {
        m_pendingPosition = value;
        return GetNormalizedValue();
    }
    if (!std::isnan(value))
        ApplyPosition(value);
    PositionThumb();
    return GetNormalizedValue();
}

HRESULT LScrollbar::SetRange(double minimum, double maximum, int32_t scale)
{
    // Taken before the range changes, to keep the value rather than the share: 200 in 0 to 800 is
    // 0.25 and becomes 0.2 in 0 to 1000. A value past the new maximum ends at 1.
    const double value = NormalizedToValue(GetNormalizedValue());
    const HRESULT result = LControl::SetRange(minimum, maximum, scale);
    SetNormalizedValue(ValueToNormalized(value));
    PositionThumb();
    // The value is applied again even when the base refuses the range; any failure is then
    // reported as E_INVALIDARG.
    return result < 0 ? E_INVALIDARG : S_OK;
}

} // namespace KX
