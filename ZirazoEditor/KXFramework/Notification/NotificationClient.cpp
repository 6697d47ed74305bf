/*
 * Keeps the client's side of its registrations: a count, matched by internal references on the
 * client, and a list of bare distributor pointers. Registering and removing change both here after
 * the distributor has answered. ReleaseInternalReferences runs UnregisterAll, so the references
 * held by the registrations do not keep the client for ever.
 */
#include "KXFramework/Notification/NotificationClient.h"

#include <algorithm>

#include "KXFramework/Notification/NotificationDistributor.h"

namespace KX {

void LNotificationClient::RememberDistributor(LNotificationDistributor* distributor)
{
    if (std::find(m_distributors.begin(), m_distributors.end(), distributor) == m_distributors.end())
        m_distributors.push_back(distributor);
}

void LNotificationClient::ForgetDistributor(LNotificationDistributor* distributor)
{
    auto entry = std::find(m_distributors.begin(), m_distributors.end(), distributor);
    if (entry != m_distributors.end())
        m_distributors.erase(entry);
}

NotificationId LNotificationClient::RegisterNotification(const RCPtr<LNotificationDistributor>& distributor,
                                                         const WideChar* name, uint32_t flags)
{
    if (!distributor)
        return nullptr;
    NotificationId identifier = InternNotificationName(name);
    if (identifier == nullptr)
        return nullptr;
    HRESULT result = distributor->RegisterClient(RCPtr<LNotificationClient>(this), identifier, flags);
    // Only a new registration is counted. Registering the same name twice gives S_OK and then
    // S_FALSE, and the count stays at 1.
    if (result == S_OK) {
        IncrementInternalReferences();
        m_registrationCount.fetch_add(1);
    }
    if (result == S_OK || result == S_FALSE)
        RememberDistributor(distributor.Get());
    return identifier;
}

HRESULT LNotificationClient::RemoveRegistration(const RCPtr<LNotificationDistributor>& distributor,
                                                const WideChar* name)
{
    if (m_registrationCount.load() == 0)
        return S_FALSE;
    if (!distributor || name == nullptr)
        return E_INVALIDARG;
    RCPtr<LNotificationClient> self(this);
    HRESULT result = distributor->UnregisterClient(self, name);
    if (result == S_OK) {
        DecrementInternalReferences();
        m_registrationCount.fetch_sub(1);
        // The client may still be registered there under another name, so the pointer stays until
        // the last one is gone.
        if (!distributor->IsClientRegistered(self))
            ForgetDistributor(distributor.Get());
    }
    return result;
}

int32_t LNotificationClient::UnregisterAll()
{
    int32_t count = m_registrationCount.load();
    if (count <= 0)
        return 0;
    // UnregisterClientFromAll does not go through RemoveRegistration, so the internal references
    // are taken back here, one for each counted registration.
    for (int32_t i = 0; i < count; ++i)
        DecrementInternalReferences();
    RCPtr<LNotificationClient> self(this);
    int32_t total = 0;
    while (!m_distributors.empty()) {
        // The list does not own its entries; this reference keeps the distributor alive while its
        // registrations go.
        RCPtr<LNotificationDistributor> distributor(m_distributors.back());
        int32_t removed = distributor->UnregisterClientFromAll(self);
        // An error code such as E_INVALIDARG is negative as an int32_t and must not enter the
        // total.
        if (removed > 0)
            total += removed;
        m_distributors.pop_back();
    }
    m_registrationCount.store(0);
    return total;
}

void LNotificationClient::ReceiveNotification(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
}

// The distributor's UnregisterAllClients calls this, so the client's count and distributor list
// follow removals that start on the other side.
HRESULT LNotificationClient::UnregisterNotification(const RCPtr<LNotificationDistributor>& distributor,
                                                    const WideChar* name)
{
    return RemoveRegistration(distributor, name);
}

HRESULT LNotificationClient::ReleaseInternalReferences()
{
    UnregisterAll();
    return LRefCountedObject::ReleaseInternalReferences();
}

} // namespace KX
