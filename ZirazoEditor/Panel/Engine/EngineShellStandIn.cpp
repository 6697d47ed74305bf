/*
 * Looks up the application center through the shared manager without making it; a null manager
 * gives null, just as a missing center does.
 */
#include "Panel/Engine/EngineShellStandIn.h"

#include "KXFramework/Notification/NotificationCenterManager.h"

namespace KX::EngineStandIn {

RCPtr<LNotificationCenter> GetApplicationNotificationCenter()
{
    RCPtr<LNotificationCenterManager>& manager = LNotificationCenterManager::GetInstance();
    return manager ? RCPtr<LNotificationCenter>(manager->FindCenter(kApplicationCenterName)) : RCPtr<LNotificationCenter>();
}

} // namespace KX::EngineStandIn
