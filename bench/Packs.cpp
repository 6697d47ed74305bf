// Packs: export and import of a full pack of 256 distinct presets, and the first start that
// installs the factory pack.
#include "KXFramework/Utilities/Storage/KXFile.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "Panel/Engine/Librarian/LibrarianLibraries.h"
#include "Panel/Engine/Librarian/PackArchive.h"
#include "Panel/Engine/Librarian/ZirazoLibrary.h"
#include "Panel/Engine/Librarian/ZirazoPackLibrary.h"
#include "tests/support/TestEngineApplication.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

// The libraries reach folders and settings through the application object; a double stands in.
[[maybe_unused]] static KXTest::TestEngineApplication& g_application = KXTest::TestEngineApplication::Instance();

using namespace KX;
namespace fs = std::filesystem;

namespace {

// Owns a temporary documents folder and publishes the libraries that live in it. The environment
// variable and both library pointers belong to the whole process, so of two objects alive together
// the one cleared last has them.
class Documents {
public:
    Documents()
    {
        std::random_device random;
        m_path = fs::temp_directory_path() / ("kxbench-packs-" + std::to_string(random()));
        Clear();
    }
    // The libraries are let go before their folder is deleted, the pack library first, which is
    // the reverse of the order in Start.
    ~Documents()
    {
        LibrarianLibraries::SetPackLibrary(RCPtr<LZirazoPackLibrary>());
        LibrarianLibraries::SetZirazoLibrary(RCPtr<LZirazoLibrary>());
        fs::remove_all(m_path);
    }
    void Clear()
    {
        LibrarianLibraries::SetPackLibrary(RCPtr<LZirazoPackLibrary>());
        LibrarianLibraries::SetZirazoLibrary(RCPtr<LZirazoLibrary>());
        // remove_all accepts a path that does not exist, so the constructor can use Clear for a
        // folder not yet made.
        fs::remove_all(m_path);
        fs::create_directories(m_path);
        // The final 1 replaces a value already set. It is set on each Clear because another
        // Documents may have pointed the variable at its own folder.
        setenv("XDG_DOCUMENTS_DIR", m_path.c_str(), 1);
    }
    // Both libraries; with factoryPack false the first start finds a broken factory archive.
    void Start(bool factoryPack)
    {
        // The preset library is published before the pack library is created, because installing
        // the factory pack brings presets with it.
        RCPtr<LZirazoLibrary> zirazos;
        LZirazoLibrary::Create(zirazos, KXTest::TestEngineApplication::Instance());
        LibrarianLibraries::SetZirazoLibrary(zirazos);
        // The text is no zip archive. It must be in place before LZirazoPackLibrary::Create runs,
        // and the temporary stream is closed at the end of this statement, so the file is complete
        // by then.
        if (!factoryPack)
            std::ofstream(ToUtf8(KXTest::TestEngineApplication::Instance().GetFolder(IEngineApplication::kDocumentsProductFolder)) + "/FactoryLibrary.zip")
                << "none";
        RCPtr<LZirazoPackLibrary> packs;
        LZirazoPackLibrary::Create(packs, KXTest::TestEngineApplication::Instance());
        LibrarianLibraries::SetPackLibrary(packs);
    }
    // A pack "Full" of 256 distinct presets, copies of the init preset.
    void AddFullPack()
    {
        // Needs Start to have run. The one source file is imported as "Sound 0" to "Sound 255",
        // and only then is the pack added, so the names it lists already exist in the preset
        // library.
        const RCPtr<LZirazoLibrary> zirazos = LibrarianLibraries::GetZirazoLibrary();
        const WideString source = zirazos->GetAt(0)->GetDescriptor()->GetFilePath();
        WideStringArray names;
        for (uint32_t k = 0; k < kPackZirazoCount; ++k) {
            names.Add(WideString(u"Sound ") + WideString::FromInt(static_cast<int32_t>(k)));
            zirazos->ImportZirazoFile(*names.GetAt(k), source);
        }
        LibrarianLibraries::GetPackLibrary()->AddPack(u"Full", u"Bench", names);
    }
    // Builds a path inside the temporary folder without creating anything; a file put there goes
    // when the folder does.
    std::string operator/(const std::string& name) const { return (m_path / name).string(); }

private:
    fs::path m_path;
};

void BM_ExportFullPack(benchmark::State& state)
{
    Documents documents;
    // Without the factory pack the library holds "Full" alone, and the set-up is shorter.
    documents.Start(false);
    documents.AddFullPack();
    const WideString archive = FromUtf8(documents / "Full.zip");
    for (auto _ : state) {
        if (ExportLibraryPackArchive(u"Full", archive) != S_OK)
            state.SkipWithError("export failed");
        // Removing the archive is kept out of the figure, and it makes the next iteration write a
        // new file instead of meeting the last one.
        state.PauseTiming();
        RemoveFile(archive);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ExportFullPack)->Unit(benchmark::kMillisecond)->Iterations(10);

// Reading and committing into libraries that do not hold the presets yet.
void BM_ImportFullPack(benchmark::State& state)
{
    Documents source;
    source.Start(false);
    source.AddFullPack();
    // The archive lies beside the Documents folders and not inside one, so target.Clear() cannot
    // take it away. That is also why it is removed by hand at the end.
    const std::string kept = (fs::temp_directory_path() / ("kxbench-full-" + std::to_string(std::random_device()()) + ".zip")).string();
    ExportLibraryPackArchive(u"Full", FromUtf8(kept));
    // Comes after the export because its constructor drops the published libraries, which are
    // still the source's, and points the documents folder at its own.
    Documents target;
    for (auto _ : state) {
        // Emptying and restarting the target is untimed. Without it, the second iteration would
        // import into libraries already holding the first one's presets.
        state.PauseTiming();
        target.Clear();
        target.Start(false);
        state.ResumeTiming();
        RCPtr<LPackLibaryImportData> data;
        // The commit is reached only when the read succeeded, so it never gets data from a failed
        // read. A negative result from the commit counts as failure.
        if (ReadLibraryPackArchive(FromUtf8(kept), data) != S_OK
            || LibrarianLibraries::GetPackLibrary()->CommitLibraryPackImport(data) < 0)
            state.SkipWithError("import failed");
    }
    fs::remove(kept);
}
BENCHMARK(BM_ImportFullPack)->Unit(benchmark::kMillisecond)->Iterations(10);

// The first phase alone: extraction and checks.
void BM_ReadFullPackArchive(benchmark::State& state)
{
    Documents documents;
    documents.Start(false);
    documents.AddFullPack();
    const WideString archive = FromUtf8(documents / "Full.zip");
    // Exported once, outside the loop; every iteration reads the same archive.
    ExportLibraryPackArchive(u"Full", archive);
    for (auto _ : state) {
        RCPtr<LPackLibaryImportData> data;
        if (ReadLibraryPackArchive(archive, data) != S_OK)
            state.SkipWithError("read failed");
        // Let go inside the timed body, so whatever the release of the import data costs is part
        // of the figure.
        data = nullptr;
    }
}
BENCHMARK(BM_ReadFullPackArchive)->Unit(benchmark::kMillisecond)->Iterations(10);

// Makes the libraries by hand instead of through Start, because Start would time both together.
// Here the preset library is created while the timer is paused, and only the pack library's
// creation is measured.
void BM_FactoryPackFirstStart(benchmark::State& state)
{
    Documents documents;
    for (auto _ : state) {
        state.PauseTiming();
        documents.Clear();
        RCPtr<LZirazoLibrary> zirazos;
        LZirazoLibrary::Create(zirazos, KXTest::TestEngineApplication::Instance());
        LibrarianLibraries::SetZirazoLibrary(zirazos);
        state.ResumeTiming();
        RCPtr<LZirazoPackLibrary> packs;
        LZirazoPackLibrary::Create(packs, KXTest::TestEngineApplication::Instance());
        // A cleared folder must end up with exactly the factory pack. With a count of 0 the figure
        // would be that of a start that installed nothing.
        if (packs->GetCount() != 1)
            state.SkipWithError("factory pack not installed");
    }
}
BENCHMARK(BM_FactoryPackFirstStart)->Unit(benchmark::kMillisecond)->Iterations(5);

// A whole first start: the 24 factory presets, then the factory pack and its 240 presets.
void BM_WholeFirstStart(benchmark::State& state)
{
    Documents documents;
    for (auto _ : state) {
        state.PauseTiming();
        documents.Clear();
        state.ResumeTiming();
        // Only the clearing is untimed, so the figure covers the creation of both libraries,
        // unlike the benchmark above.
        documents.Start(true);
        if (LibrarianLibraries::GetPackLibrary()->GetCount() != 1) {
            state.SkipWithError("factory pack not installed");
            break;
        }
    }
}
BENCHMARK(BM_WholeFirstStart)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
