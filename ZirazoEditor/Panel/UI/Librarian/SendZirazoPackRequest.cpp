/*
 * Wraps the pack's name in a notification and reads the handler's answer back from the same
 * payload.
 */
#include "Panel/UI/Librarian/SendZirazoPackRequest.h"

#include "KXFramework/Notification/Notification.h"
#include "KXFramework/Notification/NotificationCenterManager.h"
#include "Panel/Engine/EngineApplication.h"

namespace KX {

int32_t RequestSendZirazoPackToDevice(const WideString& packName)
{
    const RCPtr<LNotificationCenter> center = GetNamedNotificationCenter(kApplicationCenterName);
    RCPtr<SendZirazoPackRequestPayload> payload(new SendZirazoPackRequestPayload());
    payload->packName = packName;
    RCPtr<LNotification> notification;
    LNotification::Create(notification, NID_SEND_ZIRAZO_PACK_TO_DEVICE_REQ, ConstRCPtr<LRefCountedObject>(payload));
    if (!center || !notification)
        return E_FAIL;
    // The payload is read right after this call, so a handler has to answer before it returns;
    // handled still false means nobody took the request.
    center->SendNotification(notification);
    return payload->handled ? payload->result : E_FAIL;
}

} // namespace KX
