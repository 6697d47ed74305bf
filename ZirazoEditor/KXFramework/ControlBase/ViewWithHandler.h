#pragma once
// KX::LViewWithHandler<T, Base>: a control of class T built on the control class Base that binds
// its children's notifications to its own members. It holds T's handler map and dispatches
// through it first (once initialised), then through Base, as every view of the editor does.
//
// The map exists from T's Initialize on (CreateHandler). Before that, and for a view whose
// Initialize stopped early, there is none: dispatch and unregistering then go to Base alone. That
// is the one case a missing map is met; a member that can run before Initialize (a registration
// the window asks for, a list rebuilt on a call from outside) checks m_handler, the others rely
// on it.

#include "KXFramework/ControlBase/Control.h"

namespace KX {

template <class T, class Base>
class LViewWithHandler : public Base {
public:
    using Handler = typename LNotificationHandler<T>::Handler;

    void ReceiveNotification(const RCPtr<LNotificationDistributor>& distributor,
                             const RCPtr<LNotification>& notification) override
    {
        if (this->IsInitialized() && m_handler && m_handler->Dispatch(distributor, notification) != 0)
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
    ~LViewWithHandler() override { m_handler = RCPtr<LNotificationHandler<T>>(); }

    // Makes the handler map; false when none could be made.
    bool CreateHandler()
    {
        m_handler = RCPtr<LNotificationHandler<T>>(new LNotificationHandler<T>(static_cast<T*>(this)));
        return static_cast<bool>(m_handler);
    }
    // S_OK; E_INVALIDARG without a child; E_FAIL when the child refused the registration.
    HRESULT Listen(const RCPtr<LControl>& child, const WideChar* name, Handler handler)
    {
        return m_handler->RegisterNotification(handler, RCPtr<LNotificationDistributor>(child.Get()), name, 0);
    }

    RCPtr<LNotificationHandler<T>> m_handler;
};

} // namespace KX
