#pragma once
// The multimedia MIDI calls the MIDI ports are written against: devices listed by name and
// numbered by identifier, opened with a callback, SysEx input buffers handed to the device,
// short and long output messages with a completion callback. Two backends stand behind it:
// the system's MIDI devices (RtMidi over ALSA) and the loopback devices (MidiLoopback.h).
// Identifiers number the system devices first, then the loopback devices.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace KX::Platform {

class MidiInDevice;
class MidiOutDevice;
using MidiInHandle = MidiInDevice*;
using MidiOutHandle = MidiOutDevice*;

// Result codes of every call (0 is success).
namespace MidiResult {
inline constexpr uint32_t NoError = 0;
inline constexpr uint32_t Error = 1;
inline constexpr uint32_t BadDeviceId = 2;
inline constexpr uint32_t InvalidHandle = 5;
inline constexpr uint32_t NoDriver = 6;
inline constexpr uint32_t InvalidParam = 11;
inline constexpr uint32_t Unprepared = 64;
inline constexpr uint32_t StillPlaying = 65;
} // namespace MidiResult

// Messages given to the callbacks.
namespace MidiMsg {
inline constexpr uint32_t InOpen = 0x3C1;
inline constexpr uint32_t InClose = 0x3C2;
inline constexpr uint32_t InData = 0x3C3;      // param1: status | data1 << 8 | data2 << 16; param2: ms
inline constexpr uint32_t InLongData = 0x3C4;  // param1: the MidiHeader returned; param2: ms
inline constexpr uint32_t InError = 0x3C5;
inline constexpr uint32_t InLongError = 0x3C6; // a SysEx message cut off; its buffer is returned
inline constexpr uint32_t InMoreData = 0x3CC;
inline constexpr uint32_t OutOpen = 0x3C7;
inline constexpr uint32_t OutClose = 0x3C8;
inline constexpr uint32_t OutDone = 0x3C9;     // param1: the MidiHeader whose message was played
} // namespace MidiMsg

namespace MidiHeaderFlag {
inline constexpr uint32_t Done = 1;
inline constexpr uint32_t Prepared = 2;
inline constexpr uint32_t InQueue = 4;
} // namespace MidiHeaderFlag

namespace MidiOpenFlag {
inline constexpr uint32_t CallbackFunction = 0x30000;
inline constexpr uint32_t IoStatus = 0x20;
} // namespace MidiOpenFlag

// A long-message buffer: SysEx input buffers and SysEx output messages.
struct MidiHeader {
    uint8_t* data = nullptr;
    uint32_t bufferLength = 0;
    uint32_t bytesRecorded = 0;
    uintptr_t user = 0;
    uint32_t flags = 0;
};

using MidiInCallback = void (*)(MidiInHandle, uint32_t message, uintptr_t instance, uintptr_t param1,
                                uintptr_t param2);
using MidiOutCallback = void (*)(MidiOutHandle, uint32_t message, uintptr_t instance, uintptr_t param1,
                                 uintptr_t param2);

struct MidiDeviceCaps {
    std::string name; // UTF-8, the name the user knows the device by
};

// Input devices. Time stamps are milliseconds from a monotonic clock since MidiInStart.
uint32_t MidiInGetNumDevs();
uint32_t MidiInGetDevCaps(uint32_t deviceId, MidiDeviceCaps& caps);
uint32_t MidiInGetDevCaps(MidiInHandle handle, MidiDeviceCaps& caps); // fails once the device is gone
uint32_t MidiInOpen(MidiInHandle* handle, uint32_t deviceId, MidiInCallback callback, uintptr_t instance,
                    uint32_t flags);
uint32_t MidiInPrepareHeader(MidiInHandle handle, MidiHeader* header);
uint32_t MidiInUnprepareHeader(MidiInHandle handle, MidiHeader* header);
uint32_t MidiInAddBuffer(MidiInHandle handle, MidiHeader* header);
uint32_t MidiInStart(MidiInHandle handle);
uint32_t MidiInStop(MidiInHandle handle);
uint32_t MidiInReset(MidiInHandle handle); // returns every queued buffer through the callback
uint32_t MidiInClose(MidiInHandle handle); // StillPlaying while buffers are queued

// Output devices.
uint32_t MidiOutGetNumDevs();
uint32_t MidiOutGetDevCaps(uint32_t deviceId, MidiDeviceCaps& caps);
uint32_t MidiOutGetDevCaps(MidiOutHandle handle, MidiDeviceCaps& caps);
uint32_t MidiOutOpen(MidiOutHandle* handle, uint32_t deviceId, MidiOutCallback callback, uintptr_t instance,
                     uint32_t flags);
uint32_t MidiOutShortMsg(MidiOutHandle handle, uint32_t message);
uint32_t MidiOutPrepareHeader(MidiOutHandle handle, MidiHeader* header);
uint32_t MidiOutUnprepareHeader(MidiOutHandle handle, MidiHeader* header); // StillPlaying while queued
// The layer keeps its own copy of the bytes until it reports OutDone or the device is reset, so the
// caller's buffer may go as soon as the header is unprepared.
uint32_t MidiOutLongMsg(MidiOutHandle handle, MidiHeader* header);
uint32_t MidiOutReset(MidiOutHandle handle); // withdraws unfinished long messages, reporting each done
uint32_t MidiOutClose(MidiOutHandle handle);

// Whether the system's devices are listed beside the loopback devices (on by default); tests that
// count devices switch them off.
void MidiUseSystemDevices(bool use);

// Calls arrived (on any thread) whenever a device may have come into the lists: a loopback device
// attached or plugged back. The system's own devices are not announced: whoever needs them polls
// the lists. Returns the id that ends the watch; once MidiStopWatchingArrivals returns, the call
// runs no more, so it may use what its caller is about to free.
uint64_t MidiWatchArrivals(std::function<void()> arrived);
void MidiStopWatchingArrivals(uint64_t id);

} // namespace KX::Platform
