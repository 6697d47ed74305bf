#pragma once
// One loopback device and the process-wide list of them. Generation numbers make the handles
// opened before an unplug stale, as a real device's handles are after it was pulled out.

#include "KXFramework/Platform/Midi/MidiBackend.h"
#include "KXFramework/Platform/Midi/MidiStreamParser.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace KX::Platform {

using MidiPeerDelivery = std::function<void(const uint8_t* bytes, size_t count)>;

class MidiLoopbackDevice final : private MidiInputSink {
public:
    MidiLoopbackDevice(std::string name, MidiPeerDelivery toPeer);

    const std::string& Name() const { return m_name; }
    bool IsPlugged() const { return m_plugged; }
    uint64_t Generation() const { return m_generation; }
    bool IsCurrent(uint64_t generation) const { return m_plugged && m_generation == generation; }

    void Unplug();
    void Replug();
    void Detach(); // the peer went: unplugged for good
    void HoldCompletion(bool hold) { m_holdCompletion = hold; }
    bool HoldsCompletion() const { return m_holdCompletion; }

    bool FeedFromPeer(const uint8_t* bytes, size_t count);
    bool DeliverToPeer(const uint8_t* bytes, size_t count, uint64_t generation);

    uint64_t AddListener(MidiInputSink& sink);
    void RemoveListener(MidiInputSink& sink);

private:
    struct Listener {
        MidiInputSink* sink;
        uint64_t generation;
    };

    void OnShortMessage(const uint8_t* bytes, size_t count) override;
    void OnSysExBytes(const uint8_t* bytes, size_t count) override;
    void OnSysExAborted() override;
    template <class Call>
    void ForCurrentListeners(Call call);

    std::string m_name;
    std::atomic<bool> m_plugged{true};
    std::atomic<bool> m_detached{false};
    std::atomic<uint64_t> m_generation{1};
    std::atomic<bool> m_holdCompletion{false};
    std::mutex m_inputLock; // the parser and the listeners
    MidiStreamParser m_parser;
    std::vector<Listener> m_listeners;
    std::mutex m_peerLock;
    MidiPeerDelivery m_toPeer;
};

// The loopback devices in the order they were attached.
class MidiLoopbackHub {
public:
    static MidiLoopbackHub& Instance();

    std::shared_ptr<MidiLoopbackDevice> Add(const std::string& name, MidiPeerDelivery toPeer);
    void Remove(const std::shared_ptr<MidiLoopbackDevice>& device);
    std::vector<std::shared_ptr<MidiLoopbackDevice>> Plugged() const;

    // Who is told that a device came into the lists (MidiWatchArrivals).
    uint64_t WatchArrivals(std::function<void()> arrived);
    void StopWatchingArrivals(uint64_t id);
    void AnnounceArrival();

private:
    struct ArrivalWatch {
        uint64_t id;
        std::function<void()> arrived;
    };

    mutable std::mutex m_lock;
    std::vector<std::shared_ptr<MidiLoopbackDevice>> m_devices;
    // Held while the watches are called, so that a watch that stopped is never called after.
    std::mutex m_watchLock;
    std::vector<ArrivalWatch> m_watches;
    uint64_t m_nextWatch = 1;
};

} // namespace KX::Platform
