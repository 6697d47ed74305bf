/*
 * Turns pointer, wheel and key input into a position from 0 to 1 and shows it as one of the knob's
 * frame looks. PostInitialize counts the frames first, because the overlay indices and the linear
 * range depend on that count. The left-drag condition opens and closes a gesture, and the moves
 * between take the linear or the radial path. Gestures write through LControl::SetNormalizedValue,
 * since the override here only holds values back during a drag.
 */
#include "KXFramework/Controls/Knob.h"

#include "KXFramework/ControlBase/Control/ControlConditions.h"
#include "KXFramework/ControlBase/Windowing/KeyCode.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "KXFramework/Controls/KnobValueSteps.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace KX {

namespace {

using ValueSteps::BitCame;
using ValueSteps::BitChanged;
using ValueSteps::BitWent;

// The pointer travel a knob whose own full range is unusable (below 2 pixels) gets at least.
constexpr int32_t kFallbackFullRange = 128;

// Diagonal moves whose two components work against each other keep only the component that
// agrees with the trend of the last two steps, so a hand that drifts does not turn the knob back.
void KeepComponentOfTrend(int32_t& dx, int32_t& dy, int64_t trend)
{
    // Right raises and down lowers, so a move right and down is torn between the two. With dx = 2,
    // dy = 5 and a rising trend the net step would be -3; dropping dy leaves +2. A zero trend or
    // equal components change nothing.
    if (dx > 0 && dy > 0) {
        if (trend > 0 && dy > dx)
            dy = 0;
        else if (trend < 0 && dx > dy)
            dx = 0;
    } else if (dx < 0 && dy < 0) {
        if (trend > 0 && dy > dx)
            dx = 0;
        else if (trend < 0 && dx > dy)
            dy = 0;
    }
}

} // namespace

// ---------------------------------------------------------------- value and display

double LKnob::SetNormalizedValue(double value)
{
    if (IsDragging()) {
        m_pendingPosition = value;
        return GetNormalizedValue();
    }
    return LControl::SetNormalizedValue(value);
}

void LKnob::OnValueChanged()
{
    const uint32_t frame = FrameForPosition(m_frameCount, GetNormalizedValue());
    // An index past the look list is refused and the look on show stays.
    if (frame < GetLookCount())
        ShowLook(int32_t(frame));
}

uint32_t LKnob::FrameForPosition(uint32_t count, double position)
{
    // 64 frames at 0.5 give 31.5, so frame 32. A NaN or out-of-range result becomes the largest
    // index, which OnValueChanged refuses, because converting it to uint32_t directly would be
    // undefined.
    const double frame = ValueSteps::Nearest(double(uint32_t(count - 1)) * position);
    return frame >= 0.0 && frame <= double(std::numeric_limits<uint32_t>::max()) ? uint32_t(frame)
                                                                                 : std::numeric_limits<uint32_t>::max();
}

bool LKnob::IsDragging() const
{
    const RCPtr<LConditionsParam>& record = GetConditionsParam();
    return record && (uint32_t(record->m_currentConditions) & ControlConditions::kLeftDrag) != 0;
}

// ---------------------------------------------------------------- creation

HRESULT LKnob::Initialize()
{
    const HRESULT result = LControl::Initialize();
    if (result < 0)
        return result;
    ReadCreateParams();
    // Decided before wrapping: angles of 0 and 360 both wrap to 0 and would otherwise pass for no
    // angles given.
    m_radial = m_radialStartAngle != 0.0 || m_radialEndAngle != 0.0;
    m_radialStartAngle = WrapAngle(m_radialStartAngle);
    m_radialEndAngle = WrapAngle(m_radialEndAngle);
    // Zero stands for not given, and replacing it also keeps ApplyLinearGesture from dividing by
    // zero under Shift.
    if (m_fineAdjustMultiplier == 0.0)
        m_fineAdjustMultiplier = 0.25;
    return SetRange(0.0, 127.0, kLinearScale);
}

void LKnob::ReadCreateParams()
{
    Text value;
    if (FindCreateParam(Text(u"LINEAR_GESTURE_FULL_RANGE"), value))
        m_linearFullRange = value.ToInt();
    if (FindCreateParam(Text(u"RADIAL_GESTURE_START_ANGLE"), value))
        m_radialStartAngle = value.ToDouble();
    if (FindCreateParam(Text(u"RADIAL_GESTURE_END_ANGLE"), value))
        m_radialEndAngle = value.ToDouble();
    if (FindCreateParam(Text(u"FINE_ADJUST_MULTIPLIER"), value))
        m_fineAdjustMultiplier = value.ToDouble();
}

void LKnob::PostInitialize()
{
    LControl::PostInitialize();
    m_frameCount = CountFrames();
    FindOverlayLooks();
    DeriveLinearFullRange();
    FindCentre();
    // A position given before the frames were known (INITIAL_VALUE) shows its frame now.
    OnValueChanged();
}

uint32_t LKnob::CountFrames() const
{
    uint32_t count = 0;
    // The strip ends at the first empty look. With looks 0 to 30 filled and 31 empty the count is
    // 31, and the overlays are sought at 32 and 33.
    while (count < GetLookCount() && GetLook(int32_t(count)))
        ++count;
    return count;
}

void LKnob::FindOverlayLooks()
{
    const auto present = [this](uint32_t index) {
        return index < GetLookCount() && index <= uint32_t(std::numeric_limits<int32_t>::max()) && GetLook(int32_t(index));
    };
    if (present(m_frameCount + 1)) {
        m_focusLookIndex = int32_t(m_frameCount + 1);
        if ((GetConditions() & ControlConditions::kHasFocus) != 0)
            ApplyOverlay(m_focusLookIndex, true);
    }
    if (present(m_frameCount + 2)) {
        m_disabledLookIndex = int32_t(m_frameCount + 2);
        if (!IsEnabled(true))
            ApplyOverlay(m_disabledLookIndex, true);
    }
}

void LKnob::DeriveLinearFullRange()
{
    if (m_radial)
        return;
    // Rounds 128 pixels to a whole number of pixels per frame: 31 frames give 4 each, so 124; 100
    // frames give 1 each, so 100. At 300 frames the quotient rounds to 0 and the fallback below
    // gives 300.
    if (m_linearFullRange == 0 && m_frameCount > 0) {
        const double frames = double(m_frameCount);
        m_linearFullRange = int32_t(std::clamp(ValueSteps::Nearest(128.0 / frames) * frames, 0.0, 2147483647.0));
    }
    // Below 2 pixels the gesture would divide by zero or turn backwards: more than 256 frames
    // without a full range, no frames at all, or a small value given.
    if (m_linearFullRange < 2)
        m_linearFullRange = int32_t(std::max<uint32_t>(std::min<uint32_t>(m_frameCount, 2147483647u), kFallbackFullRange));
}

void LKnob::FindCentre()
{
    const RCPtr<LLook>& look = GetLook(-1);
    if (look) {
        const RectT<int32_t>& client = look->GetClientRect();
        m_centre = {int32_t(client.x + client.width / 2.0), int32_t(client.y + client.height / 2.0)};
        return;
    }
    m_centre = {int32_t(GetSize().x / 2.0), int32_t(GetSize().y / 2.0)};
}

// ---------------------------------------------------------------- conditions

void LKnob::OnConditionsChanged(const RCPtr<LConditionsParam>& record)
{
    if (!record)
        return;
    if (BitCame(*record, ControlConditions::kLeftDrag))
        BeginGesture(*record);
    else if (BitWent(*record, ControlConditions::kLeftDrag))
        EndGesture();
    if (BitWent(*record, ControlConditions::kHasFocus))
        ValueSteps::ReleaseHeldArrow(*this, m_arrowKeyHeld);
    // Both overlays use the same overlay part of the frame looks, so when both conditions change
    // at once the later call decides what is shown.
    if (BitChanged(*record, ControlConditions::kHasFocus) && m_focusLookIndex > 0)
        ApplyOverlay(m_focusLookIndex, (uint32_t(record->m_currentConditions) & ControlConditions::kHasFocus) != 0);
    if (BitChanged(*record, ControlConditions::kEnabled) && m_disabledLookIndex > 0)
        ApplyOverlay(m_disabledLookIndex, (uint32_t(record->m_currentConditions) & ControlConditions::kEnabled) == 0);
}

void LKnob::BeginGesture(const LConditionsParam& record)
{
    const PointT<double> press = record.m_pressPosition;
    // The press position is relative to the parent, whereas move points are already local, so the
    // knob's position is taken off.
    const PointT<int32_t> point{ValueSteps::NearestInt32(press.x - GetPosition().x),
        ValueSteps::NearestInt32(press.y - GetPosition().y)};
    // Travel is measured from the press, so the first move also counts what the pointer covered
    // before the drag was recognised.
    m_lastPoint = m_previousPoint = OnScreen(point);
    if (m_radial)
        ApplyRadialGesture(point);
    m_pendingPosition = -1.0;
    ValueSteps::SendCapture(*this, true);
}

void LKnob::EndGesture()
{
    // The range test also rejects the -1 that marks nothing held. The held value is applied before
    // the capture notification announces the end.
    if (m_pendingPosition >= 0.0 && m_pendingPosition <= 1.0)
        LControl::SetNormalizedValue(m_pendingPosition);
    m_pendingPosition = -1.0;
    ValueSteps::SendCapture(*this, false);
}

// ---------------------------------------------------------------- gestures

void LKnob::OnMouseMoveHook(const RCPtr<LPointWithModifiersParam>& move)
{
    if (!move || !IsDragging())
        return;
    if (m_radial)
        ApplyRadialGesture(move->GetPoint());
    else
        ApplyLinearGesture(move->GetPoint(), move->m_modifiers);
}

void LKnob::ApplyLinearGesture(PointT<int32_t> local, int32_t modifiers)
{
    const PointT<int32_t> point = OnScreen(local);
    int32_t dx = int32_t(int64_t(point.x) - m_lastPoint.x);
    int32_t dy = int32_t(int64_t(point.y) - m_lastPoint.y);
    // Net travel over the last two steps, with right and up positive because screen y grows
    // downwards.
    const int64_t trend = (int64_t(point.x) - m_previousPoint.x) - (int64_t(point.y) - m_previousPoint.y);
    KeepComponentOfTrend(dx, dy, trend);
    const double fullRange = double(m_linearFullRange);
    double step = (double(dx) - double(dy)) / (fullRange - 1.0);
    double quanta = fullRange - 1.0;
    // With a full range of 128 a plain pixel moves 1/127, one quantum. Shift at 0.25 moves
    // 0.25/127 on a grid of 511 quanta, again about one per pixel; on the coarse grid so small a
    // step would round back to where it was.
    if ((uint32_t(modifiers) & KeyModifiers::kShift) != 0) {
        step *= m_fineAdjustMultiplier;
        quanta = fullRange / m_fineAdjustMultiplier - 1.0;
    }
    // A multiplier as large as the full range leaves less than one quantum: the ends only.
    if (!(quanta >= 1.0))
        quanta = 1.0;
    const double position = std::clamp(GetNormalizedValue() + step, 0.0, 1.0);
    LControl::SetNormalizedValue(ValueSteps::Nearest(position * quanta) / quanta);
    // The points advance even when the position was clamped, so turning back from beyond an end
    // takes effect at once.
    m_previousPoint = m_lastPoint;
    m_lastPoint = point;
}

PointT<int32_t> LKnob::OnScreen(PointT<int32_t> local) const
{
    const PointT<int32_t> root = GetRootPosition().Round();
    const PointT<int32_t> client{int32_t(int64_t(local.x) + root.x), int32_t(int64_t(local.y) + root.y)};
    const RCPtr<LRootWindow> window = GetRootWindowRef();
    return window ? window->ClientToScreen(client) : client;
}

void LKnob::ApplyRadialGesture(PointT<int32_t> point)
{
    const double dx = double(point.x) - m_centre.x;
    const double dy = double(point.y) - m_centre.y;
    if (dx == 0.0 && dy == 0.0)
        return;
    // atan2 gives 0 for the right; the added quarter turn makes straight up 0 and right 90. Up and
    // left at -45 wraps to 315.
    const double angle = WrapAngle((std::atan2(dy, dx) + std::numbers::pi / 2.0) * 180.0 / std::numbers::pi);
    LControl::SetNormalizedValue(RadialPosition(angle, m_radialStartAngle, m_radialEndAngle));
}

double LKnob::RadialPosition(double angle, double start, double end)
{
    // Lifting the end past the start keeps the divisor positive, also for equal angles, which make
    // a full circle. With start 225 and end 135 the end becomes 495; an angle of 0 becomes 360 and
    // gives 135/270 = 0.5. An angle of 140 becomes 500, short of the dead zone's middle at 540,
    // and gives 1.
    if (start >= end)
        end += 360.0;
    if (start >= angle)
        angle += 360.0;
    if (angle >= start && angle <= end)
        return (angle - start) / (end - start);
    // The dead zone between the end and the start: its half next to the end gives 1.
    return angle <= end + (start + 360.0 - end) / 2.0 ? 1.0 : 0.0;
}

double LKnob::WrapAngle(double degrees)
{
    if (!std::isfinite(degrees))
        return 0.0;
    degrees = std::fmod(degrees, 360.0);
    if (degrees < 0.0)
        degrees += 360.0;
    // Adding 360 to a tiny negative remainder can round to exactly 360, which has to become 0.
    return degrees >= 360.0 ? 0.0 : degrees;
}

// ---------------------------------------------------------------- wheel and keys

HRESULT LKnob::OnMouseWheelHook(const RCPtr<LMouseWheelParam>& wheel)
{
    if (!wheel)
        return S_FALSE;
    ValueSteps::StepValue(*this, ValueSteps::WheelStep(*wheel));
    return S_OK;
}

HRESULT LKnob::OnMouseHWheelHook(const RCPtr<LMouseWheelParam>& wheel)
{
    return OnMouseWheelHook(wheel);
}

HRESULT LKnob::OnKeyHook(const RCPtr<LKeyParam>& key)
{
    return ValueSteps::HandleArrowKey(*this, key, m_arrowKeyHeld);
}

// ---------------------------------------------------------------- overlays

void LKnob::ApplyOverlay(int32_t overlayLookIndex, bool on)
{
    const RCPtr<LLook>& overlayLook = GetLook(overlayLookIndex);
    // Switching off or a missing look gives a null image, which clears the overlay.
    const ConstRCPtr<LVisualPart> image = on && overlayLook ? overlayLook->GetClientVisualPart() : ConstRCPtr<LVisualPart>();
    for (uint32_t frame = m_frameCount; frame-- > 0;) {
        const RCPtr<LLook>& look = GetLook(int32_t(frame));
        if (!look || look->GetOverlayPart() == image)
            continue;
        look->SetOverlayPart(image);
        if (GetLookWeight(frame) > 0.0f)
            Invalidate({0.0, 0.0, GetSize().x, GetSize().y}, false);
    }
}

} // namespace KX
