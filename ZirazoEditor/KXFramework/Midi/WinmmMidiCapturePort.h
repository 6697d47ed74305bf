#pragma once
// An input port: one opened MIDI input device, its three circulating SysEx buffers, and the
// cutting of the driver's data into captures queued to the MIDI service.

#include "KXFramework/Midi/MidiCaptureNotificationData.h"
#include "KXFramework/Midi/MidiPortNames.h"
#include "KXFramework/Platform/Midi/MidiPlatform.h"

#include <array>
#include <atomic>
#include <memory>
#include <string>

namespace KX {

class LWinmmMidiComm;

class LWinmmMidiCapturePort : public virtual LRefCountedObject {
public:
    static constexpr uint32_t kSysExBufferSize = 256;
    // Far above the 978-byte dumps; a message that grows past it is dropped.
    static constexpr size_t kMaxSysExLength = 64 * 1024;

    // Null for an empty name or no service.
    static RCPtr<LWinmmMidiCapturePort> Create(const std::u16string& requestedName, const RCPtr<LWinmmMidiComm>& service);

    uint32_t Open(); // 0, 6 (no device of the name), or the failing call's result
    void Close();
    Platform::MidiInHandle GetHandle() const { return m_handle; }
    const std::u16string& GetName() const { return *m_deviceName; }
    const std::u16string& GetRequestedName() const { return m_requestedName; }
    bool IsDeviceAvailable() const;

    static HRESULT GetDeviceNames(MidiPortNameList& names);
    static void MidiInProc(Platform::MidiInHandle handle, uint32_t message, uintptr_t instance, uintptr_t param1,
                           uintptr_t param2);

    // Joins SysEx buffers into one capture; public for the callback's tests.
    void OnSysExData(const int8_t* data, size_t length, bool completes);
    void OnLastExternalRelease() override;

protected:
    ~LWinmmMidiCapturePort() override;

private:
    struct SysExBuffer {
        uint32_t Prepare(Platform::MidiInHandle handle);
        uint32_t Requeue();
        void Unprepare();

        Platform::MidiHeader header;
        std::array<uint8_t, kSysExBufferSize> data{};
        Platform::MidiInHandle preparedWith{nullptr};
    };

    LWinmmMidiCapturePort(const std::u16string& requestedName, const RCPtr<LWinmmMidiComm>& service);
    uint32_t PrepareBuffers();
    void UnprepareBuffers();
    void ShutDevice();
    void OnShortMessage(uintptr_t packed, uintptr_t milliseconds);
    void OnLongData(Platform::MidiHeader* header, bool error);
    RCPtr<LMidiCaptureNotificationData> NewCapture() const;
    void Queue(const RCPtr<LMidiCaptureNotificationData>& capture);

    RCPtr<LWinmmMidiComm> m_service;
    std::u16string m_requestedName;
    std::shared_ptr<const std::u16string> m_deviceName;
    std::atomic<bool> m_closing{false};
    Platform::MidiInHandle m_handle{nullptr};
    std::array<SysExBuffer, 3> m_buffers;
    RCPtr<LMidiCaptureNotificationData> m_pendingSysEx;
    bool m_discardingSysEx{false};
};

// Bytes of a short message by its status byte, as the input callback cuts them.
size_t MidiCaptureLength(uint8_t status);

} // namespace KX
