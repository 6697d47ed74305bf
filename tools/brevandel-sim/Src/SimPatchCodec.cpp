/*
 * Packs patch and global records into checksummed word blocks and unpacks them again. Encoding
 * appends the body behind a blank header and fills the header in once the sizes are known.
 * Decoding validates a block completely before it copies anything, which lets the small readers
 * index the body without checks of their own. A patch is two blocks back to back, and the first
 * block's total tells where the second begins.
 */
#include "SimPatchCodec.h"

#include <algorithm>

namespace BrevandelSim::Codec {

namespace {

// Word offsets within the header; their order is the stored format.
enum HeaderField { kTypeWord, kTotal, kNameCount, kFlagCount, kByteCount, kValueCount, kChecksum };

struct BlockTargets
{
    std::span<uint16_t> name;
    std::span<int16_t> flags;
    std::span<int16_t> bytes;
    std::span<int16_t> values;
};

struct VersionRange
{
    uint8_t oldest;
    uint8_t newest;
};

// Rounds up to whole words: the 85 main flags need (85 + 15) / 16 = 6, the 84 bits of five words
// and a bit more not being enough room in 5.
size_t WordsForFlags(size_t count) { return (count + 15) / 16; }
size_t WordsForBytes(size_t count) { return (count + 1) / 2; }

// The first flag of a group lands in bit 0, and only the lowest bit of a value counts: flags 1, 0,
// 1 give the word 5.
void AppendFlags(std::vector<uint16_t>& out, std::span<const int16_t> flags)
{
    for (size_t first = 0; first < flags.size(); first += 16) {
        uint16_t word = 0;
        for (size_t j = 0; j < 16 && first + j < flags.size(); ++j)
            if (flags[first + j] & 1)
                word |= static_cast<uint16_t>(1u << j);
        out.push_back(word);
    }
}

void AppendBytePairs(std::vector<uint16_t>& out, std::span<const int16_t> bytes)
{
    for (size_t i = 0; i < bytes.size(); i += 2) {
        // An odd count leaves the last low byte zero.
        const uint16_t second = i + 1 < bytes.size() ? (bytes[i + 1] & 0xFF) : 0;
        out.push_back(static_cast<uint16_t>(((bytes[i] & 0xFF) << 8) | second));
    }
}

// Each reader consumes the words its count needs and keeps what fits; a shorter count leaves the rest.
size_t ReadFlags(std::span<const uint16_t> body, size_t count, std::span<int16_t> out)
{
    for (size_t i = 0; i < std::min(count, out.size()); ++i)
        out[i] = static_cast<int16_t>((body[i / 16] >> (i % 16)) & 1);
    return WordsForFlags(count);
}

// Bytes come back as 0 to 255, without sign: a stored -1 was written as 0xFF and reads as 255. The
// return value covers the full count, even where `out` was shorter, so the next section is found
// correctly.
size_t ReadBytePairs(std::span<const uint16_t> body, size_t count, std::span<int16_t> out)
{
    for (size_t i = 0; i < std::min(count, out.size()); ++i)
        out[i] = static_cast<int16_t>(i % 2 == 0 ? body[i / 2] >> 8 : body[i / 2] & 0xFF);
    return WordsForBytes(count);
}

size_t ReadValues(std::span<const uint16_t> body, size_t count, std::span<int16_t> out)
{
    // The cast restores negative values: 0xFFFF becomes -1.
    for (size_t i = 0; i < std::min(count, out.size()); ++i)
        out[i] = static_cast<int16_t>(body[i]);
    return count;
}

// The order matters: the size is known before header fields are read, and the version is judged
// before the lengths. Words beyond the block's total are allowed, since another block may follow.
Status CheckBlock(std::span<const uint16_t> words, uint8_t type, VersionRange versions)
{
    if (words.size() < kHeaderWords)
        return Status::TooShort;
    if ((words[kTypeWord] >> 8) != type)
        return Status::WrongType;
    const uint8_t version = words[kTypeWord] & 0xFF;
    if (version < versions.oldest || version > versions.newest)
        return Status::BadVersion;
    const size_t total = words[kTotal];
    // A total below the header length would make the subtractions below wrap around to huge sizes.
    if (total < kHeaderWords || total > words.size())
        return Status::TooShort;
    const size_t bodyNeeded = words[kNameCount] + WordsForFlags(words[kFlagCount])
        + WordsForBytes(words[kByteCount]) + words[kValueCount];
    // A body longer than its counts require is accepted; the surplus words still enter the
    // checksum.
    if (bodyNeeded > total - kHeaderWords)
        return Status::TooShort;
    if (Checksum(words.subspan(kHeaderWords, total - kHeaderWords)) != words[kChecksum])
        return Status::BadChecksum;
    return Status::Ok;
}

// Checks everything before it writes, so a rejected block leaves the targets as they were.
Status ReadBlock(std::span<const uint16_t> words, uint8_t type, VersionRange versions, const BlockTargets& out)
{
    if (Status status = CheckBlock(words, type, versions); status != Status::Ok)
        return status;
    std::span<const uint16_t> body = words.subspan(kHeaderWords, words[kTotal] - kHeaderWords);
    const size_t nameCount = words[kNameCount];
    // Copies what fits but skips the full nameCount afterwards, so an empty name target still
    // leaves the flags aligned.
    std::copy_n(body.begin(), std::min(nameCount, out.name.size()), out.name.begin());
    body = body.subspan(nameCount);
    body = body.subspan(ReadFlags(body, words[kFlagCount], out.flags));
    body = body.subspan(ReadBytePairs(body, words[kByteCount], out.bytes));
    ReadValues(body, words[kValueCount], out.values);
    return Status::Ok;
}

} // namespace

uint16_t Checksum(std::span<const uint16_t> words)
{
    // The sum is kept modulo 65536 by the final cast.
    uint32_t sum = 0;
    for (uint16_t word : words)
        sum += word;
    return static_cast<uint16_t>(sum);
}

void AppendBlock(std::vector<uint16_t>& out, uint8_t type, uint8_t version, const BlockContents& contents)
{
    const size_t start = out.size();
    // Holds the header's place, as the total and checksum depend on the body.
    out.resize(start + kHeaderWords, 0);
    out.insert(out.end(), contents.name.begin(), contents.name.end());
    AppendFlags(out, contents.flags);
    AppendBytePairs(out, contents.bytes);
    for (int16_t value : contents.values)
        out.push_back(static_cast<uint16_t>(value));
    const size_t total = out.size() - start;
    // Taken only after the last append, because growing the vector may move its storage.
    uint16_t* header = out.data() + start;
    header[kTypeWord] = static_cast<uint16_t>((type << 8) | version);
    header[kTotal] = static_cast<uint16_t>(total);
    header[kNameCount] = static_cast<uint16_t>(contents.name.size());
    header[kFlagCount] = static_cast<uint16_t>(contents.flags.size());
    header[kByteCount] = static_cast<uint16_t>(contents.bytes.size());
    header[kValueCount] = static_cast<uint16_t>(contents.values.size());
    // Runs to the end of `out`, which is right only while this block is the last one in it.
    header[kChecksum] = Checksum(std::span<const uint16_t>(out).subspan(start + kHeaderWords));
}

std::vector<uint16_t> EncodePatch(const SimPreset& preset)
{
    std::vector<uint16_t> words;
    // 82 main words plus 236 sequence words.
    words.reserve(318);
    AppendBlock(words, kMainBlock, kPatchVersion,
                { preset.main.name, preset.main.flags, preset.main.bytes, preset.main.values });
    AppendBlock(words, kSequenceBlock, kPatchVersion,
                { {}, preset.sequence.flags, preset.sequence.bytes, preset.sequence.values });
    return words;
}

Status DecodePatch(std::span<const uint16_t> words, SimPreset& out)
{
    constexpr VersionRange kOnlyVersion7 { kPatchVersion, kPatchVersion };
    if (Status status = CheckBlock(words, kMainBlock, kOnlyVersion7); status != Status::Ok)
        return status;
    // The check above has shown that the total lies within `words`, so this cut cannot overrun.
    std::span<const uint16_t> sequenceWords = words.subspan(words[kTotal]);
    if (Status status = CheckBlock(sequenceWords, kSequenceBlock, kOnlyVersion7); status != Status::Ok)
        return status;
    // Starting from `out` keeps the old values of fields that a shorter block does not carry;
    // working on a copy delays the change until both blocks are read.
    SimPreset decoded = out;
    // The results can be ignored here because both blocks have already passed the same check.
    ReadBlock(words, kMainBlock, kOnlyVersion7,
              { decoded.main.name, decoded.main.flags, decoded.main.bytes, decoded.main.values });
    ReadBlock(sequenceWords, kSequenceBlock, kOnlyVersion7,
              { {}, decoded.sequence.flags, decoded.sequence.bytes, decoded.sequence.values });
    out = decoded;
    return Status::Ok;
}

std::vector<uint16_t> EncodeGlobals(const SimGlobalRecord& globals, uint8_t version)
{
    std::vector<uint16_t> words;
    AppendBlock(words, kGlobalBlock, version, { {}, globals.flags, globals.bytes, globals.values });
    return words;
}

Status DecodeGlobals(std::span<const uint16_t> words, SimGlobalRecord& out)
{
    // All accepted versions are read alike, and the version found is not reported to the caller.
    return ReadBlock(words, kGlobalBlock, { kOldestGlobalVersion, kNewestGlobalVersion },
                     { {}, out.flags, out.bytes, out.values });
}

} // namespace BrevandelSim::Codec
