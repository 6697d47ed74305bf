// What a device sends, as the loopback device's input: whatever the bytes, every short message the
// callback sees starts with a status byte, every SysEx buffer stays within its 256 bytes, and a
// returned buffer that starts a message starts with F0.

#include "KXFramework/Platform/MidiLoopback.h"
#include "KXFramework/Platform/MidiPlatform.h"

#include <array>
#include <cstdlib>
#include <memory>

namespace {

using namespace KX::Platform;

struct Input {
    std::unique_ptr<MidiLoopbackPeer> peer = MidiLoopbackPeer::Attach("Fuzz Device");
    MidiInHandle handle = nullptr;
    std::array<MidiHeader, 3> headers{};
    std::array<std::array<uint8_t, 256>, 3> data{};
    bool inMessage = false;

    Input()
    {
        MidiUseSystemDevices(false);
        uint32_t id = 0;
        for (; id < MidiInGetNumDevs(); ++id) {
            MidiDeviceCaps caps;
            if (MidiInGetDevCaps(id, caps) == 0 && caps.name == "Fuzz Device")
                break;
        }
        MidiInOpen(&handle, id, &Input::Callback, reinterpret_cast<uintptr_t>(this), MidiOpenFlag::CallbackFunction);
        for (size_t i = 0; i < headers.size(); ++i) {
            headers[i].data = data[i].data();
            headers[i].bufferLength = 256;
            MidiInPrepareHeader(handle, &headers[i]);
            MidiInAddBuffer(handle, &headers[i]);
        }
        MidiInStart(handle);
    }

    static void Callback(MidiInHandle handle, uint32_t message, uintptr_t instance, uintptr_t param1, uintptr_t)
    {
        auto* self = reinterpret_cast<Input*>(instance);
        if (message == MidiMsg::InData && (param1 & 0xFF) < 0x80)
            std::abort();
        if (message != MidiMsg::InLongData && message != MidiMsg::InLongError)
            return;
        auto* header = reinterpret_cast<MidiHeader*>(param1);
        if (header->bytesRecorded > header->bufferLength)
            std::abort();
        if (message == MidiMsg::InLongData && header->bytesRecorded > 0) {
            if (!self->inMessage && header->data[0] != 0xF0)
                std::abort();
            self->inMessage = header->bytesRecorded == header->bufferLength && header->data[255] != 0xF7;
        } else {
            self->inMessage = false;
        }
        MidiInAddBuffer(handle, header);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Input input;
    input.peer->Send(data, size);
    return 0;
}
