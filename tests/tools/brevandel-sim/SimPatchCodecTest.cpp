/*
 * Pins down the word layout of patch and globals dumps and the errors the decoder reports. A block
 * is a seven-word header followed by name, flags, bytes and values; a patch is a main block and
 * then a sequence block. Header words checked here are type and version, total length, the four
 * section counts and the checksum. The tests encode a patterned preset, inspect or damage the
 * words, and decode them again.
 */
#include "SimPatchCodec.h"

#include <gtest/gtest.h>

using namespace BrevandelSim;

namespace {

// Gives the sections differing patterns, including negative values, so that shifted or swapped
// words show up in a comparison.
SimPreset Patterned()
{
    SimPreset preset;
    for (size_t i = 0; i < preset.main.name.size(); ++i)
        preset.main.name[i] = static_cast<uint16_t>(0x4100 + i);
    for (size_t i = 0; i < preset.main.flags.size(); ++i)
        preset.main.flags[i] = static_cast<int16_t>(i % 3 == 0);
    // With 28 bytes the largest is 27 * 9 = 243, which still fits in eight bits.
    for (size_t i = 0; i < preset.main.bytes.size(); ++i)
        preset.main.bytes[i] = static_cast<int16_t>(i * 9);
    for (size_t i = 0; i < preset.main.values.size(); ++i)
        preset.main.values[i] = static_cast<int16_t>(static_cast<int>(i) * 397 - 8191);
    for (size_t i = 0; i < preset.sequence.flags.size(); ++i)
        preset.sequence.flags[i] = static_cast<int16_t>(i % 5 == 1);
    for (size_t i = 0; i < preset.sequence.bytes.size(); ++i)
        preset.sequence.bytes[i] = static_cast<int16_t>(255 - i);
    for (size_t i = 0; i < preset.sequence.values.size(); ++i)
        preset.sequence.values[i] = static_cast<int16_t>(8191 - static_cast<int>(i) * 191);
    return preset;
}

} // namespace

TEST(SimPatchCodec, PatchBlockHeaders)
{
    const std::vector<uint16_t> words = Codec::EncodePatch(Patterned());
    ASSERT_EQ(words.size(), 318u);
    // The total 0x52 is 82 words: 7 of header, 12 of name, 6 for 85 flags, 14 for 28 bytes and 43
    // values.
    const std::vector<uint16_t> mainHeader { 0xEF07, 0x0052, 0x000C, 0x0055, 0x001C, 0x002B };
    // Here 7 + 0 + 24 (384 flags) + 122 (244 bytes) + 83 values give 0xEC, or 236; with the main
    // block's 82 that makes 318.
    const std::vector<uint16_t> sequenceHeader { 0xEE07, 0x00EC, 0x0000, 0x0180, 0x00F4, 0x0053 };
    EXPECT_EQ(std::vector<uint16_t>(words.begin(), words.begin() + 6), mainHeader);
    EXPECT_EQ(std::vector<uint16_t>(words.begin() + 82, words.begin() + 88), sequenceHeader);
    // The checksum covers the body only: 82 - 7 = 75 words here, and 236 - 7 = 229 in the sequence
    // block.
    EXPECT_EQ(words[6], Codec::Checksum(std::span(words).subspan(7, 75)));
    EXPECT_EQ(words[88], Codec::Checksum(std::span(words).subspan(89, 229)));
}

TEST(SimPatchCodec, FlagsSixteenToAWord)
{
    std::array<int16_t, 85> flags {};
    for (int i = 80; i < 85; ++i)
        flags[static_cast<size_t>(i)] = 1;
    flags[0] = 1;
    flags[17] = 1;
    std::vector<uint16_t> words;
    // The four sections are given in order: name, flags, bytes, values. The 85 flags need six
    // words, the last one partly filled.
    Codec::AppendBlock(words, Codec::kMainBlock, 7, { {}, flags, {}, {} });
    ASSERT_EQ(words.size(), 7u + 6u);
    EXPECT_EQ(words[7], 0x0001);
    // Flags fill a word from its lowest bit: flag 17 is bit 1 of the second word, and flags 80 to
    // 84 are bits 0 to 4 of the sixth.
    EXPECT_EQ(words[8], 0x0002);
    EXPECT_EQ(words[12], 0x001F);
}

TEST(SimPatchCodec, BytesTwoToAWordHighFirst)
{
    const std::array<int16_t, 3> bytes { 0x12, 0x34, 0x56 };
    std::vector<uint16_t> words;
    Codec::AppendBlock(words, Codec::kMainBlock, 7, { {}, {}, bytes, {} });
    ASSERT_EQ(words.size(), 9u);
    EXPECT_EQ(words[7], 0x1234);
    // An odd last byte takes the high half, and the low half stays zero.
    EXPECT_EQ(words[8], 0x5600);
}

TEST(SimPatchCodec, PatchRoundTrip)
{
    const SimPreset original = Patterned();
    SimPreset decoded;
    ASSERT_EQ(Codec::DecodePatch(Codec::EncodePatch(original), decoded), Codec::Status::Ok);
    EXPECT_EQ(decoded, original);
}

TEST(SimPatchCodec, RejectsDamagedPatchAndKeepsTarget)
{
    const std::vector<uint16_t> good = Codec::EncodePatch(Patterned());
    struct Case { const char* what; size_t word; uint16_t value; Codec::Status status; };
    // Words 0 and 82 start the two blocks, with the type in the high byte and the version in the
    // low one. A total of 400 points past the 318 words present.
    const Case cases[] {
        { "main body word", 30, 0x7777, Codec::Status::BadChecksum },
        { "main type", 0, 0xEE07, Codec::Status::WrongType },
        { "main version 8", 0, 0xEF08, Codec::Status::BadVersion },
        { "sequence version 2", 82, 0xEE02, Codec::Status::BadVersion },
        { "sequence body word", 200, 0x1234, Codec::Status::BadChecksum },
        { "main total past the end", 1, 400, Codec::Status::TooShort },
    };
    for (const Case& c : cases) {
        std::vector<uint16_t> words = good;
        words[c.word] = c.value;
        SimPreset target;
        EXPECT_EQ(Codec::DecodePatch(words, target), c.status) << c.what;
        // A failed decode must leave the target as it was, even when the main block was sound and
        // the sequence block was not.
        EXPECT_EQ(target, SimPreset {}) << c.what;
    }
    // The lengths are nothing at all, less than a header, a main block without its sequence block,
    // and one word short.
    for (size_t length : { size_t { 0 }, size_t { 6 }, size_t { 82 }, size_t { 317 } }) {
        SimPreset target;
        EXPECT_EQ(Codec::DecodePatch(std::span(good).first(length), target), Codec::Status::TooShort) << length;
    }
}

TEST(SimPatchCodec, GlobalsVersionsTwoToFour)
{
    SimGlobalRecord globals;
    globals.flags[14] = 1;
    globals.bytes[3] = 9;
    globals.values = { 4000, -1 };
    for (uint8_t version : { 2, 3, 4 }) {
        const std::vector<uint16_t> words = Codec::EncodeGlobals(globals, version);
        // 7 header words, 1 for 15 flags, 7 for 14 bytes and 2 values make 17.
        ASSERT_EQ(words.size(), 17u);
        EXPECT_EQ(words[0], 0xFE00 | version);
        EXPECT_EQ(words[1], 17);
        EXPECT_EQ(words[3], 15);
        EXPECT_EQ(words[4], 14);
        EXPECT_EQ(words[5], 2);
        SimGlobalRecord decoded;
        ASSERT_EQ(Codec::DecodeGlobals(words, decoded), Codec::Status::Ok);
        EXPECT_EQ(decoded, globals);
    }
    SimGlobalRecord target;
    // The encoder writes whatever version it is given; refusing 1 and 5 is the decoder's part.
    EXPECT_EQ(Codec::DecodeGlobals(Codec::EncodeGlobals(globals, 5), target), Codec::Status::BadVersion);
    EXPECT_EQ(Codec::DecodeGlobals(Codec::EncodeGlobals(globals, 1), target), Codec::Status::BadVersion);
}
