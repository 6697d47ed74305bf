#include "Panel/UI/Librarian/LibrarianNotifications.h"

#include "KXFramework/Notification/Notification.h"
#include "KXFramework/Notification/NotificationCenterManager.h"
#include "Panel/Engine/EngineApplication.h"

#include <utility>

namespace KX {

namespace {

// The notification and the application center it goes to; either may be empty.
std::pair<RCPtr<LNotificationCenter>, RCPtr<LNotification>> ForApplicationCenter(const WideChar* name,
                                                                                 const RCPtr<LRefCountedObject>& payload)
{
    RCPtr<LNotification> notification;
    LNotification::Create(notification, name, ConstRCPtr<LRefCountedObject>(payload));
    return {GetNamedNotificationCenter(kApplicationCenterName), notification};
}

} // namespace

bool PostLoadZirazoFileInLiveEditor(const WideString& path)
{
    RCPtr<LoadZirazoFileInLiveEditorPayload> payload(new LoadZirazoFileInLiveEditorPayload());
    payload->path = path;
    const auto [center, notification] =
        ForApplicationCenter(VX21_LOAD_ZIRAZO_FILE_IN_LIVE_EDITOR_NOTIFICATION, RCPtr<LRefCountedObject>(payload.Get()));
    return center && notification && Succeeded(center->PostNotification(notification));
}

int32_t RequestSendZirazoPackToDevice(const WideString& packName)
{
    RCPtr<SendZirazoPackRequestPayload> payload(new SendZirazoPackRequestPayload());
    payload->packName = packName;
    const auto [center, notification] =
        ForApplicationCenter(NID_SEND_ZIRAZO_PACK_TO_DEVICE_REQ, RCPtr<LRefCountedObject>(payload.Get()));
    if (!center || !notification)
        return E_FAIL;
    center->SendNotification(notification);
    return payload->handled ? payload->result : E_FAIL;
}

} // namespace KX
