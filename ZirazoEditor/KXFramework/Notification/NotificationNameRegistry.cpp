/*
 * Turns notification names into stable pointers, so that equal spellings end up as one identifier.
 * A lookup goes from the cheapest test to the dearest: the pointer as an identifier, the pointer
 * as one seen before, then the text itself, with a new entry added when all three miss. The
 * registry's own methods take no lock; InternNotificationName holds the registry lock across the
 * whole sequence, so two threads cannot both add the same name.
 */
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

// A deque leaves earlier entries in place when it grows at the end, and the returned reference and
// the seen-pointer map rely on that. For a repeated text the text map keeps the first index, while
// the identity map takes the newest one.
const NotificationNameString& NotificationNameRegistry::Append(const NotificationNameString& name)
{
    m_names.push_back(name);
    const size_t index = m_names.size() - 1;
    const NotificationNameString& entry = m_names.back();
    m_byIdentity[GetNameText(entry)] = index;
    m_byText.emplace(entry, index);
    return entry;
}

namespace {

// Callers that build names in buffers of their own could leave a pointer per name ever made.
constexpr size_t kMostSeenPointers = 4096;

bool SameText(const WideChar* a, const WideChar* b)
{
    for (; *a != 0 && *a == *b; ++a, ++b) {
    }
    return *a == *b;
}

} // namespace

// A matching address is not enough, because a caller's buffer may hold another name by now; a
// changed text counts as a miss.
const NotificationNameString* NotificationNameRegistry::FindBySeenPointer(const WideChar* text) const
{
    const auto found = m_bySeenPointer.find(text);
    return found != m_bySeenPointer.end() && SameText(text, GetNameText(*found->second)) ? found->second : nullptr;
}

void NotificationNameRegistry::RememberPointer(const WideChar* text, const NotificationNameString& entry)
{
    // Clearing costs only speed, since a forgotten pointer is found again by its text.
    if (m_bySeenPointer.size() >= kMostSeenPointers)
        m_bySeenPointer.clear();
    m_bySeenPointer[text] = &entry;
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
    if (const NotificationNameString* entry = registry.FindBySeenPointer(name))
        return GetNameText(*entry);
    NotificationNameString text(name);
    const NotificationNameString* entry = registry.FindByText(text);
    const NotificationNameString& interned = entry ? *entry : registry.Append(text);
    registry.RememberPointer(name, interned);
    return GetNameText(interned);
}

} // namespace KX
