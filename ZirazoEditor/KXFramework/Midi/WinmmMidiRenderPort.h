#pragma once
// An output port: one opened MIDI output device and the completion light through which a sender
// waits for a long (SysEx) message to be played.

#include "KXFramework/Midi/MidiPortNames.h"
#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Platform/Midi/MidiPlatform.h"
#include "KXFramework/System/TrafficLight.h"

#include <string>

namespace KX {

class LWinmmMidiComm;

class LWinmmMidiRenderPort : public virtual LRefCountedObject {
public:
    static RCPtr<LWinmmMidiRenderPort> Create(const std::u16string& requestedName, const RCPtr<LWinmmMidiComm>& service);

    uint32_t Open(); // 0, 6 (no device of the name), or the device open's result
    Platform::MidiOutHandle GetHandle() const { return m_handle; }
    const std::u16string& GetName() const { return m_deviceName; }
    const std::u16string& GetRequestedName() const { return m_requestedName; }
    bool IsDeviceAvailable() const;

    void SetCompletionGreen() { m_completion.SetGreen(); }
    void SetCompletionRed() { m_completion.SetRed(); }
    uint32_t WaitForCompletion(uint32_t milliseconds) { return m_completion.Wait(milliseconds); }

    static HRESULT GetDeviceNames(MidiPortNameList& names);
    static void MidiOutProc(Platform::MidiOutHandle handle, uint32_t message, uintptr_t instance, uintptr_t param1,
                            uintptr_t param2);
    void OnLastExternalRelease() override;

protected:
    ~LWinmmMidiRenderPort() override;

private:
    LWinmmMidiRenderPort(const std::u16string& requestedName, const RCPtr<LWinmmMidiComm>& service);
    void CloseDevice();

    std::u16string m_requestedName;
    std::u16string m_deviceName;
    Platform::MidiOutHandle m_handle{nullptr};
    RCPtr<LWinmmMidiComm> m_service;
    TrafficLight m_completion;
};

} // namespace KX
