#pragma once
// The instrument's patch data: checksummed blocks of 16-bit words (main 0xEF, sequence 0xEE,
// global settings 0xFE) and the headerless legacy formats 0 to 6. Plain functions over caller
// arrays; nothing is allocated and nothing is kept.

#include "Panel/Engine/PatchRecords.h"

#include <cstdint>

namespace PatchCodec {
enum Result : int32_t {
    kDecoded = 0,
    kTooFewWords = 1,      // also: too little room for the encoder
    kChecksumMismatch = 2,
    kVersionOutOfRange = 3,
    kWrongBlockType = 4,
};
inline constexpr uint32_t kHeaderWords = 7;
inline constexpr uint32_t kMainBlockWords = 82;
inline constexpr uint32_t kSequenceBlockWords = 236;
inline constexpr uint32_t kPatchWords = kMainBlockWords + kSequenceBlockWords;
inline constexpr uint16_t kEncodedVersion = 7;
inline constexpr uint8_t kMainBlockType = 0xEF, kSequenceBlockType = 0xEE, kGlobalsBlockType = 0xFE;
inline constexpr float kValueScale = 8191.0f;

// A value field and its word, both ways in single precision, so every word survives a decode
// and encode unchanged. Out-of-range and NaN values wrap to 16 bits like any other (NaN to 0).
float WordToPatchValue(uint16_t word);
uint16_t PatchValueToWord(float value);
} // namespace PatchCodec

struct PatchBlockHeader {
    uint16_t typeAndVersion;
    uint16_t totalWords;
    uint16_t nameWords;
    uint16_t flagCount;
    uint16_t byteCount;
    uint16_t valueCount;
    uint16_t checksum;
};

int32_t EncodeSysexPatch(const PatchMainRecord& main, const PatchSequenceRecord& sequence, uint16_t* output,
                         uint16_t& outputCount, uint16_t capacity);
int32_t DecodeSysexPatch(int32_t version, const uint16_t* words, uint16_t count, PatchMainRecord& main,
                         PatchSequenceRecord& sequence);
int32_t DecodePatchBlockEF(const uint16_t* body, uint32_t available, const uint16_t* header, PatchMainRecord& main);
int32_t DecodePatchBlockEE(const uint16_t* body, uint32_t available, const uint16_t* header,
                           PatchSequenceRecord& sequence);
int32_t DecodePatchBlockFE(const uint16_t* words, uint16_t count, GlobalSettingsRecord& globals);

uint16_t PackPatchFlags(uint16_t* output, const int16_t* flags, uint16_t count);
uint16_t PackPatchBytePairs(uint16_t* output, const int16_t* bytes, uint16_t count);
uint16_t SumPatchWords(const uint16_t* words, uint32_t count);
uint16_t UnpackPatchFlags(int16_t* flags, uint16_t capacity, const uint16_t* words, uint16_t count);
uint16_t UnpackPatchBytePairs(int16_t* bytes, uint16_t capacity, const uint16_t* words, uint16_t count);
uint16_t PatchWordsToFloats(float* values, uint16_t capacity, const uint16_t* words, uint16_t count);
// The byte count of a legacy main block; 0 for a version without one.
uint16_t GetPatchRecordSize(int32_t version);
