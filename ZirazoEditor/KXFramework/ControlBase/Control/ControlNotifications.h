#pragma once
// Names of the notifications every control sends through its own distributor, and of those it
// receives from its parent, its root window and itself.

#include "KXFramework/ObjectBase/KXTypes.h"

namespace KX {

inline constexpr WideChar NID_MOUSE_DOWN[] = u"NID_MOUSE_DOWN";
inline constexpr WideChar NID_MOUSE_UP[] = u"NID_MOUSE_UP";
inline constexpr WideChar NID_MOUSE_MOVE[] = u"NID_MOUSE_MOVE";
inline constexpr WideChar NID_LEFT_CLICK[] = u"NID_LEFT_CLICK";
inline constexpr WideChar NID_MIDDLE_CLICK[] = u"NID_MIDDLE_CLICK";
inline constexpr WideChar NID_RIGHT_CLICK[] = u"NID_RIGHT_CLICK";
inline constexpr WideChar NID_CONDITION_CHANGE[] = u"NID_CONDITION_CHANGE";
inline constexpr WideChar NID_HAS_FOCUS_CONDITION_CHANGE[] = u"NID_HAS_FOCUS_CONDITION_CHANGE";
inline constexpr WideChar NID_CONTAINS_FOCUS_CONDITION_CHANGE[] = u"NID_CONTAINS_FOCUS_CONDITION_CHANGE";
inline constexpr WideChar NID_HOVER_CONDITION_CHANGE[] = u"NID_HOVER_CONDITION_CHANGE";
inline constexpr WideChar NID_CAPTURE_CONDITION_CHANGE[] = u"NID_CAPTURE_CONDITION_CHANGE";
inline constexpr WideChar NID_LEFT_DRAG_CONDITION_CHANGE[] = u"NID_LEFT_DRAG_CONDITION_CHANGE";
inline constexpr WideChar NID_MIDDLE_DRAG_CONDITION_CHANGE[] = u"NID_MIDDLE_DRAG_CONDITION_CHANGE";
inline constexpr WideChar NID_RIGHT_DRAG_CONDITION_CHANGE[] = u"NID_RIGHT_DRAG_CONDITION_CHANGE";
inline constexpr WideChar NID_ENABLED_CONDITION_CHANGE[] = u"NID_ENABLED_CONDITION_CHANGE";
// The spelling is the one clients register with.
inline constexpr WideChar NID_VISIBLITY_CONDITION_CHANGE[] = u"NID_VISIBLITY_CONDITION_CHANGE";
inline constexpr WideChar NID_VALUE_CHANGE[] = u"NID_VALUE_CHANGE";
inline constexpr WideChar NID_SCROLL_OFFSET_CHANGE[] = u"NID_SCROLL_OFFSET_CHANGE";
// Keys a control offers its siblings, through the parent's distributor and directly.
inline constexpr WideChar NID_SIBLING_KEY[] = u"NID_SIBLING_KEY";

} // namespace KX
