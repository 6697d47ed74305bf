#pragma once
// Posted notifications wait here until the UI thread drains the queue and sends each through the
// queue's distributor. Posting works from any thread, and a post from another thread wakes the
// UI thread's message loop; draining runs on the UI thread only.

#include <atomic>

#include "KXFramework/Notification/NotificationReceiver.h"
#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/System/Mutex.h"
#include "KXFramework/Utilities/Storage/RCPtrQueue.h"

namespace KX {

class LNotification;
class LNotificationDistributor;

class LNotificationQueue : public virtual LRefCountedObject {
public:
    // Turns a synchronous hand-over into a post of a copy to its queue.
    class LPostingReceiver : public LNotificationReceiver {
    public:
        void ReceiveNotification(const RCPtr<LNotificationDistributor>& distributor,
                                 const RCPtr<LNotification>& notification) override;
        // Nothing to unregister: E_FAIL.
        HRESULT UnregisterNotification(const RCPtr<LNotificationDistributor>& distributor,
                                       const WideChar* name) override;
        void Detach();

    private:
        friend class LNotificationQueue;
        explicit LPostingReceiver(LNotificationQueue* owner);
        RCPtr<LNotificationQueue> GetOwner();

        Mutex m_ownerLock;
        RCPtr<LNotificationQueue> m_owner;
    };

    static constexpr uint32_t kInitialSlots = 256;

    LNotificationQueue();
    ~LNotificationQueue() override;

    // The number of queued notifications; E_INVALIDARG for null or already posted; E_FAIL
    // without a distributor.
    HRESULT PostNotification(const RCPtr<LNotification>& notification);
    // Delivers what was queued when the drain began; whether notifications remain queued.
    bool ProcessQueue(bool sendIdle);
    // S_OK; E_FAIL when attached already or detached.
    HRESULT AttachDistributor(const RCPtr<LNotificationDistributor>& distributor);
    void DetachDistributor();
    // Empties the queue without delivery; whether notifications remain.
    bool DiscardQueued();

    uint32_t GetQueuedCount() const { return m_ring.GetCount(); }
    uint32_t GetSlotCount() const { return m_ring.GetSlotCount(); }
    bool IsDraining() const noexcept { return m_draining.load(); }

    // Handed to components that deliver to a receiver rather than to a queue; null once detached.
    RCPtr<LPostingReceiver> m_postingReceiver;

protected:
    RCPtr<LNotificationDistributor> GetDistributor() const;
    void SetDistributor(const RCPtr<LNotificationDistributor>& distributor);
    void CutPostingReceiver();
    // Marks pending registrations, marks the notification posted and queues it.
    HRESULT Enqueue(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);

private:
    void Drain(const RCPtr<LNotificationDistributor>& distributor);

    std::atomic<bool> m_draining{false};
    RCPtrQueue<LNotification, kInitialSlots, Mutex> m_ring;
    RCPtr<LNotificationDistributor> m_distributor;
    RCPtr<LNotification> m_idle;
};

// The one lock of every notification queue's ring (and of its distributor pointer).
Mutex& GetNotificationQueueLock();

} // namespace KX
