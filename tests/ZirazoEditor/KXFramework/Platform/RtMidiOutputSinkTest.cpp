// The system MIDI road's output sink over a stand-in for RtMidi that fails as RtMidi fails: through
// the error callback it was given, a warning for an event the sequencer did not take (its pool
// full), an error for what waiting will not mend, or a thrown RtMidiError.

#include "KXFramework/Platform/Midi/MidiOutDevice.h"
#include "KXFramework/Platform/Midi/RtMidiOutputSink.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <vector>

using namespace KX::Platform;
using namespace std::chrono_literals;

namespace {

// What the stand-in does with each send, in turn; the last step repeats.
enum class Step { Take, PoolFull, DriverError, Throw };

struct Script {
    std::vector<Step> steps{Step::Take};
    size_t tries = 0;
    std::vector<std::vector<uint8_t>> taken;
};

class StandInRtMidiOut {
public:
    explicit StandInRtMidiOut(Script& script) : m_script(script) {}
    void setErrorCallback(RtMidiErrorCallback callback, void* user)
    {
        m_callback = callback;
        m_user = user;
    }
    void openPort(unsigned, const std::string&) { m_open = true; }
    bool isPortOpen() const { return m_open; }
    void sendMessage(const unsigned char* bytes, size_t count)
    {
        const Step step = m_script.steps[std::min(m_script.tries, m_script.steps.size() - 1)];
        ++m_script.tries;
        switch (step) {
        case Step::Take: m_script.taken.emplace_back(bytes, bytes + count); return;
        case Step::PoolFull: Tell(RtMidiError::WARNING, "MidiOutAlsa::sendMessage: error sending MIDI message to port."); return;
        case Step::DriverError: Tell(RtMidiError::DRIVER_ERROR, "MidiOutAlsa::sendMessage: error encoding the event."); return;
        case Step::Throw: throw RtMidiError("MidiOutAlsa::sendMessage: no memory", RtMidiError::MEMORY_ERROR);
        }
    }

private:
    // With a callback installed RtMidi neither throws nor prints: it calls back and returns.
    void Tell(RtMidiError::Type type, const std::string& text)
    {
        ASSERT_NE(m_callback, nullptr) << "RtMidi without a callback would have thrown or printed";
        m_callback(type, text, m_user);
    }

    Script& m_script;
    RtMidiErrorCallback m_callback = nullptr;
    void* m_user = nullptr;
    bool m_open = false;
};

using Sink = RtMidiOutputSinkT<StandInRtMidiOut>;

std::unique_ptr<Sink> OpenSink(Script& script, std::atomic<bool>& listed, std::chrono::milliseconds deadline = 2s)
{
    auto sink = std::make_unique<Sink>(std::make_unique<StandInRtMidiOut>(script), [&listed] { return listed.load(); },
                                       deadline);
    EXPECT_TRUE(sink->Open(0));
    return sink;
}

const std::vector<uint8_t> kDump{0xF0, 0x00, 0x20, 0x31, 0x02, 0x11, 0x22, 0xF7};

TEST(RtMidiOutputSink, AMessageTheSequencerTakesIsWrittenOnce)
{
    Script script;
    std::atomic<bool> listed{true};
    auto sink = OpenSink(script, listed);
    EXPECT_TRUE(sink->Write(kDump.data(), kDump.size()));
    ASSERT_EQ(script.taken.size(), 1u);
    EXPECT_EQ(script.taken[0], kDump);
}

// A full pool drains as the device takes its bytes: the write waits for it, paced, and the
// message goes whole, once; RtMidi's warning would otherwise have dropped it.
TEST(RtMidiOutputSink, AFullPoolIsWaitedForAndTheMessageGoesOnce)
{
    Script script;
    script.steps = {Step::PoolFull, Step::PoolFull, Step::PoolFull, Step::PoolFull, Step::PoolFull, Step::Take};
    std::atomic<bool> listed{true};
    auto sink = OpenSink(script, listed);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(sink->Write(kDump.data(), kDump.size()));
    EXPECT_EQ(script.tries, 6u);
    ASSERT_EQ(script.taken.size(), 1u);
    EXPECT_EQ(script.taken[0], kDump);
    // Paced: 1 + 2 + 4 + 8 + 16 ms at least between the six tries, not a busy loop.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 31ms);
}

// Each way RtMidi tells a send that did not happen is a failed write, as soon as waiting cannot
// mend it and at the deadline when it might have.
TEST(RtMidiOutputSink, EveryFailureRtMidiTellsIsAFailedWrite)
{
    struct Case {
        const char* name;
        Step step;
        bool listed;
        size_t mostTries;
    };
    const Case cases[] = {
        {"a driver error", Step::DriverError, true, 1},
        {"a thrown error", Step::Throw, true, 1},
        {"a pool that never drains", Step::PoolFull, true, 1000},
        {"a refused send to a port no longer listed", Step::PoolFull, false, 1},
    };
    for (const Case& c : cases) {
        Script script;
        script.steps = {c.step};
        std::atomic<bool> listed{c.listed};
        auto sink = OpenSink(script, listed, 200ms);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(sink->Write(kDump.data(), kDump.size())) << c.name;
        EXPECT_TRUE(script.taken.empty()) << c.name;
        EXPECT_GE(script.tries, 1u) << c.name;
        EXPECT_LE(script.tries, c.mostTries) << c.name;
        EXPECT_LT(std::chrono::steady_clock::now() - start, 2s) << c.name << " outlasted its deadline";
    }
}

// The device layer hands the failure on: a long message the sequencer refused is no success.
TEST(RtMidiOutputSink, TheDeviceReportsARefusedLongMessageAsAnError)
{
    Script script;
    script.steps = {Step::DriverError};
    std::atomic<bool> listed{true};
    MidiOutDevice device(nullptr, 0, "stand-in", OpenSink(script, listed));
    std::vector<uint8_t> bytes = kDump;
    MidiHeader header;
    header.data = bytes.data();
    header.bufferLength = static_cast<uint32_t>(bytes.size());
    ASSERT_EQ(device.PrepareHeader(&header), MidiResult::NoError);
    EXPECT_EQ(device.LongMsg(&header), MidiResult::Error);
    EXPECT_EQ(device.ShortMsg(0x403C90), MidiResult::Error);
    EXPECT_EQ(device.UnprepareHeader(&header), MidiResult::NoError);
}

} // namespace
