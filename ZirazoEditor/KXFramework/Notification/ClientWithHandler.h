#pragma once
// KX::LClientWithHandler<T, Base>: a notification client of class T built on the client class
// Base that binds notifications to its own members. It holds T's handler map and dispatches
// through it first, then through Base.
//
// The map exists from T's Initialize on (CreateHandler). Before that, and for a client whose
// Initialize stopped early, there is none: dispatch and unregistering then go to Base alone. That
// is the one case a missing map is met; a member that can run before Initialize (a registration
// the window asks for, a list rebuilt on a call from outside) checks m_handler, the others rely
// on it.

#include "KXFramework/Notification/NotificationHandler.h"

namespace KX {

// When the map is asked. A client answers once T says it is initialised (T::IsInitialized), so
// nothing it binds runs while it is still being built; one that must follow what its children
// report while its own Initialize runs answers from the making of the map on.
enum class HandlerDispatch { OnceInitialized, FromCreateHandler };

template <class T, class Base, HandlerDispatch When = HandlerDispatch::OnceInitialized>
class LClientWithHandler : public Base {
public:
    using Handler = typename LNotificationHandler<T>::Handler;

    void ReceiveNotification(const RCPtr<LNotificationDistributor>& distributor,
                             const RCPtr<LNotification>& notification) override
    {
        if (Answers() && m_handler->Dispatch(distributor, notification) != 0)
            return;
        Base::ReceiveNotification(distributor, notification);
    }
    HRESULT UnregisterNotification(const RCPtr<LNotificationDistributor>& distributor, const WideChar* name) override
    {
        if (m_handler)
            m_handler->UnregisterNotification(distributor.Get(), name);
        return Base::UnregisterNotification(distributor, name);
    }

protected:
    using Base::Base;
    ~LClientWithHandler() override = default;

    // Makes the handler map.
    void CreateHandler() { m_handler = RCPtr<LNotificationHandler<T>>(new LNotificationHandler<T>(static_cast<T*>(this))); }
    // S_OK; E_INVALIDARG without a source; E_FAIL when the source refused the registration.
    template <class Source>
    HRESULT Listen(const RCPtr<Source>& source, const WideChar* name, Handler handler)
    {
        return m_handler->RegisterNotification(handler, RCPtr<LNotificationDistributor>(source.Get()), name, 0);
    }

    RCPtr<LNotificationHandler<T>> m_handler;

private:
    bool Answers() const
    {
        if constexpr (When == HandlerDispatch::OnceInitialized)
            return static_cast<const T*>(this)->IsInitialized() && m_handler;
        else
            return static_cast<bool>(m_handler);
    }
};

} // namespace KX
