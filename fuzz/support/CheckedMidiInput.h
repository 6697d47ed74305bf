#pragma once
// Three SysEx buffers of 256 bytes queued on an open MIDI input, and the callback that checks
// what the device gives back: every short message starts with a status byte, every SysEx buffer
// stays within its length, and a returned buffer that starts a message starts with F0. A broken
// rule aborts, which libFuzzer reports as a crash.

#include "KXFramework/Platform/Midi/MidiInDevice.h"
#include "KXFramework/Platform/Midi/MidiPlatform.h"

#include <array>
#include <cstdint>
#include <cstdlib>

namespace FuzzSupport {

struct CheckedMidiInput {
    std::array<KX::Platform::MidiHeader, 3> headers{};
    std::array<std::array<uint8_t, 256>, 3> data{};
    bool inMessage = false;

    // Queues the buffers and starts the input, opened with Callback and this as its instance (a
    // handle is the device itself).
    void Start(KX::Platform::MidiInHandle handle)
    {
        for (size_t i = 0; i < headers.size(); ++i) {
            headers[i].data = data[i].data();
            headers[i].bufferLength = 256;
            handle->PrepareHeader(&headers[i]);
            handle->AddBuffer(&headers[i]);
        }
        handle->Start();
    }

    static void Callback(KX::Platform::MidiInHandle handle, uint32_t message, uintptr_t instance, uintptr_t param1, uintptr_t)
    {
        namespace MidiMsg = KX::Platform::MidiMsg;
        auto* self = reinterpret_cast<CheckedMidiInput*>(instance);
        if (message == MidiMsg::InData && (param1 & 0xFF) < 0x80)
            std::abort();
        if (message != MidiMsg::InLongData && message != MidiMsg::InLongError)
            return;
        auto* header = reinterpret_cast<KX::Platform::MidiHeader*>(param1);
        if (header->bytesRecorded > header->bufferLength)
            std::abort();
        if (message == MidiMsg::InLongData && header->bytesRecorded > 0) {
            if (!self->inMessage && header->data[0] != 0xF0)
                std::abort();
            self->inMessage = header->bytesRecorded == header->bufferLength && header->data[255] != 0xF7;
        } else {
            self->inMessage = false;
        }
        handle->AddBuffer(header);
    }
};

} // namespace FuzzSupport
