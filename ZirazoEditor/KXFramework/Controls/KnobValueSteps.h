#pragma once
// The arrow-key and wheel steps of the value controls: the knob and the sliders move by one unit
// of their range per arrow press or wheel notch, and tell their clients when an arrow key went
// down (once per hold) and up.

#include "KXFramework/ControlBase/Control/EventParams.h"
#include "KXFramework/ControlBase/Windowing/KeyParam.h"
#include "KXFramework/ObjectBase/RCPtr.h"

#include <cstdint>

namespace KX {

class LControl;

namespace ValueSteps {

// x rounded half away from zero, saturated to the int32 range.
int32_t NearestInt32(double x);
// x rounded half away from zero.
double Nearest(double x);

// Whether a condition bit came on, went off or changed in a condition change.
bool BitCame(const LConditionsParam& record, uint32_t bit);
bool BitWent(const LConditionsParam& record, uint32_t bit);
bool BitChanged(const LConditionsParam& record, uint32_t bit);

enum class ArrowAction { None, Release, Raise, Lower };

// Release: any release of an arrow, whatever the modifiers. Raise / Lower: a press of Right or Up
// / Left or Down with no modifier. None: every other key, arrows with a modifier included.
ArrowAction ClassifyArrowKey(const KeyCode& key);

// How a row of options steps on an arrow press with no modifier: +1 (to the next option) for Right
// and Down, -1 for Left and Up, 0 for every other key. Options read left to right and top to bottom,
// unlike a value, which Up raises.
int32_t OptionArrowStep(const KeyCode& key);

// +1 for the vertical wheel turned away from the user and the horizontal wheel to the right,
// -1 for the other two directions.
int32_t WheelStep(const LMouseWheelParam& wheel);

// Moves the control's value by whole range units through its own SetNormalizedValue (so a
// control being dragged holds the step back).
void StepValue(LControl& control, int32_t units);

// The arrow-key rules: sends NID_VALUE_CHANGE_KEY_DOWN on the first handled press of a hold
// and NID_VALUE_CHANGE_KEY_UP on any arrow release, steps the value. 0 handled, 1 not.
HRESULT HandleArrowKey(LControl& control, const RCPtr<LKeyParam>& key, bool& arrowKeyHeld);

// The focus went away while an arrow was held: NID_VALUE_CHANGE_KEY_UP without payload.
void ReleaseHeldArrow(LControl& control, bool& arrowKeyHeld);

// Sends a notification through the control's own distributor.
void Send(LControl& control, const WideChar* name, const ConstRCPtr<LRefCountedObject>& payload);
void SendCapture(LControl& control, bool captured);

} // namespace ValueSteps
} // namespace KX
