#pragma once
// The MIDI port service on the multimedia MIDI calls: one port object per device name, reused by
// every later open of that name, status re-checks that report each change once, and sending.

#include "KXFramework/Midi/MidiCommBase.h"
#include "KXFramework/Midi/PublicContainedReference.h"
#include "KXFramework/Midi/WinmmMidiCapturePort.h"
#include "KXFramework/Midi/WinmmMidiRenderPort.h"

#include <cstdint>
#include <functional>

namespace KX {

class LWinmmMidiComm : public LMidiCommBase {
public:
    // How long a send waits for the device to finish the previous long message, and a long message.
    static constexpr uint32_t kSendTimeoutMs = 10000;

    // The current service, or a new one.
    static RCPtr<LWinmmMidiComm> Create();

    HRESULT RefreshCapturePortStatus(const MidiPortRef& port) override;
    HRESULT RefreshRenderPortStatus(const MidiPortRef& port) override;
    HRESULT RefreshPortStatus() override;
    HRESULT OpenCapturePort(const MidiPortName& name, MidiPortRef& port, bool allowPartial) override;
    HRESULT OpenRenderPort(const MidiPortName& name, MidiPortRef& port, bool allowPartial) override;
    HRESULT SendMessage(const MidiPortRef& port, const ConstRCPtr<LIBuffer>& bytes) override;
    HRESULT SendBuffer(const MidiPortRef& port, const IArray<signed char>& message) override;
    HRESULT SendMidiBytes(const MidiPortRef& port, const int8_t* data, size_t length);

    static HRESULT GetCaptureDeviceNames(MidiPortNameList& names);
    static HRESULT GetRenderDeviceNames(MidiPortNameList& names);
    // Calls arrived on any thread when a device may have come into the lists, so that it is looked
    // for at once instead of at the next re-check; only some devices are announced. Once
    // StopWatchingArrivals has returned, arrived is called no more.
    static uint64_t WatchArrivals(std::function<void()> arrived);
    static void StopWatchingArrivals(uint64_t id);
    // Entries containing name, ignoring case: 1 at once for an equal entry, else their number with
    // index at the shortest (the earliest of equally short ones); index -1 when none.
    static int FindPortByName(const MidiPortNameList& names, const std::u16string& name, int& index);

    bool RemoveCapturePort(LWinmmMidiCapturePort* port);
    bool RemoveRenderPort(LWinmmMidiRenderPort* port);

    StringT<char16_t, char> ToString() const override;
    HRESULT ReleaseInternalReferences() override;
    void OnLastExternalRelease() override;

    // The wait of the sends: kSendTimeoutMs unless a test shortens it before it sends.
    uint32_t GetSendTimeoutMs() const noexcept { return m_sendTimeoutMs; }
    void SetSendTimeoutMs(uint32_t milliseconds) noexcept { m_sendTimeoutMs = milliseconds; }

    size_t GetListedCapturePortCount() const { return m_capturePorts.GetCount(); }
    size_t GetListedRenderPortCount() const { return m_renderPorts.GetCount(); }

protected:
    ~LWinmmMidiComm() override = default;

private:
    LWinmmMidiComm() = default;

    template <class Port>
    HRESULT OpenPort(PublicContainedReferenceArray<Port>& list, const std::u16string& name, MidiPortRef& port,
                     bool allowPartial);
    template <class Port>
    HRESULT RefreshStatus(const MidiPortRef& reference, const WideChar* notificationName);
    HRESULT SendLong(LWinmmMidiRenderPort& port, const int8_t* data, size_t length);

    PublicContainedReferenceArray<LWinmmMidiCapturePort> m_capturePorts;
    PublicContainedReferenceArray<LWinmmMidiRenderPort> m_renderPorts; // destroyed first
    uint32_t m_sendTimeoutMs{kSendTimeoutMs};
};

} // namespace KX
