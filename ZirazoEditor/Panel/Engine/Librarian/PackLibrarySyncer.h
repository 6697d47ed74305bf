#pragma once
// Keeps the packs in step with the preset library: a renamed preset is renamed in every pack
// slot that named it exactly, and after removals every slot naming no preset takes the name of
// the preset library's first preset. One per process, listening on the preset library's center.

#include "KXFramework/Notification/NotificationClient.h"
#include "KXFramework/Notification/NotificationHandler.h"

namespace KX {

class LPackLibrarySyncer : public LNotificationClient {
public:
    // The process's syncer, made and initialised on the first call after the last one went.
    static RCPtr<LPackLibrarySyncer> GetInstance();

    void ReceiveNotification(const RCPtr<LNotificationDistributor>& distributor,
                             const RCPtr<LNotification>& notification) override;
    HRESULT UnregisterNotification(const RCPtr<LNotificationDistributor>& distributor,
                                   const WideChar* name) override;
    // Registers the two handlers; E_FAIL when the handler table cannot be made.
    virtual HRESULT Initialize();

    // S_OK, or E_FAIL when a pack could not be changed (the sweep goes on with the others).
    HRESULT ValidatePackZirazoNames();
    HRESULT RenameZirazoInPacks(const WideString& oldName, const WideString& newName);

protected:
    void OnLastExternalRelease() override;
    ~LPackLibrarySyncer() override = default;

private:
    LPackLibrarySyncer() = default;

    int OnZirazoEntryRemoved(const RCPtr<LNotificationDistributor>& distributor,
                             const RCPtr<LNotification>& notification);
    int OnZirazoEntryModified(const RCPtr<LNotificationDistributor>& distributor,
                              const RCPtr<LNotification>& notification);

    RCPtr<LNotificationHandler<LPackLibrarySyncer>> m_handlers;
    uint8_t m_enabled = 0;
};

} // namespace KX
