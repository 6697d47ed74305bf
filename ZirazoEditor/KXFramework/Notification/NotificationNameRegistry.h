#pragma once
// The process-wide registry behind notification identifiers and the lock that guards it (and the
// notification pool). Entries are only appended and never change, so their text pointers and
// the references handed out stay valid until the process ends.

#include <deque>
#include <map>
#include <unordered_map>

#include "KXFramework/Notification/NotificationName.h"
#include "KXFramework/Notification/NotificationNameString.h"

namespace KX {

class Mutex;

class NotificationNameRegistry {
public:
    // The entry whose text is exactly this identifier, or null.
    const NotificationNameString* FindByIdentity(NotificationId identifier) const;
    // The first entry with this text, or null.
    const NotificationNameString* FindByText(const NotificationNameString& name) const;
    const NotificationNameString& Append(const NotificationNameString& name);
    // The entry remembered for a caller's text pointer, when the text there is still the entry's:
    // names are mostly constants, passed by the same pointer again and again. Null otherwise.
    const NotificationNameString* FindBySeenPointer(const WideChar* text) const;
    void RememberPointer(const WideChar* text, const NotificationNameString& entry);
    size_t GetCount() const noexcept { return m_names.size(); }
    const NotificationNameString& GetAt(size_t index) const { return m_names[index]; }

private:
    std::deque<NotificationNameString> m_names;
    // Indexes into m_names: by text pointer (the last entry with it), by text (the first).
    std::unordered_map<const WideChar*, size_t> m_byIdentity;
    std::map<NotificationNameString, size_t> m_byText;
    std::unordered_map<const WideChar*, const NotificationNameString*> m_bySeenPointer;
};

// Created on first use. Callers hold GetNotificationRegistryLock while they use it.
NotificationNameRegistry& GetNotificationNameRegistry();
// Re-entrant; guards the registry and the notification pool.
Mutex& GetNotificationRegistryLock();

} // namespace KX
