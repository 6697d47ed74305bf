#pragma once
// Names of the notifications the value controls (knob, sliders) send besides NID_VALUE_CHANGE:
// a drag holding the value began or ended, an arrow key went down or up.

#include "KXFramework/ObjectBase/KXTypes.h"

namespace KX {

// Payload LHolder<bool>: true when a drag begins, false when it ends.
inline constexpr WideChar NID_VALUE_CHANGE_CAPTURE[] = u"NID_VALUE_CHANGE_CAPTURE";
// Payload the key event (LKeyParam).
inline constexpr WideChar NID_VALUE_CHANGE_KEY_DOWN[] = u"NID_VALUE_CHANGE_KEY_DOWN";
// Payload the key event, or none when the focus went away while the key was held.
inline constexpr WideChar NID_VALUE_CHANGE_KEY_UP[] = u"NID_VALUE_CHANGE_KEY_UP";

} // namespace KX
