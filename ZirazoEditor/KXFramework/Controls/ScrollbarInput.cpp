// What the user does to a scroll bar: dragging the thumb, paging by presses on the channel (with
// their repeat and the paging look), line steps by the step buttons, and the navigation keys of
// the focused sibling.

#include "KXFramework/Controls/Scrollbar.h"

#include "KXFramework/ControlBase/Control/ControlClock.h"
#include "KXFramework/ControlBase/Control/ControlConditions.h"
#include "KXFramework/ControlBase/Windowing/KeyCode.h"
#include "KXFramework/ControlBase/Regions/RectList.h"
#include "KXFramework/ControlBase/Control/SiblingKeyParam.h"
#include "KXFramework/Notification/NotificationPayload.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace KX {

namespace {

// True only on the change itself: a bit that stays set over several notifications is set in the
// previous conditions too, so the reaction to it runs once.
bool BecameSet(const LConditionsParam& conditions, uint32_t bit)
{
    return (conditions.m_currentConditions & bit) != 0 && (conditions.m_previousConditions & bit) == 0;
}

bool BecameClear(const LConditionsParam& conditions, uint32_t bit)
{
    return (conditions.m_currentConditions & bit) == 0 && (conditions.m_previousConditions & bit) != 0;
}

// The code word of a key pressed without any modifier; 0 for anything else.
uint32_t PlainPressedKey(uint32_t code)
{
    // The code is rebuilt from the key-down bit and the virtual key alone, then compared whole. A
    // release or an extra modifier bit breaks the equality and gives 0.
    const uint32_t virtualKey = (code & KeyCode::kVirtualKeyMask) >> KeyCode::kVirtualKeyShift;
    return code == (KeyCode::kKeyDownBit | (virtualKey << KeyCode::kVirtualKeyShift)) ? virtualKey : 0;
}

} // namespace

// ---------------------------------------------------------------- the thumb drag

int LScrollbar::OnThumbDragCondition(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    const LConditionsParam* conditions = NotificationPayload<LConditionsParam>(notification);
    if (!conditions)
        return 1;
    if (BecameSet(*conditions, ControlConditions::kLeftDrag))
        BeginThumbDrag(*conditions);
    else if (BecameClear(*conditions, ControlConditions::kLeftDrag) && m_dragging)
        EndThumbDrag();
    return 1;
}

void LScrollbar::BeginThumbDrag(const LConditionsParam& conditions)
{
    m_dragging = true;
    const PointT<double> thumb = m_thumb->GetPosition();
    // Where inside the thumb it was grabbed. With the thumb at y 40 and a press at 47.4 the offset
    // is 7, and OnThumbMouseMove keeps that point under the pointer.
    m_grabOffset = {int32_t(std::round(conditions.m_pressPosition.x - thumb.x)),
        int32_t(std::round(conditions.m_pressPosition.y - thumb.y))};
    // -1 lies outside [0, 1], so EndThumbDrag reads it as nothing held back.
    m_pendingPosition = -1.0;
}

// The pointer is taken in the channel's client coordinates, where the thumb lies.
int LScrollbar::OnThumbMouseMove(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    auto* move = notification ? dynamic_cast<const LPointParam*>(notification->GetPayload().Get()) : nullptr;
    if (!m_dragging || !move || !m_thumb)
        return 1;
    // How far the thumb's start can move: a channel from 0 to 200 with a thumb of 50 leaves 150.
    // Without room there is nothing to drag, and the division below needs a positive travel.
    const double travel = m_channelEnd - m_channelStart - m_thumbLength;
    if (travel <= 0.0)
        return 1;
    const PointT<double> thumb = m_thumb->GetPosition();
    const PointT<int32_t> point = move->GetPoint();
    // The point arrives relative to the thumb, so the thumb's place is added and the grab offset
    // taken off: thumb at 40, pointer at 12, grab 7 give 45, which is position 0.3 on a travel of
    // 150.
    double along = m_axis == kHorizontal ? point.x + thumb.x - m_grabOffset.x : point.y + thumb.y - m_grabOffset.y;
    // Beyond either end the thumb stops at the limit, cut to a whole number: with start 0 and
    // travel 150, an offset of 170 becomes 150.
    if (along < m_channelStart)
        along = std::trunc(m_channelStart);
    else if (along > m_channelStart + travel)
        along = std::trunc(m_channelStart + travel);
    if (along == AxisOf(thumb))
        return 1;
    // The thumb is placed directly because PositionThumb does nothing during a drag, and the
    // position goes through ApplyPosition because SetNormalizedValue would hold it back.
    SetThumbOffset(along);
    ApplyPosition((along - m_channelStart) / travel);
    return 1;
}

void LScrollbar::EndThumbDrag()
{
    // Cleared first, or PositionThumb below would still refuse to move the thumb. A held-back
    // position outside [0, 1] is dropped, not clamped.
    m_dragging = false;
    if (m_pendingPosition >= 0.0 && m_pendingPosition <= 1.0) {
        ApplyPosition(m_pendingPosition);
        PositionThumb();
    }
    m_pendingPosition = -1.0;
}

// ---------------------------------------------------------------- paging by the channel

int LScrollbar::OnChannelPressCondition(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    const LConditionsParam* conditions = NotificationPayload<LConditionsParam>(notification);
    if (!conditions)
        return 1;
    // Paging starts with the press but ends when the capture goes, so leaving the channel with the
    // button held only pauses it.
    if (BecameSet(*conditions, ControlConditions::kLeftPressed))
        BeginPaging(*conditions);
    else if (BecameClear(*conditions, ControlConditions::kCapture) && m_pagingZone != kNoZone)
        EndPaging();
    return 1;
}

int LScrollbar::OnChannelHoverCondition(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    const LConditionsParam* conditions = NotificationPayload<LConditionsParam>(notification);
    if (!conditions || m_pagingZone == kNoZone)
        return 1;
    // Coming back over the channel restarts the countdown from now. The look is refreshed for
    // every condition change while paging, since leaving must remove it as well.
    if (BecameSet(*conditions, ControlConditions::kHoverOrHot))
        m_repeat.Resume(ControlClock::GetTime());
    RefreshPagingLook();
    return 1;
}

void LScrollbar::BeginPaging(const LConditionsParam& conditions)
{
    if (!m_channel)
        return;
    const PointT<double> origin = ChannelClientOrigin();
    const PointT<double> press = conditions.m_pressPosition;
    // The press is brought into the channel's client coordinates by taking off the channel's place
    // and its client origin: a press at y 130, a channel at 16 and an origin of 2 give 112.
    m_pagingZone = HitTestChannel({press.x - m_channel->GetPosition().x - origin.x,
        press.y - m_channel->GetPosition().y - origin.y});
    if (m_pagingZone == kNoZone)
        return;
    // The first page is immediate and only the following ones wait for the countdown. The look
    // comes after it because the page moves the thumb that bounds the painted part. The idle
    // notifications started here drive OnIdle until EndPaging stops them.
    PageInZone();
    RefreshPagingLook();
    m_repeat.Start(ControlClock::GetTime(), m_initialRepeatDelay);
    StartIdleNotifications();
}

void LScrollbar::EndPaging()
{
    m_pagingZone = kNoZone;
    RestoreChannelLook();
    StopIdleNotifications();
}

void LScrollbar::PageInZone()
{
    // From position 0.5 a page step of 0.2 leads to 0.3 or 0.7. Nothing is clamped here, so 0.9
    // passes on 1.1.
    const double step = m_pagingZone == kZoneBefore ? -m_pageStep : m_pageStep;
    SetNormalizedValue(GetNormalizedValue() + step);
}

// The countdown stands still while the pointer is outside the zone: the time spent there is
// not counted when it comes back.
void LScrollbar::OnIdle()
{
    if (m_pagingZone == kNoZone)
        return;
    // Once the thumb has reached the pointer, the zone under the mouse is no longer the pressed
    // one and the repeat stops, instead of paging back and forth around the pointer.
    if (!m_repeat.Tick(ControlClock::GetTime(), ZoneUnderMouse() == m_pagingZone, m_repeatInterval))
        return;
    PageInZone();
    RefreshPagingLook();
}

PointT<double> LScrollbar::ChannelClientOrigin() const
{
    const RectT<double> client = m_channel->GetVisualPartRect(-1);
    return {client.x, client.y};
}

int32_t LScrollbar::ZoneUnderMouse() const
{
    const RCPtr<LRootWindow> rootWindow = m_channel ? m_channel->GetRootWindowRef() : RCPtr<LRootWindow>();
    if (!rootWindow)
        return kNoZone;
    const PointT<int32_t> mouse = rootWindow->GetMousePosition();
    const PointT<double> root = m_channel->GetRootPosition();
    // Both sides are in root window coordinates. The bounds are half open, so a channel 16 wide
    // takes 0 to 15, and a pointer beside the channel is in no zone even when it is level with
    // one.
    const PointT<double> local{mouse.x - std::round(root.x), mouse.y - std::round(root.y)};
    const PointT<double> size = m_channel->GetSize();
    if (local.x < 0.0 || local.y < 0.0 || local.x >= size.x || local.y >= size.y)
        return kNoZone;
    const PointT<double> origin = ChannelClientOrigin();
    return HitTestChannel({local.x - origin.x, local.y - origin.y});
}

void LScrollbar::RefreshPagingLook()
{
    if (!m_channel)
        return;
    const bool hovered = (m_channel->GetConditions() & ControlConditions::kHover) != 0;
    if (m_pagingZone == kNoZone || !hovered || ZoneUnderMouse() != m_pagingZone) {
        RestoreChannelLook();
        return;
    }
    // Look 1 is confined to the paging rectangle and look 0 is kept out of it, so each part of the
    // channel shows one of the two.
    m_channel->SetLookOpacity(1, 1.0f, false);
    RectList region;
    region.AddRect(PagingRect());
    m_channel->SetLookRegion(1, region);
    m_channel->SetLookRegionExcluding(0, 1);
}

// In the channel's own coordinates, across its whole thickness.
PixelRect LScrollbar::PagingRect() const
{
    const PointT<double> origin = ChannelClientOrigin();
    const double offset = AxisOf(origin);
    const double thumbStart = AxisOf(m_thumb->GetPosition());
    // With a channel from 0 to 200 and a thumb of 50 at 60, the part before runs from 0 to 60 and
    // the part after from 110 to 200; a client origin of 2 shifts both by 2.
    const double first = m_pagingZone == kZoneBefore ? m_channelStart : thumbStart + AxisOf(m_thumb->GetSize());
    const double last = m_pagingZone == kZoneBefore ? thumbStart : m_channelEnd;
    const int32_t from = int32_t(std::round(offset + first));
    const int32_t to = int32_t(std::round(offset + last));
    const PointT<double> size = m_channel->GetSize();
    if (m_axis == kHorizontal)
        return {from, 0, to, int32_t(std::round(size.y))};
    return {0, from, int32_t(std::round(size.x)), to};
}

void LScrollbar::RestoreChannelLook()
{
    if (!m_channel)
        return;
    m_channel->ClearLookRegions();
    m_channel->ShowLook(0);
}

// ---------------------------------------------------------------- line steps and keys

int LScrollbar::OnStepButtonRepeat(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>&)
{
    // One handler serves both buttons, so the sender tells the direction. Any other sender moves
    // nothing.
    const LNotificationDistributor* source = distributor.Get();
    if (m_dec && source == static_cast<LNotificationDistributor*>(m_dec.Get()))
        SetNormalizedValue(GetNormalizedValue() - m_lineStep);
    else if (m_inc && source == static_cast<LNotificationDistributor*>(m_inc.Get()))
        SetNormalizedValue(GetNormalizedValue() + m_lineStep);
    return 1;
}

int LScrollbar::OnSiblingKeyOffered(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    // The payload is only reachable as const, hence the cast when the marker is cleared. It is
    // cleared only for a key the bar took; any other stays pending.
    auto* offered = notification ? dynamic_cast<const LSiblingKeyParam*>(notification->GetPayload().Get()) : nullptr;
    // The focused sibling reads the marker and leaves the key alone.
    if (offered && MoveForKey(offered->m_code))
        const_cast<LSiblingKeyParam*>(offered)->m_pending = 0;
    return 1;
}

bool LScrollbar::MoveForKey(uint32_t code)
{
    if (!IsDisplayed(true))
        return false;
    const std::optional<double> position = PositionForKey(code);
    if (!position)
        return false;
    // The key counts as taken even when the position can't change, such as End at 1.0.
    SetNormalizedValue(*position);
    return true;
}

std::optional<double> LScrollbar::PositionForKey(uint32_t code) const
{
    const double position = GetNormalizedValue();
    const bool vertical = m_axis == kVertical;
    // The empty result for keys of the other axis: Up and the page keys mean nothing to a
    // horizontal bar, Left and Right nothing to a vertical one. Home and End work on both.
    const std::optional<double> leftToSibling;
    switch (PlainPressedKey(code)) {
    case VirtualKeys::kUp:
        return vertical ? position - m_lineStep : leftToSibling;
    case VirtualKeys::kDown:
        return vertical ? position + m_lineStep : leftToSibling;
    case VirtualKeys::kLeft:
        return vertical ? leftToSibling : position - m_lineStep;
    case VirtualKeys::kRight:
        return vertical ? leftToSibling : position + m_lineStep;
    case VirtualKeys::kPageUp:
        return vertical ? position - m_pageStep : leftToSibling;
    case VirtualKeys::kPageDown:
        return vertical ? position + m_pageStep : leftToSibling;
    case VirtualKeys::kHome:
        return 0.0;
    case VirtualKeys::kEnd:
        return 1.0;
    default:
        return leftToSibling;
    }
}

} // namespace KX
