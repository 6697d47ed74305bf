/*
 * Creates notifications by name and, while pooling is on, reuses released ones instead of
 * allocating. Create turns the name into an identifier and takes an object from the pool, and
 * Release puts it back when its last reference goes. The pool and the name registry share one
 * lock; the pooling switch is atomic and read without it.
 */
#include "KXFramework/Notification/Notification.h"

#include <vector>

#include "KXFramework/Notification/NotificationNameRegistry.h"
#include "KXFramework/System/Mutex.h"

namespace KX {

namespace {

std::atomic<bool> g_poolingEnabled{false};

// Last in, first out; guarded by the registry lock. Built after the lock, so it goes first at exit.
std::vector<RCPtr<LNotification>>& GetPool()
{
    GetNotificationRegistryLock();
    static std::vector<RCPtr<LNotification>> pool;
    return pool;
}

} // namespace

LNotification::LNotification(NotificationId identifier, const ConstRCPtr<LRefCountedObject>& payload)
    : m_identifier(identifier), m_payload(payload)
{
}

LNotification::~LNotification() = default;

void LNotification::MakeNew(RCPtr<LNotification>& out, NotificationId identifier,
                            const ConstRCPtr<LRefCountedObject>& payload)
{
    out = RCPtr<LNotification>(new LNotification(identifier, payload));
}

RCPtr<LNotification>& LNotification::Create(RCPtr<LNotification>& out, const WideChar* name,
                                            const ConstRCPtr<LRefCountedObject>& payload)
{
    out = RCPtr<LNotification>();
    NotificationId identifier = InternNotificationName(name);
    // A name that yields no identifier leaves out null, so callers can get no notification.
    if (identifier == nullptr)
        return out;
    if (!g_poolingEnabled.load()) {
        MakeNew(out, identifier, payload);
        return out;
    }
    MutexGuard guard(&GetNotificationRegistryLock());
    std::vector<RCPtr<LNotification>>& pool = GetPool();
    if (pool.empty()) {
        MakeNew(out, identifier, payload);
        return out;
    }
    out = pool.back();
    pool.pop_back();
    // Only the pool held it, so a mark left by an interrupted post or delivery is stale.
    out->m_posted.store(false, std::memory_order_release);
    out->m_identifier = identifier;
    out->m_payload = payload;
    return out;
}

void LNotification::EnablePooling(bool on)
{
    // Switched off before the pool is emptied; otherwise Release would put the notifications
    // straight back.
    g_poolingEnabled.store(on);
    if (on)
        return;
    // Declared outside the locked block, so the notifications are destroyed after the lock is
    // released.
    std::vector<RCPtr<LNotification>> released;
    {
        MutexGuard guard(&GetNotificationRegistryLock());
        released.swap(GetPool());
    }
}

bool LNotification::IsPoolingEnabled() noexcept
{
    return g_poolingEnabled.load();
}

const NotificationNameString& LNotification::GetName() const
{
    MutexGuard guard(&GetNotificationRegistryLock());
    const NotificationNameString* entry = GetNotificationNameRegistry().FindByIdentity(m_identifier);
    return entry != nullptr ? *entry : GetEmptyNotificationName();
}

int32_t LNotification::Release()
{
    // The last reference is going. The payload is dropped now, so that a pooled notification does
    // not keep it alive, and m_recycling keeps a nested Release out of this branch.
    if (!m_recycling.load() && GetReferenceCount() == 1) {
        m_recycling.store(true);
        m_posted.store(false, std::memory_order_release);
        m_payload = ConstRCPtr<LRefCountedObject>();
        if (g_poolingEnabled.load()) {
            MutexGuard guard(&GetNotificationRegistryLock());
            GetPool().push_back(RCPtr<LNotification>(this));
        }
        m_recycling.store(false);
    }
    // With pooling on, the pool's reference has raised the count from 1 to 2, so this leaves 1 and
    // the object lives on; with pooling off it reaches 0.
    return LRefCountedObject::Release();
}

} // namespace KX
