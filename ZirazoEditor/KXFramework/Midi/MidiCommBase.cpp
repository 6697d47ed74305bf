/*
 * Takes captures from the driver's thread to the clients by way of a queue and a pool thread.
 * QueueCapture fills m_captures and wakes the worker, whose DeliverQueuedCaptures hands each
 * capture to Run; that posts it to the optional capture center and then distributes it to the
 * clients whose filter lets it through. Centers, filters and the queue have locks of their own.
 * Teardown stops the pool before it releases what deliveries use.
 */
#include "KXFramework/Midi/MidiCommBase.h"

#include "KXFramework/Notification/Notification.h"
#include "KXFramework/Notification/NotificationClientPool.h"

namespace KX {
namespace {

class CaptureWorker : public LThreadWorker {
public:
    explicit CaptureWorker(LMidiCommBase& service) : m_service(service) {}
    int Run(const RCPtr<LRefCountedObject>& parameter) override
    {
        // A work item without a parameter means "empty the queue", which is what QueueCapture
        // sends; one with a parameter delivers that single capture.
        if (parameter)
            return m_service.Run(parameter);
        m_service.DeliverQueuedCaptures();
        return 0;
    }

protected:
    ~CaptureWorker() override = default;

private:
    LMidiCommBase& m_service;
};

} // namespace

LMidiCommBase::LMidiCommBase()
    : m_captureWorker(new CaptureWorker(*this)), m_capturePool(new CapturePool(1, kCapturePriority))
{
    m_capturePool->SetName(StringT<char16_t, char>(kCapturePoolName));
    // The service holds a reference to itself here. The internal count records it, so that it is
    // not taken for one from outside; ReleaseInternalReferences undoes both.
    m_deliveringDistributor = RCPtr<LNotificationDistributor>(this);
    IncrementInternalReferences();
}

// The pool stops (and its worker finishes the capture in hand) before anything it delivers to goes.
LMidiCommBase::~LMidiCommBase()
{
    StopCapturePool();
}

void LMidiCommBase::StopCapturePool()
{
    // Set before Stop so that DeliverQueuedCaptures leaves its loop after the batch in hand, even
    // while the driver keeps adding captures.
    m_stopping.store(true);
    m_capturePool->Stop();
}

HRESULT LMidiCommBase::ReleaseInternalReferences()
{
    // The pointer doubles as the mark that this teardown is still to be done; later calls go
    // straight to the base.
    if (m_deliveringDistributor) {
        // No delivery may hold the pointer once it goes; the caller's release is the last one.
        StopCapturePool();
        DecrementInternalReferences();
        m_deliveringDistributor = nullptr;
    }
    return LMidiCommInterface::ReleaseInternalReferences();
}

// The base has no clock, so callers get zero along with E_NOTIMPL.
HRESULT LMidiCommBase::GetTimeStamp(double& seconds)
{
    seconds = 0.0;
    return E_NOTIMPL;
}

// A null center turns the posting in Run off. The former center goes back to the caller.
RCPtr<LNotificationCenter> LMidiCommBase::SetCaptureNotificationCenter(const RCPtr<LNotificationCenter>& center)
{
    MutexGuard guard(&m_captureCenterLock);
    RCPtr<LNotificationCenter> previous = m_captureCenter;
    m_captureCenter = center;
    return previous;
}

RCPtr<LNotificationCenter> LMidiCommBase::GetCaptureNotificationCenter()
{
    MutexGuard guard(&m_captureCenterLock);
    return m_captureCenter;
}

RCPtr<LNotificationCenter> LMidiCommBase::SetStatusNotificationCenter(const RCPtr<LNotificationCenter>& center)
{
    MutexGuard guard(&m_statusCenterLock);
    RCPtr<LNotificationCenter> previous = m_statusCenter;
    m_statusCenter = center;
    return previous;
}

RCPtr<LNotificationCenter> LMidiCommBase::GetStatusNotificationCenter()
{
    MutexGuard guard(&m_statusCenterLock);
    return m_statusCenter;
}

// Filters are copied on the way in and out, so callers do not share the stored object. The filter
// must not be null, as it is dereferenced here.
ConstRCPtr<LIMidiFilter> LMidiCommBase::CopyOf(const ConstRCPtr<LIMidiFilter>& filter)
{
    return ConstRCPtr<LIMidiFilter>(filter->CreateCopy());
}

ConstRCPtr<LIMidiFilter> LMidiCommBase::GetMidiFilter(uintptr_t key)
{
    MutexGuard guard(&m_filterLock);
    const int index = FindFilterIndex(key);
    return index < 0 ? nullptr : CopyOf(m_filters[static_cast<size_t>(index)].filter);
}

// Keeps at most one entry per key: a filter adds or replaces it, and null removes it. Null for an
// unknown key changes nothing and still returns S_OK.
HRESULT LMidiCommBase::SetMidiFilter(uintptr_t key, const ConstRCPtr<LIMidiFilter>& filter)
{
    MutexGuard guard(&m_filterLock);
    const int index = FindFilterIndex(key);
    if (index < 0) {
        if (filter)
            m_filters.push_back({key, CopyOf(filter)});
    } else if (filter) {
        m_filters[static_cast<size_t>(index)].filter = CopyOf(filter);
    } else {
        m_filters.erase(m_filters.begin() + index);
    }
    return S_OK;
}

// The index holds only while the lock is kept, because an erase shifts the entries behind it.
int LMidiCommBase::FindFilterIndex(uintptr_t key) const
{
    for (size_t i = 0; i < m_filters.size(); ++i) {
        if (m_filters[i].key == key)
            return static_cast<int>(i);
    }
    return -1;
}

void LMidiCommBase::QueueCapture(const RCPtr<LMidiCaptureNotificationData>& capture)
{
    if (!capture)
        return;
    bool wake = false;
    {
        MutexGuard guard(&m_capturesLock);
        m_captures.push_back(capture);
        // Three captures queued before the worker has emptied the queue make one work item: the
        // first finds the flag false, the other two find it true.
        wake = !m_deliveryQueued;
        m_deliveryQueued = true;
    }
    // Only the first capture of a burst hands work to the pool; the rest join the same delivery.
    if (wake)
        m_capturePool->QueueWork(m_captureWorker, RCPtr<LRefCountedObject>(), kCapturePriority);
}

void LMidiCommBase::DeliverQueuedCaptures()
{
    std::deque<RCPtr<LMidiCaptureNotificationData>> batch;
    while (!m_stopping.load()) {
        {
            MutexGuard guard(&m_capturesLock);
            if (m_captures.empty()) {
                // Cleared under the same lock that saw the queue empty. Otherwise a capture could
                // slip in between, find the flag still set and lie there with no delivery coming.
                m_deliveryQueued = false;
                return;
            }
            // Taking the whole queue at once keeps the lock short, so the driver's thread does not
            // wait for clients.
            batch.swap(m_captures);
        }
        for (RCPtr<LMidiCaptureNotificationData>& capture : batch)
            Run(RCPtr<LRefCountedObject>(capture));
        // The next swap hands this deque back as the new queue, so delivered captures left in it
        // would be delivered again.
        batch.clear();
    }
}

int LMidiCommBase::Run(const RCPtr<LRefCountedObject>& parameter)
{
    RCPtr<LMidiCaptureNotificationData> capture(parameter);
    if (!capture)
        return 0;
    // The center is fetched as a counted reference and posted to outside its lock, so it may be
    // replaced meanwhile.
    if (RCPtr<LNotificationCenter> center = GetCaptureNotificationCenter()) {
        RCPtr<LNotification> notification;
        center->PostNotification(LNotification::Create(notification, NID_MIDI_DATA_CAPTURED, parameter));
    }
    DistributeCapture(*capture);
    return 0;
}

// A client without a filter gets everything. The filter runs under the lock, so another thread
// cannot replace or remove it during the call.
bool LMidiCommBase::Passes(uintptr_t key, const LMidiCaptureNotificationData& capture)
{
    MutexGuard guard(&m_filterLock);
    const int index = FindFilterIndex(key);
    return index < 0 ||
           m_filters[static_cast<size_t>(index)].filter->Filter(capture.GetData(), static_cast<uint32_t>(capture.GetCount()));
}

void LMidiCommBase::DistributeCapture(LMidiCaptureNotificationData& capture)
{
    const RCPtr<LNotificationClientPool> pool = FindClientPool(InternNotificationName(NID_MIDI_DATA_CAPTURED));
    if (!pool)
        return;
    RCPtr<LNotification> notification;
    for (int32_t index = pool->GetCount() - 1; index >= 0; --index) {
        const RCPtr<LNotificationClient> client = pool->GetClientAt(index);
        // The loop's decrement follows, so with 3 clients remaining the walk resumes at index 2.
        if (!client) {
            index = pool->GetCount(); // clients left meanwhile
            continue;
        }
        // The key is the client's address as an LNotificationClient pointer; a filter set under
        // any other value does not apply to it.
        if (!Passes(reinterpret_cast<uintptr_t>(client.Get()), capture))
            continue;
        // Made for the first client that accepts the capture and shared by those after it; if all
        // refuse, none is made.
        if (!notification)
            LNotification::Create(notification, NID_MIDI_DATA_CAPTURED, ConstRCPtr<LRefCountedObject>(&capture));
        // The dispatch returns the index to continue from, which the loop then decrements.
        index = pool->DispatchToClientAt(m_deliveringDistributor, index, notification);
    }
}

} // namespace KX
