/*
 * Creates a center that is its own queue's distributor and undoes that self-link when its internal
 * references are released.
 */
#include "KXFramework/Notification/NotificationCenter.h"

namespace KX {

LNotificationCenter::LNotificationCenter(const NotificationNameString& name) : m_name(name) {}

RCPtr<LNotificationCenter> LNotificationCenter::Create(const NotificationNameString& name)
{
    RCPtr<LNotificationCenter> center(new LNotificationCenter(name));
    // The center attaches itself, so the self-reference is counted as internal;
    // ReleaseInternalReferences takes that count back before clearing the link.
    if (center->AttachDistributor(RCPtr<LNotificationDistributor>(center.Get())) == S_OK)
        center->IncrementInternalReferences();
    return center;
}

HRESULT LNotificationCenter::ReleaseInternalReferences()
{
    UnregisterAllClients();
    DiscardQueued();
    if (GetDistributor()) {
        DecrementInternalReferences();
        SetDistributor(RCPtr<LNotificationDistributor>());
    }
    CutPostingReceiver();
    return LRefCountedObject::ReleaseInternalReferences();
}

} // namespace KX
