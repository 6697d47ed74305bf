// What a device sends, as the loopback device's input: whatever the bytes, every short message the
// callback sees starts with a status byte, every SysEx buffer stays within its 256 bytes, and a
// returned buffer that starts a message starts with F0.

#include "KXFramework/Platform/Midi/MidiLoopback.h"
#include "KXFramework/Platform/Midi/MidiPlatform.h"
#include "fuzz/support/CheckedMidiInput.h"

#include <memory>

namespace {

using namespace KX::Platform;

struct Input {
    std::unique_ptr<MidiLoopbackPeer> peer = MidiLoopbackPeer::Attach("Fuzz Device");
    MidiInHandle handle = nullptr;
    FuzzSupport::CheckedMidiInput checked;

    Input()
    {
        MidiUseSystemDevices(false);
        uint32_t id = 0;
        for (; id < MidiInGetNumDevs(); ++id) {
            MidiDeviceCaps caps;
            if (MidiInGetDevCaps(id, caps) == 0 && caps.name == "Fuzz Device")
                break;
        }
        MidiInOpen(&handle, id, &FuzzSupport::CheckedMidiInput::Callback, reinterpret_cast<uintptr_t>(&checked),
                   MidiOpenFlag::CallbackFunction);
        checked.Start(handle);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Input input;
    input.peer->Send(data, size);
    return 0;
}
