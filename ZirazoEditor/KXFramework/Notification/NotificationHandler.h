#pragma once
// Binds member functions of an owner class to (distributor, identifier) pairs. The owner's
// ReceiveNotification asks Dispatch to call the bound member, if any.

#include <cstdint>
#include <map>
#include <mutex>
#include <utility>

#include "KXFramework/Notification/Notification.h"
#include "KXFramework/Notification/NotificationClient.h"
#include "KXFramework/Notification/NotificationDistributor.h"

namespace KX {

template <class T>
class LNotificationHandler : public virtual LRefCountedObject {
public:
    // Nonzero means handled.
    using Handler = int (T::*)(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&);

    explicit LNotificationHandler(T* owner) : m_owner(owner) {}

    // S_OK (the first member bound to a pair stays); E_INVALIDARG for a null distributor;
    // E_FAIL when the owner's registration gives no identifier.
    HRESULT RegisterNotification(Handler handler, const RCPtr<LNotificationDistributor>& distributor,
                                 const WideChar* name, uint32_t flags = 0)
    {
        if (!distributor)
            return E_INVALIDARG;
        NotificationId identifier = m_owner->LNotificationClient::RegisterNotification(distributor, name, flags);
        if (identifier == nullptr)
            return E_FAIL;
        std::lock_guard<std::mutex> guard(m_lock);
        m_handlers.emplace(MakeKey(distributor.Get(), identifier), handler);
        return S_OK;
    }

    // Binds the handler to notifications of that name handed straight to the owner, with no
    // distributor; nothing is registered anywhere. E_FAIL for an empty name; S_OK otherwise, the
    // first binding staying.
    HRESULT RegisterDirectNotification(Handler handler, const WideChar* name)
    {
        NotificationId identifier = name != nullptr && name[0] != 0 ? InternNotificationName(name) : nullptr;
        if (identifier == nullptr)
            return E_FAIL;
        std::lock_guard<std::mutex> guard(m_lock);
        m_handlers.emplace(MakeKey(nullptr, identifier), handler);
        return S_OK;
    }

    // RegisterNotification with the arguments in the editors' order: the member, the delivery
    // flags, the distributor and the name. E_INVALIDARG (nothing registered) for a null
    // distributor, E_FAIL when the distributor refuses, S_OK when bound or already bound.
    HRESULT AddHandler(Handler handler, uint32_t flags, const RCPtr<LNotificationDistributor>& distributor,
                       const WideChar* name)
    {
        return RegisterNotification(handler, distributor, name, flags);
    }

    // RegisterDirectNotification with the editors' argument order; the flags are not used by a
    // binding without distributor. E_FAIL for an empty name, S_OK otherwise.
    HRESULT AddDirectHandler(Handler handler, uint32_t /*flags*/, const WideChar* name)
    {
        return RegisterDirectNotification(handler, name);
    }

    // Whether a binding was removed.
    bool UnregisterNotification(const LNotificationDistributor* distributor, const WideChar* name)
    {
        NotificationId identifier = InternNotificationName(name);
        std::lock_guard<std::mutex> guard(m_lock);
        return m_handlers.erase(MakeKey(distributor, identifier)) > 0;
    }

    // Calls the member bound to the delivering distributor and the notification's identifier.
    // found tells whether one was bound; the result is the member's (0 when none).
    int Dispatch(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification,
                 bool* found = nullptr)
    {
        Handler handler = Lookup(distributor.Get(), notification ? notification->m_identifier : nullptr);
        if (found != nullptr)
            *found = handler != nullptr;
        return handler != nullptr ? (m_owner->*handler)(distributor, notification) : 0;
    }

    bool IsMapped(const LNotificationDistributor* distributor, const WideChar* name)
    {
        return Lookup(distributor, InternNotificationName(name)) != nullptr;
    }

    // The member bound to the pair; null when none.
    Handler FindHandler(const LNotificationDistributor* distributor, const WideChar* name)
    {
        return Lookup(distributor, InternNotificationName(name));
    }

    T* GetOwner() const noexcept { return m_owner; }

private:
    using Key = std::pair<uintptr_t, uintptr_t>;

    static Key MakeKey(const LNotificationDistributor* distributor, NotificationId identifier)
    {
        return {reinterpret_cast<uintptr_t>(distributor), reinterpret_cast<uintptr_t>(identifier)};
    }

    Handler Lookup(const LNotificationDistributor* distributor, NotificationId identifier)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        auto entry = m_handlers.find(MakeKey(distributor, identifier));
        return entry != m_handlers.end() ? entry->second : nullptr;
    }

    T* m_owner;
    // Registrations are made on the UI thread while a worker may be delivering.
    std::mutex m_lock;
    std::map<Key, Handler> m_handlers;
};

} // namespace KX
