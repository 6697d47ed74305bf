#pragma once
// Cuts a raw MIDI byte stream (as a device sends it) into messages: running status is expanded so
// that every short message carries its status byte, real-time bytes pass at once, also inside a
// SysEx message, and SysEx bytes are handed on in runs.

#include "KXFramework/Platform/Midi/MidiBackend.h"

#include <vector>

namespace KX::Platform {

class MidiStreamParser {
public:
    void Feed(const uint8_t* bytes, size_t count, MidiInputSink& sink);

private:
    void OnStatus(uint8_t status, MidiInputSink& sink);
    void OnData(uint8_t data, MidiInputSink& sink);
    void FlushSysEx(MidiInputSink& sink);

    std::vector<uint8_t> m_sysEx;
    uint8_t m_message[3]{};
    size_t m_have{0};
    size_t m_need{0};
    uint8_t m_runningStatus{0};
    bool m_inSysEx{false};
};

} // namespace KX::Platform
