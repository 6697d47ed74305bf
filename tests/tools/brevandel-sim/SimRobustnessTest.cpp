/*
 * Sends one instrument 3000 damaged or random messages in small pieces, then asks for its current
 * patch to see that it still answers correctly. Each round copies a valid seed, damages it, cuts
 * it up and ends with a lone F7. The instrument keeps its state from round to round, so damage
 * that builds up is covered too.
 */
#include "SimMemoryLink.h"
#include "SimPatchCodec.h"
#include "SimulatedInstrument.h"

#include <gtest/gtest.h>

#include <random>

using namespace BrevandelSim;
using Bytes = std::vector<uint8_t>;

namespace {

// Valid messages of every kind the editor sends, to be damaged at random.
std::vector<Bytes> Seeds()
{
    SimPreset preset;
    preset.main.values[3] = 99;
    return {
        { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 },
        Wire::BuildCommand(Wire::Command::DataRequest, { 0x00 }),
        Wire::BuildCommand(Wire::Command::DataRequest, { 0x01, 0x03, 0x09 }),
        Wire::BuildCommand(Wire::Command::DataRequest, { 0x04 }),
        Wire::BuildCommand(Wire::Command::ParameterChange, { 0x1C, 0x1B, 0x41, 0x3F, 0x3F }),
        Wire::BuildCommand(Wire::Command::LoadPreset, { 0x01, 0x7F }),
        Wire::BuildCommand(Wire::Command::KeepAlive, {}),
        Wire::BuildDump(Wire::Command::PatchDump, 7, 0, 0, Codec::EncodePatch(preset)),
        Wire::BuildDump(Wire::Command::StorePatch, 7, 2, 5, Codec::EncodePatch(preset)),
        { 0x90, 0x3C, 0x64 },
    };
}

} // namespace

// Whatever arrives on the cable, the instrument keeps answering and what it sends stays whole.
TEST(SimRobustness, DamagedAndRandomInputIsSurvived)
{
    LSimulatedInstrument instrument;
    LSimMemoryLink link;
    instrument.SetLink(&link);
    // The fixed seed gives the same number sequence on each run, so a failing round can be
    // repeated.
    std::mt19937 random(12345);
    const std::vector<Bytes> seeds = Seeds();

    for (int round = 0; round < 3000; ++round) {
        // Works on a copy, so the seeds stay valid; none of them is empty, which the modulo by the
        // message size needs.
        Bytes message = seeds[random() % seeds.size()];
        switch (random() % 4) {
        case 0: message[random() % message.size()] = static_cast<uint8_t>(random()); break;
        // The new length runs from 0 to one less than the old, so the message may become empty and
        // the loop below then sends nothing.
        case 1: message.resize(random() % message.size()); break;
        case 2: message.insert(message.begin() + static_cast<long>(random() % message.size()), static_cast<uint8_t>(random())); break;
        default: for (auto& byte : message) byte = static_cast<uint8_t>(random()); break;
        }
        // Fragments of random size, as a transport may cut them.
        for (size_t at = 0; at < message.size();) {
            // Between 1 and 64 bytes, capped at what is left, so a whole 978-byte dump takes at
            // least 16 calls.
            const size_t size = std::min<size_t>(1 + random() % 64, message.size() - at);
            instrument.Receive(std::span(message).subspan(at, size));
            at += size;
        }
        instrument.Receive(std::vector<uint8_t> { 0xF7 });   // close any SysEx left open
    }
    // Clears the answers left from the rounds, so that the single reply expected below belongs to
    // the last request.
    link.TakeWrites();

    instrument.Receive(Wire::BuildCommand(Wire::Command::DataRequest, { 0x00 }));
    const auto replies = link.TakeMessages();
    ASSERT_EQ(replies.size(), 1u);
    SimPreset current;
    EXPECT_EQ(Codec::DecodePatch(Wire::DumpWords(replies[0]), current), Codec::Status::Ok);
    // Some rounds may have changed the current patch, so the reply is compared with the
    // instrument's own state and not with a fixed preset.
    EXPECT_EQ(current, instrument.Snapshot().Current());
}
