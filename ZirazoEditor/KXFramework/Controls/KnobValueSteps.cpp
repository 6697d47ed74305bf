/*
 * Turns arrow keys and wheel notches into single range units and holds the rounding and
 * condition-bit tests used with them. HandleArrowKey classifies the key, updates the held flag,
 * notifies and then steps the value; the wheel goes from WheelStep to StepValue. No state is kept
 * here: the flag belongs to the caller, who passes the same one to HandleArrowKey and
 * ReleaseHeldArrow.
 */
#include "KXFramework/Controls/KnobValueSteps.h"

#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Windowing/KeyCode.h"
#include "KXFramework/Controls/KnobNotifications.h"
#include "KXFramework/Notification/Notification.h"
#include "KXFramework/ObjectBase/Holder.h"

#include <cmath>
#include <limits>

namespace KX::ValueSteps {

namespace {

constexpr uint32_t kModifierBits = KeyCode::kCtrlBit | KeyCode::kShiftBit | KeyCode::kAltBit | KeyCode::kCmdBit;

bool IsArrow(uint32_t virtualKey)
{
    // Relies on the four arrow codes being contiguous from left to down, as Windows numbers them.
    return virtualKey >= VirtualKeys::kLeft && virtualKey <= VirtualKeys::kDown;
}

} // namespace

double Nearest(double x)
{
    // trunc cuts towards zero, so the half is added away from it: 2.5 gives 3 and -2.5 gives -3.
    return x < 0.0 ? std::trunc(x - 0.5) : std::trunc(x + 0.5);
}

int32_t NearestInt32(double x)
{
    // NaN would pass both limit tests below, and converting it to an integer is undefined.
    if (std::isnan(x))
        return 0;
    const double rounded = Nearest(x);
    if (rounded <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (rounded >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return int32_t(rounded);
}

bool BitCame(const LConditionsParam& record, uint32_t bit)
{
    return (uint32_t(record.m_currentConditions) & bit) != 0 && (uint32_t(record.m_previousConditions) & bit) == 0;
}

bool BitWent(const LConditionsParam& record, uint32_t bit)
{
    return (uint32_t(record.m_currentConditions) & bit) == 0 && (uint32_t(record.m_previousConditions) & bit) != 0;
}

bool BitChanged(const LConditionsParam& record, uint32_t bit)
{
    return ((uint32_t(record.m_currentConditions) ^ uint32_t(record.m_previousConditions)) & bit) != 0;
}

ArrowAction ClassifyArrowKey(const KeyCode& key)
{
    if (key.IsEmpty())
        return ArrowAction::None;
    const uint32_t virtualKey = key.GetVirtualKey();
    if (!IsArrow(virtualKey))
        return ArrowAction::None;
    // Tested before the modifiers, so a hold begun with a plain press also ends when Shift is down
    // at the release.
    if (!key.IsKeyDown())
        return ArrowAction::Release;
    if ((key.code & kModifierBits) != 0)
        return ArrowAction::None;
    return virtualKey == VirtualKeys::kRight || virtualKey == VirtualKeys::kUp ? ArrowAction::Raise : ArrowAction::Lower;
}

int32_t OptionArrowStep(const KeyCode& key)
{
    if (key.code == KeyCode::KeyDownCode(VirtualKeys::kRight) || key.code == KeyCode::KeyDownCode(VirtualKeys::kDown))
        return 1;
    if (key.code == KeyCode::KeyDownCode(VirtualKeys::kLeft) || key.code == KeyCode::KeyDownCode(VirtualKeys::kUp))
        return -1;
    return 0;
}

int32_t WheelStep(const LMouseWheelParam& wheel)
{
    const bool raises = wheel.m_direction == WheelDirections::kAwayFromUser || wheel.m_direction == WheelDirections::kRight;
    return raises ? 1 : -1;
}

void StepValue(LControl& control, int32_t units)
{
    // The step is made in range units, not in normalized ones: on a linear range of 0 to 127, 0.5
    // is 63.5 and one unit up gives 64.5.
    const double value = control.NormalizedToValue(control.GetNormalizedValue()) + units;
    control.SetNormalizedValue(control.ValueToNormalized(value));
}

HRESULT HandleArrowKey(LControl& control, const RCPtr<LKeyParam>& key, bool& arrowKeyHeld)
{
    const ArrowAction action = key ? ClassifyArrowKey(key->GetKeyCode()) : ArrowAction::None;
    if (action == ArrowAction::None)
        return S_FALSE;
    if (action == ArrowAction::Release) {
        arrowKeyHeld = false;
        Send(control, NID_VALUE_CHANGE_KEY_UP, ConstRCPtr<LRefCountedObject>(key));
        return S_OK;
    }
    // Repeated presses during a hold still step the value but send nothing more. The first one
    // notifies before the step, so clients hear of the hold before the value moves.
    if (!arrowKeyHeld) {
        arrowKeyHeld = true;
        Send(control, NID_VALUE_CHANGE_KEY_DOWN, ConstRCPtr<LRefCountedObject>(key));
    }
    StepValue(control, action == ArrowAction::Raise ? 1 : -1);
    return S_OK;
}

void ReleaseHeldArrow(LControl& control, bool& arrowKeyHeld)
{
    if (!arrowKeyHeld)
        return;
    // Cleared before sending, so a client that leads back here does not cause a second
    // notification.
    arrowKeyHeld = false;
    Send(control, NID_VALUE_CHANGE_KEY_UP, ConstRCPtr<LRefCountedObject>());
}

void Send(LControl& control, const WideChar* name, const ConstRCPtr<LRefCountedObject>& payload)
{
    RCPtr<LNotification> notification;
    LNotification::Create(notification, name, payload);
    if (notification)
        control.SendNotification(notification);
}

void SendCapture(LControl& control, bool captured)
{
    const RCPtr<LHolder<bool>> holder(new LHolder<bool>());
    **holder = captured;
    Send(control, NID_VALUE_CHANGE_CAPTURE, ConstRCPtr<LRefCountedObject>(holder));
}

} // namespace KX::ValueSteps
