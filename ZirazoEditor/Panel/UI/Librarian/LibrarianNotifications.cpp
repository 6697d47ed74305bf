#include "Panel/UI/Librarian/LibrarianNotifications.h"

#include "KXFramework/Notification/Notification.h"
#include "KXFramework/Notification/NotificationCenterManager.h"
#include "Panel/Engine/EngineApplication.h"

namespace KX {

bool PostLoadZirazoFileInLiveEditor(const WideString& path)
{
    const RCPtr<LNotificationCenter> center = GetNamedNotificationCenter(kApplicationCenterName);
    RCPtr<LoadZirazoFileInLiveEditorPayload> payload(new LoadZirazoFileInLiveEditorPayload());
    payload->path = path;
    RCPtr<LNotification> notification;
    LNotification::Create(notification, VX21_LOAD_ZIRAZO_FILE_IN_LIVE_EDITOR_NOTIFICATION,
                          ConstRCPtr<LRefCountedObject>(payload));
    return center && notification && Succeeded(center->PostNotification(notification));
}

} // namespace KX
