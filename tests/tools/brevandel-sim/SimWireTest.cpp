/*
 * Pins the wire format to literal bytes: parameter values, 16-bit words, short commands, dumps,
 * the identity exchange and version texts. Words are the common building block, as they carry both
 * the value of a parameter message and the contents of a dump. Most checks build a message and
 * look at fixed positions in it, so a shifted field fails even if building and reading still agree
 * with each other.
 */
#include "SimWire.h"

#include <gtest/gtest.h>

using namespace BrevandelSim;
using Wire::Bytes;

TEST(SimWire, ParameterValueCarriesKeyAndValue)
{
    // Key 3611 is 28 * 128 + 27 and travels as 1C 1B; the value takes three bytes, and zeros fill
    // the message up to the closing F7 as byte 17.
    const Bytes expected { 0xF0, 0x04, 0x31, 0x12, 0x1C, 0x1B, 0x41, 0x3F, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0xF7 };
    EXPECT_EQ(Wire::BuildParameterValue(3611, 8191), expected);
}

TEST(SimWire, WordSplitAndJoin)
{
    // A word is cut into 4, 6 and 6 bits, with 0x40 added to the first byte: 0xEF07 gives E, 3C
    // and 07, sent as 4E 3C 07.
    struct Case { uint16_t word; Bytes bytes; };
    const Case cases[] {
        { 0xE001, { 0x4E, 0x00, 0x01 } },   // −8191
        { 0x0000, { 0x40, 0x00, 0x00 } },
        { 0x1FFF, { 0x41, 0x3F, 0x3F } },   // 8191
        { 0xEF07, { 0x4E, 0x3C, 0x07 } },   // the first word of a patch dump
        { 0xFFFF, { 0x4F, 0x3F, 0x3F } },
    };
    for (const Case& c : cases) {
        Bytes out;
        Wire::AppendWord(out, c.word);
        EXPECT_EQ(out, c.bytes) << std::hex << c.word;
        EXPECT_EQ(Wire::JoinWord(c.bytes[0], c.bytes[1], c.bytes[2]), c.word);
    }
}

TEST(SimWire, CommandIsSeventeenBytes)
{
    const Bytes load = Wire::BuildCommand(Wire::Command::LoadPreset, { 0x01, 0x7F });
    ASSERT_EQ(load.size(), Wire::kCommandLength);
    EXPECT_EQ(load[3], 0x13);
    EXPECT_EQ(load[4], 0x01);
    EXPECT_EQ(load[5], 0x7F);
    EXPECT_EQ(load[6], 0x00);
    // Places after the given arguments are filled with zeros.
    EXPECT_EQ(load.back(), 0xF7);
}

TEST(SimWire, DumpFrameAndWordCount)
{
    const std::vector<uint16_t> words(318, 0xEF07);
    const Bytes dump = Wire::BuildDump(Wire::Command::PatchDump, 7, 3, 9, words);
    // 23 bytes of header, 318 * 3 bytes of words and the closing F7 make 978; the first word
    // therefore starts at byte 23.
    ASSERT_EQ(dump.size(), 978u);
    EXPECT_EQ(dump[4], 7);
    EXPECT_EQ(dump[5], 3);
    EXPECT_EQ(dump[6], 9);
    EXPECT_EQ(dump[23], 0x4E);
    EXPECT_EQ(dump[977], 0xF7);
    EXPECT_EQ(Wire::DumpWords(dump), words);

    // The frame alone takes 24 bytes. Length 26 leaves two bytes, too few for a word, 27 leaves
    // exactly one word, and 23 is shorter than the frame and must give no words either.
    struct Case { size_t length; size_t words; };
    for (const Case c : { Case { 978, 318 }, Case { 26, 0 }, Case { 23, 0 }, Case { 27, 1 } })
        EXPECT_EQ(Wire::DumpWords(Bytes(c.length, 0x40)).size(), c.words) << c.length;
}

TEST(SimWire, IdentityRequestAndReply)
{
    // 7F addresses all devices and 00 is the device's own number here, so both match; 05 is
    // another device, and 02 in the fifth byte marks a reply, not a request.
    EXPECT_TRUE(Wire::IsIdentityRequest(Bytes { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 }, 0));
    EXPECT_TRUE(Wire::IsIdentityRequest(Bytes { 0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7 }, 0));
    EXPECT_FALSE(Wire::IsIdentityRequest(Bytes { 0xF0, 0x7E, 0x05, 0x06, 0x01, 0xF7 }, 0));
    EXPECT_FALSE(Wire::IsIdentityRequest(Bytes { 0xF0, 0x7E, 0x7F, 0x06, 0x02, 0xF7 }, 0));

    const Bytes reply = Wire::BuildIdentityReply(0, *Wire::FirmwareVersion::Parse("1.0.0.12"));
    ASSERT_EQ(reply.size(), 35u);
    EXPECT_EQ(reply[0], 0xF0);
    EXPECT_EQ(reply[1], 0x7E);
    EXPECT_EQ(reply[3], 0x06);
    EXPECT_EQ(reply[4], 0x02);
    // A zero here would announce a three-byte manufacturer id in MIDI and shift the fields that
    // follow.
    EXPECT_NE(reply[5], 0x00);
    // The length is split into two 7-bit halves and counts bytes 9 to 33, that is 35 less the nine
    // bytes before them and the F7.
    EXPECT_EQ(reply[7] * 128 + reply[8], 35 - 10);
    EXPECT_EQ((Bytes { reply.begin() + 9, reply.begin() + 13 }), (Bytes { 1, 0, 0, 12 }));
    EXPECT_EQ(reply[34], 0xF7);
}

TEST(SimWire, FirmwareVersionParsing)
{
    // Exactly four numbers from 0 to 127 are accepted, the range of a MIDI data byte; 128 is the
    // first value refused. The parts of refused rows are not compared.
    struct Case { const char* text; bool valid; std::array<uint8_t, 4> parts; };
    const Case cases[] {
        { "1.0.0.12", true, { 1, 0, 0, 12 } },
        { "0.127.127.127", true, { 0, 127, 127, 127 } },
        { "2.0.0.0", true, { 2, 0, 0, 0 } },
        { "1.0.0.128", false, {} },
        { "1.0.0", false, {} },
        { "1.0.0.12.3", false, {} },
        { "1..0.12", false, {} },
        { "a.b.c.d", false, {} },
        { "", false, {} },
    };
    for (const Case& c : cases) {
        const auto version = Wire::FirmwareVersion::Parse(c.text);
        EXPECT_EQ(version.has_value(), c.valid) << c.text;
        if (version && c.valid) {
            EXPECT_EQ(version->parts, c.parts) << c.text;
        }
    }
}
