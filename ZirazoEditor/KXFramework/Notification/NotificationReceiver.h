#pragma once
// Anything that can be handed a notification.

#include "KXFramework/Notification/NotificationName.h"
#include "KXFramework/ObjectBase/RCPtr.h"

namespace KX {

class LNotification;
class LNotificationDistributor;

class LNotificationReceiver : public virtual LRefCountedObject {
public:
    // The distributor is the one delivering, or null for a direct hand-over.
    virtual void ReceiveNotification(const RCPtr<LNotificationDistributor>& distributor,
                                     const RCPtr<LNotification>& notification) = 0;
    // A distributor that drops its clients asks each one to remove one registration this way.
    virtual HRESULT UnregisterNotification(const RCPtr<LNotificationDistributor>& distributor,
                                           const WideChar* name) = 0;
};

} // namespace KX
