/*
 * Gives notification tests ready-made clients, notifications and a distributor, all held by
 * counted pointers. A RecordingClient writes its tag to a log that belongs to the test, so clients
 * sharing one log show the order in which they were reached. Logs and counters are held as raw
 * pointers and must outlive the objects that write to them.
 */
#pragma once
// Small counted helpers shared by the notification tests.

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "KXFramework/Notification/Notification.h"
#include "KXFramework/Notification/NotificationClient.h"
#include "KXFramework/Notification/NotificationDistributor.h"

namespace KXTest {

// Counts its own destruction.
class Probe : public virtual KX::LRefCountedObject {
public:
    explicit Probe(std::atomic<int>* destroyed, int value = 0) : m_destroyed(destroyed), m_value(value) {}
    int GetValue() const { return m_value; }

protected:
    ~Probe() override
    {
        // The counter is optional: with null the object goes uncounted.
        if (m_destroyed != nullptr)
            m_destroyed->fetch_add(1);
    }

private:
    std::atomic<int>* m_destroyed;
    int m_value;
};

// A client that appends its tag to a shared log for each notification it receives and can run
// an action from inside its delivery.
class RecordingClient : public KX::LNotificationClient {
public:
    using Action = std::function<void(const KX::RCPtr<KX::LNotificationDistributor>&,
                                      const KX::RCPtr<KX::LNotification>&)>;

    RecordingClient(std::vector<std::string>* log, std::string tag, std::atomic<int>* destroyed = nullptr)
        : m_log(log), m_tag(std::move(tag)), m_destroyed(destroyed)
    {
    }

    void ReceiveNotification(const KX::RCPtr<KX::LNotificationDistributor>& distributor,
                             const KX::RCPtr<KX::LNotification>& notification) override
    {
        if (m_log != nullptr)
            m_log->push_back(m_tag);
        // Only the address is kept, without a reference, so it serves to compare identity and must
        // not be followed once the notification may be gone.
        m_received.push_back(notification.Get());
        // Runs after both records are written, so anything delivered from inside the action is
        // logged behind this delivery.
        if (m_action)
            m_action(distributor, notification);
    }

    void SetAction(Action action) { m_action = std::move(action); }
    const std::vector<const KX::LNotification*>& GetReceived() const { return m_received; }

protected:
    // Protected, so a client cannot live on the stack and goes through its reference count
    // instead.
    ~RecordingClient() override
    {
        if (m_destroyed != nullptr)
            m_destroyed->fetch_add(1);
    }

private:
    std::vector<std::string>* m_log;
    std::string m_tag;
    std::atomic<int>* m_destroyed;
    Action m_action;
    std::vector<const KX::LNotification*> m_received;
};

inline KX::RCPtr<KX::LNotification> MakeNotification(const KX::WideChar* name,
                                                     const KX::ConstRCPtr<KX::LRefCountedObject>& payload = {})
{
    KX::RCPtr<KX::LNotification> notification;
    KX::LNotification::Create(notification, name, payload);
    return notification;
}

inline KX::RCPtr<RecordingClient> MakeClient(std::vector<std::string>* log, const std::string& tag)
{
    // No destruction counter is passed; a test that needs one constructs the client itself.
    return KX::RCPtr<RecordingClient>(new RecordingClient(log, tag));
}

inline KX::RCPtr<KX::LNotificationDistributor> MakeDistributor()
{
    return KX::RCPtr<KX::LNotificationDistributor>(new KX::LNotificationDistributor());
}

} // namespace KXTest
