/*
 * Reads the driver's device names and picks the device a port opens. The unnumbered lists hold the
 * names in driver order, so a position there is also the device number passed on when opening. The
 * numbered list groups duplicates, so its positions must not be used that way.
 */
#include "KXFramework/Midi/MidiDeviceResolution.h"

namespace KX {
namespace {

int FindExact(const MidiPortNameList& devices, const std::u16string& name)
{
    for (size_t id = 0; id < devices.size(); ++id) {
        if (devices[id] == name)
            return static_cast<int>(id);
    }
    return -1;
}

// Asked for "Synth (2)", this splits it into "Synth" and index 1, passes over the first device
// whose name ends in "synth" (case ignored) and returns the second. A name without a suffix has
// index 0 and takes the first.
int FindNumbered(const MidiPortNameList& devices, const std::u16string& requestedName)
{
    const auto [base, index] = SplitNumberedPortName(requestedName);
    const std::u16string lowerBase = MidiLowerCase(base);
    int candidate = 0;
    for (size_t id = 0; id < devices.size(); ++id) {
        const std::u16string lowerName = MidiLowerCase(devices[id]);
        const size_t at = lowerName.find(lowerBase);
        if (at == std::u16string::npos || at + lowerBase.size() != lowerName.size())
            continue;
        if (candidate++ == index)
            return static_cast<int>(id);
    }
    return -1;
}

} // namespace

int ResolveMidiDevice(const MidiPortNameList& devices, const std::u16string& requestedName, std::u16string& deviceName)
{
    // A bound port looks for that device alone: while it is absent the result is -1, with no
    // fallback to the requested name.
    if (!deviceName.empty())
        return FindExact(devices, deviceName);
    int id = FindExact(devices, requestedName);
    if (id < 0)
        id = FindNumbered(devices, requestedName);
    if (id >= 0)
        deviceName = devices[static_cast<size_t>(id)];
    return id;
}

bool ReadMidiDeviceNames(uint32_t count, MidiDeviceCapsReader readCaps, MidiPortNameList& names)
{
    names.clear();
    for (uint32_t id = 0; id < count; ++id) {
        Platform::MidiDeviceCaps caps;
        // Stopping instead of skipping keeps list positions equal to device numbers.
        if (readCaps(id, caps) != Platform::MidiResult::NoError)
            return false;
        names.push_back(MidiWideFromUtf8(caps.name));
    }
    return true;
}

HRESULT GetNumberedMidiDeviceNames(uint32_t count, MidiDeviceCapsReader readCaps, MidiPortNameList& names)
{
    MidiPortNameList raw;
    const bool complete = ReadMidiDeviceNames(count, readCaps, raw);
    names = NumberDuplicatePortNames(raw);
    return complete ? S_OK : E_FAIL;
}

} // namespace KX
