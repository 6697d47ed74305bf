/*
 * Turns the handle-based MIDI calls into calls on device objects and on the backends that list and
 * open them. Opening finds the backend for an identifier, builds a device around what the backend
 * opens and enters it in a table whose key, the device's address, is the caller's handle. Later
 * calls look the handle up and hold a shared reference while they work, so a device closed by
 * another thread stays alive until they return. A successful close removes the handle; after that
 * it gives InvalidHandle.
 */
#include "KXFramework/Platform/Midi/MidiPlatform.h"

#include "KXFramework/Platform/Midi/MidiInDevice.h"
#include "KXFramework/Platform/Midi/MidiLoopbackDevice.h"
#include "KXFramework/Platform/Midi/MidiOutDevice.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

namespace KX::Platform {
namespace {

// Read on each listing, so a change renumbers the identifiers at once; devices already open are
// not affected.
std::atomic<bool> g_useSystemDevices{true};

// Open devices by handle, so that a stale or foreign handle is refused instead of followed.
template <class Device>
class HandleTable {
public:
    void Add(std::shared_ptr<Device> device)
    {
        std::lock_guard guard(m_lock);
        // The address serves as key and as public handle, and Find compares it without following
        // it.
        Device* key = device.get();
        m_devices.emplace(key, std::move(device));
    }
    // Returns a counted reference, null for an unknown handle. The lock is released on return, so
    // device calls and their callbacks run without it and may use the table themselves.
    std::shared_ptr<Device> Find(Device* handle)
    {
        std::lock_guard guard(m_lock);
        const auto found = m_devices.find(handle);
        return found == m_devices.end() ? nullptr : found->second;
    }
    void Remove(Device* handle)
    {
        // Declared before the guard, so it is destroyed after the unlock: if this was the last
        // reference, the device's destructor runs without the table locked.
        std::shared_ptr<Device> removed;
        std::lock_guard guard(m_lock);
        const auto found = m_devices.find(handle);
        if (found != m_devices.end()) {
            removed = std::move(found->second);
            m_devices.erase(found);
        }
    }

private:
    std::mutex m_lock;
    std::unordered_map<Device*, std::shared_ptr<Device>> m_devices;
};

HandleTable<MidiInDevice>& InputHandles()
{
    // Built on first use, which C++ makes safe when several threads arrive together.
    static HandleTable<MidiInDevice> table;
    return table;
}

HandleTable<MidiOutDevice>& OutputHandles()
{
    static HandleTable<MidiOutDevice> table;
    return table;
}

// Where an identifier leads: the index counts within this backend alone, not across all of them.
struct DeviceSlot {
    MidiBackend* backend = nullptr;
    size_t index = 0;
    std::string name;
};

std::vector<MidiBackend*> Backends()
{
    // This order defines the numbering, and counting and finding both go through it, so they
    // agree.
    if (g_useSystemDevices)
        return {&SystemMidiBackend(), &LoopbackMidiBackend()};
    return {&LoopbackMidiBackend()};
}

template <bool Input>
std::vector<std::string> BackendNames(MidiBackend& backend)
{
    return Input ? backend.InputNames() : backend.OutputNames();
}

template <bool Input>
uint32_t CountDevices()
{
    size_t count = 0;
    for (MidiBackend* backend : Backends())
        count += BackendNames<Input>(*backend).size();
    return static_cast<uint32_t>(count);
}

// Walks the backends, taking off each one's device count until the identifier falls inside a list.
// With 2 system devices and 3 loopback devices, identifier 3 becomes 3 - 2 = 1, the second
// loopback device; identifier 5 ends as 0 with no backend left and fails. The names are fetched
// anew each time, so an identifier holds only as long as the lists stay the same.
template <bool Input>
bool FindDevice(uint32_t deviceId, DeviceSlot& slot)
{
    size_t id = deviceId;
    for (MidiBackend* backend : Backends()) {
        std::vector<std::string> names = BackendNames<Input>(*backend);
        if (id < names.size()) {
            slot = {backend, id, std::move(names[id])};
            return true;
        }
        id -= names.size();
    }
    return false;
}

template <class Call>
uint32_t WithInput(MidiInHandle handle, Call call)
{
    // This local reference keeps the device alive for the whole call, even if another thread
    // removes the handle meanwhile.
    const std::shared_ptr<MidiInDevice> device = InputHandles().Find(handle);
    return device ? call(*device) : MidiResult::InvalidHandle;
}

template <class Call>
uint32_t WithOutput(MidiOutHandle handle, Call call)
{
    const std::shared_ptr<MidiOutDevice> device = OutputHandles().Find(handle);
    return device ? call(*device) : MidiResult::InvalidHandle;
}

} // namespace

void MidiUseSystemDevices(bool use)
{
    g_useSystemDevices = use;
}

uint64_t MidiWatchArrivals(std::function<void()> arrived)
{
    // Only the loopback hub is watched, whether or not the system devices are listed.
    return MidiLoopbackHub::Instance().WatchArrivals(std::move(arrived));
}

void MidiStopWatchingArrivals(uint64_t id)
{
    MidiLoopbackHub::Instance().StopWatchingArrivals(id);
}

uint32_t MidiInGetNumDevs()
{
    return CountDevices<true>();
}

uint32_t MidiInGetDevCaps(uint32_t deviceId, MidiDeviceCaps& caps)
{
    DeviceSlot slot;
    if (!FindDevice<true>(deviceId, slot))
        return MidiResult::BadDeviceId;
    caps.name = slot.name;
    return MidiResult::NoError;
}

uint32_t MidiInGetDevCaps(MidiInHandle handle, MidiDeviceCaps& caps)
{
    return WithInput(handle, [&](MidiInDevice& device) {
        // An open handle can outlive its hardware, so the name is given only while the device is
        // available; caps is left untouched otherwise.
        if (!device.IsAvailable())
            return MidiResult::NoDriver;
        caps.name = device.Name();
        return MidiResult::NoError;
    });
}

// The handle is set to null first and filled only on success, so every failure past the null check
// leaves null behind. The last parameter is ignored.
uint32_t MidiInOpen(MidiInHandle* handle, uint32_t deviceId, MidiInCallback callback, uintptr_t instance,
                    uint32_t)
{
    if (!handle)
        return MidiResult::InvalidParam;
    *handle = nullptr;
    DeviceSlot slot;
    if (!FindDevice<true>(deviceId, slot))
        return MidiResult::BadDeviceId;
    auto device = std::make_shared<MidiInDevice>(callback, instance, slot.name);
    // The device must exist before its source, because the backend is given a reference to it; if
    // opening fails, the unused device is freed on return.
    std::unique_ptr<MidiInputSource> source = slot.backend->OpenInput(slot.index, slot.name, *device);
    if (!source)
        return MidiResult::NoDriver;
    device->Attach(std::move(source));
    *handle = device.get();
    // The handle is taken before this move, which leaves the local pointer empty.
    InputHandles().Add(std::move(device));
    return MidiResult::NoError;
}

uint32_t MidiInPrepareHeader(MidiInHandle handle, MidiHeader* header)
{
    return WithInput(handle, [&](MidiInDevice& device) { return device.PrepareHeader(header); });
}

uint32_t MidiInUnprepareHeader(MidiInHandle handle, MidiHeader* header)
{
    return WithInput(handle, [&](MidiInDevice& device) { return device.UnprepareHeader(header); });
}

uint32_t MidiInAddBuffer(MidiInHandle handle, MidiHeader* header)
{
    return WithInput(handle, [&](MidiInDevice& device) { return device.AddBuffer(header); });
}

uint32_t MidiInStart(MidiInHandle handle)
{
    return WithInput(handle, [](MidiInDevice& device) { return device.Start(); });
}

uint32_t MidiInStop(MidiInHandle handle)
{
    return WithInput(handle, [](MidiInDevice& device) { return device.Stop(); });
}

uint32_t MidiInReset(MidiInHandle handle)
{
    return WithInput(handle, [](MidiInDevice& device) { return device.Reset(); });
}

uint32_t MidiInClose(MidiInHandle handle)
{
    const uint32_t result = WithInput(handle, [](MidiInDevice& device) { return device.Close(); });
    // A refused close keeps the handle valid, so the caller can reset the input and close again.
    if (result == MidiResult::NoError)
        InputHandles().Remove(handle);
    return result;
}

uint32_t MidiOutGetNumDevs()
{
    return CountDevices<false>();
}

uint32_t MidiOutGetDevCaps(uint32_t deviceId, MidiDeviceCaps& caps)
{
    DeviceSlot slot;
    if (!FindDevice<false>(deviceId, slot))
        return MidiResult::BadDeviceId;
    caps.name = slot.name;
    return MidiResult::NoError;
}

uint32_t MidiOutGetDevCaps(MidiOutHandle handle, MidiDeviceCaps& caps)
{
    return WithOutput(handle, [&](MidiOutDevice& device) {
        if (!device.IsAvailable())
            return MidiResult::NoDriver;
        caps.name = device.Name();
        return MidiResult::NoError;
    });
}

uint32_t MidiOutOpen(MidiOutHandle* handle, uint32_t deviceId, MidiOutCallback callback, uintptr_t instance,
                     uint32_t)
{
    if (!handle)
        return MidiResult::InvalidParam;
    *handle = nullptr;
    DeviceSlot slot;
    if (!FindDevice<false>(deviceId, slot))
        return MidiResult::BadDeviceId;
    // Unlike an input, the sink is opened first and handed to the device's constructor, so no
    // output device is built without one.
    std::unique_ptr<MidiOutputSink> sink = slot.backend->OpenOutput(slot.index, slot.name);
    if (!sink)
        return MidiResult::NoDriver;
    auto device = std::make_shared<MidiOutDevice>(callback, instance, slot.name, std::move(sink));
    *handle = device.get();
    OutputHandles().Add(std::move(device));
    return MidiResult::NoError;
}

uint32_t MidiOutShortMsg(MidiOutHandle handle, uint32_t message)
{
    return WithOutput(handle, [&](MidiOutDevice& device) { return device.ShortMsg(message); });
}

uint32_t MidiOutPrepareHeader(MidiOutHandle handle, MidiHeader* header)
{
    return WithOutput(handle, [&](MidiOutDevice& device) { return device.PrepareHeader(header); });
}

uint32_t MidiOutUnprepareHeader(MidiOutHandle handle, MidiHeader* header)
{
    return WithOutput(handle, [&](MidiOutDevice& device) { return device.UnprepareHeader(header); });
}

uint32_t MidiOutLongMsg(MidiOutHandle handle, MidiHeader* header)
{
    return WithOutput(handle, [&](MidiOutDevice& device) { return device.LongMsg(header); });
}

uint32_t MidiOutReset(MidiOutHandle handle)
{
    return WithOutput(handle, [](MidiOutDevice& device) { return device.Reset(); });
}

uint32_t MidiOutClose(MidiOutHandle handle)
{
    const uint32_t result = WithOutput(handle, [](MidiOutDevice& device) { return device.Close(); });
    // While long messages are held, Close gives StillPlaying and the handle stays in the table for
    // MidiOutReset and another try.
    if (result == MidiResult::NoError)
        OutputHandles().Remove(handle);
    return result;
}

} // namespace KX::Platform
