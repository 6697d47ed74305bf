#pragma once
// The MIDI port service: ports found and opened by name, sending, status checks, and the
// distributor through which captured input and port status changes reach its clients.

#include "KXFramework/Midi/MidiFilter.h"
#include "KXFramework/Midi/MidiPortNames.h"
#include "KXFramework/Notification/NotificationCenter.h"
#include "KXFramework/Notification/NotificationDistributor.h"
#include "KXFramework/Utilities/Storage/IArray.h"
#include "KXFramework/Utilities/Storage/LIBuffer.h"
#include "KXFramework/Utilities/Storage/StringT.h"

namespace KX {

inline constexpr WideChar NID_MIDI_DATA_CAPTURED[] = u"NID_MIDI_DATA_CAPTURED";
inline constexpr WideChar NID_MIDI_INPUT_CONNECTION_STATUS_CHANGED[] = u"NID_MIDI_INPUT_CONNECTION_STATUS_CHANGED";
inline constexpr WideChar NID_MIDI_OUTPUT_CONNECTION_STATUS_CHANGED[] = u"NID_MIDI_OUTPUT_CONNECTION_STATUS_CHANGED";

using MidiPortName = StringT<char16_t, char>;
using MidiPortRef = RCPtr<LRefCountedObject>; // a port, opaque to callers

class LMidiCommInterface : public LNotificationDistributor {
public:
    // The one live service of the process (made when there is none).
    static RCPtr<LMidiCommInterface> Create();

    // S_OK unchanged, S_FALSE changed (notified), E_INVALIDARG for a port of the other kind.
    virtual HRESULT RefreshCapturePortStatus(const MidiPortRef& port) = 0;
    virtual HRESULT RefreshRenderPortStatus(const MidiPortRef& port) = 0;
    virtual HRESULT RefreshPortStatus() = 0;
    // entries is only emptied and sized to the names.
    virtual HRESULT GetCapturePortNames(IArray<MidiPortName>& names, IArray<int32_t>& entries);
    virtual HRESULT GetRenderPortNames(IArray<MidiPortName>& names, IArray<int32_t>& entries);
    virtual HRESULT GetTimeStamp(double& seconds) = 0;
    // S_OK, S_FALSE (several partial matches; the shortest was taken) or E_FAIL (port empty).
    virtual HRESULT OpenCapturePort(const MidiPortName& name, MidiPortRef& port, bool allowPartial) = 0;
    virtual HRESULT OpenRenderPort(const MidiPortName& name, MidiPortRef& port, bool allowPartial) = 0;
    // The number of bytes sent, or E_INVALIDARG / E_FAIL.
    virtual HRESULT SendMessage(const MidiPortRef& port, const ConstRCPtr<LIBuffer>& bytes) = 0;
    virtual HRESULT SendBuffer(const MidiPortRef& port, const IArray<signed char>& message) = 0;
    virtual RCPtr<LNotificationCenter> SetCaptureNotificationCenter(const RCPtr<LNotificationCenter>& center) = 0;
    virtual RCPtr<LNotificationCenter> GetCaptureNotificationCenter() = 0;
    virtual RCPtr<LNotificationCenter> SetStatusNotificationCenter(const RCPtr<LNotificationCenter>& center) = 0;
    virtual RCPtr<LNotificationCenter> GetStatusNotificationCenter() = 0;
    // Keyed by the address of the client (LNotificationClient) registered for NID_MIDI_DATA_CAPTURED.
    virtual ConstRCPtr<LIMidiFilter> GetMidiFilter(uintptr_t key) = 0;
    virtual HRESULT SetMidiFilter(uintptr_t key, const ConstRCPtr<LIMidiFilter>& filter) = 0;
};

} // namespace KX
