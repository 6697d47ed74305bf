#pragma once
// Notification identifiers: the interned copy of a notification name. Every spelling of one name
// maps to one pointer, so identifiers are compared by identity everywhere else.

#include "KXFramework/ObjectBase/KXTypes.h"

namespace KX {

using NotificationId = const WideChar*;

// Finds or adds the name in the process-wide registry. An identifier is returned unchanged;
// a null or empty name gives null. Safe on any thread.
NotificationId InternNotificationName(const WideChar* name);

} // namespace KX
