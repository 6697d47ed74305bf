#include "Panel/Engine/EngineShellStandIn.h"

#include "KXFramework/Notification/NotificationCenterManager.h"

namespace KX::EngineStandIn {

RCPtr<LNotificationCenter> GetApplicationNotificationCenter()
{
    RCPtr<LNotificationCenterManager>& manager = LNotificationCenterManager::GetInstance();
    return manager ? RCPtr<LNotificationCenter>(manager->FindCenter(kApplicationCenterName)) : RCPtr<LNotificationCenter>();
}

RCPtr<LZirazoLibraryStandIn>& CreateZirazoLibrary(RCPtr<LZirazoLibraryStandIn>& out)
{
    out = new LZirazoLibraryStandIn;
    return out;
}

RCPtr<LZirazoPackLibraryStandIn>& CreateZirazoPackLibrary(RCPtr<LZirazoPackLibraryStandIn>& out)
{
    out = new LZirazoPackLibraryStandIn;
    return out;
}

RCPtr<LPackLibrarySyncerStandIn>& CreatePackLibrarySyncer(RCPtr<LPackLibrarySyncerStandIn>& out)
{
    out = new LPackLibrarySyncerStandIn;
    return out;
}

} // namespace KX::EngineStandIn
