#pragma once

#include "SimRecords.h"

#include <cstdint>
#include <span>
#include <vector>

// Patch and global-settings data as checksummed blocks of 16-bit words: a seven-word header (type and
// format version, total words, name words, flag count, byte count, value count, body checksum), then the
// name words, the flags sixteen to a word, the bytes two to a word (high byte first) and one word per value.
namespace BrevandelSim::Codec {

enum class Status { Ok = 0, TooShort = 1, BadChecksum = 2, BadVersion = 3, WrongType = 4 };

constexpr uint8_t kMainBlock = 0xEF;
constexpr uint8_t kSequenceBlock = 0xEE;
constexpr uint8_t kGlobalBlock = 0xFE;
constexpr size_t kHeaderWords = 7;
constexpr uint8_t kPatchVersion = 7;
constexpr uint8_t kOldestGlobalVersion = 2;
constexpr uint8_t kNewestGlobalVersion = 4;

struct BlockContents
{
    std::span<const uint16_t> name;
    std::span<const int16_t> flags;
    std::span<const int16_t> bytes;
    std::span<const int16_t> values;
};

uint16_t Checksum(std::span<const uint16_t> words);
void AppendBlock(std::vector<uint16_t>& out, uint8_t type, uint8_t version, const BlockContents& contents);

// 318 words: the main block (82) and the sequence block (236).
std::vector<uint16_t> EncodePatch(const SimPreset& preset);
// Takes format-7 blocks only, the one format the instrument speaks; `out` is untouched on failure.
Status DecodePatch(std::span<const uint16_t> words, SimPreset& out);

// One block of 17 words; versions 2 to 4 share one layout.
std::vector<uint16_t> EncodeGlobals(const SimGlobalRecord& globals, uint8_t version);
Status DecodeGlobals(std::span<const uint16_t> words, SimGlobalRecord& out);

} // namespace BrevandelSim::Codec
