#pragma once
// The registrations of one identifier with one distributor, and their delivery.

#include <atomic>
#include <vector>

#include "KXFramework/Notification/NotificationDistributor.h"
#include "KXFramework/Notification/NotificationClient.h"
#include "KXFramework/Notification/Notification.h"
#include "KXFramework/ObjectBase/TaggableObject.h"

namespace KX {

class LNotificationDistributor::LNotificationRegisteredClientInfo : public LTaggableObject {
public:
    LNotificationRegisteredClientInfo(const RCPtr<LNotificationClient>& client, uint32_t flags);
    ~LNotificationRegisteredClientInfo() override;

    RCPtr<LNotificationClient> m_client;
    // The latest notification posted for a registration with the latest-posted-only flag.
    RCPtr<LNotification> m_pending;
    uint32_t m_flags = 0;
};

class LNotificationDistributor::LNotificationClientPool : public LRefCountedObject {
public:
    explicit LNotificationClientPool(NotificationId identifier);
    ~LNotificationClientPool() override;

    // S_OK (also when only the flags changed); E_INVALIDARG for a null client.
    HRESULT AddClient(const RCPtr<LNotificationClient>& client, uint32_t flags);
    // Index of the client's registration, or -1.
    int32_t IndexOfClient(const RCPtr<LNotificationClient>& client);
    // Removes the client's registration; true when there was one.
    bool RemoveClient(const RCPtr<LNotificationClient>& client);
    // S_OK; S_FALSE when the pool is empty.
    HRESULT DispatchNotification(const RCPtr<LNotificationDistributor>& distributor,
                                 const RCPtr<LNotification>& notification);
    // Delivers to the one registration at index: the registration count when the index is past
    // the end, the index when the registration skipped it, else the index adjusted for removals
    // made while the client ran.
    int32_t DispatchToClientAt(const RCPtr<LNotificationDistributor>& distributor, int32_t index,
                               const RCPtr<LNotification>& notification);
    // Makes the notification the pending one of every latest-posted-only registration.
    void MarkPending(const RCPtr<LNotification>& notification);

    NotificationId GetIdentifier() const noexcept { return m_identifier; }
    uint32_t GetFlags();
    int32_t GetCount();
    // The client of registration index, or null; for callers that walk the pool themselves.
    RCPtr<LNotificationClient> GetClientAt(int32_t index);
    bool GetFlagsOf(const RCPtr<LNotificationClient>& client, uint32_t& flags);

private:
    class DeliveryCursor;
    enum class Step { Delivered, Skipped, PastEnd };

    Step DeliverAt(const RCPtr<LNotificationDistributor>& distributor, int32_t& position,
                   const RCPtr<LNotification>& notification);
    int32_t FindLocked(const RCPtr<LNotificationClient>& client) const;

    uint32_t m_flags = 0;
    const NotificationId m_identifier;
    std::vector<RCPtr<LNotificationRegisteredClientInfo>> m_registrations;
    // The position of every delivery in progress, so that each keeps its own place when
    // registrations are removed under it (also when deliveries nest or run on two threads).
    std::vector<int32_t*> m_cursors;
    Mutex m_lock;
};

} // namespace KX
