/*
 * Tests the conversion between patch records and the 16-bit words of a sysex dump. A version 7
 * dump is a main block followed by a sequence block, each with a seven-word header: type and
 * version, total length, four counts and a checksum. Versions 0 to 6 are bare bodies whose counts
 * follow from the version, and global settings form one block of type 0xFE. The failure tests
 * damage good words and check the code that comes back: 1 for sizes, 2 for the checksum, 3 for the
 * version and 4 for the block type.
 */
#include "Panel/Engine/PatchCodec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Fills the fields with patterns that vary by index, so a shifted or swapped field shows up in a
// comparison. Flags stay 0 or 1 and bytes below 256, so packing does not change them. Main value 0
// is -8191 / 8191 = -1.0.
void FillRecords(PatchMainRecord& main, PatchSequenceRecord& sequence)
{
    for (uint32_t i = 0; i < PatchMainRecord::kNameWords; ++i)
        main.name[i] = static_cast<uint16_t>(0x4100 + i);
    for (uint32_t i = 0; i < PatchMainRecord::kFlagCount; ++i)
        main.flags[i] = static_cast<int16_t>((i * 7) % 3 == 0);
    for (uint32_t i = 0; i < PatchMainRecord::kByteCount; ++i)
        main.bytes[i] = static_cast<int16_t>(i * 9);
    for (uint32_t i = 0; i < PatchMainRecord::kValueCount; ++i)
        main.values[i] = static_cast<float>(static_cast<int32_t>(i * 397) - 8191) / 8191.0f;
    for (uint32_t i = 0; i < PatchSequenceRecord::kFlagCount; ++i)
        sequence.flags[i] = static_cast<int16_t>(i % 5 == 1);
    for (uint32_t i = 0; i < PatchSequenceRecord::kByteCount; ++i)
        sequence.bytes[i] = static_cast<int16_t>(255 - i);
    for (uint32_t i = 0; i < PatchSequenceRecord::kValueCount; ++i)
        sequence.values[i] = static_cast<float>(static_cast<int32_t>(i * 191) - 8000) / 8191.0f;
}

// Encodes into a buffer larger than needed and cuts it to the reported count, so the size of the
// result is the encoded length.
std::vector<uint16_t> Encode(const PatchMainRecord& main, const PatchSequenceRecord& sequence)
{
    std::vector<uint16_t> words(1000, 0);
    uint16_t count = 0;
    EXPECT_EQ(EncodeSysexPatch(main, sequence, words.data(), count, 1000), 0);
    words.resize(count);
    return words;
}

// Adds the words in [first, end) and keeps the low 16 bits. It is worked out here, apart from the
// codec, so that the codec's checksums are compared with an independent result.
uint16_t Sum(const std::vector<uint16_t>& w, uint32_t first, uint32_t end)
{
    uint32_t s = 0;
    for (uint32_t i = first; i < end; ++i)
        s += w[i];
    return static_cast<uint16_t>(s);
}

TEST(PatchCodec, Version7LayoutWordForWord)
{
    PatchMainRecord main;
    PatchSequenceRecord sequence;
    FillRecords(main, sequence);
    const std::vector<uint16_t> w = Encode(main, sequence);
    // The main block has 7 header words, 12 for the name, 6 for 85 flags, 14 for 28 bytes and 43
    // values, 82 in all. The sequence block has 7 header words, 24 for 384 flags, 122 for 244
    // bytes and 83 values, 236 in all.
    ASSERT_EQ(w.size(), 318u);
    EXPECT_EQ((std::vector<uint16_t>(w.begin(), w.begin() + 6)),
              (std::vector<uint16_t>{0xEF07, 0x0052, 0x000C, 0x0055, 0x001C, 0x002B}));
    // The checksum covers the body only; the seven header words stay out of the sum.
    EXPECT_EQ(w[6], Sum(w, 7, 82));
    EXPECT_EQ((std::vector<uint16_t>(w.begin() + 82, w.begin() + 88)),
              (std::vector<uint16_t>{0xEE07, 0x00EC, 0x0000, 0x0180, 0x00F4, 0x0053}));
    EXPECT_EQ(w[88], Sum(w, 89, 318));
    EXPECT_EQ(w[7], 0x4100);
    // The values start at 7 + 12 + 6 + 14 = 39, and the first one, -1.0, scales by 8191 to -8191.
    EXPECT_EQ(w[39], static_cast<uint16_t>(-8191));
}

TEST(PatchCodec, CapacityChecks)
{
    PatchMainRecord main;
    PatchSequenceRecord sequence;
    std::vector<uint16_t> words(318, 0xAAAA);
    uint16_t count = 0;
    // 81 words cannot hold the 82-word main block, so nothing is written.
    EXPECT_EQ(EncodeSysexPatch(main, sequence, words.data(), count, 81), 1);
    EXPECT_EQ(words[0], 0xAAAA);
    // With 317 words the main block fits and is already written when the sequence block turns out
    // not to. After a failed call the buffer may therefore have changed.
    EXPECT_EQ(EncodeSysexPatch(main, sequence, words.data(), count, 317), 1);
    EXPECT_EQ(words[0], 0xEF07);
    EXPECT_EQ(words[82], 0xAAAA);
    EXPECT_EQ(EncodeSysexPatch(main, sequence, words.data(), count, 318), 0);
    EXPECT_EQ(count, 318);
}

TEST(PatchCodec, Version7RoundTrip)
{
    PatchMainRecord main;
    PatchSequenceRecord sequence;
    FillRecords(main, sequence);
    main.bytes[3] = 0x1FF; // only the low 8 bits travel
    const std::vector<uint16_t> w = Encode(main, sequence);
    PatchMainRecord main2;
    PatchSequenceRecord sequence2;
    ASSERT_EQ(DecodeSysexPatch(7, w.data(), static_cast<uint16_t>(w.size()), main2, sequence2), 0);
    main.bytes[3] = 0xFF;
    EXPECT_EQ(std::memcmp(main.name, main2.name, sizeof main.name), 0);
    EXPECT_EQ(std::memcmp(main.flags, main2.flags, sizeof main.flags), 0);
    EXPECT_EQ(std::memcmp(main.bytes, main2.bytes, sizeof main.bytes), 0);
    // Values are compared as words because encoding reduces a float to a 16-bit step, so the
    // floats need not match bit for bit.
    for (uint32_t i = 0; i < PatchMainRecord::kValueCount; ++i)
        EXPECT_EQ(PatchCodec::PatchValueToWord(main2.values[i]), PatchCodec::PatchValueToWord(main.values[i]));
    EXPECT_EQ(std::memcmp(sequence.flags, sequence2.flags, sizeof sequence.flags), 0);
    EXPECT_EQ(std::memcmp(sequence.bytes, sequence2.bytes, sizeof sequence.bytes), 0);
    for (uint32_t i = 0; i < PatchSequenceRecord::kValueCount; ++i)
        EXPECT_EQ(PatchCodec::PatchValueToWord(sequence2.values[i]), PatchCodec::PatchValueToWord(sequence.values[i]));
}

TEST(PatchCodec, EveryWordDecodesAndEncodesToItself)
{
    for (uint32_t w = 0; w < 65536; ++w)
        ASSERT_EQ(PatchCodec::PatchValueToWord(PatchCodec::WordToPatchValue(static_cast<uint16_t>(w))), w) << w;
}

TEST(PatchCodec, Packers)
{
    int16_t flags[85]{};
    // Flags pack 16 to a word from bit 0 up, so 85 flags need 6 words, and flags 80 to 84 fill
    // bits 0 to 4 of word 5, which gives 0x1F.
    for (uint32_t j = 80; j < 85; ++j)
        flags[j] = 1;
    flags[0] = 3; // only bit 0 counts
    uint16_t words[8]{};
    EXPECT_EQ(PackPatchFlags(words, flags, 85), 6);
    EXPECT_EQ(words[0], 0x0001);
    EXPECT_EQ(words[5], 0x001F);
    const int16_t bytes[] = {0x12, 0x34, 0x56};
    // The first byte of a pair is the high half, and an odd last byte leaves the low half 0, as in
    // 0x5600.
    EXPECT_EQ(PackPatchBytePairs(words, bytes, 3), 2);
    EXPECT_EQ(words[0], 0x1234);
    EXPECT_EQ(words[1], 0x5600);
    int16_t out[3]{};
    // There is room for 2 bytes but 3 in the data: the third is dropped, yet the result is still
    // the 2 words that the data takes up.
    EXPECT_EQ(UnpackPatchBytePairs(out, 2, words, 3), 2);
    EXPECT_EQ(out[0], 0x12);
    EXPECT_EQ(out[1], 0x34);
    EXPECT_EQ(out[2], 0);
    EXPECT_EQ(UnpackPatchFlags(out, 3, words, 0), 0);
    EXPECT_EQ(UnpackPatchFlags(out, 3, words, 17), 2);
    const uint16_t full[] = {0xFFFF, 0xFFFF, 0x0002};
    // 0xFFFF + 0xFFFF + 2 is 0x20000, whose low 16 bits are 0.
    EXPECT_EQ(SumPatchWords(full, 3), 0);
}

TEST(PatchCodec, RecordSizes)
{
    const uint16_t expected[] = {18, 20, 22, 22, 23, 24, 24};
    for (int32_t v = 0; v < 7; ++v)
        EXPECT_EQ(GetPatchRecordSize(v), expected[v]);
    EXPECT_EQ(GetPatchRecordSize(7), 0);
    EXPECT_EQ(GetPatchRecordSize(-1), 0);
}

// One way to spoil a good version 7 dump, in place or by shortening it, and the code the decoder
// must answer with.
struct FailureCase {
    const char* name;
    void (*damage)(std::vector<uint16_t>&);
    int32_t expected;
};

TEST(PatchCodec, Version7Failures)
{
    // Header words lie outside the checksum, so a changed type, version, total or count gives its
    // own code and not 2. The sequence header starts at word 82, right after the main block. A
    // total below 7 could not even hold a header.
    const FailureCase cases[] = {
        {"body word changed", [](std::vector<uint16_t>& w) { w[40] ^= 1; }, 2},
        {"main type 0xEE", [](std::vector<uint16_t>& w) { w[0] = 0xEE07; }, 4},
        {"main version 8", [](std::vector<uint16_t>& w) { w[0] = 0xEF08; }, 3},
        {"sequence version 2", [](std::vector<uint16_t>& w) { w[82] = 0xEE02; }, 3},
        {"sequence type 0xEF", [](std::vector<uint16_t>& w) { w[82] = 0xEF07; }, 4},
        {"sequence checksum", [](std::vector<uint16_t>& w) { w[300] ^= 0x100; }, 2},
        {"short by one word", [](std::vector<uint16_t>& w) { w.pop_back(); }, 1},
        {"six words", [](std::vector<uint16_t>& w) { w.resize(6); }, 1},
        {"main total 0", [](std::vector<uint16_t>& w) { w[1] = 0; }, 1},
        {"main total 6", [](std::vector<uint16_t>& w) { w[1] = 6; }, 1},
        {"main total 65535", [](std::vector<uint16_t>& w) { w[1] = 65535; }, 1},
        {"sequence total 0", [](std::vector<uint16_t>& w) { w[83] = 0; }, 1},
        {"sequence total 65535", [](std::vector<uint16_t>& w) { w[83] = 65535; }, 1},
        {"counts beyond the total", [](std::vector<uint16_t>& w) { w[5] = 200; }, 1},
        {"sequence header past the end", [](std::vector<uint16_t>& w) { w.resize(85); }, 1},
    };
    PatchMainRecord main;
    PatchSequenceRecord sequence;
    FillRecords(main, sequence);
    for (const FailureCase& c : cases) {
        std::vector<uint16_t> w = Encode(main, sequence);
        c.damage(w);
        PatchMainRecord m;
        PatchSequenceRecord s;
        // Decoded flags are 0 or 1, so a 7 that is still there proves that the sequence record was
        // not written.
        s.flags[0] = 7;
        EXPECT_EQ(DecodeSysexPatch(7, w.data(), static_cast<uint16_t>(w.size()), m, s), c.expected) << c.name;
        EXPECT_EQ(s.flags[0], 7) << c.name; // nothing written into a record that failed
    }
}

// Legacy data: the two bodies back to back, counts supplied by version.
std::vector<uint16_t> LegacyWords(uint32_t count)
{
    std::vector<uint16_t> w(count);
    for (uint32_t i = 0; i < count; ++i)
        w[i] = static_cast<uint16_t>(i * 31 + 1);
    return w;
}

TEST(PatchCodec, LegacyVersionsDecode)
{
    const struct {
        int32_t version;
        uint32_t words, mainFlags, mainBytes, mainValues;
    } cases[] = {{0, 60, 17, 18, 37}, {1, 63, 17, 20, 39}, {2, 68, 81, 22, 39}, {3, 293, 81, 22, 41},
                 {4, 300, 83, 23, 41}, {5, 301, 83, 24, 42}, {6, 301, 84, 24, 42}};
    for (const auto& c : cases) {
        std::vector<uint16_t> w = LegacyWords(c.words);
        PatchMainRecord m;
        PatchSequenceRecord s;
        s.flags[5] = 9;
        ASSERT_EQ(DecodeSysexPatch(c.version, w.data(), static_cast<uint16_t>(c.words), m, s), 0) << c.version;
        EXPECT_EQ(m.name[0], w[0]);
        EXPECT_EQ(m.name[11], w[11]);
        // Name, flags, bytes and values follow each other without a header. In version 0, 17 flags
        // take 2 words, so the bytes start at 14; 18 bytes take 9 words, so the values start at
        // 23; and 37 values end at word 59, the last of 60.
        const uint32_t bytesAt = 12 + (c.mainFlags + 15) / 16;
        EXPECT_EQ(m.bytes[0], w[bytesAt] >> 8) << c.version;
        const uint32_t valuesAt = bytesAt + (c.mainBytes + 1) / 2;
        EXPECT_EQ(m.values[c.mainValues - 1], PatchCodec::WordToPatchValue(w[valuesAt + c.mainValues - 1]));
        // Versions up to 2 have no sequence body and leave that record alone; the later ones
        // overwrite the 9 with 0 or 1.
        EXPECT_EQ(s.flags[5] == 9, c.version <= 2) << c.version;
        EXPECT_EQ(DecodeSysexPatch(c.version, w.data(), static_cast<uint16_t>(c.words - 1), m, s), 1);
    }
}

TEST(PatchCodec, LegacyCorrections)
{
    // Main byte 20 was stored inverted before version 7.
    std::vector<uint16_t> w = LegacyWords(301);
    // After 12 name words and 6 flag words, byte 20 is the high half of the eleventh byte word, so
    // 0x0300 stores a 3 there.
    const uint32_t byte20Word = 12 + 6 + 10;
    w[byte20Word] = 0x0300;
    PatchMainRecord m;
    PatchSequenceRecord s;
    ASSERT_EQ(DecodeSysexPatch(5, w.data(), 301, m, s), 0);
    EXPECT_EQ(m.bytes[20], 12);

    // Version 3 has 81 sequence values; the last two come from sequence bytes 1 and 2.
    std::vector<uint16_t> v3 = LegacyWords(293);
    // The main body takes 12 + 6 + 11 + 41 = 70 words, and the sequence flags the next 20.
    const uint32_t seqBytesAt = 70 + 20;
    v3[seqBytesAt] = 0x0032; // byte 0, byte 1 = 50
    v3[seqBytesAt + 1] = 0x6400; // byte 2 = 100
    ASSERT_EQ(DecodeSysexPatch(3, v3.data(), 293, m, s), 0);
    // The 81 stored values fill indexes 0 to 80. The two bytes count as hundredths: 50 gives 0.5
    // and 100 gives 1.0.
    EXPECT_FLOAT_EQ(s.values[81], 0.5f);
    EXPECT_FLOAT_EQ(s.values[82], 1.0f);
}

// Builds a complete block of 7 header words, 1 flag word, 7 byte words and 2 values, 17 in all.
std::vector<uint16_t> GlobalsBlock(uint8_t version)
{
    std::vector<uint16_t> w = {static_cast<uint16_t>(0xFE00 | version), 0, 0, 15, 14, 2, 0};
    w.push_back(0x4005);            // flags 0, 2, 14
    for (uint32_t i = 0; i < 7; ++i) // bytes
        w.push_back(static_cast<uint16_t>((2 * i) << 8 | (2 * i + 1)));
    w.push_back(8191);
    w.push_back(static_cast<uint16_t>(-8191));
    // The total and the checksum go in last because both depend on the finished body.
    w[1] = static_cast<uint16_t>(w.size());
    w[6] = Sum(w, 7, static_cast<uint32_t>(w.size()));
    return w;
}

TEST(PatchCodec, GlobalSettingsBlock)
{
    for (uint8_t version : {2, 3, 4}) {
        const std::vector<uint16_t> w = GlobalsBlock(version);
        GlobalSettingsRecord g;
        ASSERT_EQ(DecodePatchBlockFE(w.data(), static_cast<uint16_t>(w.size()), g), 0) << int(version);
        EXPECT_EQ(g.flags[0], 1);
        EXPECT_EQ(g.flags[1], 0);
        EXPECT_EQ(g.flags[14], 1);
        EXPECT_EQ(g.bytes[13], 13);
        // Version 2 leaves both values at 0 although the block carries them; versions 3 and 4 read
        // 8191 and -8191 as 1.0 and -1.0.
        EXPECT_FLOAT_EQ(g.values[0], version == 2 ? 0.0f : 1.0f);
        EXPECT_FLOAT_EQ(g.values[1], version == 2 ? 0.0f : -1.0f);
    }
    GlobalSettingsRecord g;
    std::vector<uint16_t> w = GlobalsBlock(1);
    EXPECT_EQ(DecodePatchBlockFE(w.data(), static_cast<uint16_t>(w.size()), g), 3);
    w = GlobalsBlock(5);
    EXPECT_EQ(DecodePatchBlockFE(w.data(), static_cast<uint16_t>(w.size()), g), 3);
    w = GlobalsBlock(3);
    w[0] = 0xEF03;
    EXPECT_EQ(DecodePatchBlockFE(w.data(), static_cast<uint16_t>(w.size()), g), 4);
    w = GlobalsBlock(3);
    w[8] ^= 1;
    EXPECT_EQ(DecodePatchBlockFE(w.data(), static_cast<uint16_t>(w.size()), g), 2);
    w = GlobalsBlock(3);
    EXPECT_EQ(DecodePatchBlockFE(w.data(), static_cast<uint16_t>(w.size() - 1), g), 1);
    EXPECT_EQ(DecodePatchBlockFE(w.data(), 6, g), 1);
    // 0 and 6 are too small for the 7-word header, and 65535 runs past the data.
    for (uint16_t total : {0, 6, 65535}) {
        w = GlobalsBlock(3);
        w[1] = total;
        EXPECT_EQ(DecodePatchBlockFE(w.data(), static_cast<uint16_t>(w.size()), g), 1) << total;
    }
}

} // namespace
