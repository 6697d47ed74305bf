// Variant blob of a full parameter set, and the change-and-save of a large library document.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "KXFramework/System/LIniFileManager.h"
#include "KXFramework/Utilities/Storage/ParamValues.h"

using namespace KX;
namespace fs = std::filesystem;

namespace {

constexpr uint32_t kParameterCount = 802;
constexpr int32_t kLibraryEntries = 10000;

// Builds an array of 802 entries, each an array of three: the value, its id and an empty variant.
// ParamValuesEx then wraps the whole array.
VariantFast ParameterSet()
{
    std::vector<VariantFast> entries;
    for (uint32_t id = 0; id < kParameterCount; ++id) {
        VariantFast value;
        // Spreads the values so that neighbouring entries differ. The largest is 801 * 7 = 5607,
        // so the modulo takes effect only if kParameterCount grows beyond 1170.
        value.Set(int32_t(id * 7 % 8192));
        const VariantFast entry[] = {value, VariantFast(int32_t(id)), VariantFast()};
        entries.emplace_back(entry, 3);
    }
    return ParamValuesEx(VariantFast(entries.data(), kParameterCount));
}

void BM_SerializeParameterSet(benchmark::State& state)
{
    const VariantFast set = ParameterSet();
    // Sized once from the set itself. Each iteration writes over the same buffer, so no allocation
    // for the output is measured.
    std::vector<uint8_t> bytes(set.GetSerializedSize());
    for (auto _ : state)
        benchmark::DoNotOptimize(set.Serialize(bytes.data(), static_cast<uint32_t>(bytes.size())));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_SerializeParameterSet);

void BM_DeserializeParameterSet(benchmark::State& state)
{
    const VariantFast set = ParameterSet();
    std::vector<uint8_t> bytes(set.GetSerializedSize());
    // The blob is written once before the loop; the iterations only read it.
    set.Serialize(bytes.data(), static_cast<uint32_t>(bytes.size()));
    for (auto _ : state) {
        // A fresh variant for each pass, so no pass reads into one already filled. Its
        // construction and destruction are part of the time.
        VariantFast read;
        benchmark::DoNotOptimize(read.Deserialize(bytes.data(), static_cast<uint32_t>(bytes.size())));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_DeserializeParameterSet);

void BM_CopyAndSetValue(benchmark::State& state)
{
    VariantFast value;
    value.Set(int32_t(1));
    for (auto _ : state) {
        // The change goes to the copy, so value keeps its 1 and each iteration starts from the
        // same state.
        VariantFast copy(value);
        copy.Set(int32_t(2));
        benchmark::DoNotOptimize(copy.GetInt32());
    }
}
BENCHMARK(BM_CopyAndSetValue);

// Writes a settings file with 10,000 entries for the lifetime of the object and deletes it at the
// end. The file name is fixed, so only one Library may exist at a time.
struct Library {
    Library()
    {
        path = fs::temp_directory_path() / "velmora-bench-library.xml";
        RCPtr<LIniFileManager> manager(new LIniFileManager());
        IIniFileManager::Handle handle = nullptr;
        manager->OpenSettingsFile(path.string().c_str(), u"1_0_0", u"Velmora", handle);
        // About the Base64 text of one preset entry's blob.
        const std::u16string entry(600, u'Q');
        // The array gets its full length before the entries are set by index. At 600 characters
        // each they come to 6,000,000 characters, not counting the markup.
        manager->SetArrayCount(handle, u"Entries", kLibraryEntries);
        for (int32_t i = 0; i < kLibraryEntries; ++i)
            manager->SetArrayString(handle, u"Entries", i, entry.c_str());
        manager->CloseSettingsFile(handle, true);
    }
    ~Library() { fs::remove(path); }
    fs::path path;
};

void BM_LibraryLoadChangeSave(benchmark::State& state)
{
    // Declared before the manager and so destroyed after it: the file is removed only once the
    // manager is gone.
    const Library library;
    RCPtr<LIniFileManager> manager(new LIniFileManager());
    int32_t round = 0;
    for (auto _ : state) {
        IIniFileManager::Handle handle = nullptr;
        manager->OpenSettingsFile(library.path.string().c_str(), u"1_0_0", u"Velmora", handle);
        // Alternates between two strings, so each save has a real change to an entry in the
        // middle. Round 0 stores "REVG", round 1 "QUJD".
        manager->SetArrayString(handle, u"Entries", 5000, (round++ % 2) ? u"QUJD" : u"REVG");
        manager->CloseSettingsFile(handle, true);
    }
}
BENCHMARK(BM_LibraryLoadChangeSave)->Unit(benchmark::kMillisecond);

void BM_LibraryChangeSave(benchmark::State& state)
{
    const Library library;
    RCPtr<LIniFileManager> manager(new LIniFileManager());
    IIniFileManager::Handle handle = nullptr;
    // Opened once outside the loop, unlike in the benchmark above, so the difference between the
    // two is mainly the cost of loading.
    manager->OpenSettingsFile(library.path.string().c_str(), u"1_0_0", u"Velmora", handle);
    int32_t round = 0;
    for (auto _ : state) {
        manager->SetArrayString(handle, u"Entries", 5000, (round++ % 2) ? u"QUJD" : u"REVG");
        manager->SaveSettingsFile(handle);
    }
    // Closes with false because the last iteration has already saved its change.
    manager->CloseSettingsFile(handle, false);
}
BENCHMARK(BM_LibraryChangeSave)->Unit(benchmark::kMillisecond);

} // namespace
