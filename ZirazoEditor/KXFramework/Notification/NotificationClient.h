#pragma once
// The base of every object that registers for notifications. It remembers the distributors it is
// registered with and undoes every registration when its last outside reference goes.

#include <atomic>
#include <vector>

#include "KXFramework/Notification/NotificationReceiver.h"

namespace KX {

class LNotificationClient : public LNotificationReceiver {
public:
    // Registers with the distributor; the identifier, or null for a null distributor or name.
    NotificationId RegisterNotification(const RCPtr<LNotificationDistributor>& distributor,
                                        const WideChar* name, uint32_t flags = 0);
    // S_OK removed, S_FALSE nothing to remove, E_INVALIDARG for null arguments.
    HRESULT RemoveRegistration(const RCPtr<LNotificationDistributor>& distributor, const WideChar* name);
    // The number of registrations removed.
    int32_t UnregisterAll();

    int32_t GetRegistrationCount() const noexcept { return m_registrationCount.load(); }

    void ReceiveNotification(const RCPtr<LNotificationDistributor>& distributor,
                             const RCPtr<LNotification>& notification) override;
    HRESULT UnregisterNotification(const RCPtr<LNotificationDistributor>& distributor,
                                   const WideChar* name) override;
    HRESULT ReleaseInternalReferences() override;

private:
    void RememberDistributor(LNotificationDistributor* distributor);
    void ForgetDistributor(LNotificationDistributor* distributor);

    std::atomic<int32_t> m_registrationCount{0};
    // Not counted: the registrations hold the references.
    std::vector<LNotificationDistributor*> m_distributors;
};

} // namespace KX
