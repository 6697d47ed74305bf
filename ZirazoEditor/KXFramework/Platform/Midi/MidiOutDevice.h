#pragma once
// One open MIDI output device, whatever its backend: short messages, long messages with their
// completion callback, and the copies of long messages a stalled device still holds.

#include "KXFramework/Platform/Midi/MidiBackend.h"
#include "KXFramework/Platform/Midi/MidiPlatform.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace KX::Platform {

class MidiOutDevice {
public:
    MidiOutDevice(MidiOutCallback callback, uintptr_t instance, std::string name,
                  std::unique_ptr<MidiOutputSink> sink);

    const std::string& Name() const { return m_name; }
    bool IsAvailable() const;

    uint32_t ShortMsg(uint32_t message);
    uint32_t PrepareHeader(MidiHeader* header);
    uint32_t UnprepareHeader(MidiHeader* header);
    uint32_t LongMsg(MidiHeader* header);
    uint32_t Reset();
    uint32_t Close();

private:
    struct HeldMessage {
        MidiHeader* header;
        std::vector<uint8_t> bytes; // ours: the caller may free its buffer after a time-out
    };

    void ReportDone(MidiHeader* header);

    MidiOutCallback m_callback;
    uintptr_t m_instance;
    std::string m_name;
    mutable std::mutex m_lock;
    std::unique_ptr<MidiOutputSink> m_sink;
    std::vector<HeldMessage> m_held;
    bool m_closed{false};
};

// Bytes of a short message by its status byte (0 for a data byte, F0 and F7).
size_t MidiShortMessageLength(uint8_t status);

} // namespace KX::Platform
