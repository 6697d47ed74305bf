#pragma once
// The platform-neutral half of the MIDI port service: the capture pool that takes every capture
// off the driver's thread, the input filters per client, the two optional centers, and filtered
// newest-first delivery of each capture to the service's clients.

#include "KXFramework/Midi/MidiCaptureNotificationData.h"
#include "KXFramework/Midi/MidiCapturePool.h"
#include "KXFramework/Midi/MidiCommInterface.h"

#include <memory>
#include <vector>

namespace KX {

class LMidiCommBase : public LMidiCommInterface, public IMidiCaptureWorker {
    using LNotificationClientPool = LNotificationDistributor::LNotificationClientPool;

public:
    static constexpr int kCapturePriority = 15; // time critical
    static constexpr const char* kCapturePoolName = "MidiCommBaseThreadPool";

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
    int32_t Run(const RCPtr<LRefCountedObject>& parameter) override;
    void DistributeCapture(LMidiCaptureNotificationData& capture);

    const MidiCapturePool& GetCapturePool() const { return *m_capturePool; }

protected:
    LMidiCommBase();
    ~LMidiCommBase() override;

    int FindFilterIndex(uintptr_t key) const; // under the filter lock

private:
    struct MidiFilterEntry {
        uintptr_t key;
        ConstRCPtr<LIMidiFilter> filter;
    };

    bool Passes(uintptr_t key, const LMidiCaptureNotificationData& capture);
    static ConstRCPtr<LIMidiFilter> CopyOf(const ConstRCPtr<LIMidiFilter>& filter);

    std::vector<MidiFilterEntry> m_filters;
    mutable Mutex m_filterLock;
    RCPtr<LNotificationCenter> m_captureCenter;
    Mutex m_captureCenterLock;
    RCPtr<LNotificationCenter> m_statusCenter;
    Mutex m_statusCenterLock;
    // Last, so that it stops before anything it delivers to goes.
    std::unique_ptr<MidiCapturePool> m_capturePool;
};

} // namespace KX
