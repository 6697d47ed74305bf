/*
 * Packs a main and a sequence record into checksummed blocks of 16-bit words and unpacks them
 * again, and also decodes a settings block. A body holds the name where there is one, then flags
 * sixteen to a word, bytes two to a word and values one to a word. Encoding writes the body before
 * the header, because the header carries the body's sum. Decoding tests type, version, lengths and
 * checksum before it touches the record. Headerless legacy patches are given constructed headers
 * so that they run through the same block decoders.
 */
#include "Panel/Engine/PatchCodec.h"

#include <algorithm>
#include <cmath>

using namespace PatchCodec;

namespace {

constexpr uint32_t kFlagsPerWord = 16;
constexpr uint32_t kInvertedMainByte = 20;
constexpr int16_t kInvertedMainByteBase = 15;
constexpr uint32_t kLegacyVersionCount = 7;

// Counts of fields, not of words, in rows indexed by the legacy version. A sequenceFlags of 0
// marks a version without a sequence part, as in versions 0 to 2.
struct LegacyLayout {
    uint16_t mainFlags, mainBytes, mainValues, sequenceFlags, sequenceBytes, sequenceValues;
};
constexpr LegacyLayout kLegacyLayouts[kLegacyVersionCount] = {
    {17, 18, 37, 0, 0, 0},       {17, 20, 39, 0, 0, 0},       {81, 22, 39, 0, 0, 0},
    {81, 22, 41, 320, 243, 81},  {83, 23, 41, 384, 243, 83},  {83, 24, 42, 384, 243, 83},
    {84, 24, 42, 384, 244, 83},
};

// Rounds up to whole words: 17 flags take 2 words, and in BytePairWords 243 bytes take 122.
uint32_t FlagWords(uint32_t count) { return (count + kFlagsPerWord - 1) / kFlagsPerWord; }
uint32_t BytePairWords(uint32_t count) { return (count + 1) / 2; }
uint8_t BlockType(const PatchBlockHeader& h) { return static_cast<uint8_t>(h.typeAndVersion >> 8); }
uint8_t BlockVersion(const PatchBlockHeader& h) { return static_cast<uint8_t>(h.typeAndVersion & 0xFF); }

PatchBlockHeader ReadHeader(const uint16_t* w) { return {w[0], w[1], w[2], w[3], w[4], w[5], w[6]}; }

void WriteHeader(uint16_t* w, const PatchBlockHeader& h)
{
    const uint16_t fields[kHeaderWords] = {h.typeAndVersion, h.totalWords, h.nameWords, h.flagCount,
                                           h.byteCount, h.valueCount, h.checksum};
    std::copy(fields, fields + kHeaderWords, w);
}

// Only the main block counts its name; for the other blocks nameWords is ignored.
uint32_t ContentWords(const PatchBlockHeader& h, bool withName)
{
    return (withName ? h.nameWords : 0u) + FlagWords(h.flagCount) + BytePairWords(h.byteCount) + h.valueCount;
}

// The length and checksum tests every block shares, in the order a failure is reported. A total
// below the header's own size is refused rather than wrapped, and a header whose counts need more
// words than its total is refused, so no field is read past the block.
int32_t CheckBlockBody(const PatchBlockHeader& h, const uint16_t* body, uint32_t available, bool withName)
{
    if (h.totalWords < kHeaderWords)
        return kTooFewWords;
    // The subtraction cannot wrap after the test above. A body longer than its fields need is
    // accepted, and its surplus words still enter the checksum.
    const uint32_t bodyWords = h.totalWords - kHeaderWords;
    if (available < bodyWords || ContentWords(h, withName) > bodyWords)
        return kTooFewWords;
    if (SumPatchWords(body, bodyWords) != h.checksum)
        return kChecksumMismatch;
    return kDecoded;
}

// Each unpacker returns the words that the header's count takes up, not the number of fields it
// stored, so a block with more fields than the record still leaves the next group aligned. With 17
// flags the bytes start 2 words on. Fields the block lacks keep what the record held.
template <class Record>
void UnpackFields(Record& record, const PatchBlockHeader& h, const uint16_t* words)
{
    words += UnpackPatchFlags(record.flags, Record::kFlagCount, words, h.flagCount);
    words += UnpackPatchBytePairs(record.bytes, Record::kByteCount, words, h.byteCount);
    PatchWordsToFloats(record.values, Record::kValueCount, words, h.valueCount);
}

uint32_t WriteValues(uint16_t* output, const float* values, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
        output[i] = PatchValueToWord(values[i]);
    return count;
}

template <class Record>
uint32_t WriteBlockBody(uint16_t* body, const Record& record)
{
    uint32_t at = PackPatchFlags(body, record.flags, Record::kFlagCount);
    at += PackPatchBytePairs(body + at, record.bytes, Record::kByteCount);
    return at + WriteValues(body + at, record.values, Record::kValueCount);
}

// The header's total is the constant kMainBlockWords, so it must equal 7 plus the words really
// written. A change to the record's field counts needs the constant changed with it, or the
// decoder sums a different stretch of words than the encoder did.
uint32_t EncodeMainBlock(const PatchMainRecord& main, uint16_t* out)
{
    uint16_t* body = out + kHeaderWords;
    std::copy(main.name, main.name + PatchMainRecord::kNameWords, body);
    const uint32_t bodyWords = PatchMainRecord::kNameWords + WriteBlockBody(body + PatchMainRecord::kNameWords, main);
    WriteHeader(out, {static_cast<uint16_t>(kMainBlockType << 8 | kEncodedVersion), kMainBlockWords,
                      PatchMainRecord::kNameWords, PatchMainRecord::kFlagCount, PatchMainRecord::kByteCount,
                      PatchMainRecord::kValueCount, SumPatchWords(body, bodyWords)});
    return kHeaderWords + bodyWords;
}

uint32_t EncodeSequenceBlock(const PatchSequenceRecord& sequence, uint16_t* out)
{
    uint16_t* body = out + kHeaderWords;
    const uint32_t bodyWords = WriteBlockBody(body, sequence);
    WriteHeader(out, {static_cast<uint16_t>(kSequenceBlockType << 8 | kEncodedVersion), kSequenceBlockWords, 0,
                      PatchSequenceRecord::kFlagCount, PatchSequenceRecord::kByteCount,
                      PatchSequenceRecord::kValueCount, SumPatchWords(body, bodyWords)});
    return kHeaderWords + bodyWords;
}

// Leaves the checksum at 0 for the caller to fill in.
PatchBlockHeader LegacyHeader(uint8_t type, int32_t version, uint16_t names, uint16_t flags, uint16_t bytes,
                              uint16_t values)
{
    PatchBlockHeader h{static_cast<uint16_t>(type << 8 | version), 0, names, flags, bytes, values, 0};
    h.totalWords = static_cast<uint16_t>(kHeaderWords + ContentWords(h, true));
    return h;
}

// The version indexes the table directly, so it must be 0 to 6; DecodeSysexPatch sees to that.
int32_t DecodeLegacyPatch(int32_t version, const uint16_t* words, uint16_t count, PatchMainRecord& main,
                          PatchSequenceRecord& sequence)
{
    const LegacyLayout& layout = kLegacyLayouts[version];
    PatchBlockHeader mainHeader = LegacyHeader(kMainBlockType, version, PatchMainRecord::kNameWords,
                                               layout.mainFlags, layout.mainBytes, layout.mainValues);
    PatchBlockHeader seqHeader = LegacyHeader(kSequenceBlockType, version, 0, layout.sequenceFlags,
                                              layout.sequenceBytes, layout.sequenceValues);
    const bool hasSequence = layout.sequenceFlags != 0;
    const uint32_t mainBody = mainHeader.totalWords - kHeaderWords;
    const uint32_t seqBody = hasSequence ? seqHeader.totalWords - kHeaderWords : 0;
    // Tested before the sums below, which read every word of both parts.
    if (mainBody + seqBody > count)
        return kTooFewWords;
    // Legacy data has no stored sum, so the sum of the words themselves is used and the block
    // decoder's comparison matches.
    mainHeader.checksum = SumPatchWords(words, mainBody);
    seqHeader.checksum = SumPatchWords(words + mainBody, seqBody);
    uint16_t raw[kHeaderWords];
    WriteHeader(raw, mainHeader);
    const int32_t result = DecodePatchBlockEF(words, count, raw, main);
    if (result != kDecoded || !hasSequence)
        return result;
    WriteHeader(raw, seqHeader);
    return DecodePatchBlockEE(words + mainBody, count - mainBody, raw, sequence);
}

int32_t DecodeBlockPatch(const uint16_t* words, uint16_t count, PatchMainRecord& main, PatchSequenceRecord& sequence)
{
    if (count < kHeaderWords)
        return kTooFewWords;
    const int32_t result = DecodePatchBlockEF(words + kHeaderWords, count - kHeaderWords, words, main);
    if (result != kDecoded)
        return result;
    // Word 1 is the main block's total, already checked against count by the main decoder. With 82
    // there, the sequence header starts at word 82 and its body at word 89. The test below also
    // keeps the later subtraction from wrapping. The main record stays filled in when the sequence
    // part fails.
    const uint32_t sequenceStart = words[1];
    if (sequenceStart + kHeaderWords > count)
        return kTooFewWords;
    return DecodePatchBlockEE(words + sequenceStart + kHeaderWords, count - sequenceStart - kHeaderWords,
                              words + sequenceStart, sequence);
}

} // namespace

float PatchCodec::WordToPatchValue(uint16_t word) { return static_cast<float>(static_cast<int16_t>(word)) / kValueScale; }

uint16_t PatchCodec::PatchValueToWord(float value)
{
    // Truncation goes toward zero: 0.5 gives 4095.5 and then 4095.
    const float scaled = std::trunc(value * kValueScale);
    // Written as a negated less-than so that NaN is caught too. NaN and magnitudes from 2^31 up
    // give 0, because converting them to int32_t is undefined. Smaller ones keep their low 16
    // bits, so 10.0 gives 81910 and ends as 16374.
    if (!(std::fabs(scaled) < 2147483648.0f))
        return 0;
    return static_cast<uint16_t>(static_cast<int32_t>(scaled));
}

// The first flag goes to the lowest bit, and only bit 0 of each flag counts. Flags 1, 0, 1 make
// the word 5; unused high bits of the last word stay 0.
uint16_t PackPatchFlags(uint16_t* output, const int16_t* flags, uint16_t count)
{
    uint16_t written = 0;
    for (uint32_t first = 0; first < count; first += kFlagsPerWord) {
        uint16_t word = 0;
        const uint32_t end = std::min<uint32_t>(count, first + kFlagsPerWord);
        for (uint32_t j = first; j < end; ++j)
            word |= static_cast<uint16_t>((flags[j] & 1) << (j - first));
        output[written++] = word;
    }
    return written;
}

// The first byte of a pair takes the high half: 0x12 and 0x34 give 0x1234, and a lone last byte is
// paired with 0. Bytes keep 8 bits, so -1 comes back from UnpackPatchBytePairs as 255.
uint16_t PackPatchBytePairs(uint16_t* output, const int16_t* bytes, uint16_t count)
{
    uint16_t written = 0;
    for (uint32_t i = 0; i < count; i += 2) {
        const uint16_t second = i + 1 < count ? static_cast<uint16_t>(bytes[i + 1] & 0xFF) : 0;
        output[written++] = static_cast<uint16_t>((bytes[i] & 0xFF) << 8 | second);
    }
    return written;
}

// A sum modulo 65536: 0xFFFF and 2 give 1.
uint16_t SumPatchWords(const uint16_t* words, uint32_t count)
{
    uint32_t sum = 0;
    for (uint32_t i = 0; i < count; ++i)
        sum += words[i];
    return static_cast<uint16_t>(sum);
}

uint16_t UnpackPatchFlags(int16_t* flags, uint16_t capacity, const uint16_t* words, uint16_t count)
{
    const uint32_t stored = std::min(count, capacity);
    for (uint32_t j = 0; j < stored; ++j)
        flags[j] = static_cast<int16_t>((words[j / kFlagsPerWord] >> (j % kFlagsPerWord)) & 1);
    return static_cast<uint16_t>(FlagWords(count));
}

uint16_t UnpackPatchBytePairs(int16_t* bytes, uint16_t capacity, const uint16_t* words, uint16_t count)
{
    const uint32_t stored = std::min(count, capacity);
    for (uint32_t i = 0; i < stored; ++i)
        bytes[i] = static_cast<int16_t>(i % 2 == 0 ? words[i / 2] >> 8 : words[i / 2] & 0xFF);
    return static_cast<uint16_t>(BytePairWords(count));
}

uint16_t PatchWordsToFloats(float* values, uint16_t capacity, const uint16_t* words, uint16_t count)
{
    const uint32_t stored = std::min(count, capacity);
    for (uint32_t i = 0; i < stored; ++i)
        values[i] = WordToPatchValue(words[i]);
    return count;
}

uint16_t GetPatchRecordSize(int32_t version)
{
    if (version < 0 || version >= static_cast<int32_t>(kLegacyVersionCount))
        return 0;
    return kLegacyLayouts[version].mainBytes;
}

// Both blocks together need a capacity of 318 words. If only the main block fits, it is already in
// output when the call fails, and outputCount is not written.
int32_t EncodeSysexPatch(const PatchMainRecord& main, const PatchSequenceRecord& sequence, uint16_t* output,
                         uint16_t& outputCount, uint16_t capacity)
{
    if (capacity < kMainBlockWords)
        return kTooFewWords;
    const uint32_t mainWords = EncodeMainBlock(main, output);
    if (capacity - mainWords < kSequenceBlockWords)
        return kTooFewWords;
    outputCount = static_cast<uint16_t>(mainWords + EncodeSequenceBlock(sequence, output + mainWords));
    return kDecoded;
}

// From 7 up this version only selects the block format; the version inside each block header then
// decides how that block is read.
int32_t DecodeSysexPatch(int32_t version, const uint16_t* words, uint16_t count, PatchMainRecord& main,
                         PatchSequenceRecord& sequence)
{
    if (version < 0)
        return kVersionOutOfRange;
    if (version >= static_cast<int32_t>(kLegacyVersionCount))
        return DecodeBlockPatch(words, count, main, sequence);
    return DecodeLegacyPatch(version, words, count, main, sequence);
}

int32_t DecodePatchBlockEF(const uint16_t* body, uint32_t available, const uint16_t* header, PatchMainRecord& main)
{
    const PatchBlockHeader h = ReadHeader(header);
    if (BlockType(h) != kMainBlockType)
        return kWrongBlockType;
    if (BlockVersion(h) > kEncodedVersion)
        return kVersionOutOfRange;
    if (const int32_t result = CheckBlockBody(h, body, available, true); result != kDecoded)
        return result;
    // A longer name is cut to the record's size, but the fields still start after all of the
    // block's name words.
    std::copy(body, body + std::min<uint32_t>(h.nameWords, PatchMainRecord::kNameWords), main.name);
    UnpackFields(main, h, body + h.nameWords);
    // Blocks older than version 7 hold this byte as 15 minus its value, so a stored 3 becomes 12.
    // This has to follow the unpacking that fills the byte.
    if (BlockVersion(h) < kEncodedVersion)
        main.bytes[kInvertedMainByte] = static_cast<int16_t>(kInvertedMainByteBase - main.bytes[kInvertedMainByte]);
    return kDecoded;
}

int32_t DecodePatchBlockEE(const uint16_t* body, uint32_t available, const uint16_t* header,
                           PatchSequenceRecord& sequence)
{
    constexpr uint8_t kFirstSequenceVersion = 3;
    constexpr float kLegacyByteScale = 0.01f;
    const PatchBlockHeader h = ReadHeader(header);
    if (BlockType(h) != kSequenceBlockType)
        return kWrongBlockType;
    if (BlockVersion(h) < kFirstSequenceVersion || BlockVersion(h) > kEncodedVersion)
        return kVersionOutOfRange;
    if (const int32_t result = CheckBlockBody(h, body, available, false); result != kDecoded)
        return result;
    UnpackFields(sequence, h, body);
    // The version 3 layout has 81 values, so values 81 and 82 are derived from bytes 1 and 2
    // instead: a byte of 50 gives 0.5.
    if (BlockVersion(h) == kFirstSequenceVersion) {
        sequence.values[81] = static_cast<float>(sequence.bytes[1]) * kLegacyByteScale;
        sequence.values[82] = static_cast<float>(sequence.bytes[2]) * kLegacyByteScale;
    }
    return kDecoded;
}

int32_t DecodePatchBlockFE(const uint16_t* words, uint16_t count, GlobalSettingsRecord& globals)
{
    constexpr uint8_t kFirstVersion = 2, kLastVersion = 4;
    // ReadHeader takes seven words whatever the count, so the count is tested first.
    if (count < kHeaderWords)
        return kTooFewWords;
    const PatchBlockHeader h = ReadHeader(words);
    if (BlockType(h) != kGlobalsBlockType)
        return kWrongBlockType;
    if (BlockVersion(h) < kFirstVersion || BlockVersion(h) > kLastVersion)
        return kVersionOutOfRange;
    if (const int32_t result = CheckBlockBody(h, words + kHeaderWords, count - kHeaderWords, false);
        result != kDecoded)
        return result;
    UnpackFields(globals, h, words + kHeaderWords);
    // Version 2 settings end with every value at 0, even if the block carried some.
    if (BlockVersion(h) == kFirstVersion)
        std::fill(globals.values, globals.values + GlobalSettingsRecord::kValueCount, 0.0f);
    return kDecoded;
}
