/*
 * Moves a thumb along the straight line between two hidden marker children and converts between
 * its place and the normalized value. In a thumb drag the pointer is projected onto the line, the
 * thumb is moved there and the value is read back from it; a value set from elsewhere goes the
 * other way, through SetThumbValue and PositionThumb. While m_dragging is set, outside values wait
 * in m_pendingPosition and PositionThumb stands still, so the pointer alone places the thumb.
 * Presses on the track page toward the pointer, on a click and repeatedly from OnIdle while the
 * slider itself is dragged.
 */
#include "KXFramework/Controls/Slider.h"

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/ControlBase/Control/ControlClock.h"
#include "KXFramework/ControlBase/Control/ControlConditions.h"
#include "KXFramework/ControlBase/Control/ControlFactory.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/KnobValueSteps.h"
#include "KXFramework/Notification/Notification.h"

#include <algorithm>
#include <cmath>

namespace KX {

namespace {

using ValueSteps::BitCame;
using ValueSteps::BitChanged;
using ValueSteps::BitWent;
using ValueSteps::NearestInt32;

const LControl::Text kThumbName(u"thumb");
const LControl::Text kThumbStartName(u"thumbStart");
const LControl::Text kThumbEndName(u"thumbEnd");

// The wait before the first repeated page is longer than the waits between later ones, so a short
// press doesn't run on.
constexpr double kFirstRepeatDelay = 0.3;
constexpr double kRepeatInterval = 0.1;

double Distance(PointT<double> a, PointT<double> b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

PointT<double> ToDouble(PointT<int32_t> point)
{
    return {double(point.x), double(point.y)};
}

// The thumb's layout: the marker's, undocked, placed by its absolute offsets from the slider's
// top-left corner alone, and a tab stop of its own.
RCPtr<LLayoutDescriptor> ThumbLayout(const LLayoutDescriptor& markerLayout)
{
    // A clone, so the marker keeps its own layout. With anchors and relative offsets at zero, the
    // absolute offsets written by MoveThumbTo alone decide the place.
    RCPtr<LLayoutDescriptor> layout = markerLayout.Clone();
    layout->xDocked = false;
    layout->yDocked = false;
    layout->xPosition.anchor = 0.0f;
    layout->xPosition.relOffset = 0.0f;
    layout->yPosition.anchor = 0.0f;
    layout->yPosition.relOffset = 0.0f;
    layout->tabStop = 0;
    return layout;
}

} // namespace

// ---------------------------------------------------------------- creation

HRESULT LSlider::Initialize()
{
    if (LPanel::Initialize() < 0)
        return E_FAIL;
    // The handler must exist before BuildThumb, because ListenToThumb registers through it
    // unchecked.
    CreateHandler();
    m_thumbEnd = GetChildControl(kThumbEndName);
    m_thumbStart = GetChildControl(kThumbStartName);
    if (m_thumbStart && m_thumbStart->GetDescriptor())
        BuildThumb(m_thumbStart->GetDescriptor());
    // Also looks up a child named as the thumb when BuildThumb made none.
    UpdateRenderCache();
    SetRange(0.0, 127.0, kLinearScale);
    // A press on the track becomes a drag (and so a repeat) at the first pointer move.
    SetDragThreshold(0);
    return S_OK;
}

void LSlider::BuildThumb(const ConstRCPtr<LControlDescriptor>& templateDescriptor)
{
    LFrameworkApp* app = LFrameworkApp::GetFrameworkApp();
    const RCPtr<LLayoutDescriptor>& markerLayout = templateDescriptor->GetLayout();
    if (!app || !app->GetControlFactory() || !markerLayout)
        return;
    // The thumb is made from the start marker's descriptor, so it takes over the marker's design
    // with a layout and name of its own.
    const ConstRCPtr<LControlDescriptor> descriptor = app->GetControlFactory()->DuplicateControlDescriptor(
        templateDescriptor, ThumbLayout(*markerLayout), kThumbName);
    m_thumb = app->GetControlFactory()->CreateControl(descriptor, RCPtr<LControl>(this));
    if (!m_thumb)
        return;
    m_thumb->SetVisible(true);
    ListenToThumb();
}

void LSlider::ListenToThumb()
{
    const RCPtr<LNotificationDistributor> thumb(m_thumb.Get());
    m_handler->RegisterNotification(&LSlider::OnThumbMouseMove, thumb, NID_MOUSE_MOVE);
    m_handler->RegisterNotification(&LSlider::OnThumbDragCondition, thumb, NID_LEFT_DRAG_CONDITION_CHANGE);
    // A thumb dragged past the track's end, the pointer off it, still looks held.
    if (auto* button = dynamic_cast<LButton*>(m_thumb.Get()))
        button->m_keepPressedWhileDragged = true;
}

void LSlider::PostInitialize()
{
    LPanel::PostInitialize();
    // The markers are hidden but still needed: their positions are the two ends of the track.
    if (m_thumbEnd)
        m_thumbEnd->SetVisible(false);
    if (m_thumbStart) {
        m_thumbStart->SetVisible(false);
        const PointT<double> size = m_thumbStart->GetSize();
        // The point of the thumb that a page step aims at the pointer: its middle, unless the
        // marker's layout has a non-zero anchor on that axis. A 20 by 30 marker with x anchor 0
        // and y anchor 1 gives (10, 30).
        m_thumbHotPoint = {NearestInt32(size.x / 2.0), NearestInt32(size.y / 2.0)};
        if (const RCPtr<LLayoutDescriptor>& layout = m_thumbStart->GetLayout()) {
            if (layout->xPosition.anchor != 0.0f)
                m_thumbHotPoint.x = NearestInt32(layout->xPosition.anchor * size.x);
            if (layout->yPosition.anchor != 0.0f)
                m_thumbHotPoint.y = NearestInt32(layout->yPosition.anchor * size.y);
        }
    }
    UpdateRenderCache();
}

HRESULT LSlider::CreateChildControl(const RCPtr<LControl>& existing, const ConstRCPtr<LControlDescriptor>& descriptor)
{
    // Only a new child with the thumb's name and a layout is handled here, so that it gets the
    // layout MoveThumbTo relies on. The rest is the panel's work. m_thumb isn't set here;
    // UpdateRenderCache finds the child by name.
    if (existing || !descriptor || descriptor->GetControlName() != kThumbName || !descriptor->GetLayout())
        return LPanel::CreateChildControl(existing, descriptor);
    LFrameworkApp* app = LFrameworkApp::GetFrameworkApp();
    if (!app || !app->GetControlFactory())
        return E_FAIL;
    const ConstRCPtr<LControlDescriptor> thumbDescriptor = app->GetControlFactory()->DuplicateControlDescriptor(
        descriptor, ThumbLayout(*descriptor->GetLayout()), kThumbName);
    const RCPtr<LControl> thumb = app->GetControlFactory()->CreateControl(thumbDescriptor, RCPtr<LControl>(this));
    if (!thumb)
        return E_FAIL;
    thumb->SetVisible(true);
    return S_OK;
}

// ---------------------------------------------------------------- notifications

// ---------------------------------------------------------------- position and thumb

double LSlider::SetNormalizedValue(double value)
{
    // Each value set during a drag replaces the one before, and EndThumbDrag applies the last. The
    // caller gets the current position back, not the one asked for.
    if (m_dragging) {
        m_pendingPosition = value;
        return GetNormalizedValue();
    }
    return SetThumbValue(value);
}

double LSlider::SetThumbValue(double position)
{
    // The base class is called directly to get past the drag check in SetNormalizedValue. The
    // value must be set before PositionThumb, which reads it back.
    LControl::SetNormalizedValue(position);
    PositionThumb();
    return GetNormalizedValue();
}

void LSlider::UpdateValueFromThumb()
{
    // The value comes from whole pixels, so on a track 100 pixels long a drag moves it in steps of
    // 0.01.
    if (m_thumb)
        SetThumbValue(PointToTrackValue(PixelPosition(*m_thumb)));
}

void LSlider::UpdateRenderCache()
{
    LPanel::UpdateRenderCache();
    if (!m_thumb) {
        m_thumb = GetChildControl(kThumbName);
        if (m_thumb && m_handler)
            ListenToThumb();
    }
    PositionThumb();
}

void LSlider::PositionThumb()
{
    if (m_dragging || !m_thumb || !m_thumbStart || !m_thumbEnd)
        return;
    const PointT<int32_t> start = PixelPosition(*m_thumbStart);
    const PointT<int32_t> end = PixelPosition(*m_thumbEnd);
    const double position = GetNormalizedValue();
    // A linear blend of the two markers: from (10, 5) to (110, 5), position 0.25 puts the thumb at
    // (35, 5). It works in any direction, as the differences may be negative.
    MoveThumbTo({start.x + NearestInt32((end.x - start.x) * position), start.y + NearestInt32((end.y - start.y) * position)});
}

void LSlider::MoveThumbTo(PointT<int32_t> target)
{
    const PointT<int32_t> now = PixelPosition(*m_thumb);
    if (now.x == target.x && now.y == target.y)
        return;
    const int32_t coordinates[2] = {target.x, target.y};
    for (int32_t axis = 0; axis < 2; ++axis) {
        PositionPlacement position;
        SizePlacement size;
        if (m_thumb->GetPlacement(axis, position, size) < 0)
            continue;
        // Positions are in pixels but offsets are stored unscaled: pixel 150 at a scale factor of
        // 1.5 is written as 100. An axis whose placement can't be read is skipped and the other is
        // still set.
        position.absOffset = coordinates[axis] / GetScaleFactor();
        m_thumb->SetPlacement(axis, position, size);
    }
}

PointT<int32_t> LSlider::PixelPosition(const LControl& child)
{
    return {NearestInt32(child.GetPosition().x), NearestInt32(child.GetPosition().y)};
}

bool LSlider::HasTrack() const
{
    if (!m_thumbStart || !m_thumbEnd)
        return false;
    const PointT<double> start = m_thumbStart->GetPosition();
    const PointT<double> end = m_thumbEnd->GetPosition();
    return start.x != end.x || start.y != end.y;
}

PointT<int32_t> LSlider::ProjectToTrack(PointT<int32_t> point) const
{
    const PointT<int32_t> thumb = m_thumb ? PixelPosition(*m_thumb) : PointT<int32_t>{0, 0};
    // Without a track the thumb stays where it is.
    if (!HasTrack())
        return thumb;
    const PointT<int32_t> start = PixelPosition(*m_thumbStart);
    const PointT<int32_t> end = PixelPosition(*m_thumbEnd);
    // Taking off the grab offset turns the pointer into the place wanted for the thumb's corner.
    // On a horizontal or vertical track only one coordinate follows it and the other stays the
    // thumb's.
    const int32_t y = point.y - m_grabOffset.y;
    PointT<int32_t> result;
    if (end.x != start.x) {
        const int32_t x = point.x - m_grabOffset.x;
        if (end.y != start.y) {
            // The foot of the perpendicular, in single precision as the skins were tuned with.
            const float slope = float(end.y - start.y) / float(end.x - start.x);
            const float intercept = float(start.y) - float(start.x) * slope;
            // For a track from (0, 0) to (100, 100) the slope is 1 and the intercept 0, so the
            // point (60, 40) gives (40 + 60) / 2 = 50 and lands on (50, 50). The slope can't be
            // zero here, since level tracks take the other branch.
            const float footX = (float(y) + float(x) / slope - intercept) / (slope + 1.0f / slope);
            result = {NearestInt32(footX), NearestInt32(double(footX * slope + intercept))};
        } else {
            result = {x, thumb.y};
        }
    } else {
        result = {thumb.x, y};
    }
    // The end marker may lie left of or above the start, so the bounds are sorted first;
    // std::clamp needs the lower one first.
    result.x = std::clamp(result.x, std::min(start.x, end.x), std::max(start.x, end.x));
    result.y = std::clamp(result.y, std::min(start.y, end.y), std::max(start.y, end.y));
    return result;
}

double LSlider::PointToTrackValue(PointT<int32_t> point) const
{
    // Markers missing or on one point: no length to divide by, the position stays.
    if (!HasTrack())
        return GetNormalizedValue();
    const PointT<double> start = m_thumbStart->GetPosition();
    const PointT<double> end = m_thumbEnd->GetPosition();
    // The share of the track's length that lies between the start and the point. The point isn't
    // projected: on a track from (0, 0) to (100, 0), the point (30, 40) is 50 away and gives 0.5.
    // It is never negative, but passes 1 beyond the end.
    return Distance(ToDouble(point), start) / Distance(end, start);
}

// ---------------------------------------------------------------- thumb drag

int LSlider::OnThumbDragCondition(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    const auto* conditions = notification ? dynamic_cast<const LConditionsParam*>(notification->GetPayload().Get()) : nullptr;
    if (!conditions)
        return 0;
    if (BitCame(*conditions, ControlConditions::kLeftDrag))
        BeginThumbDrag(*conditions);
    else if (BitWent(*conditions, ControlConditions::kLeftDrag) && m_dragging)
        EndThumbDrag();
    return 1;
}

void LSlider::BeginThumbDrag(const LConditionsParam& conditions)
{
    m_dragging = true;
    const PointT<double> thumb = m_thumb ? m_thumb->GetPosition() : PointT<double>{};
    // A press at (58, 12) on a thumb at (50, 5) gives (8, 7), which ProjectToTrack takes off again
    // at each move.
    m_grabOffset = {NearestInt32(conditions.m_pressPosition.x - thumb.x), NearestInt32(conditions.m_pressPosition.y - thumb.y)};
    // Outside [0, 1], so it means that no value was set during the drag.
    m_pendingPosition = -1.0;
    ValueSteps::SendCapture(*this, true);
}

void LSlider::EndThumbDrag()
{
    // Must come before SetThumbValue, whose PositionThumb returns early during a drag. Held values
    // outside [0, 1] are dropped, not clamped.
    m_dragging = false;
    if (m_pendingPosition >= 0.0 && m_pendingPosition <= 1.0)
        SetThumbValue(m_pendingPosition);
    m_pendingPosition = -1.0;
    ValueSteps::SendCapture(*this, false);
    if (!notifyOnDragEnd)
        return;
    // Sent without comparing against the position before the drag, so it also follows a drag that
    // ended where it began. The payload carries the position and the value in range units.
    const double position = GetNormalizedValue();
    const RCPtr<LValueParam> payload(new LValueParam(position, NormalizedToValue(position)));
    ValueSteps::Send(*this, NID_VALUE_CHANGE, ConstRCPtr<LRefCountedObject>(payload));
}

int LSlider::OnThumbMouseMove(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    const auto* move = notification ? dynamic_cast<const LPointParam*>(notification->GetPayload().Get()) : nullptr;
    if (!move || !m_dragging || !m_thumb)
        return 0;
    const PointT<int32_t> thumb = PixelPosition(*m_thumb);
    // The move is relative to the thumb: thumb (50, 5) and move (12, 7) make (62, 12), and a grab
    // offset of (8, 7) leaves (54, 5).
    const PointT<int32_t> target = ProjectToTrack({thumb.x + move->m_x, thumb.y + move->m_y});
    if (target.x != thumb.x || target.y != thumb.y) {
        // The thumb goes first, because UpdateValueFromThumb reads the value from its new place.
        MoveThumbTo(target);
        UpdateValueFromThumb();
    }
    return 1;
}

// ---------------------------------------------------------------- page steps and the track repeat

void LSlider::PageToward(PointT<int32_t> point)
{
    if (!HasTrack() || !m_thumb)
        return;
    // Shifted so that the thumb's hot point, not its corner, ends up at the pointer.
    const PointT<int32_t> aim{point.x - m_thumbHotPoint.x, point.y - m_thumbHotPoint.y};
    const PointT<double> start = ToDouble(PixelPosition(*m_thumbStart));
    const double thumbDistance = Distance(ToDouble(PixelPosition(*m_thumb)), start);
    const double aimDistance = Distance(ToDouble(aim), start);
    const double reached = PointToTrackValue(aim);
    const double position = GetNormalizedValue();
    // One page toward the pointer without passing it. With a page step of 0.2 and the pointer at
    // 0.3, a thumb at 0.8 goes to 0.6, 0.4 and then 0.3, where further repeats keep it.
    SetThumbValue(thumbDistance > aimDistance ? std::max(reached, position - m_pageStep)
                                              : std::min(reached, position + m_pageStep));
}

void LSlider::OnLeftClickHook(const RCPtr<LMouseButtonParam>& release)
{
    if (release)
        PageToward(ToChildCoordinates(release->GetPoint()));
}

PointT<int32_t> LSlider::ToChildCoordinates(PointT<int32_t> point) const
{
    const RectT<double> client = GetVisualPartRect(-1);
    const PointT<double> scroll = GetScrollOffset();
    // From the slider's own coordinates into those its children are placed in: (50, 20) with a
    // client origin of (2, 2) and a scroll of (0, 30) becomes (48, 48).
    return {point.x - NearestInt32(client.x) + NearestInt32(scroll.x), point.y - NearestInt32(client.y) + NearestInt32(scroll.y)};
}

void LSlider::StartTrackRepeat()
{
    // This check and its counterpart in StopTrackRepeat keep the starts and stops of the idle
    // notifications in pairs.
    if (m_trackRepeating)
        return;
    m_trackRepeating = true;
    StartIdleNotifications();
    m_repeat.Start(ControlClock::GetTime(), kFirstRepeatDelay);
}

void LSlider::StopTrackRepeat()
{
    if (!m_trackRepeating)
        return;
    m_trackRepeating = false;
    StopIdleNotifications();
}

// Time with the pointer off the slider is not counted toward the next step.
void LSlider::OnIdle()
{
    LPanel::OnIdle();
    if (!m_trackRepeating)
        return;
    // The conditions as the last condition update recorded them.
    const RCPtr<LConditionsParam>& record = GetConditionsParam();
    // Without a record no condition counts as set, so the countdown doesn't advance.
    const uint32_t conditions = record ? uint32_t(record->m_currentConditions) : 0;
    const bool counting = (conditions & ControlConditions::kHoverOrHot) != 0 && IsEnabled(true);
    if (m_repeat.Tick(ControlClock::GetTime(), counting, kRepeatInterval))
        PageToward(GetMousePositionInContent());
}

// ---------------------------------------------------------------- conditions, keys, wheel

void LSlider::OnConditionsChanged(const RCPtr<LConditionsParam>& record)
{
    LPanel::OnConditionsChanged(record);
    if (!record)
        return;
    // This is the drag of the slider itself, not of its thumb, which reports to
    // OnThumbDragCondition. A disabled slider starts no repeat, while the end of a drag stops one
    // in either state.
    if (BitCame(*record, ControlConditions::kLeftDrag)) {
        if (IsEnabled(true))
            StartTrackRepeat();
        return;
    }
    if (BitWent(*record, ControlConditions::kLeftDrag)) {
        StopTrackRepeat();
        return;
    }
    ShowConditionLook(*record);
}

void LSlider::ShowConditionLook(const LConditionsParam& record)
{
    const uint32_t current = uint32_t(record.m_currentConditions);
    // A focus change is looked at before a change of the enabled state, so one record that brings
    // both shows the look chosen by the focus branch.
    if (BitCame(record, ControlConditions::kContainsFocus)) {
        ShowLook(kFocusedLook);
    } else if (BitWent(record, ControlConditions::kContainsFocus)) {
        // An arrow key still marked as held is released when the focus goes, so that the mark set
        // in OnKeyDown doesn't outlive it.
        ValueSteps::ReleaseHeldArrow(*this, m_arrowKeyHeld);
        ShowLook((current & ControlConditions::kEnabled) != 0 ? kNormalLook : kDisabledLook);
    } else if (BitChanged(record, ControlConditions::kEnabled)) {
        if ((current & ControlConditions::kEnabled) == 0)
            ShowLook(kDisabledLook);
        else
            ShowLook((current & ControlConditions::kContainsFocus) != 0 ? kFocusedLook : kNormalLook);
    }
}

HRESULT LSlider::OnKeyDown(const RCPtr<LKeyParam>& key)
{
    const HRESULT handled = ValueSteps::HandleArrowKey(*this, key, m_arrowKeyHeld);
    // Anything but S_OK means that the arrow handling left the key, and the panel gets its turn.
    return handled == S_OK ? S_OK : LPanel::OnKeyDown(key);
}

HRESULT LSlider::OnMouseWheelHook(const RCPtr<LMouseWheelParam>& wheel)
{
    if (!wheel)
        return S_FALSE;
    // The wheel counts as handled even when the value is already at its limit.
    ValueSteps::StepValue(*this, ValueSteps::WheelStep(*wheel));
    return S_OK;
}

HRESULT LSlider::OnMouseHWheelHook(const RCPtr<LMouseWheelParam>& wheel)
{
    return OnMouseWheelHook(wheel);
}

HRESULT LSlider::ReleaseInternalReferences()
{
    // With these references gone, PositionThumb, HasTrack and the drag handlers stop at their null
    // checks if a late call arrives.
    m_thumb = RCPtr<LControl>();
    m_thumbStart = RCPtr<LControl>();
    m_thumbEnd = RCPtr<LControl>();
    return LPanel::ReleaseInternalReferences();
}

} // namespace KX
