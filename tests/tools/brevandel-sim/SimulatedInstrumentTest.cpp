/*
 * Drives the simulated instrument through an in-memory link and checks both what it sends and the
 * state it holds. Tests play the editor by passing bytes to Receive, or the player by calling
 * methods such as TurnKnob, then take the output from the link. Snapshot, GetParamValue and
 * Counters show the effect inside the instrument. Faults, silence, delays and unplugging are
 * switched on by the tests that need them, and GoogleTest builds a new fixture for each test, so
 * none of this carries over.
 */
#include "SimMemoryLink.h"
#include "SimParamKeys.h"
#include "SimPatchCodec.h"
#include "SimulatedInstrument.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace BrevandelSim;
using Bytes = std::vector<uint8_t>;
using Wire::Command;

namespace {

class SimulatedInstrument : public ::testing::Test
{
protected:
    // Both members are already built when this body runs, so the link can be handed over here.
    SimulatedInstrument() { m_instrument.SetLink(&m_link); }

    // Sends the request in one piece and takes the messages the link has gathered by the time
    // Receive returns. Output left over from earlier calls would be returned as well, so tests
    // that count replies start from an emptied link.
    std::vector<Bytes> Exchange(const Bytes& request)
    {
        m_instrument.Receive(request);
        return m_link.TakeMessages();
    }

    static Bytes DataRequest(uint8_t kind, uint8_t bank = 0, uint8_t preset = 0)
    {
        return Wire::BuildCommand(Command::DataRequest, { kind, bank, preset });
    }

    // Builds the editor's 17-byte change message by hand. The id must have a key, because the
    // lookup result is used unchecked. The key is split into two 7-bit halves, and a negative
    // value goes out as its 16-bit pattern, so -8191 becomes 0xE001.
    static Bytes ParameterChange(int id, int16_t value)
    {
        const uint16_t key = *ParamKeys::KeyForParam(id);
        Bytes message { 0xF0, 0x04, 0x31, 0x11, static_cast<uint8_t>(key >> 7), static_cast<uint8_t>(key & 0x7F) };
        Wire::AppendWord(message, static_cast<uint16_t>(value));
        // Six bytes of header and key plus three of value make nine; zeros fill up to 16 and F7 is
        // the last byte.
        message.resize(16, 0);
        message.push_back(0xF7);
        return message;
    }

    // Byte 4 of the dump is set to 7 here; RefusesBadDumpsAndKeepsWhatItHas changes it to 6 to
    // have the dump refused.
    static Bytes PatchMessage(Command command, const SimPreset& preset, uint8_t bank = 0, uint8_t slot = 0)
    {
        return Wire::BuildDump(command, 7, bank, slot, Codec::EncodePatch(preset));
    }

    // A failed decode is recorded as a test failure, but the preset is still returned, so the
    // caller's own comparison runs too.
    static SimPreset DecodedPatch(const Bytes& dump)
    {
        SimPreset preset;
        EXPECT_EQ(Codec::DecodePatch(Wire::DumpWords(dump), preset), Codec::Status::Ok);
        return preset;
    }

    // Declared before the instrument, which is given its address: members are destroyed in reverse
    // order, so the link outlives the instrument.
    LSimMemoryLink m_link;
    LSimulatedInstrument m_instrument { 7 };
};

} // namespace

TEST_F(SimulatedInstrument, AnswersIdentityWithItsFirmwareVersion)
{
    m_instrument.SetFirmwareVersion({ { 1, 0, 1, 0 } });
    const auto replies = Exchange({ 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 });
    ASSERT_EQ(replies.size(), 1u);
    ASSERT_EQ(replies[0].size(), 35u);
    EXPECT_EQ((Bytes { replies[0].begin() + 9, replies[0].begin() + 13 }), (Bytes { 1, 0, 1, 0 }));
    EXPECT_EQ(m_instrument.Counters().identityRequests, 1u);
}

// A slow instrument: the reply waits for the delay given; the requests are counted by kind.
TEST_F(SimulatedInstrument, HoldsItsIdentityReplyBackAndCountsTheRequestsByKind)
{
    const Bytes identity { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 };
    m_instrument.SetIdentityDelay(std::chrono::milliseconds(200));
    // Taken before the request, so the measured time covers the whole exchange; the steady clock
    // does not jump when the system time is set.
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_EQ(Exchange(identity).size(), 1u);
    EXPECT_GE(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(200));
    m_instrument.SetIdentityDelay(std::chrono::milliseconds(0));
    // One request for the current patch, two for the globals and one for a stored preset. The last
    // kind has no count checked below and shows up in the total of four alone.
    for (const uint8_t kind : { 0, 4, 4, 1 })
        EXPECT_EQ(Exchange(DataRequest(kind)).size(), 1u) << int(kind);
    const SimCounters counted = m_instrument.Counters();
    EXPECT_EQ(counted.identityRequests, 1u);
    EXPECT_EQ(counted.dataRequests, 4u);
    EXPECT_EQ(counted.currentPatchRequests, 1u);
    EXPECT_EQ(counted.globalSettingsRequests, 2u);
}

TEST_F(SimulatedInstrument, SendsCurrentPatchOnRequest)
{
    const auto replies = Exchange(DataRequest(0));
    ASSERT_EQ(replies.size(), 1u);
    ASSERT_EQ(replies[0].size(), 978u);
    // The command byte tells the two patch replies apart: 04 for the current patch, 02 for a
    // stored preset in the next test.
    EXPECT_EQ(replies[0][3], 0x04);
    EXPECT_EQ(replies[0][4], 7);
    EXPECT_EQ(DecodedPatch(replies[0]), m_instrument.Snapshot().Current());
}

TEST_F(SimulatedInstrument, SendsStoredPresetWithItsPlace)
{
    const auto replies = Exchange(DataRequest(1, 3, 9));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0][3], 0x02);
    EXPECT_EQ(replies[0][5], 3);
    EXPECT_EQ(replies[0][6], 9);
    const SimPreset stored = DecodedPatch(replies[0]);
    EXPECT_EQ(stored, m_instrument.Snapshot().Stored(3, 9));
    // Bank and preset count from 0 on the wire but from 1 in the name, so 3 and 9 read as 04-10.
    EXPECT_EQ(LSimInstrumentState::NameOf(stored), "Sim 04-10");

    // Bank 16 is one past the last, and kind 3 is not served. Both go unanswered and each adds one
    // to the rejected count.
    EXPECT_TRUE(Exchange(DataRequest(1, 16, 0)).empty());
    EXPECT_TRUE(Exchange(DataRequest(3)).empty());
    EXPECT_EQ(m_instrument.Counters().rejected, 2u);
}

TEST_F(SimulatedInstrument, SendsGlobalsInTheChosenVersion)
{
    // 1 and 5 lie just outside the accepted versions 2 to 4.
    EXPECT_FALSE(m_instrument.SetGlobalsVersion(1));
    EXPECT_FALSE(m_instrument.SetGlobalsVersion(5));
    for (uint8_t version : { 2, 3, 4 }) {
        ASSERT_TRUE(m_instrument.SetGlobalsVersion(version));
        const auto replies = Exchange(DataRequest(4));
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_EQ(replies[0][3], 0x07);
        EXPECT_EQ(replies[0][4], version);
        const std::vector<uint16_t> words = Wire::DumpWords(replies[0]);
        ASSERT_EQ(words.size(), 17u);
        // The version appears twice, in byte 4 of the frame and in the low bits of the first word:
        // version 3 gives 0xFE03. The word count stays 17 for all three versions.
        EXPECT_EQ(words[0], 0xFE00 | version);
        SimGlobalRecord globals;
        ASSERT_EQ(Codec::DecodeGlobals(words, globals), Codec::Status::Ok);
        EXPECT_EQ(globals, m_instrument.Snapshot().Globals());
    }
}

TEST_F(SimulatedInstrument, AppliesParameterChanges)
{
    // The editor's own example: key 3611 (the filter's first parameter) set to 8191.
    const Bytes fromEditor { 0xF0, 0x04, 0x31, 0x11, 0x1C, 0x1B, 0x41, 0x3F, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0xF7 };
    // A parameter change gets no reply, so its effect is read from the instrument directly.
    EXPECT_TRUE(Exchange(fromEditor).empty());
    EXPECT_EQ(m_instrument.GetParamValue(6), 8191);

    // What is held depends on the kind of field. A flag turns 2 into 1, and a byte keeps the low
    // part of 300, which is 0x12C, so 0x2C or 44 remains.
    struct Case { int id; int16_t sent; int16_t held; };
    const Case cases[] {
        { 6, -8191, -8191 },   // value
        { 41, 2, 1 },          // flag
        { 37, 300, 44 },       // byte: its low 8 bits
        { 738, 1234, 1234 },   // last step's value
        { 789, 5, 5 },         // global: the MIDI channel
        { 800, 77, 77 },
    };
    for (const Case& c : cases) {
        Exchange(ParameterChange(c.id, c.sent));
        EXPECT_EQ(m_instrument.GetParamValue(c.id), c.held) << c.id;
    }
    // The message from the editor counts once, and each table row once more.
    EXPECT_EQ(m_instrument.Counters().parameterChanges, 1u + std::size(cases));

    Bytes unknownKey = fromEditor;
    // The two key bytes are 44 and 40, and 44 * 128 + 40 is 5672.
    unknownKey[4] = 0x2C;
    unknownKey[5] = 0x28;   // 5672: no parameter
    Exchange(unknownKey);
    EXPECT_EQ(m_instrument.Counters().rejected, 1u);
}

TEST_F(SimulatedInstrument, EditBufferStoreAndLoad)
{
    SimPreset edited = m_instrument.Snapshot().Stored(5, 5);
    LSimInstrumentState::SetName(edited, "Edited");
    edited.main.values[0] = 4321;

    // A patch dump replaces the current patch and leaves the stored presets to the StorePatch
    // command below.
    Exchange(PatchMessage(Command::PatchDump, edited));
    EXPECT_EQ(m_instrument.Snapshot().Current(), edited);

    // Changed once more before storing, so the stored preset and the current patch differ;
    // otherwise the check that storing leaves the current patch alone would prove nothing.
    edited.sequence.values[1] = -77;
    Exchange(PatchMessage(Command::StorePatch, edited, 15, 15));
    EXPECT_EQ(m_instrument.Snapshot().Stored(15, 15), edited);
    EXPECT_NE(m_instrument.Snapshot().Current(), edited);

    // Read back, then load: slot 255 travels as 01 7F, and the loaded preset comes back as the
    // current patch.
    EXPECT_EQ(DecodedPatch(Exchange(DataRequest(1, 15, 15)).at(0)), edited);
    // 1 * 128 + 127 is 255, the same place as bank 15, preset 15, since 15 * 16 + 15 is also 255.
    const auto loaded = Exchange(Wire::BuildCommand(Command::LoadPreset, { 0x01, 0x7F }));
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0][3], 0x04);
    EXPECT_EQ(DecodedPatch(loaded[0]), edited);
    EXPECT_EQ(m_instrument.Snapshot().Current(), edited);
    EXPECT_EQ(DecodedPatch(Exchange(DataRequest(0)).at(0)), edited);

    const SimCounters counters = m_instrument.Counters();
    // The instrument's own replies are not counted here: the load and the read requests send patch
    // dumps too, yet the count stays at the one dump received.
    EXPECT_EQ(counters.editBufferDumps, 1u);
    EXPECT_EQ(counters.stores, 1u);
    EXPECT_EQ(counters.loads, 1u);
}

TEST_F(SimulatedInstrument, RefusesBadDumpsAndKeepsWhatItHas)
{
    // Taken once before the first bad message, so a change made by one of them also shows in the
    // rounds after it.
    const LSimInstrumentState before = m_instrument.Snapshot();
    SimPreset other;
    Bytes damaged = PatchMessage(Command::PatchDump, other);
    // Byte 100 is the third byte of a word, as 100 - 23 is 77, or 25 * 3 + 2. Flipping its lowest
    // bit changes that word by one and leaves the frame and length intact.
    damaged[100] ^= 0x01;
    Bytes wrongVersion = PatchMessage(Command::PatchDump, other);
    wrongVersion[4] = 6;
    Bytes cut = PatchMessage(Command::PatchDump, other);
    // Keeps the first 500 bytes and the closing F7. That leaves 477 data bytes, exactly 159 words,
    // so the message is well framed but has too few words.
    cut.erase(cut.begin() + 500, cut.end() - 1);
    // The last two rows are whole messages that point one past the end: bank 16, and slot 2 * 128
    // + 0 = 256.
    const struct {
        const char* what;
        Bytes message;
    } cases[] = {
        { "checksum", damaged },
        { "format version", wrongVersion },
        { "cut dump", cut },
        { "store to bank 16", PatchMessage(Command::StorePatch, other, 16, 0) },
        { "load of slot 256", Wire::BuildCommand(Command::LoadPreset, { 0x02, 0x00 }) },
    };
    for (const auto& badMessage : cases) {
        SCOPED_TRACE(badMessage.what);
        // Read again for each message, so each one must add exactly one rejection and leave the
        // other three counts as they were.
        SimCounters expected = m_instrument.Counters();
        ++expected.rejected;
        EXPECT_TRUE(Exchange(badMessage.message).empty());
        const SimCounters counters = m_instrument.Counters();
        EXPECT_EQ(counters.rejected, expected.rejected);
        EXPECT_EQ(counters.editBufferDumps, expected.editBufferDumps);
        EXPECT_EQ(counters.stores, expected.stores);
        EXPECT_EQ(counters.loads, expected.loads);
        const LSimInstrumentState after = m_instrument.Snapshot();
        EXPECT_EQ(after.Current(), before.Current());
        // Going through every stored preset also catches a message that is counted as rejected but
        // has written to some slot.
        for (int bank = 0; bank < LSimInstrumentState::kBanks; ++bank) {
            for (int preset = 0; preset < LSimInstrumentState::kPresetsPerBank; ++preset)
                EXPECT_TRUE(after.Stored(bank, preset) == before.Stored(bank, preset)) << bank << "/" << preset;
        }
    }
}

TEST_F(SimulatedInstrument, KeepAliveAndNotesFromEditorAreTakenSilently)
{
    EXPECT_TRUE(Exchange(Wire::BuildCommand(Command::KeepAlive, {})).empty());
    // Three channel messages in a single call: a note, a controller and a pitch bend. They are
    // counted one by one, hence 3 below.
    EXPECT_TRUE(Exchange({ 0x90, 0x3C, 0x64, 0xB0, 0x49, 0x7F, 0xE0, 0x00, 0x40 }).empty());
    const SimCounters counters = m_instrument.Counters();
    EXPECT_EQ(counters.keepAlives, 1u);
    EXPECT_EQ(counters.channelMessages, 3u);
    EXPECT_EQ(counters.rejected, 0u);
}

TEST_F(SimulatedInstrument, KnobReportsTheNewValue)
{
    // The knob is turned at the instrument, so the message goes out without a request and is taken
    // straight from the link.
    ASSERT_TRUE(m_instrument.TurnKnob(6, 8191));
    const auto sent = m_link.TakeMessages();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], Wire::BuildParameterValue(3611, 8191));
    EXPECT_EQ(m_instrument.GetParamValue(6), 8191);
    EXPECT_FALSE(m_instrument.TurnKnob(158, 1));   // no key: the instrument has no such knob
    // Id 0 lies in the name area of the patch layout and cannot be turned either.
    EXPECT_FALSE(m_instrument.TurnKnob(0, 1));
}

TEST_F(SimulatedInstrument, BurstOfThousandValues)
{
    // A thousand messages cannot carry each of the 8192 values from 0 to 8191, so the test fixes
    // their number and both ends, not the steps between.
    const auto last = m_instrument.TurnKnobBurst(6);
    ASSERT_EQ(last, 8191);
    const auto sent = m_link.TakeMessages();
    ASSERT_EQ(sent.size(), 1000u);
    EXPECT_EQ(sent.front(), Wire::BuildParameterValue(3611, 0));
    EXPECT_EQ(sent.back(), Wire::BuildParameterValue(3611, 8191));
    EXPECT_EQ(m_instrument.GetParamValue(6), 8191);
}

TEST_F(SimulatedInstrument, PlaysOnItsMidiChannel)
{
    // The channel counts from 0 and becomes the low half of each status byte: 2 turns 0x90 into
    // 0x92.
    Exchange(ParameterChange(789, 2));
    EXPECT_TRUE(m_instrument.PlayNote(60, 100, true));
    // A release is sent as a real note-off, 0x82, with its own velocity of 64, and not as a
    // note-on with velocity 0.
    EXPECT_TRUE(m_instrument.PlayNote(60, 64, false));
    EXPECT_TRUE(m_instrument.PressHold(true));
    EXPECT_TRUE(m_instrument.PressHold(false));
    // Bend values have 14 bits and go out low half first: the centre 0x2000 becomes 00 40, the top
    // 0x3FFF becomes 7F 7F.
    EXPECT_TRUE(m_instrument.BendPitch(0x2000));
    EXPECT_TRUE(m_instrument.BendPitch(0x3FFF));
    const std::vector<Bytes> expected { { 0x92, 0x3C, 0x64 }, { 0x82, 0x3C, 0x40 }, { 0xB2, 0x49, 0x7F },
                                        { 0xB2, 0x49, 0x00 }, { 0xE2, 0x00, 0x40 }, { 0xE2, 0x7F, 0x7F } };
    EXPECT_EQ(m_link.TakeMessages(), expected);
}

TEST_F(SimulatedInstrument, InjectedDumpFaults)
{
    struct Case { SimFault fault; Codec::Status status; };
    const Case cases[] {
        { SimFault::BadChecksum, Codec::Status::BadChecksum },
        { SimFault::WrongVersion, Codec::Status::BadVersion },
        { SimFault::ShortDump, Codec::Status::TooShort },
    };
    for (const Case& c : cases) {
        for (uint8_t kind : { 0, 4 }) {
            // Armed again before each request, because one fault spoils one dump.
            m_instrument.InjectFault(c.fault);
            const Bytes dump = Exchange(DataRequest(kind)).at(0);
            SimPreset preset;
            SimGlobalRecord globals;
            const auto words = Wire::DumpWords(dump);
            // Patch and globals dumps have different decoders, and each must report the same
            // status for the same fault.
            const Codec::Status status = kind == 0 ? Codec::DecodePatch(words, preset) : Codec::DecodeGlobals(words, globals);
            EXPECT_EQ(status, c.status) << static_cast<int>(c.fault) << " kind " << int(kind);
        }
    }
    // Faults are used up: the next dump is whole again.
    DecodedPatch(Exchange(DataRequest(0)).at(0));
}

// A fault armed for one kind of dump lets the others through whole, however many come first.
TEST_F(SimulatedInstrument, AFaultArmedForOneKindOfDumpWaitsForThatKind)
{
    // Byte 3 picks the decoder: 07 means globals, while current and stored patches share the other
    // one.
    const auto isWhole = [](const Bytes& dump) {
        SimPreset preset;
        SimGlobalRecord globals;
        const auto words = Wire::DumpWords(dump);
        return (dump[3] == 0x07 ? Codec::DecodeGlobals(words, globals) : Codec::DecodePatch(words, preset))
               == Codec::Status::Ok;
    };
    // Each row lists request kinds and whether each reply should decode. In the first row the
    // fault waits through kinds 0, 1 and 0, spoils the first 4 and is gone by the second.
    struct Case { SimDumpKind armed; std::vector<uint8_t> requests; std::vector<bool> whole; };
    const Case cases[] {
        { SimDumpKind::GlobalSettings, { 0, 1, 0, 4, 4 }, { true, true, true, false, true } },
        { SimDumpKind::CurrentPatch, { 4, 1, 0, 0 }, { true, true, false, true } },
        { SimDumpKind::StoredPatch, { 0, 4, 1, 1 }, { true, true, false, true } },
        { SimDumpKind::Any, { 4, 0 }, { false, true } },
    };
    for (const Case& c : cases) {
        // Armed for one dump. Each row has exactly one spoiled reply, so no fault is left over for
        // the next row.
        m_instrument.InjectFault(SimFault::ShortDump, 1, c.armed);
        for (size_t at = 0; at < c.requests.size(); ++at)
            EXPECT_EQ(isWhole(Exchange(DataRequest(c.requests[at], 2, 3)).at(0)), bool(c.whole[at]))
                << "armed for " << int(c.armed) << ", request " << at;
    }
}

TEST_F(SimulatedInstrument, SplitDumpArrivesInPieces)
{
    m_instrument.SetSplitChunk(100, std::chrono::microseconds(0));
    m_instrument.InjectFault(SimFault::SplitSysex);
    // Receive is called without Exchange, which would take joined messages from the link; here the
    // single writes are wanted.
    m_instrument.Receive(DataRequest(0));
    const auto writes = m_link.TakeWrites();
    // Nine writes of 100 bytes and a last one of 78.
    ASSERT_EQ(writes.size(), 10u);   // 978 bytes
    Bytes joined;
    for (const Bytes& write : writes)
        joined.insert(joined.end(), write.begin(), write.end());
    EXPECT_EQ(DecodedPatch(joined), m_instrument.Snapshot().Current());
}

TEST_F(SimulatedInstrument, SilentInstrumentAnswersNothingButListens)
{
    m_instrument.SetSilent(true);
    EXPECT_TRUE(Exchange({ 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 }).empty());
    EXPECT_TRUE(Exchange(DataRequest(0)).empty());
    // Silence stops the output alone; incoming changes are still applied.
    Exchange(ParameterChange(7, 99));
    EXPECT_EQ(m_instrument.GetParamValue(7), 99);
    EXPECT_FALSE(m_instrument.TurnKnob(7, 100));
    m_instrument.SetSilent(false);
    EXPECT_EQ(Exchange({ 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 }).size(), 1u);
    // The identity reply, the patch dump and the knob report were lost. The parameter change is
    // not among them, as it has no reply.
    EXPECT_EQ(m_instrument.Counters().writesLost, 3u);
}

TEST_F(SimulatedInstrument, UnplugLosesHalfAMessageAndReplugServesAgain)
{
    const Bytes request = DataRequest(0);
    // Leaves 8 of the 17 bytes waiting as an unfinished message when the cable is pulled.
    m_instrument.Receive(std::span(request).first(8));
    ASSERT_TRUE(m_instrument.Unplug());
    EXPECT_FALSE(m_link.IsPlugged());
    EXPECT_FALSE(m_instrument.PlayNote(60, 1, true));
    ASSERT_TRUE(m_instrument.Replug());
    // The rest of the cut-off request means nothing now.
    EXPECT_TRUE(Exchange(Bytes(request.begin() + 8, request.end())).empty());
    // A complete request is answered once, so neither the lost half nor the stray rest disturbs
    // what follows.
    EXPECT_EQ(Exchange(request).size(), 1u);
}
