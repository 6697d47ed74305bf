#pragma once
// A named distributor with a queue attached to itself: what is posted to a center is delivered
// to the center's own clients when the UI thread drains it.

#include "KXFramework/Notification/NotificationDistributor.h"
#include "KXFramework/Notification/NotificationNameString.h"
#include "KXFramework/Notification/NotificationQueue.h"

namespace KX {

class LNotificationCenter : public LNotificationDistributor, public LNotificationQueue {
public:
    static RCPtr<LNotificationCenter> Create(const NotificationNameString& name);

    const NotificationNameString& GetName() const noexcept { return m_name; }

    // Unregisters every client, discards the queue and cuts the links to itself.
    HRESULT ReleaseInternalReferences() override;

private:
    explicit LNotificationCenter(const NotificationNameString& name);

    NotificationNameString m_name;
};

} // namespace KX
