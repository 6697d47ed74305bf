// What the system's MIDI backend hands an open input device, as arbitrary messages: RtMidi cuts
// the device's stream itself, so any run of bytes may arrive as one message. The fuzz bytes are
// messages, each a length byte (0 to 31) and that many bytes. Whatever they hold, every short
// message the callback sees starts with a status byte, every SysEx buffer stays within its 256
// bytes, and a returned buffer that starts a message starts with F0.

#include "KXFramework/Platform/Midi/MidiBackend.h"
#include "KXFramework/Platform/Midi/MidiInDevice.h"
#include "fuzz/support/CheckedMidiInput.h"

#include <algorithm>

namespace {

using namespace KX::Platform;

struct Input {
    FuzzSupport::CheckedMidiInput checked;
    MidiInDevice device{&FuzzSupport::CheckedMidiInput::Callback, reinterpret_cast<uintptr_t>(&checked), "Fuzz Device"};

    Input() { checked.Start(&device); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Input input;
    for (size_t at = 0; at < size;) {
        const size_t length = std::min<size_t>(data[at] % 32, size - at - 1);
        DeliverCutMessage(data + at + 1, length, input.device);
        at += 1 + length;
    }
    return 0;
}
