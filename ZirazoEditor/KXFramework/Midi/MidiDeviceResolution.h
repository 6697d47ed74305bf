#pragma once
// Which device a port opens: the device name it was bound to before, else the requested name
// exactly, else the numbered name ("Name (2)": the second device whose name ends with "Name").

#include "KXFramework/Midi/MidiPortNames.h"
#include "KXFramework/ObjectBase/KXTypes.h"
#include "KXFramework/Platform/Midi/MidiPlatform.h"

namespace KX {

inline constexpr uint32_t kMidiNoMatchingDevice = 6;

// The device identifier (index into devices), or -1. deviceName is the binding: read when set,
// else set to the chosen device's name.
int ResolveMidiDevice(const MidiPortNameList& devices, const std::u16string& requestedName, std::u16string& deviceName);

// Reads one direction's device capabilities (the input or the output call).
using MidiDeviceCapsReader = uint32_t (*)(uint32_t deviceId, Platform::MidiDeviceCaps& caps);

// The names of devices 0 .. count-1 as the driver gives them, stopping at the first device whose
// capabilities cannot be read; false when that happened.
bool ReadMidiDeviceNames(uint32_t count, MidiDeviceCapsReader readCaps, MidiPortNameList& names);

// The names as the user sees them (duplicates numbered); E_FAIL when a device could not be read,
// with the names read before it.
HRESULT GetNumberedMidiDeviceNames(uint32_t count, MidiDeviceCapsReader readCaps, MidiPortNameList& names);

} // namespace KX
