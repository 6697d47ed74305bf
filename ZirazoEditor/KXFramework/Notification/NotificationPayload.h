#pragma once
// What a notification carries, as the record a handler expects.

#include "KXFramework/Notification/Notification.h"
#include "KXFramework/ObjectBase/RCPtr.h"

namespace KX {

// The notification's payload as a T; null when there is no notification, no payload, or a
// payload of another kind. A record posted in its counted wrapper is asked for as that wrapper
// (VX21Payload<Record>), which is the record.
template <class T>
const T* NotificationPayload(const RCPtr<LNotification>& notification)
{
    return notification ? dynamic_cast<const T*>(notification->GetPayload().Get()) : nullptr;
}

} // namespace KX
