#pragma once
// The process-wide list of notification centers, found and created by name and drained together.
// Used on the UI thread.

#include <deque>

#include "KXFramework/Notification/NotificationCenter.h"

namespace KX {

class LNotificationCenterManager : public virtual LRefCountedObject {
public:
    // Creates the manager on first use; setting the pointer to null ends it and its centers.
    static RCPtr<LNotificationCenterManager>& GetInstance();

    // Finds or creates the center; the null pointer for an empty name. Copy the result at once.
    RCPtr<LNotificationCenter>& GetCenter(const NotificationNameString& name);
    // The center of that name, or the null pointer.
    RCPtr<LNotificationCenter>& FindCenter(const NotificationNameString& name);
    // Drains every center, newest first; whether any still holds notifications.
    bool ProcessAllQueues(bool sendIdle);

    size_t GetCenterCount() const noexcept { return m_centers.size(); }

    ~LNotificationCenterManager() override;

private:
    std::deque<RCPtr<LNotificationCenter>> m_centers;
};

// The name of the framework application's center.
inline constexpr WideChar ApplicationCenterName[] = u"application";

} // namespace KX
