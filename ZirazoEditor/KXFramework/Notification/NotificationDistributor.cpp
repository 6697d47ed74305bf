/*
 * Keeps one client pool for each identifier and counts the registrations across them. Each new
 * registration takes a reference on the distributor that also counts as internal; the first one
 * enters it in a process-wide list, and the last removal takes it out. Registration changes run
 * under m_lock, which nested calls on the same thread enter again, so it must be recursive.
 * SendNotification holds it only to find the pool and delivers after releasing it.
 */
#include "KXFramework/Notification/NotificationDistributor.h"

#include <algorithm>
#include <mutex>

#include "KXFramework/Notification/NotificationClientPool.h"

namespace KX {

namespace {

// The distributors that hold registrations; the list's references count as internal. It has a
// lock of its own so that registering with two distributors on two threads is safe.
struct ActiveDistributors {
    std::mutex lock;
    std::vector<RCPtr<LNotificationDistributor>> list;
};

ActiveDistributors& GetActiveDistributors()
{
    static ActiveDistributors active;
    return active;
}

} // namespace

LNotificationDistributor::LNotificationDistributor() = default;

LNotificationDistributor::~LNotificationDistributor() = default;

RCPtr<LNotificationDistributor::LNotificationClientPool>
LNotificationDistributor::FindPoolLocked(NotificationId identifier)
{
    // Identifiers are interned, so comparing pointers is enough. Pools stay in m_pools when their
    // last client goes and are used again for the same identifier.
    for (auto pool = m_pools.rbegin(); pool != m_pools.rend(); ++pool) {
        if ((*pool)->GetIdentifier() == identifier)
            return *pool;
    }
    return RCPtr<LNotificationClientPool>();
}

RCPtr<LNotificationDistributor::LNotificationClientPool>
LNotificationDistributor::FindClientPool(NotificationId identifier)
{
    MutexGuard guard(&m_lock);
    return FindPoolLocked(identifier);
}

void LNotificationDistributor::AddRegistrationReference()
{
    AddRef();
    IncrementInternalReferences();
    // fetch_add returns the old value: 0 + 1 is the first registration and goes on to the list,
    // while 1 + 1 returns here.
    if (m_registrationCount.fetch_add(1) + 1 != 1)
        return;
    ActiveDistributors& active = GetActiveDistributors();
    std::lock_guard<std::mutex> guard(active.lock);
    active.list.push_back(RCPtr<LNotificationDistributor>(this));
    IncrementInternalReferences();
}

void LNotificationDistributor::DropRegistrationReference()
{
    // Takes over the list's reference and is released last, after the list's lock and after the
    // Release below, so the object cannot be destroyed in the middle of this method.
    RCPtr<LNotificationDistributor> leaving;
    if (m_registrationCount.fetch_sub(1) - 1 == 0) {
        ActiveDistributors& active = GetActiveDistributors();
        std::lock_guard<std::mutex> guard(active.lock);
        auto entry = std::find_if(active.list.begin(), active.list.end(),
                                  [this](const RCPtr<LNotificationDistributor>& d) { return d.Get() == this; });
        if (entry != active.list.end()) {
            DecrementInternalReferences();
            leaving = *entry;
            active.list.erase(entry);
        }
    }
    DecrementInternalReferences();
    Release();
}

HRESULT LNotificationDistributor::RegisterClient(const RCPtr<LNotificationClient>& client,
                                                 const WideChar* name, uint32_t flags)
{
    if (!client)
        return E_INVALIDARG;
    NotificationId identifier = InternNotificationName(name);
    if (identifier == nullptr)
        return S_FALSE;
    MutexGuard guard(&m_lock);
    RCPtr<LNotificationClientPool> pool = FindPoolLocked(identifier);
    // AddClient answers S_OK for new and known clients alike, so this has to be settled first. A
    // known client takes no further reference but still gets its flags updated.
    bool already = pool && pool->IndexOfClient(client) >= 0;
    if (!already)
        AddRegistrationReference();
    if (!pool) {
        pool = RCPtr<LNotificationClientPool>(new LNotificationClientPool(identifier));
        m_pools.push_back(pool);
    }
    pool->AddClient(client, flags);
    return already ? S_FALSE : S_OK;
}

HRESULT LNotificationDistributor::UnregisterClient(const RCPtr<LNotificationClient>& client,
                                                   const WideChar* name)
{
    if (!client)
        return E_INVALIDARG;
    NotificationId identifier = InternNotificationName(name);
    if (identifier == nullptr)
        return E_INVALIDARG;
    MutexGuard guard(&m_lock);
    RCPtr<LNotificationClientPool> pool = FindPoolLocked(identifier);
    if (!pool || !pool->RemoveClient(client))
        return S_FALSE;
    DropRegistrationReference();
    return S_OK;
}

int32_t LNotificationDistributor::UnregisterClientFromAll(const RCPtr<LNotificationClient>& client)
{
    if (!client)
        return E_INVALIDARG;
    // Dropping the last registration can leave this as the last reference. It is declared before
    // the guard so that m_lock is unlocked before it goes.
    RCPtr<LNotificationDistributor> self(this);
    MutexGuard guard(&m_lock);
    int32_t removed = 0;
    for (size_t i = m_pools.size(); i-- > 0;) {
        NotificationId identifier = m_pools[i]->GetIdentifier();
        // The identifier is passed as a name and interned again, which must give the same pointer
        // for the pool to be found. The call enters m_lock a second time.
        if (identifier != nullptr && UnregisterClient(client, identifier) == S_OK)
            ++removed;
    }
    return removed;
}

HRESULT LNotificationDistributor::UnregisterAllClients()
{
    RCPtr<LNotificationDistributor> self(this);
    MutexGuard guard(&m_lock);
    for (size_t i = m_pools.size(); i-- > 0;) {
        RCPtr<LNotificationClientPool> pool = m_pools[i];
        // Counting down keeps the lower indexes valid as each client leaves. The client is asked,
        // rather than removed from the pool directly, so that its own count and distributor list
        // stay in step.
        for (int32_t k = pool->GetCount() - 1; k >= 0; --k) {
            RCPtr<LNotificationClient> client = pool->GetClientAt(k);
            if (client)
                client->UnregisterNotification(self, pool->GetIdentifier());
        }
    }
    return S_OK;
}

HRESULT LNotificationDistributor::SendNotification(const RCPtr<LNotification>& notification)
{
    if (!notification)
        return E_INVALIDARG;
    // The counted pointer keeps the pool alive during delivery without m_lock, so receivers can
    // register and unregister from within it.
    RCPtr<LNotificationClientPool> pool = FindClientPool(notification->m_identifier);
    if (!pool)
        return S_FALSE;
    return pool->DispatchNotification(RCPtr<LNotificationDistributor>(this), notification);
}

HRESULT LNotificationDistributor::GetRegistrationFlags(const RCPtr<LNotificationClient>& client,
                                                       const WideChar* name, uint32_t& flags)
{
    NotificationId identifier = InternNotificationName(name);
    if (identifier == nullptr)
        return E_FAIL;
    MutexGuard guard(&m_lock);
    RCPtr<LNotificationClientPool> pool = FindPoolLocked(identifier);
    // Without a registration the caller's flags are left untouched.
    return pool && pool->GetFlagsOf(client, flags) ? S_OK : E_FAIL;
}

// A client asks this after a removal to decide whether to forget the distributor, so every pool
// has to be searched.
bool LNotificationDistributor::IsClientRegistered(const RCPtr<LNotificationClient>& client)
{
    MutexGuard guard(&m_lock);
    for (auto pool = m_pools.rbegin(); pool != m_pools.rend(); ++pool) {
        if ((*pool)->IndexOfClient(client) >= 0)
            return true;
    }
    return false;
}

bool LNotificationDistributor::IsActive()
{
    ActiveDistributors& active = GetActiveDistributors();
    std::lock_guard<std::mutex> guard(active.lock);
    return std::any_of(active.list.begin(), active.list.end(),
                       [this](const RCPtr<LNotificationDistributor>& d) { return d.Get() == this; });
}

} // namespace KX
