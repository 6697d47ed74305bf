#pragma once
// Delivers notifications synchronously to the clients registered with it, per identifier, newest
// registration first, on the caller's thread and with no framework lock held.
// The client pool and registration classes are defined in NotificationClientPool.h.

#include <atomic>
#include <vector>

#include "KXFramework/Notification/NotificationName.h"
#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/System/Mutex.h"

namespace KX {

class LNotification;
class LNotificationClient;

class LNotificationDistributor : public virtual LRefCountedObject {
public:
    class LNotificationClientPool;
    class LNotificationRegisteredClientInfo;

    // Delivery flag: the registration receives only the latest notification posted for it.
    static constexpr uint32_t kLatestPostedOnly = 1;

    LNotificationDistributor();
    ~LNotificationDistributor() override;

    // S_OK new; S_FALSE already registered (flags updated) or a null name; E_INVALIDARG null client.
    HRESULT RegisterClient(const RCPtr<LNotificationClient>& client, const WideChar* name, uint32_t flags);
    // S_OK removed; S_FALSE not registered; E_INVALIDARG null client or name.
    HRESULT UnregisterClient(const RCPtr<LNotificationClient>& client, const WideChar* name);
    // The number of registrations removed, or E_INVALIDARG.
    int32_t UnregisterClientFromAll(const RCPtr<LNotificationClient>& client);
    // Asks every registered client to remove its registrations here.
    HRESULT UnregisterAllClients();
    // S_OK; S_FALSE when nobody is registered for it; E_INVALIDARG for null.
    HRESULT SendNotification(const RCPtr<LNotification>& notification);
    RCPtr<LNotificationClientPool> FindClientPool(NotificationId identifier);
    // S_OK with the flags, E_FAIL when not registered.
    HRESULT GetRegistrationFlags(const RCPtr<LNotificationClient>& client, const WideChar* name,
                                 uint32_t& flags);
    bool IsClientRegistered(const RCPtr<LNotificationClient>& client);
    int32_t GetRegistrationCount() const noexcept { return m_registrationCount.load(); }

    // Whether the process-wide list of distributors with registrations holds this one.
    bool IsActive();

private:
    RCPtr<LNotificationClientPool> FindPoolLocked(NotificationId identifier);
    void AddRegistrationReference();
    void DropRegistrationReference();

    Mutex m_lock;
    std::vector<RCPtr<LNotificationClientPool>> m_pools;
    std::atomic<int32_t> m_registrationCount{0};
};

} // namespace KX
