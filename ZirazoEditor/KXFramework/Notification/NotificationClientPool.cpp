/*
 * Holds the registrations of one identifier and delivers a notification from the last registered
 * to the first. A delivery walks by index and enters the address of its position in m_cursors;
 * RemoveClient corrects those positions, so receivers may unregister themselves or others while it
 * runs. The lock covers the lists and flags but is released before a client is called. MarkPending
 * and DeliverAt together let latest-posted-only registrations skip notifications that a later one
 * has replaced.
 */
#include "KXFramework/Notification/NotificationClientPool.h"

#include <algorithm>

namespace KX {

using ClientPool = LNotificationDistributor::LNotificationClientPool;
using ClientInfo = LNotificationDistributor::LNotificationRegisteredClientInfo;

ClientInfo::LNotificationRegisteredClientInfo(const RCPtr<LNotificationClient>& client, uint32_t flags)
    : m_client(client), m_flags(flags)
{
}

ClientInfo::~LNotificationRegisteredClientInfo() = default;

// Announces a delivery's position to the pool for as long as the delivery runs.
class ClientPool::DeliveryCursor {
public:
    DeliveryCursor(ClientPool& pool, int32_t& position) : m_pool(pool), m_position(&position)
    {
        MutexGuard guard(&m_pool.m_lock);
        m_pool.m_cursors.push_back(m_position);
    }
    // The entry is found by the address of the position variable, which differs between nested
    // deliveries. Leaving through the destructor also removes it when a receiver throws.
    ~DeliveryCursor()
    {
        MutexGuard guard(&m_pool.m_lock);
        auto& cursors = m_pool.m_cursors;
        cursors.erase(std::find(cursors.begin(), cursors.end(), m_position));
    }
    DeliveryCursor(const DeliveryCursor&) = delete;
    DeliveryCursor& operator=(const DeliveryCursor&) = delete;

private:
    ClientPool& m_pool;
    int32_t* m_position;
};

ClientPool::LNotificationClientPool(NotificationId identifier) : m_identifier(identifier) {}

ClientPool::~LNotificationClientPool() = default;

int32_t ClientPool::FindLocked(const RCPtr<LNotificationClient>& client) const
{
    for (int32_t i = static_cast<int32_t>(m_registrations.size()) - 1; i >= 0; --i) {
        if (m_registrations[i]->m_client.Get() == client.Get())
            return i;
    }
    return -1;
}

HRESULT ClientPool::AddClient(const RCPtr<LNotificationClient>& client, uint32_t flags)
{
    if (!client)
        return E_INVALIDARG;
    MutexGuard guard(&m_lock);
    int32_t index = FindLocked(client);
    if (index < 0) {
        m_registrations.push_back(RCPtr<ClientInfo>(new ClientInfo(client, flags)));
        m_flags |= flags;
        return S_OK;
    }
    if (m_registrations[index]->m_flags == flags)
        return S_OK;
    m_registrations[index]->m_flags = flags;
    // Replacing flags can clear a bit that no other registration has, so the union is built again.
    // With flags 1 and 0 the union is 1; changing the first to 0 makes it 0.
    uint32_t combined = 0;
    for (const RCPtr<ClientInfo>& registration : m_registrations)
        combined |= registration->m_flags;
    m_flags = combined;
    return S_OK;
}

int32_t ClientPool::IndexOfClient(const RCPtr<LNotificationClient>& client)
{
    MutexGuard guard(&m_lock);
    return FindLocked(client);
}

bool ClientPool::RemoveClient(const RCPtr<LNotificationClient>& client)
{
    // Declared outside the locked block so that the registration, and perhaps the last reference
    // to its client, is released after the lock.
    RCPtr<ClientInfo> removed;
    {
        MutexGuard guard(&m_lock);
        int32_t index = FindLocked(client);
        if (index < 0)
            return false;
        removed = m_registrations[index];
        m_registrations.erase(m_registrations.begin() + index);
        // Removing a lower index moves the current registration down by one. With A, B, C and C
        // receiving at position 2, removing A makes the position 1, and the loop goes on to B at
        // 0. Removing C itself leaves 2, and the decrement then reaches B at 1.
        for (int32_t* position : m_cursors) {
            if (index < *position)
                --*position;
        }
    }
    return true;
}

ClientPool::Step ClientPool::DeliverAt(const RCPtr<LNotificationDistributor>& distributor,
                                       int32_t& position, const RCPtr<LNotification>& notification)
{
    // Both locals outlive the lock: the registration survives its own removal while its client
    // runs, and the pending notification is released outside the lock.
    RCPtr<ClientInfo> registration;
    RCPtr<LNotification> consumed;
    {
        MutexGuard guard(&m_lock);
        if (position >= static_cast<int32_t>(m_registrations.size())) {
            // Registrations can go before a delivery has entered its cursor. Clamping to the count
            // makes the next decrement land on the last registration.
            position = static_cast<int32_t>(m_registrations.size());
            return Step::PastEnd;
        }
        registration = m_registrations[position];
        if ((registration->m_flags & kLatestPostedOnly) != 0) {
            // After A and then B are marked, the pending one is B, so A is skipped and B
            // delivered. Clearing it before the call keeps B from being delivered twice for one
            // marking.
            if (registration->m_pending.Get() != notification.Get())
                return Step::Skipped;
            consumed = registration->m_pending;
            registration->m_pending = RCPtr<LNotification>();
        }
    }
    RCPtr<LNotificationClient> client = registration->m_client;
    client->ReceiveNotification(distributor, notification);
    return Step::Delivered;
}

HRESULT ClientPool::DispatchNotification(const RCPtr<LNotificationDistributor>& distributor,
                                         const RCPtr<LNotification>& notification)
{
    // Clients added during the delivery are appended above this position and do not receive the
    // notification in this pass.
    int32_t position = GetCount() - 1;
    if (position < 0)
        return S_FALSE;
    DeliveryCursor cursor(*this, position);
    while (position >= 0) {
        DeliverAt(distributor, position, notification);
        // RemoveClient may adjust the position from another thread, so the step down is made under
        // the same lock.
        MutexGuard guard(&m_lock);
        --position;
    }
    return S_OK;
}

int32_t ClientPool::DispatchToClientAt(const RCPtr<LNotificationDistributor>& distributor, int32_t index,
                                       const RCPtr<LNotification>& notification)
{
    int32_t position = index;
    DeliveryCursor cursor(*this, position);
    DeliverAt(distributor, position, notification);
    MutexGuard guard(&m_lock);
    return position;
}

void ClientPool::MarkPending(const RCPtr<LNotification>& notification)
{
    MutexGuard guard(&m_lock);
    // The union lets a pool without such registrations return without walking them.
    if ((m_flags & kLatestPostedOnly) == 0)
        return;
    for (auto registration = m_registrations.rbegin(); registration != m_registrations.rend(); ++registration) {
        if (((*registration)->m_flags & kLatestPostedOnly) != 0)
            (*registration)->m_pending = notification;
    }
}

uint32_t ClientPool::GetFlags()
{
    MutexGuard guard(&m_lock);
    return m_flags;
}

int32_t ClientPool::GetCount()
{
    MutexGuard guard(&m_lock);
    return static_cast<int32_t>(m_registrations.size());
}

RCPtr<LNotificationClient> ClientPool::GetClientAt(int32_t index)
{
    MutexGuard guard(&m_lock);
    // The pool can shrink between a caller's GetCount and this call, so an index out of range
    // gives null.
    if (index < 0 || index >= static_cast<int32_t>(m_registrations.size()))
        return RCPtr<LNotificationClient>();
    return m_registrations[index]->m_client;
}

bool ClientPool::GetFlagsOf(const RCPtr<LNotificationClient>& client, uint32_t& flags)
{
    MutexGuard guard(&m_lock);
    int32_t index = FindLocked(client);
    if (index < 0)
        return false;
    flags = m_registrations[index]->m_flags;
    return true;
}

} // namespace KX
