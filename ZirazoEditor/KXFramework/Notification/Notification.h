#pragma once
// A notification: an interned identifier, a counted payload and the mark that it sits in a queue.
// Released notifications can be pooled and handed out again by Create.

#include <atomic>

#include "KXFramework/Notification/NotificationName.h"
#include "KXFramework/Notification/NotificationNameString.h"
#include "KXFramework/ObjectBase/RCPtr.h"

namespace KX {

// An idle pass of the UI thread; every queue sends it after its drain when asked to.
inline constexpr WideChar NID_IDLE[] = u"NID_IDLE";

class LNotification : public virtual LRefCountedObject {
public:
    // Sets out to a recycled or new notification of that name (or identifier) and payload; out is
    // null when the name is null or empty.
    static RCPtr<LNotification>& Create(RCPtr<LNotification>& out, const WideChar* name,
                                        const ConstRCPtr<LRefCountedObject>& payload);
    // Switches the pool of released notifications on or off; off empties it.
    static void EnablePooling(bool on);
    static bool IsPoolingEnabled() noexcept;

    // The registry's text of the identifier, or the empty name.
    const NotificationNameString& GetName() const;
    NotificationId GetIdentifier() const noexcept { return m_identifier; }
    const ConstRCPtr<LRefCountedObject>& GetPayload() const noexcept { return m_payload; }
    bool IsPosted() const noexcept { return m_posted.load(std::memory_order_acquire); }

    int32_t Release() override;

    // Read and written by the distribution and queue code; receivers read the first two.
    NotificationId m_identifier = nullptr;
    ConstRCPtr<LRefCountedObject> m_payload;
    // Set from the moment a queue accepts the notification until its delivery is over.
    std::atomic<bool> m_posted{false};

protected:
    ~LNotification() override;

private:
    LNotification(NotificationId identifier, const ConstRCPtr<LRefCountedObject>& payload);
    static void MakeNew(RCPtr<LNotification>& out, NotificationId identifier,
                        const ConstRCPtr<LRefCountedObject>& payload);

    std::atomic<bool> m_recycling{false};
};

} // namespace KX
