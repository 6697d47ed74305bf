#pragma once
// Turns a key event that matches a bound hot key into a notification for its receiver: the
// application's center, or a root window's own queue.

#include "KXFramework/ControlBase/Windowing/HotKeyMap.h"
#include "KXFramework/ObjectBase/RCPtr.h"

namespace KX {

class LKeyParam;
class LNotificationReceiver;

class LGlobalHotKeyManager : public LRefCountedObject {
public:
    explicit LGlobalHotKeyManager(const RCPtr<LNotificationReceiver>& receiver);

    // 0 when the key was bound and its notification went to the receiver, 1 when not.
    HRESULT ProcessKey(const LKeyParam& event);

    HotKeyMap& GetHotKeyMap() noexcept { return m_hotKeys; }
    const HotKeyMap& GetHotKeyMap() const noexcept { return m_hotKeys; }
    // Where bound keys send their notifications.
    const RCPtr<LNotificationReceiver>& GetReceiver() const noexcept { return m_receiver; }

protected:
    ~LGlobalHotKeyManager() override;

private:
    HotKeyMap m_hotKeys;
    RCPtr<LNotificationReceiver> m_receiver;
};

} // namespace KX
