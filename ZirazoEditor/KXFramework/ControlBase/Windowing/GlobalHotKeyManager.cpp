/*
 * Looks the pressed key up in its own map and sends the bound name as a notification to one
 * receiver.
 */
#include "KXFramework/ControlBase/Windowing/GlobalHotKeyManager.h"

#include "KXFramework/ControlBase/Windowing/KeyParam.h"
#include "KXFramework/Notification/Notification.h"
#include "KXFramework/Notification/NotificationDistributor.h"
#include "KXFramework/Notification/NotificationReceiver.h"

namespace KX {

LGlobalHotKeyManager::LGlobalHotKeyManager(const RCPtr<LNotificationReceiver>& receiver) : m_receiver(receiver) {}

LGlobalHotKeyManager::~LGlobalHotKeyManager() = default;

HRESULT LGlobalHotKeyManager::ProcessKey(const LKeyParam& event)
{
    const HotKeyMap::Text name = m_hotKeys.FindNotification(event.GetKeyCode());
    if (name.IsEmpty())
        return S_FALSE;
    // The receiver gets a new parameter holding the key code, not the event itself.
    const RCPtr<LKeyParam> payload(new LKeyParam(event.GetKeyCode(), 1));
    RCPtr<LNotification> notification;
    LNotification::Create(notification, name.GetConstBuffer(), ConstRCPtr<LRefCountedObject>(payload));
    if (notification && m_receiver)
        m_receiver->ReceiveNotification(RCPtr<LNotificationDistributor>(), notification);
    // A bound key counts as handled even when no notification was made or no receiver is set.
    return S_OK;
}

} // namespace KX
