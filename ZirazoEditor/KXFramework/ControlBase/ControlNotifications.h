#pragma once
// Names of the notifications every control sends through its own distributor.

#include "KXFramework/ObjectBase/KXTypes.h"

namespace KX {

inline constexpr WideChar NID_VALUE_CHANGE[] = u"NID_VALUE_CHANGE";
inline constexpr WideChar NID_SCROLL_OFFSET_CHANGE[] = u"NID_SCROLL_OFFSET_CHANGE";
inline constexpr WideChar NID_LEFT_CLICK[] = u"NID_LEFT_CLICK";
inline constexpr WideChar NID_MIDDLE_CLICK[] = u"NID_MIDDLE_CLICK";
inline constexpr WideChar NID_RIGHT_CLICK[] = u"NID_RIGHT_CLICK";

} // namespace KX
