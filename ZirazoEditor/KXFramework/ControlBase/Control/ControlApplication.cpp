/*
 * Keeps the installed application in a function-local static that reads null until
 * SetControlApplication first runs. The pointer is not owned, so whoever installs an application
 * must replace or clear it before that object dies; null reaches both hosts as well.
 */
#include "KXFramework/ControlBase/Control/ControlApplication.h"

#include "KXFramework/Notification/NotificationCenterManager.h"
#include "KXFramework/Notification/NotificationNameString.h"

namespace KX {
namespace {

IControlApplication*& InstalledApplication() noexcept
{
    static IControlApplication* application = nullptr;
    return application;
}

} // namespace

IControlApplication* GetControlApplication() noexcept
{
    return InstalledApplication();
}

void SetControlApplication(IControlApplication* application) noexcept
{
    InstalledApplication() = application;
    SetRendererHost(application);
    SetLookStorageHost(application);
}

RCPtr<LNotificationCenter> GetApplicationNotificationCenter()
{
    return LNotificationCenterManager::GetInstance()->GetCenter(NotificationNameString(ApplicationCenterName));
}

} // namespace KX
