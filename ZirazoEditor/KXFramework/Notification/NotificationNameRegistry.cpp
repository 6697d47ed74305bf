#include "KXFramework/Notification/NotificationNameRegistry.h"

#include "KXFramework/System/Mutex.h"

namespace KX {

const NotificationNameString* NotificationNameRegistry::FindByIdentity(NotificationId identifier) const
{
    for (auto entry = m_names.rbegin(); entry != m_names.rend(); ++entry) {
        if (GetNameText(*entry) == identifier)
            return &*entry;
    }
    return nullptr;
}

const NotificationNameString* NotificationNameRegistry::FindByText(const NotificationNameString& name) const
{
    for (const NotificationNameString& entry : m_names) {
        if (entry == name)
            return &entry;
    }
    return nullptr;
}

const NotificationNameString& NotificationNameRegistry::Append(const NotificationNameString& name)
{
    m_names.push_back(name);
    return m_names.back();
}

NotificationNameRegistry& GetNotificationNameRegistry()
{
    static NotificationNameRegistry registry;
    return registry;
}

Mutex& GetNotificationRegistryLock()
{
    // Exit-time destructors (the center manager and its queues) still take this lock, so it
    // lives until the process ends.
    static Mutex& lock = *new Mutex();
    return lock;
}

NotificationId InternNotificationName(const WideChar* name)
{
    if (name == nullptr || name[0] == 0)
        return nullptr;
    MutexGuard guard(&GetNotificationRegistryLock());
    NotificationNameRegistry& registry = GetNotificationNameRegistry();
    if (const NotificationNameString* entry = registry.FindByIdentity(name))
        return GetNameText(*entry);
    NotificationNameString text(name);
    if (const NotificationNameString* entry = registry.FindByText(text))
        return GetNameText(*entry);
    return GetNameText(registry.Append(text));
}

} // namespace KX
