/*
 * Carries MIDI bytes between a peer and the handles opened on its virtual device, and offers the
 * plugged devices as a backend. Peer bytes go through FeedFromPeer and the parser to the listening
 * sinks; program output goes through LoopbackOutputSink and DeliverToPeer to the peer's function.
 * Each handle remembers the generation it was opened in and works only while that is current. The
 * input, peer, device-list and watch locks are separate, so the two directions do not block each
 * other.
 */
#include "KXFramework/Platform/Midi/MidiLoopbackDevice.h"

#include <algorithm>

namespace KX::Platform {

MidiLoopbackDevice::MidiLoopbackDevice(std::string name, MidiPeerDelivery toPeer)
    : m_name(std::move(name)), m_toPeer(std::move(toPeer))
{
}

void MidiLoopbackDevice::Unplug()
{
    // The exchange lets only the call that really unplugs raise the generation. A handle opened in
    // generation 1 stays stale after Replug, because the device is then in generation 2.
    if (m_plugged.exchange(false))
        ++m_generation;
}

void MidiLoopbackDevice::Replug()
{
    if (!m_detached && !m_plugged.exchange(true))
        MidiLoopbackHub::Instance().AnnounceArrival();
}

void MidiLoopbackDevice::Detach()
{
    // Set before unplugging, so that a later Replug is refused.
    m_detached = true;
    Unplug();
    // Waits for a delivery in progress. Once this returns, m_toPeer is not called again, and the
    // peer may destroy what its function refers to.
    std::lock_guard guard(m_peerLock);
    m_toPeer = nullptr;
}

bool MidiLoopbackDevice::FeedFromPeer(const uint8_t* bytes, size_t count)
{
    if (!m_plugged)
        return false;
    // Calls share one parser, so the lock keeps the bytes of two calls from mixing. It stays held
    // while the listeners are called, which therefore must not add or remove listeners on this
    // device from there.
    std::lock_guard guard(m_inputLock);
    m_parser.Feed(bytes, count, *this);
    return true;
}

bool MidiLoopbackDevice::DeliverToPeer(const uint8_t* bytes, size_t count, uint64_t generation)
{
    std::lock_guard guard(m_peerLock);
    // Checked under the peer lock, so that Detach cannot clear the function between the test and
    // the call.
    if (!IsCurrent(generation) || !m_toPeer)
        return false;
    m_toPeer(bytes, count);
    return true;
}

uint64_t MidiLoopbackDevice::AddListener(MidiInputSink& sink)
{
    std::lock_guard guard(m_inputLock);
    // Read once, so that the listener entry and the handle's copy hold the same number.
    const uint64_t generation = m_generation;
    m_listeners.push_back({&sink, generation});
    return generation;
}

void MidiLoopbackDevice::RemoveListener(MidiInputSink& sink)
{
    std::lock_guard guard(m_inputLock);
    std::erase_if(m_listeners, [&](const Listener& listener) { return listener.sink == &sink; });
}

// Stale listeners stay in the list until their source is destroyed; here they are only skipped.
// The caller already holds m_inputLock through FeedFromPeer.
template <class Call>
void MidiLoopbackDevice::ForCurrentListeners(Call call)
{
    const uint64_t generation = m_generation;
    for (const Listener& listener : m_listeners) {
        if (listener.generation == generation)
            call(*listener.sink);
    }
}

void MidiLoopbackDevice::OnShortMessage(const uint8_t* bytes, size_t count)
{
    ForCurrentListeners([&](MidiInputSink& sink) { sink.OnShortMessage(bytes, count); });
}

void MidiLoopbackDevice::OnSysExBytes(const uint8_t* bytes, size_t count)
{
    ForCurrentListeners([&](MidiInputSink& sink) { sink.OnSysExBytes(bytes, count); });
}

void MidiLoopbackDevice::OnSysExAborted()
{
    ForCurrentListeners([](MidiInputSink& sink) { sink.OnSysExAborted(); });
}

MidiLoopbackHub& MidiLoopbackHub::Instance()
{
    static MidiLoopbackHub hub;
    return hub;
}

std::shared_ptr<MidiLoopbackDevice> MidiLoopbackHub::Add(const std::string& name, MidiPeerDelivery toPeer)
{
    auto device = std::make_shared<MidiLoopbackDevice>(name, std::move(toPeer));
    {
        std::lock_guard guard(m_lock);
        m_devices.push_back(device);
    }
    // Announced after m_lock is released, since a watch may well ask for Plugged, which takes that
    // lock.
    AnnounceArrival();
    return device;
}

void MidiLoopbackHub::Remove(const std::shared_ptr<MidiLoopbackDevice>& device)
{
    // Detached before it leaves the list. Open handles may still share ownership of the device,
    // but they find it no longer current.
    device->Detach();
    std::lock_guard guard(m_lock);
    std::erase(m_devices, device);
}

std::vector<std::shared_ptr<MidiLoopbackDevice>> MidiLoopbackHub::Plugged() const
{
    std::vector<std::shared_ptr<MidiLoopbackDevice>> plugged;
    std::lock_guard guard(m_lock);
    for (const auto& device : m_devices) {
        if (device->IsPlugged())
            plugged.push_back(device);
    }
    return plugged;
}

uint64_t MidiLoopbackHub::WatchArrivals(std::function<void()> arrived)
{
    std::lock_guard guard(m_watchLock);
    const uint64_t id = m_nextWatch++;
    m_watches.push_back({id, std::move(arrived)});
    return id;
}

void MidiLoopbackHub::StopWatchingArrivals(uint64_t id)
{
    std::lock_guard guard(m_watchLock);
    std::erase_if(m_watches, [&](const ArrivalWatch& watch) { return watch.id == id; });
}

void MidiLoopbackHub::AnnounceArrival()
{
    // The lock is not recursive: a watch must not start or stop watches, or plug a device, from
    // inside its call.
    std::lock_guard guard(m_watchLock);
    for (const ArrivalWatch& watch : m_watches)
        watch.arrived();
}

namespace {

class LoopbackInputSource final : public MidiInputSource {
public:
    // m_generation is initialised from m_device, so m_device must stay declared before it. The
    // sink is held by reference and must outlive this source.
    LoopbackInputSource(std::shared_ptr<MidiLoopbackDevice> device, MidiInputSink& sink)
        : m_device(std::move(device)), m_sink(sink), m_generation(m_device->AddListener(sink))
    {
    }
    ~LoopbackInputSource() override { m_device->RemoveListener(m_sink); }
    bool IsAlive() const override { return m_device->IsCurrent(m_generation); }

private:
    std::shared_ptr<MidiLoopbackDevice> m_device;
    MidiInputSink& m_sink;
    uint64_t m_generation;
};

class LoopbackOutputSink final : public MidiOutputSink {
public:
    // The generation is taken at opening; after an unplug Write returns false for good, even when
    // the device is back.
    explicit LoopbackOutputSink(std::shared_ptr<MidiLoopbackDevice> device)
        : m_device(std::move(device)), m_generation(m_device->Generation())
    {
    }
    bool IsAlive() const override { return m_device->IsCurrent(m_generation); }
    bool Write(const uint8_t* bytes, size_t count) override
    {
        return m_device->DeliverToPeer(bytes, count, m_generation);
    }
    bool HoldsCompletion() const override { return m_device->HoldsCompletion(); }

private:
    std::shared_ptr<MidiLoopbackDevice> m_device;
    uint64_t m_generation;
};

class LoopbackBackend final : public MidiBackend {
public:
    std::vector<std::string> InputNames() override { return Names(); }
    std::vector<std::string> OutputNames() override { return Names(); }

    std::unique_ptr<MidiInputSource> OpenInput(size_t index, const std::string& name,
                                               MidiInputSink& sink) override
    {
        std::shared_ptr<MidiLoopbackDevice> device = Find(index, name);
        if (!device)
            return nullptr;
        return std::make_unique<LoopbackInputSource>(std::move(device), sink);
    }

    std::unique_ptr<MidiOutputSink> OpenOutput(size_t index, const std::string& name) override
    {
        std::shared_ptr<MidiLoopbackDevice> device = Find(index, name);
        if (!device)
            return nullptr;
        return std::make_unique<LoopbackOutputSink>(std::move(device));
    }

private:
    static std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (const auto& device : MidiLoopbackHub::Instance().Plugged())
            names.push_back(device->Name());
        return names;
    }

    static std::shared_ptr<MidiLoopbackDevice> Find(size_t index, const std::string& name)
    {
        auto plugged = MidiLoopbackHub::Instance().Plugged();
        // The list may have changed since the caller read the names. With A and B listed, B has
        // index 1; if A is unplugged, index 1 is out of range and the open fails, while a shifted
        // index is caught by the name.
        if (index >= plugged.size() || plugged[index]->Name() != name)
            return nullptr;
        return plugged[index];
    }
};

} // namespace

MidiBackend& LoopbackMidiBackend()
{
    static LoopbackBackend backend;
    return backend;
}

} // namespace KX::Platform
