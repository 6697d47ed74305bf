#pragma once
// KX::CAutoNotificationDisabler<T>: takes one registration of a class's handler map out for the
// life of the object, and puts it back with the same member and delivery flags at its end. A
// control that moves its own child (a scroll view setting its bar) uses it so that the child's
// echo of the change is not handled as a new request.
//
// The owner class names itself for the error texts with a static kQualifiedClassName, for
// example "KX::LScrollView".

#include <exception>
#include <string>

#include "KXFramework/Notification/NotificationClient.h"
#include "KXFramework/Notification/NotificationDistributor.h"
#include "KXFramework/Notification/NotificationHandler.h"
#include "KXFramework/ObjectBase/Exception.h"
#include "KXFramework/ObjectBase/RCPtr.h"

namespace KX {

template <class T>
class CAutoNotificationDisabler {
public:
    // Throws "Failed Result" when the registration is not there or cannot be taken out.
    CAutoNotificationDisabler(const RCPtr<LNotificationHandler<T>>& handler,
        const RCPtr<LNotificationDistributor>& distributor, const WideChar* name)
        : m_handler(handler), m_distributor(distributor), m_name(name)
    {
        T* owner = m_handler ? m_handler->GetOwner() : nullptr;
        if (owner == nullptr || !m_distributor)
            Fail(E_INVALIDARG, "CAutoNotificationDisabler", "245");
        m_member = m_handler->FindHandler(m_distributor.Get(), m_name);
        const RCPtr<LNotificationClient> client(owner);
        const HRESULT found = m_distributor->GetRegistrationFlags(client, m_name, m_flags);
        if (m_member == nullptr || Failed(found))
            Fail(E_FAIL, "CAutoNotificationDisabler", "245");
        const bool unmapped = m_handler->UnregisterNotification(m_distributor.Get(), m_name);
        const HRESULT removed = owner->LNotificationClient::RemoveRegistration(m_distributor, m_name);
        if (!unmapped || removed != S_OK)
            Fail(Failed(removed) ? removed : E_FAIL, "CAutoNotificationDisabler", "246");
    }

    CAutoNotificationDisabler(const CAutoNotificationDisabler&) = delete;
    CAutoNotificationDisabler& operator=(const CAutoNotificationDisabler&) = delete;

    // Throws "Failed Result" when the registration cannot be made again, unless an exception is
    // already on its way out.
    ~CAutoNotificationDisabler() noexcept(false)
    {
        const HRESULT result = m_handler->RegisterNotification(m_member, m_distributor, m_name, m_flags);
        if (Failed(result) && std::uncaught_exceptions() == 0)
            Fail(result, "~CAutoNotificationDisabler", "251");
    }

private:
    [[noreturn]] static void Fail(HRESULT code, const char* method, const char* line)
    {
        ThrowFailedResult("Failed Result : " + FormatFailedResult(code) + " : KX::CAutoNotificationDisabler<class "
            + std::string(T::kQualifiedClassName) + ">::" + method
            + " : ZirazoEditor/KXFramework/Notification/NotificationHandler : Line " + line);
    }

    RCPtr<LNotificationHandler<T>> m_handler;
    RCPtr<LNotificationDistributor> m_distributor;
    const WideChar* m_name;
    typename LNotificationHandler<T>::Handler m_member = nullptr;
    uint32_t m_flags = 0;
};

} // namespace KX
