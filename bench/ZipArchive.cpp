// Packing and unpacking an archive the size of one pack: 256 files of 25 KB.
#include "KXFramework/Utilities/Storage/Array.h"
#include "KXFramework/Utilities/Storage/KXFile.h"
#include "KXFramework/Utilities/Storage/ZipArchive.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace {

// Times creating and extracting a zip archive over a generated set of preset-like files. Each
// benchmark builds its own fixture before its timed loop, and the fixture's destructor deletes the
// folder afterwards. Both use the same fixed folder under the temp directory, so two running at
// once would delete each other's files.
KX::WideString W(const std::string& text)
{
    KX::WideString wide;
    wide.AssignNarrow(text.c_str(), static_cast<int32_t>(text.size()));
    return wide;
}

struct PackFixture {
    fs::path root = fs::temp_directory_path() / "kxbench-zip";
    KX::Array<KX::Pair<KX::WideString, KX::WideString>> sources;

    PackFixture()
    {
        fs::remove_all(root);
        fs::create_directories(root / "src");
        std::mt19937 random(7);
        for (int i = 0; i < 256; ++i) {
            std::string bytes(25 * 1024, '\0');
            // Every twelfth byte is random and the rest follow k % 64: byte 72 is random, byte 70
            // is 6. The fixed seed gives the same bytes on every run.
            for (size_t k = 0; k < bytes.size(); ++k)  // preset-like: repetitive with some noise
                bytes[k] = static_cast<char>(k % 12 == 0 ? random() : k % 64);
            const fs::path file = root / "src" / ("Preset " + std::to_string(i) + ".varnbrevandel");
            std::ofstream(file, std::ios::binary) << bytes;
            sources.Add({W(file.string()), W(file.filename().string())});
        }
    }
    ~PackFixture() { fs::remove_all(root); }
};

void CreatePackArchive(benchmark::State& state)
{
    PackFixture pack;
    const auto archive = W((pack.root / "pack.zip").string());
    for (auto _ : state) {
        fs::remove(pack.root / "pack.zip");
        benchmark::DoNotOptimize(KX::CreateZipArchive(archive, pack.sources));
    }
    // Counts uncompressed input, 6,553,600 bytes an iteration; the factors must match the
    // fixture's file count and size.
    state.SetBytesProcessed(state.iterations() * 256 * 25 * 1024);
}
BENCHMARK(CreatePackArchive)->Unit(benchmark::kMillisecond);

void ExtractPackArchive(benchmark::State& state)
{
    PackFixture pack;
    const auto archive = W((pack.root / "pack.zip").string());
    // Packed once before the loop, so only the extraction and the folder reset are timed.
    KX::CreateZipArchive(archive, pack.sources);
    const fs::path target = pack.root / "out";
    for (auto _ : state) {
        fs::remove_all(target);
        fs::create_directories(target);
        benchmark::DoNotOptimize(KX::ExtractZipArchive(archive, W(target.string()), KX::WideString()));
    }
    state.SetBytesProcessed(state.iterations() * 256 * 25 * 1024);
}
BENCHMARK(ExtractPackArchive)->Unit(benchmark::kMillisecond);

} // namespace
