/*
 * Carries two requests to the application center in two different ways. Loading a preset file is
 * posted, and the caller learns only whether the post succeeded. Sending a pack is distributed
 * with SendNotification, and the handler's answer is read back from the payload object.
 */
#include "Panel/UI/Librarian/LibrarianNotifications.h"

#include "KXFramework/Notification/Notification.h"
#include "KXFramework/Notification/NotificationCenterManager.h"
#include "Panel/Engine/EngineApplication.h"

namespace KX {

bool PostApplicationNotification(const WideChar* name, const ConstRCPtr<LRefCountedObject>& payload)
{
    const RCPtr<LNotificationCenter> center = GetNamedNotificationCenter(ApplicationCenterName);
    RCPtr<LNotification> notification;
    LNotification::Create(notification, name, payload);
    return center && notification && Succeeded(center->PostNotification(notification));
}

bool PostLoadZirazoFileInLiveEditor(const WideString& path)
{
    RCPtr<LoadZirazoFileInLiveEditorPayload> payload(new LoadZirazoFileInLiveEditorPayload());
    payload->path = path;
    return PostApplicationNotification(VX21_LOAD_ZIRAZO_FILE_IN_LIVE_EDITOR_NOTIFICATION,
                                       ConstRCPtr<LRefCountedObject>(payload));
}

int32_t RequestSendZirazoPackToDevice(const WideString& packName)
{
    RCPtr<SendZirazoPackRequestPayload> payload(new SendZirazoPackRequestPayload());
    payload->packName = packName;
    const RCPtr<LNotificationCenter> center = GetNamedNotificationCenter(ApplicationCenterName);
    RCPtr<LNotification> notification;
    LNotification::Create(notification, NID_SEND_ZIRAZO_PACK_TO_DEVICE_REQ, ConstRCPtr<LRefCountedObject>(payload));
    if (!center || !notification)
        return E_FAIL;
    center->SendNotification(notification);
    // The local pointer still refers to the object the handler wrote to, so its answer can be read
    // here. The result counts only with handled set: its initial 0 would otherwise pass for
    // success when nobody took the request.
    return payload->handled ? payload->result : E_FAIL;
}

} // namespace KX
