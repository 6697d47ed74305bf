/*
 * Feeds raw MIDI bytes in arbitrary fragments to the input assembler and compares the complete
 * messages it hands to its callback. The assembler keeps its state between fragments, so a message
 * may start in one and end in another.
 */
#include "SimInputAssembler.h"

#include <gtest/gtest.h>

using namespace BrevandelSim;
using Bytes = std::vector<uint8_t>;

namespace {

std::vector<Bytes> FeedAll(LSimInputAssembler& assembler, const std::vector<Bytes>& fragments)
{
    std::vector<Bytes> out;
    for (const Bytes& fragment : fragments)
        assembler.Feed(fragment, [&](std::span<const uint8_t> m) { out.emplace_back(m.begin(), m.end()); });
    return out;
}

} // namespace

TEST(SimInputAssembler, JoinsFragmentsIntoMessages)
{
    LSimInputAssembler assembler;
    // The second fragment ends the note with 64 and starts a SysEx, which runs on until the F7 in
    // the fourth.
    const auto out = FeedAll(assembler, { { 0x90, 0x3C }, { 0x64, 0xF0, 0x04 }, { 0x31, 0x10 }, { 0xF7, 0xC0, 0x05 } });
    const std::vector<Bytes> expected { { 0x90, 0x3C, 0x64 }, { 0xF0, 0x04, 0x31, 0x10, 0xF7 }, { 0xC0, 0x05 } };
    EXPECT_EQ(out, expected);
}

TEST(SimInputAssembler, RunningStatusAndRealTime)
{
    LSimInputAssembler assembler;
    // The second 49 has no status byte and reuses B0. The real-time F8 is delivered at once, ahead
    // of the SysEx it interrupts, and is not part of it.
    const auto out = FeedAll(assembler, { { 0xB0, 0x49, 0x7F, 0x49, 0x00 }, { 0xF0, 0x01, 0xF8, 0x02, 0xF7 } });
    const std::vector<Bytes> expected { { 0xB0, 0x49, 0x7F }, { 0xB0, 0x49, 0x00 }, { 0xF8 }, { 0xF0, 0x01, 0x02, 0xF7 } };
    EXPECT_EQ(out, expected);
}

TEST(SimInputAssembler, DropsBrokenAndEndlessSysex)
{
    LSimInputAssembler assembler;
    // A status byte inside a SysEx ends it unfinished; a stray data byte belongs to nothing.
    auto out = FeedAll(assembler, { { 0xF0, 0x04, 0x31, 0x80, 0x3C, 0x00 }, { 0x12 } });
    EXPECT_EQ(out, (std::vector<Bytes> { { 0x80, 0x3C, 0x00 } }));
    EXPECT_EQ(assembler.DroppedSysexCount(), 1u);

    // Ten bytes over the limit and no F7: the message is dropped, the late F7 yields nothing, and
    // the next SysEx comes through. The drop count goes from 1 to 2.
    Bytes endless(LSimInputAssembler::kSysexLimit + 10, 0x11);
    endless[0] = 0xF0;
    out = FeedAll(assembler, { endless, { 0xF7 }, { 0xF0, 0x7E, 0xF7 } });
    EXPECT_EQ(out, (std::vector<Bytes> { { 0xF0, 0x7E, 0xF7 } }));
    EXPECT_EQ(assembler.DroppedSysexCount(), 2u);
}
