// The simulated instrument: its codec, its handling of a request, and its traffic over the loopback MIDI
// to an editor end opened through the multimedia calls.

#include "SimLoopbackLink.h"
#include "SimMemoryLink.h"
#include "SimPatchCodec.h"
#include "SimulatedInstrument.h"

#include "KXFramework/Platform/Midi/MidiLoopback.h"
#include "KXFramework/Platform/Midi/MidiPlatform.h"

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

using namespace BrevandelSim;
namespace P = KX::Platform;

namespace {

// Counts the whole messages the editor end receives: short ones and SysEx ending in F7.
class CountingEditorEnd
{
public:
    // Needs a loopback link already attached under this name, because both device ids are looked
    // up by it and used at once.
    explicit CountingEditorEnd(const std::string& name)
    {
        // The object's own address travels as the instance value and comes back in OnInput, so the
        // object must stay where it is while the input is open.
        P::MidiInOpen(&m_in, *Find(name, true), &CountingEditorEnd::OnInput, reinterpret_cast<uintptr_t>(this),
                      P::MidiOpenFlag::CallbackFunction);
        // The buffers are handed over before the input starts, so that the first SysEx message
        // already has somewhere to go.
        for (auto& buffer : m_buffers) {
            buffer.header.data = buffer.bytes.data();
            buffer.header.bufferLength = static_cast<uint32_t>(buffer.bytes.size());
            P::MidiInPrepareHeader(m_in, &buffer.header);
            P::MidiInAddBuffer(m_in, &buffer.header);
        }
        P::MidiInStart(m_in);
        P::MidiOutOpen(&m_out, *Find(name, false), nullptr, 0, 0);
    }

    // The order matters: the flag is set first because the reset hands the queued buffers back
    // through OnInput, which would otherwise queue them again. Only returned buffers can be
    // unprepared, and the input is closed after that.
    ~CountingEditorEnd()
    {
        m_closing = true;
        P::MidiInReset(m_in);
        for (auto& buffer : m_buffers)
            P::MidiInUnprepareHeader(m_in, &buffer.header);
        P::MidiInClose(m_in);
        P::MidiOutReset(m_out);
        P::MidiOutClose(m_out);
    }

    // Header and bytes are local, so the function may not return while the output still uses them.
    // Unprepareing fails as long as the message is being sent, and the loop yields until it
    // succeeds.
    void SendLong(std::vector<uint8_t> message)
    {
        P::MidiHeader header;
        header.data = message.data();
        header.bufferLength = static_cast<uint32_t>(message.size());
        P::MidiOutPrepareHeader(m_out, &header);
        P::MidiOutLongMsg(m_out, &header);
        while (P::MidiOutUnprepareHeader(m_out, &header) != P::MidiResult::NoError)
            std::this_thread::yield();
    }

    // The count is a total since construction, not a number of new messages, so callers keep a
    // running sum. There is no time limit: ask only for messages that are sure to come.
    void WaitFor(uint64_t count) const
    {
        while (m_messages.load() < count)
            std::this_thread::yield();
    }
    uint64_t Count() const { return m_messages; }

private:
    // A SysEx longer than 256 bytes fills several buffers. Only the piece ending in F7 is counted,
    // so 600 bytes arriving as 256, 256 and 88 make one message.
    struct Buffer
    {
        P::MidiHeader header;
        std::array<uint8_t, 256> bytes {};
    };

    // Inputs and outputs are numbered separately, so the direction picks both the count and the
    // query. The first device with the exact name wins; no match gives an empty result.
    static std::optional<uint32_t> Find(const std::string& name, bool input)
    {
        const uint32_t count = input ? P::MidiInGetNumDevs() : P::MidiOutGetNumDevs();
        for (uint32_t id = 0; id < count; ++id) {
            P::MidiDeviceCaps caps;
            const uint32_t result = input ? P::MidiInGetDevCaps(id, caps) : P::MidiOutGetDevCaps(id, caps);
            if (result == P::MidiResult::NoError && caps.name == name)
                return id;
        }
        return std::nullopt;
    }

    // May be called on another thread than the benchmark's, which is why the counter and the
    // closing flag are atomic.
    static void OnInput(P::MidiInHandle handle, uint32_t message, uintptr_t instance, uintptr_t param1, uintptr_t)
    {
        auto* self = reinterpret_cast<CountingEditorEnd*>(instance);
        if (message == P::MidiMsg::InData) {
            ++self->m_messages;
        } else if (message == P::MidiMsg::InLongData) {
            auto* header = reinterpret_cast<P::MidiHeader*>(param1);
            // A buffer returned by the reset can be empty, and the length test keeps the last-byte
            // lookup inside the data.
            if (header->bytesRecorded > 0 && header->data[header->bytesRecorded - 1] == 0xF7)
                ++self->m_messages;
            // A used buffer goes back to the input, or the three would soon run out and later
            // SysEx would be lost.
            if (!self->m_closing)
                P::MidiInAddBuffer(handle, header);
        }
    }

    P::MidiInHandle m_in = nullptr;
    P::MidiOutHandle m_out = nullptr;
    std::array<Buffer, 3> m_buffers;
    std::atomic<uint64_t> m_messages { 0 };
    std::atomic<bool> m_closing { false };
};

void BM_SimPatchEncodeDecode(benchmark::State& state)
{
    const SimPreset preset = LSimulatedInstrument().Snapshot().Stored(4, 4);
    SimPreset decoded;
    for (auto _ : state) {
        // Encoding and decoding are timed together, the word vector's allocation included; the
        // preset itself is fetched once, outside the loop.
        const std::vector<uint16_t> words = Codec::EncodePatch(preset);
        benchmark::DoNotOptimize(Codec::DecodePatch(words, decoded));
    }
}
BENCHMARK(BM_SimPatchEncodeDecode);

void BM_SimAnswerPatchRequest(benchmark::State& state)
{
    LSimulatedInstrument instrument;
    LSimMemoryLink link;
    instrument.SetLink(&link);
    const auto request = Wire::BuildCommand(Wire::Command::DataRequest, { 0x00 });
    for (auto _ : state) {
        instrument.Receive(request);
        // Taking the writes empties the link for the next pass and keeps the answer from being
        // optimized away.
        benchmark::DoNotOptimize(link.TakeWrites());
    }
}
BENCHMARK(BM_SimAnswerPatchRequest);

// Identity, current patch and global settings, asked and received whole at the editor end.
void BM_SimLoopbackConnectExchange(benchmark::State& state)
{
    // Turned off before the link is attached, so that the name lookup deals with the loopback
    // ports alone; turned on again at the end.
    P::MidiUseSystemDevices(false);
    LSimulatedInstrument instrument;
    // The link comes before the editor end, which looks its ports up by name, and is destroyed
    // after it, so the editor closes ports that still exist.
    auto link = LSimLoopbackLink::Attach(instrument, "Bench Sim Exchange");
    CountingEditorEnd editor("Bench Sim Exchange");
    uint64_t expected = 0;
    for (auto _ : state) {
        // The universal MIDI identity request, addressed to all devices.
        editor.SendLong({ 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 });
        editor.SendLong(Wire::BuildCommand(Wire::Command::DataRequest, { 0x00 }));
        editor.SendLong(Wire::BuildCommand(Wire::Command::DataRequest, { 0x04 }));
        // Three more whole messages complete a pass, so the totals waited for run 3, 6, 9.
        editor.WaitFor(expected += 3);
    }
    P::MidiUseSystemDevices(true);
}
BENCHMARK(BM_SimLoopbackConnectExchange)->Unit(benchmark::kMicrosecond);

// A knob swept through 1,000 values, until the last one has reached the editor end.
void BM_SimLoopbackKnobBurst(benchmark::State& state)
{
    P::MidiUseSystemDevices(false);
    LSimulatedInstrument instrument;
    auto link = LSimLoopbackLink::Attach(instrument, "Bench Sim Burst");
    CountingEditorEnd editor("Bench Sim Burst");
    uint64_t expected = 0;
    for (auto _ : state) {
        instrument.TurnKnobBurst(6);
        // The burst's size is added to the running total, so the pass ends only when its last
        // message has been received.
        editor.WaitFor(expected += LSimulatedInstrument::kBurstSize);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * LSimulatedInstrument::kBurstSize));
    P::MidiUseSystemDevices(true);
}
BENCHMARK(BM_SimLoopbackKnobBurst)->Unit(benchmark::kMillisecond);

} // namespace
