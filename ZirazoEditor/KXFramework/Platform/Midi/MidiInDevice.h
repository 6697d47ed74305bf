#pragma once
// One open MIDI input device, whatever its backend: the queue of SysEx buffers the caller added,
// the start/stop state and its time base, and the callback. Backends feed it cut messages.

#include "KXFramework/Platform/Midi/MidiBackend.h"
#include "KXFramework/Platform/Midi/MidiPlatform.h"

#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

namespace KX::Platform {

class MidiInDevice final : public MidiInputSink {
public:
    MidiInDevice(MidiInCallback callback, uintptr_t instance, std::string name);
    ~MidiInDevice() override;

    void Attach(std::unique_ptr<MidiInputSource> source);
    const std::string& Name() const { return m_name; }
    bool IsAvailable() const;

    uint32_t PrepareHeader(MidiHeader* header);
    uint32_t UnprepareHeader(MidiHeader* header);
    uint32_t AddBuffer(MidiHeader* header);
    uint32_t Start();
    uint32_t Stop();
    uint32_t Reset();
    uint32_t Close();

    void OnShortMessage(const uint8_t* bytes, size_t count) override;
    void OnSysExBytes(const uint8_t* bytes, size_t count) override;
    void OnSysExAborted() override;

private:
    bool IsReceiving() const { return m_started && !m_closed; }
    void StoreSysExByte(uint8_t byte);
    void CutSysEx();
    void ReturnFrontBuffer(uint32_t message);
    uintptr_t ElapsedMs() const;
    void Notify(uint32_t message, uintptr_t param1, uintptr_t param2);

    MidiInCallback m_callback;
    uintptr_t m_instance;
    std::string m_name;
    // Recursive: the callback runs under it and may hand buffers back at once.
    mutable std::recursive_mutex m_lock;
    std::unique_ptr<MidiInputSource> m_source;
    std::deque<MidiHeader*> m_queue;
    std::chrono::steady_clock::time_point m_startTime{std::chrono::steady_clock::now()};
    bool m_started{false};
    bool m_closed{false};
    bool m_inSysEx{false};
    bool m_storedSysEx{false};
    bool m_droppingSysEx{false};
};

} // namespace KX::Platform
