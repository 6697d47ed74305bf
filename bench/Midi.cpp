// Captures through the whole input road on the loopback: peer send -> input callback -> capture
// pool -> filtered distribution to a client.

#include "KXFramework/Midi/WinmmMidiComm.h"
#include "KXFramework/Notification/NotificationClient.h"
#include "KXFramework/Platform/Midi/MidiLoopback.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

using namespace KX;

namespace {

// Sends MIDI bytes from a loopback peer and waits until a subscribed client has counted the
// resulting capture notifications. Road wires peer, service, port and client together for each
// benchmark. The client's count is never reset, so the benchmarks wait for a running total of what
// they have sent. The count is raised with release order and read with acquire order, since
// delivery may happen on another thread.
class CountingClient : public LNotificationClient {
public:
    static RCPtr<CountingClient> Create(LNotificationDistributor& service)
    {
        RCPtr<CountingClient> client(new CountingClient);
        client->RegisterNotification(RCPtr<LNotificationDistributor>(&service), NID_MIDI_DATA_CAPTURED);
        return client;
    }
    void ReceiveNotification(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&) override
    {
        count.fetch_add(1, std::memory_order_release);
    }
    void WaitFor(uint64_t target) const
    {
        while (count.load(std::memory_order_acquire) < target)
            std::this_thread::yield();
    }

    std::atomic<uint64_t> count{0};
};

// Member initializers run before the constructor body, so the peer is attached and the client
// registered by the time the port of the same name is opened.
struct Road {
    Road()
    {
        Platform::MidiUseSystemDevices(false);
        service->OpenCapturePort(u"Varn Brevandel", port, false);
    }
    std::unique_ptr<Platform::MidiLoopbackPeer> peer = Platform::MidiLoopbackPeer::Attach("Varn Brevandel");
    RCPtr<LWinmmMidiComm> service = LWinmmMidiComm::Create();
    MidiPortRef port;
    RCPtr<CountingClient> client = CountingClient::Create(*service);
};

void BM_CapturesPerSecond(benchmark::State& state)
{
    Road road;
    const size_t burst = static_cast<size_t>(state.range(0));
    std::vector<uint8_t> notes;
    // Three bytes per note in a single Send, so a burst of 100 is 300 bytes. The modulo keeps the
    // note number a valid data byte: note 128 wraps to 0.
    for (size_t i = 0; i < burst; ++i)
        notes.insert(notes.end(), {0x90, static_cast<uint8_t>(i % 0x80), 0x40});
    uint64_t sent = 0;
    for (auto _ : state) {
        road.peer->Send(notes);
        sent += burst;
        road.client->WaitFor(sent);
    }
    state.counters["lost"] = static_cast<double>(sent - road.client->count.load());
    state.SetItemsProcessed(static_cast<int64_t>(sent));
}
// Wall time is used because CPU time of this thread alone would miss work done elsewhere.
BENCHMARK(BM_CapturesPerSecond)->Arg(1)->Arg(100)->Arg(10000)->UseRealTime();

void BM_ShortMessageLatency(benchmark::State& state)
{
    Road road;
    const uint8_t note[3] = {0x90, 0x3C, 0x40};
    uint64_t sent = 0;
    for (auto _ : state) {
        road.peer->Send(note, sizeof note);
        // One message is in flight at a time, so a pass measures a full trip from send to client.
        road.client->WaitFor(++sent);
    }
    state.SetItemsProcessed(static_cast<int64_t>(sent));
}
BENCHMARK(BM_ShortMessageLatency)->UseRealTime();

void BM_SysExDumpPerSecond(benchmark::State& state)
{
    Road road;
    // The body bytes stay below 0x80, as system exclusive data must between 0xF0 and 0xF7. The
    // whole dump counts as one notification.
    std::vector<uint8_t> dump(978, 0x11);
    dump.front() = 0xF0;
    dump.back() = 0xF7;
    uint64_t sent = 0;
    for (auto _ : state) {
        road.peer->Send(dump);
        road.client->WaitFor(++sent);
    }
    state.SetBytesProcessed(static_cast<int64_t>(sent * dump.size()));
}
BENCHMARK(BM_SysExDumpPerSecond)->UseRealTime();

} // namespace
