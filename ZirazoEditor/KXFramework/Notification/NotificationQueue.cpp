/*
 * Holds posted notifications in a ring and later sends them through the distributor attached to
 * the queue. A post claims the notification's posted mark, flags the client pool for its name,
 * enters the ring and wakes the message loop; ProcessQueue drains the ring, and the mark is
 * cleared when delivery ends or the entry is discarded. The posting receiver feeds copies into the
 * same path. Queue and receiver hold counted references to each other, a cycle that
 * DetachDistributor breaks; after that the queue cannot be attached again.
 */
#include "KXFramework/Notification/NotificationQueue.h"

#include "KXFramework/Notification/Notification.h"
#include "KXFramework/Notification/NotificationClientPool.h"
#include "KXFramework/Notification/NotificationDistributor.h"
#include "KXFramework/Platform/Windows/MessageLoop.h"

namespace KX {

namespace {

constexpr char kRingInstanceName[] = "KX::RCPtrQueue<class KX::LNotification,256,class KX::Mutex>";

// Clears a notification's posted mark when its delivery ends, however it ends.
class PostedMarkClearer {
public:
    explicit PostedMarkClearer(const RCPtr<LNotification>& notification) : m_notification(notification) {}
    ~PostedMarkClearer() { m_notification->m_posted.store(false, std::memory_order_release); }
    PostedMarkClearer(const PostedMarkClearer&) = delete;
    PostedMarkClearer& operator=(const PostedMarkClearer&) = delete;

private:
    // Only a reference to the caller's pointer is kept, so that pointer must outlive this object.
    const RCPtr<LNotification>& m_notification;
};

// When several threads post one notification at once, the atomic exchange lets exactly one of them
// get true.
bool TryMarkPosted(LNotification& notification)
{
    bool expected = false;
    return notification.m_posted.compare_exchange_strong(expected, true, std::memory_order_acq_rel);
}

// Clears the draining mark on every way out of a drain.
class DrainingMark {
public:
    explicit DrainingMark(std::atomic<bool>& draining) : m_draining(draining) {}
    ~DrainingMark() { m_draining.store(false); }
    DrainingMark(const DrainingMark&) = delete;
    DrainingMark& operator=(const DrainingMark&) = delete;

private:
    std::atomic<bool>& m_draining;
};

} // namespace

Mutex& GetNotificationQueueLock()
{
    // Exit-time destructors (the center manager and its queues) still take this lock, so it
    // lives until the process ends.
    static Mutex& lock = *new Mutex();
    return lock;
}

LNotificationQueue::LPostingReceiver::LPostingReceiver(LNotificationQueue* owner) : m_owner(owner) {}

RCPtr<LNotificationQueue> LNotificationQueue::LPostingReceiver::GetOwner()
{
    MutexGuard guard(&m_ownerLock);
    return m_owner;
}

void LNotificationQueue::LPostingReceiver::Detach()
{
    // Declared outside the locked block, so that this reference is released after m_ownerLock is
    // free.
    RCPtr<LNotificationQueue> owner;
    {
        MutexGuard guard(&m_ownerLock);
        owner = m_owner;
        m_owner = RCPtr<LNotificationQueue>();
    }
}

void LNotificationQueue::LPostingReceiver::ReceiveNotification(const RCPtr<LNotificationDistributor>&,
                                                               const RCPtr<LNotification>& notification)
{
    RCPtr<LNotificationQueue> owner = GetOwner();
    if (!owner || !notification)
        return;
    // The copy has a posted mark of its own, so the original can be handed over again while the
    // copy still waits in the ring.
    RCPtr<LNotification> copy;
    LNotification::Create(copy, notification->m_identifier, notification->m_payload);
    if (!copy)
        return;
    RCPtr<LNotificationDistributor> distributor = owner->GetDistributor();
    if (!distributor || !TryMarkPosted(*copy))
        return;
    owner->Enqueue(distributor, copy);
}

HRESULT LNotificationQueue::LPostingReceiver::UnregisterNotification(const RCPtr<LNotificationDistributor>&,
                                                                     const WideChar*)
{
    return E_FAIL;
}

LNotificationQueue::LNotificationQueue() : m_ring(&GetNotificationQueueLock(), kRingInstanceName)
{
    m_postingReceiver = RCPtr<LPostingReceiver>(new LPostingReceiver(this));
    // Counts the receiver's reference to this queue as internal; CutPostingReceiver takes the
    // count back.
    IncrementInternalReferences();
    LNotification::Create(m_idle, NID_IDLE, ConstRCPtr<LRefCountedObject>());
}

LNotificationQueue::~LNotificationQueue()
{
    DiscardQueued();
}

RCPtr<LNotificationDistributor> LNotificationQueue::GetDistributor() const
{
    MutexGuard guard(&GetNotificationQueueLock());
    return m_distributor;
}

void LNotificationQueue::SetDistributor(const RCPtr<LNotificationDistributor>& distributor)
{
    // Declared before the guard and therefore destroyed after it, so the old distributor is
    // released outside the queue lock.
    RCPtr<LNotificationDistributor> previous;
    MutexGuard guard(&GetNotificationQueueLock());
    previous = m_distributor;
    m_distributor = distributor;
}

void LNotificationQueue::CutPostingReceiver()
{
    // Keeps the receiver alive through Detach once the member is cleared. A second call finds null
    // and does nothing.
    RCPtr<LPostingReceiver> receiver = m_postingReceiver;
    if (!receiver)
        return;
    m_postingReceiver = RCPtr<LPostingReceiver>();
    // The owner reference stops counting as internal before it goes, so its release is not
    // taken for the last outside one.
    DecrementInternalReferences();
    receiver->Detach();
}

// The caller must have set the posted mark already; this method only takes it back on failure.
HRESULT LNotificationQueue::Enqueue(const RCPtr<LNotificationDistributor>& distributor,
                                    const RCPtr<LNotification>& notification)
{
    bool queued = false;
    try {
        RCPtr<LNotificationDistributor::LNotificationClientPool> pool =
            distributor->FindClientPool(notification->m_identifier);
        if (pool)
            pool->MarkPending(notification);
        HRESULT count = static_cast<HRESULT>(m_ring.Enqueue(notification));
        queued = true;
        // A post from another thread (the MIDI thread's received preset) is drained now, not at
        // the UI thread's next tick.
        Platform::MessageLoop::WakeForIdle();
        return count;
    } catch (...) {
        // Once in the ring, the notification keeps its mark even if the wake-up throws, since its
        // delivery will clear it. Clearing it here would let the same object be queued twice.
        if (!queued)
            notification->m_posted.store(false, std::memory_order_release);
        throw;
    }
}

HRESULT LNotificationQueue::PostNotification(const RCPtr<LNotification>& notification)
{
    if (!notification || !TryMarkPosted(*notification))
        return E_INVALIDARG;
    RCPtr<LNotificationDistributor> distributor = GetDistributor();
    if (!distributor) {
        // Gives the mark back, so that the notification can be posted again once a distributor is
        // attached.
        notification->m_posted.store(false, std::memory_order_release);
        return E_FAIL;
    }
    return Enqueue(distributor, notification);
}

void LNotificationQueue::Drain(const RCPtr<LNotificationDistributor>& distributor)
{
    // The count is fixed up front, so posts made by handlers wait for a later drain: with 3 queued
    // and a handler posting 1 more, 3 are sent and 1 stays.
    uint32_t count = m_ring.GetCount();
    for (uint32_t i = 0; i < count; ++i) {
        RCPtr<LNotification> notification = m_ring.Dequeue();
        // The mark stays set during delivery, so a handler that posts this same notification again
        // gets E_INVALIDARG.
        PostedMarkClearer clearer(notification);
        distributor->SendNotification(notification);
    }
}

bool LNotificationQueue::ProcessQueue(bool sendIdle)
{
    RCPtr<LNotificationDistributor> distributor = GetDistributor();
    if (!distributor)
        return m_ring.GetCount() > 0;
    bool expected = false;
    // A handler that calls back into ProcessQueue finds the mark set and skips the drain, but can
    // still send the idle notification.
    if (m_draining.compare_exchange_strong(expected, true)) {
        DrainingMark mark(m_draining);
        Drain(distributor);
    }
    if (sendIdle && m_idle)
        distributor->SendNotification(m_idle);
    return m_ring.GetCount() > 0;
}

HRESULT LNotificationQueue::AttachDistributor(const RCPtr<LNotificationDistributor>& distributor)
{
    MutexGuard guard(&GetNotificationQueueLock());
    // A missing posting receiver means the queue was detached. A null distributor passes this test
    // and changes nothing, yet returns S_OK.
    if (m_distributor || !m_postingReceiver)
        return E_FAIL;
    if (distributor)
        m_distributor = distributor;
    return S_OK;
}

void LNotificationQueue::DetachDistributor()
{
    DiscardQueued();
    SetDistributor(RCPtr<LNotificationDistributor>());
    CutPostingReceiver();
}

bool LNotificationQueue::DiscardQueued()
{
    uint32_t count = m_ring.GetCount();
    for (uint32_t i = 0; i < count; ++i) {
        RCPtr<LNotification> notification = m_ring.Dequeue();
        // Without this, a holder of the discarded notification could not post it again.
        notification->m_posted.store(false, std::memory_order_release);
    }
    return m_ring.GetCount() > 0;
}

} // namespace KX
