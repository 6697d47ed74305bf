#pragma once
// The platform-neutral half of the MIDI port service: the capture pool that takes every capture
// off the driver's thread, the input filters per client, the two optional centers, and filtered
// newest-first delivery of each capture to the service's clients. Captures wait in one queue of
// their own; a burst wakes the pool's worker once and is delivered in order.

#include "KXFramework/Midi/MidiCaptureNotificationData.h"
#include "KXFramework/Midi/MidiCommInterface.h"
#include "KXFramework/System/ThreadPool.h"
#include "KXFramework/System/ThreadWorker.h"

#include <atomic>
#include <deque>
#include <memory>
#include <vector>

namespace KX {

class LMidiCommBase : public LMidiCommInterface, public LThreadWorker {
    using LNotificationClientPool = LNotificationDistributor::LNotificationClientPool;

public:
    static constexpr int kCapturePriority = 15; // time critical
    static constexpr WideChar kCapturePoolName[] = u"MidiCommBaseThreadPool";
    using CapturePool = TThreadPool<RetriggerableThreader>;

    HRESULT GetTimeStamp(double& seconds) override;
    RCPtr<LNotificationCenter> SetCaptureNotificationCenter(const RCPtr<LNotificationCenter>& center) override;
    RCPtr<LNotificationCenter> GetCaptureNotificationCenter() override;
    RCPtr<LNotificationCenter> SetStatusNotificationCenter(const RCPtr<LNotificationCenter>& center) override;
    RCPtr<LNotificationCenter> GetStatusNotificationCenter() override;
    ConstRCPtr<LIMidiFilter> GetMidiFilter(uintptr_t key) override;
    HRESULT SetMidiFilter(uintptr_t key, const ConstRCPtr<LIMidiFilter>& filter) override;

    // From an input port, on the driver's callback thread.
    void QueueCapture(const RCPtr<LMidiCaptureNotificationData>& capture);
    // The work for one capture, on the capture pool's thread.
    int Run(const RCPtr<LRefCountedObject>& parameter) override;
    // On the capture pool's thread: every queued capture in order, until the queue is empty.
    void DeliverQueuedCaptures();
    void DistributeCapture(LMidiCaptureNotificationData& capture);

    const CapturePool& GetCapturePool() const { return *m_capturePool; }

protected:
    LMidiCommBase();
    ~LMidiCommBase() override;
    // Once the last reference from outside goes: stops the capture pool, then lets go of the
    // pointer that deliveries hand out.
    HRESULT ReleaseInternalReferences() override;

    int FindFilterIndex(uintptr_t key) const; // under the filter lock

private:
    struct MidiFilterEntry {
        uintptr_t key;
        ConstRCPtr<LIMidiFilter> filter;
    };

    bool Passes(uintptr_t key, const LMidiCaptureNotificationData& capture);
    void StopCapturePool();
    static ConstRCPtr<LIMidiFilter> CopyOf(const ConstRCPtr<LIMidiFilter>& filter);

    std::vector<MidiFilterEntry> m_filters;
    mutable Mutex m_filterLock;
    RCPtr<LNotificationCenter> m_captureCenter;
    Mutex m_captureCenterLock;
    RCPtr<LNotificationCenter> m_statusCenter;
    Mutex m_statusCenterLock;
    // Hands the pool's work to this service without counting it, so that the service's last
    // reference never goes on the pool's own thread (which would have to join itself).
    RCPtr<LThreadWorker> m_captureWorker;
    // The service as the clients get it with each capture: held by the service itself as an
    // internal reference, so that the capture thread never takes a reference of its own, which
    // could be the last one and whose release would have the destructor join that very thread.
    RCPtr<LNotificationDistributor> m_deliveringDistributor;
    RCPtr<CapturePool> m_capturePool;
    // Captures not yet delivered, and whether the pool already has the work that delivers them.
    std::deque<RCPtr<LMidiCaptureNotificationData>> m_captures;
    bool m_deliveryQueued = false;
    Mutex m_capturesLock;
    std::atomic<bool> m_stopping{false};
};

} // namespace KX
