/*
 * Delivers named notifications to registered receivers. Names are interned first, so that pools
 * and notifications can be matched by comparing pointers. The distributor finds the pool for an
 * identifier, then walks its clients from the newest to the oldest. No lock is held while a
 * receiver runs, so the walk corrects its position after a delivery.
 */
#include "KXFramework/Midi/MidiNotifications.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>

namespace KX {

MidiNotificationId InternMidiNotificationName(const char* name)
{
    if (!name)
        return nullptr;
    // Set nodes do not move when others are inserted and no name is erased, so a returned pointer
    // stays valid and unique to its text.
    static Mutex lock;
    static std::set<std::string> names;
    MutexGuard guard(&lock);
    return names.insert(name).first->c_str();
}

RCPtr<LMidiNotification> LMidiNotification::Create(const char* name, const RCPtr<LRefCountedObject>& payload)
{
    MidiNotificationId id = InternMidiNotificationName(name);
    return id ? RCPtr<LMidiNotification>(new LMidiNotification(id, payload)) : nullptr;
}

size_t MidiClientPool::DispatchToClientAt(size_t index, LMidiNotification& notification)
{
    IMidiNotificationReceiver* receiver = nullptr;
    {
        MutexGuard guard(&m_lock);
        if (index >= m_clients.size())
            return m_clients.size();
        receiver = m_clients[index];
    }
    // Called with the lock released, so the receiver may register or remove clients of this pool,
    // itself included, from within the call.
    receiver->ReceiveNotification(notification);
    // Clients may have left meanwhile: the walk goes on from where this one stands now.
    MutexGuard guard(&m_lock);
    const auto now = std::find(m_clients.begin(), m_clients.end(), receiver);
    if (now != m_clients.end())
        return static_cast<size_t>(now - m_clients.begin());
    // The receiver removed itself. With clients A, B, C and B at 1 leaving, the list is A, C and 1
    // is returned; the caller's decrement then leads to A.
    return std::min(index, m_clients.size());
}

void MidiClientPool::Add(IMidiNotificationReceiver* receiver)
{
    MutexGuard guard(&m_lock);
    if (std::find(m_clients.begin(), m_clients.end(), receiver) == m_clients.end())
        m_clients.push_back(receiver);
}

bool MidiClientPool::Remove(IMidiNotificationReceiver* receiver)
{
    MutexGuard guard(&m_lock);
    const auto found = std::find(m_clients.begin(), m_clients.end(), receiver);
    if (found == m_clients.end())
        return false;
    m_clients.erase(found);
    return true;
}

MidiNotificationId LMidiNotificationDistributor::RegisterNotification(IMidiNotificationReceiver* receiver,
                                                                      const char* name)
{
    // A null name interns to null and is refused below, so no pool has a null identifier and
    // looking one up finds nothing.
    MidiNotificationId id = InternMidiNotificationName(name);
    if (!receiver || !id)
        return nullptr;
    MutexGuard guard(&m_lock);
    auto entry = std::find_if(m_pools.begin(), m_pools.end(), [&](const PoolEntry& e) { return e.id == id; });
    if (entry == m_pools.end()) {
        // The pool is allocated separately because FindClientPool hands out its bare address,
        // which must survive growth of the vector.
        m_pools.push_back({id, std::make_unique<MidiClientPool>()});
        entry = std::prev(m_pools.end());
    }
    entry->pool->Add(receiver);
    return id;
}

bool LMidiNotificationDistributor::RemoveRegistration(IMidiNotificationReceiver* receiver, const char* name)
{
    MidiClientPool* pool = FindClientPool(InternMidiNotificationName(name));
    return pool && pool->Remove(receiver);
}

HRESULT LMidiNotificationDistributor::SendNotification(const RCPtr<LMidiNotification>& notification)
{
    if (!notification)
        return E_INVALIDARG;
    MidiClientPool* pool = FindClientPool(notification->GetId());
    if (!pool)
        return S_OK;
    size_t index;
    {
        MutexGuard guard(&pool->GetLock());
        // The count may be out of date once the lock is released; DispatchToClientAt checks the
        // index again and returns the current count if it is too high.
        index = pool->GetCount();
    }
    // The decrement in the condition steps to the next older client: with three clients the
    // indexes delivered to are 2, 1 and 0.
    while (index-- > 0)
        index = pool->DispatchToClientAt(index, *notification);
    return S_OK;
}

MidiClientPool* LMidiNotificationDistributor::FindClientPool(MidiNotificationId id) const
{
    MutexGuard guard(&m_lock);
    for (const PoolEntry& entry : m_pools) {
        if (entry.id == id)
            return entry.pool.get();
    }
    return nullptr;
}

} // namespace KX
