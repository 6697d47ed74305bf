// Feeds arbitrary bytes to the patch decoders the way a received dump or a .syx file reaches
// them: framed as a SysEx dump (version at byte 4, three bytes per word from byte 23) or, for
// other input, a version byte followed by raw words. Whatever decodes must encode and decode
// back to the same fields.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Panel/Engine/PatchCodec.h"
#include "Panel/Engine/SysexMessageBuilders.h"

namespace {

constexpr size_t kDumpHeaderBytes = 23;
constexpr size_t kMaxWords = 4096;

std::vector<uint16_t> DumpWords(const uint8_t* data, size_t size)
{
    std::vector<uint16_t> words;
    if (size < kDumpHeaderBytes + 1)
        return words;
    const size_t count = std::min((size - kDumpHeaderBytes - 1) / 3, kMaxWords);
    for (size_t k = 0; k < count; ++k) {
        const uint8_t* b = data + kDumpHeaderBytes + 3 * k;
        words.push_back(PackSysexParamValue(b[0], b[1], b[2]));
    }
    return words;
}

std::vector<uint16_t> RawWords(const uint8_t* data, size_t size)
{
    std::vector<uint16_t> words(std::min(size / 2, kMaxWords));
    for (size_t k = 0; k < words.size(); ++k)
        words[k] = static_cast<uint16_t>(data[2 * k] | data[2 * k + 1] << 8);
    return words;
}

void CheckReencodes(const PatchMainRecord& main, const PatchSequenceRecord& sequence)
{
    uint16_t words[1000];
    uint16_t count = 0;
    if (EncodeSysexPatch(main, sequence, words, count, 1000) != 0 || count != PatchCodec::kPatchWords)
        std::abort();
    PatchMainRecord main2;
    PatchSequenceRecord sequence2;
    if (DecodeSysexPatch(7, words, count, main2, sequence2) != 0)
        std::abort();
    for (uint32_t i = 0; i < PatchMainRecord::kValueCount; ++i)
        if (PatchCodec::PatchValueToWord(main2.values[i]) != PatchCodec::PatchValueToWord(main.values[i]))
            std::abort();
    if (std::memcmp(main.name, main2.name, sizeof main.name) != 0 ||
        std::memcmp(sequence.flags, sequence2.flags, sizeof sequence.flags) != 0)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const bool framed = data[0] == 0xF0 && size > 4;
    const int32_t version = framed ? data[4] : data[0];
    const std::vector<uint16_t> words = framed ? DumpWords(data, size) : RawWords(data + 1, size - 1);
    const auto count = static_cast<uint16_t>(words.size());

    PatchMainRecord main;
    PatchSequenceRecord sequence;
    const int32_t result = DecodeSysexPatch(version, words.data(), count, main, sequence);
    if (result < 0 || result > 4)
        std::abort();
    if (result == 0)
        CheckReencodes(main, sequence);

    GlobalSettingsRecord globals;
    const int32_t globalsResult = DecodePatchBlockFE(words.data(), count, globals);
    if (globalsResult < 0 || globalsResult > 4)
        std::abort();
    return 0;
}
