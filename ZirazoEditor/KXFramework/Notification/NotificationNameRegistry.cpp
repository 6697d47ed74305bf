#include "KXFramework/Notification/NotificationNameRegistry.h"

#include "KXFramework/System/Mutex.h"

namespace KX {

const NotificationNameString* NotificationNameRegistry::FindByIdentity(NotificationId identifier) const
{
    const auto found = m_byIdentity.find(identifier);
    return found == m_byIdentity.end() ? nullptr : &m_names[found->second];
}

const NotificationNameString* NotificationNameRegistry::FindByText(const NotificationNameString& name) const
{
    const auto found = m_byText.find(name);
    return found == m_byText.end() ? nullptr : &m_names[found->second];
}

const NotificationNameString& NotificationNameRegistry::Append(const NotificationNameString& name)
{
    m_names.push_back(name);
    const size_t index = m_names.size() - 1;
    const NotificationNameString& entry = m_names.back();
    m_byIdentity[GetNameText(entry)] = index;
    m_byText.emplace(entry, index);
    return entry;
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
