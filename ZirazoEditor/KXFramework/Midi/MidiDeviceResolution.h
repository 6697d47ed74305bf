#pragma once
// Which device a port opens: the device name it was bound to before, else the requested name
// exactly, else the numbered name ("Name (2)": the second device whose name ends with "Name").

#include "KXFramework/Midi/MidiPortNames.h"

namespace KX {

inline constexpr uint32_t kMidiNoMatchingDevice = 6;

// The device identifier (index into devices), or -1. deviceName is the binding: read when set,
// else set to the chosen device's name.
int ResolveMidiDevice(const MidiPortNameList& devices, const std::u16string& requestedName, std::u16string& deviceName);

} // namespace KX
