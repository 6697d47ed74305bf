// The instrument protocol's hot paths: a patch received and turned into parameter values, a
// preset turned into a dump, and the key lookups every edit and every received value makes.
#include <benchmark/benchmark.h>

#include "Panel/Engine/PatchCodec.h"
#include "Panel/Engine/PatchRecordConverters.h"
#include "Panel/Engine/SysexMessageBuilders.h"
#include "Panel/Engine/VX21MidiUtils.h"

#include <vector>

namespace {

// Only counts the elements handed over, so that the benchmark measures the loaders and not a
// consumer of the values.
class CountingCollector : public ParamValueCollector {
public:
    void CollectParamValues(const KX::ParamValuesT<KX::VariantFast>& values) override
    {
        m_count += values.GetElementCount();
    }
    uint64_t m_count = 0;
};

// Encodes a ramp as the main values, so value 100 is 2.0, and leaves the sequence as constructed.
// The buffer starts at the 1000 words given to the encoder as its limit and is then cut to the
// count it reported.
std::vector<uint16_t> EncodedPatch()
{
    PatchMainRecord main;
    PatchSequenceRecord sequence;
    for (uint32_t i = 0; i < PatchMainRecord::kValueCount; ++i)
        main.values[i] = static_cast<float>(i) / 50.0f;
    std::vector<uint16_t> words(1000);
    uint16_t count = 0;
    EncodeSysexPatch(main, sequence, words.data(), count, 1000);
    words.resize(count);
    return words;
}

void BM_EncodeVersion7(benchmark::State& state)
{
    PatchMainRecord main;
    PatchSequenceRecord sequence;
    uint16_t words[1000];
    uint16_t count = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(EncodeSysexPatch(main, sequence, words, count, 1000));
        // Makes the compiler treat the words as read, so their writes can't be dropped.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EncodeVersion7);

void BM_DecodeVersion7(benchmark::State& state)
{
    // Encoded before the loop, which leaves only the decoding in the measured time.
    const std::vector<uint16_t> words = EncodedPatch();
    PatchMainRecord main;
    PatchSequenceRecord sequence;
    for (auto _ : state) {
        benchmark::DoNotOptimize(DecodeSysexPatch(7, words.data(), static_cast<uint16_t>(words.size()), main, sequence));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DecodeVersion7);

void BM_DecodeLegacyVersion6(benchmark::State& state)
{
    // A synthetic ramp in steps of 37; the last of the 301 words is 300 * 37 = 11100, which still
    // fits 16 bits.
    std::vector<uint16_t> words(301);
    for (uint32_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<uint16_t>(i * 37);
    PatchMainRecord main;
    PatchSequenceRecord sequence;
    for (auto _ : state) {
        benchmark::DoNotOptimize(DecodeSysexPatch(6, words.data(), 301, main, sequence));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DecodeLegacyVersion6);

void BM_DecodeAndLoadReceivedPatch(benchmark::State& state)
{
    const std::vector<uint16_t> words = EncodedPatch();
    CountingCollector collector;
    for (auto _ : state) {
        // Fresh records in each iteration: their construction is part of the figure, and nothing
        // decoded earlier carries over.
        PatchMainRecord main;
        PatchSequenceRecord sequence;
        DecodeSysexPatch(7, words.data(), static_cast<uint16_t>(words.size()), main, sequence);
        LoadPatchFlags(main.flags, sequence.flags, collector);
        LoadPatchBytes(main.bytes, sequence.bytes, collector);
    }
    // The count runs on over all iterations and is used here so that the loading can't be
    // optimised away.
    benchmark::DoNotOptimize(collector.m_count);
}
BENCHMARK(BM_DecodeAndLoadReceivedPatch)->Unit(benchmark::kMicrosecond);

void BM_BuildPatchDumpFromPreset(benchmark::State& state)
{
    std::vector<KX::VariantFast> entries;
    for (uint32_t id = 0; id <= 770; ++id) {
        // Each entry is a triple of a 16-bit value, the parameter id and an empty variant: id 5
        // gives 1, 5 and empty.
        const KX::VariantFast items[] = {KX::VariantFast(static_cast<int16_t>(id % 2)),
                                         KX::VariantFast(static_cast<int32_t>(id)), KX::VariantFast()};
        entries.emplace_back(items, 3);
    }
    const KX::ParamValuesT<KX::VariantFast> values(
        KX::VariantFast(entries.data(), static_cast<uint32_t>(entries.size())));
    for (auto _ : state) {
        PatchMainRecord main;
        PatchSequenceRecord sequence;
        BuildPatchRecordFromParams(main, sequence, values);
        benchmark::DoNotOptimize(BuildPatchDumpMessage(main, sequence).GetCount());
    }
}
BENCHMARK(BM_BuildPatchDumpFromPreset)->Unit(benchmark::kMicrosecond);

void BM_KeyRoundTripAllIds(benchmark::State& state)
{
    // Each id is turned into its key and back. Ids without a key skip the way back, and the sum
    // keeps the lookups from being removed.
    for (auto _ : state) {
        int64_t sum = 0;
        for (uint32_t id = 0; id <= 801; ++id) {
            const uint16_t key = GetSysexParamKeyForParameter(id);
            if (key != VX21::kNoSysexKey)
                sum += GetParameterIdForSysexKey(key);
        }
        benchmark::DoNotOptimize(sum);
    }
    // The item count is a constant of its own, separate from the loop's range of ids; whoever
    // changes the range must look at it too.
    state.SetItemsProcessed(state.iterations() * 798);
}
BENCHMARK(BM_KeyRoundTripAllIds)->Unit(benchmark::kMicrosecond);

void BM_ParameterChangeMessage(benchmark::State& state)
{
    // Grows with each message, so that successive messages differ, and wraps from 65535 to 0 in a
    // long run.
    uint16_t value = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildParameterChangeMessage(3611, value++).GetCount());
}
BENCHMARK(BM_ParameterChangeMessage);

} // namespace
