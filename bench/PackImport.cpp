// Importing a pack archive of 256 distinct presets from the packs tab, once for each answer to
// the conflict question (every slot taken), and into a library without any of them. The dialogs
// run in windows without an OS window; their modal loops answer at once.
// The dialog test support writes screenshots; nothing here takes one.
#ifndef KX_SCREENSHOT_DIR
#define KX_SCREENSHOT_DIR "screenshots"
#endif

#include "Application/ApplicationControlClasses.h"
#include "KXFramework/Application/ClassRegistry/FrameworkClasses.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "Panel/Engine/Librarian/LibrarianLibraries.h"
#include "Panel/Engine/Librarian/PackArchive.h"
#include "Panel/Engine/Librarian/ZirazoLibrary.h"
#include "Panel/Engine/Librarian/ZirazoPackLibrary.h"
#include "Panel/UI/Librarian/LibraryPackArchiveImport.h"
#include "tests/ZirazoEditor/Panel/UI/LibrarianPanelsTestSupport.h"
#include "tests/support/TestEngineApplication.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

// Times importing one pack archive under different answers to the conflict dialog, and into
// libraries that hold none of its presets. Bench creates the libraries in a temporary documents
// folder, fills them, exports the archive and installs a handler that answers dialogs without a
// user. Between passes the state must be put back with the clock stopped: Restore trims the
// libraries after an import with conflicts, while StartFresh switches to an empty folder. The
// library singletons are global, so Bench replaces them on start and clears them at the end.
[[maybe_unused]] static KXTest::TestEngineApplication& g_application = KXTest::TestEngineApplication::Instance();

using namespace KX;
using namespace KX::Testing;
namespace fs = std::filesystem;

namespace {

class Bench {
public:
    Bench()
    {
        m_path = fs::temp_directory_path() / ("kxbench-packimport-" + std::to_string(std::random_device()()));
        fs::create_directories(m_path);
        // Set before Start, so the libraries created there belong to the temporary folder rather
        // than the user's documents.
        setenv("XDG_DOCUMENTS_DIR", m_path.c_str(), 1);
        Array<WideString> recorded;
        RegisterFrameworkControlClasses(*app->GetControlFactory(), recorded);
        RegisterApplicationControlClasses(app->GetControlFactory());
        app->dialogs[ToUtf8(WideString(kImportLibraryPacksZirazosExistDialogName))] = PackConflictsDialogDescriptor();
        app->dialogs[ToUtf8(WideString(kRenameImportFileDialogName))] = RenameDialogDescriptor();
        // The handler reads choice when a dialog opens, not when it is installed, so RunMode can
        // set it after construction.
        app->onModal = [this](const std::string& name, LDialog& dialog) {
            if (name == ToUtf8(WideString(kImportLibraryPacksZirazosExistDialogName))) {
                dialog.GetChildControl(LControl::Text(FromUtf8(choice)))->OnLeftClick(LeftClickRelease());
                return;
            }
            // The cast is unchecked and relies on the rename dialog being the one other dialog
            // registered above.
            auto& rename = static_cast<LRenameImportFileDialog&>(dialog);
            // The counter is never reset, so names stay new across passes: with 256 questions per
            // pass, the second pass starts at "Asked 257".
            rename.GetNameTextBox()->SetText(WideString(u"Asked ") + WideString::FromInt(++m_asked));
            rename.GetOKButton()->OnLeftClick(LeftClickRelease());
        };
        Start();
        const RCPtr<LZirazoLibrary> zirazos = LibrarianLibraries::GetZirazoLibrary();
        // The first preset's file is the source for all 256 imports, so they differ in name,
        // "Sound 0" to "Sound 255". The library must hold at least one entry here.
        const WideString source = zirazos->GetAt(0)->GetDescriptor()->GetFilePath();
        for (uint32_t k = 0; k < kPackZirazoCount; ++k) {
            names.Add(WideString(u"Sound ") + WideString::FromInt(static_cast<int32_t>(k)));
            zirazos->ImportZirazoFile(*names.GetAt(k), source);
        }
        LibrarianLibraries::GetPackLibrary()->AddPack(u"Full", u"Bench", names);
        archive = FromUtf8((m_path / "Full.zip").string());
        // Exported once into the temporary folder; the later passes import this same file.
        ExportLibraryPackArchive(u"Full", archive);
    }
    // The libraries are let go before their folder is deleted. The fresh folders lie inside it and
    // go with it.
    ~Bench()
    {
        LibrarianLibraries::SetPackLibrary(RCPtr<LZirazoPackLibrary>());
        LibrarianLibraries::SetZirazoLibrary(RCPtr<LZirazoLibrary>());
        fs::remove_all(m_path);
    }
    // Drops both old libraries before creating new ones, the pack library first. The preset
    // library is installed again before the pack library is created, and the zip file is already
    // in place by then.
    void Start()
    {
        LibrarianLibraries::SetPackLibrary(RCPtr<LZirazoPackLibrary>());
        LibrarianLibraries::SetZirazoLibrary(RCPtr<LZirazoLibrary>());
        RCPtr<LZirazoLibrary> zirazos;
        LZirazoLibrary::Create(zirazos, KXTest::TestEngineApplication::Instance());
        LibrarianLibraries::SetZirazoLibrary(zirazos);
        std::ofstream(ToUtf8(g_application.GetFolder(IEngineApplication::kDocumentsProductFolder)) + "/FactoryLibrary.zip") << "none";
        RCPtr<LZirazoPackLibrary> packs;
        LZirazoPackLibrary::Create(packs, KXTest::TestEngineApplication::Instance());
        LibrarianLibraries::SetPackLibrary(packs);
    }
    // Libraries in a documents folder of their own, holding none of the archive's presets.
    void StartFresh()
    {
        // A new number per call means a pass never finds presets imported by an earlier one.
        const fs::path fresh = m_path / ("fresh-" + std::to_string(++m_fresh));
        fs::create_directories(fresh);
        setenv("XDG_DOCUMENTS_DIR", fresh.c_str(), 1);
        Start();
    }
    // Back to the 256 presets and the one pack: the imported pack and any renamed presets go.
    void Restore()
    {
        const RCPtr<LZirazoLibrary> zirazos = LibrarianLibraries::GetZirazoLibrary();
        const RCPtr<LZirazoPackLibrary> packs = LibrarianLibraries::GetPackLibrary();
        // Keeps the pack at index 0, the one added by the constructor. Removing index 1 moves the
        // next pack into its place, so the index stays fixed.
        while (packs->GetCount() > 1) {
            RCPtr<LPackDescriptor> gone;
            packs->RemoveEntry(packs->GetAt(1)->GetName(), gone);
        }
        zirazos->BeginBulkUpdate();
        // Walks back from the end, so removals don't shift entries still to be visited, and keeps
        // the first 280. After a renaming import of 256 presets the count is 536, and k runs from
        // 535 down to 280. With 280 entries the loop body doesn't run.
        for (uint32_t k = zirazos->GetCount(); k-- > 24 + kPackZirazoCount;) {
            RCPtr<LZirazoDescriptor> gone;
            zirazos->RemoveEntry(zirazos->GetAt(k)->GetName(), gone);
        }
        zirazos->EndBulkUpdate();
    }

    RCPtr<LibrarianTestApp> app{new LibrarianTestApp()};
    std::string choice;
    WideStringArray names;
    WideString archive;

private:
    fs::path m_path;
    int32_t m_asked = 0;
    int m_fresh = 0;
};

// Checks the preset count as well as the outcome, because the count shows whether the chosen
// answer took effect: overwriting adds no entries, renaming adds 256. Restore runs with the clock
// stopped, so each pass meets the same conflicts.
void RunMode(benchmark::State& state, const char* button, uint32_t expectedPresets)
{
    Bench bench;
    bench.choice = button;
    for (auto _ : state) {
        if (ImportLibraryPackArchive(KXTest::TestEngineApplication::Instance(), bench.archive) != PackImportOutcome::kAdded
            || LibrarianLibraries::GetZirazoLibrary()->GetCount() != expectedPresets)
            state.SkipWithError("import failed");
        state.PauseTiming();
        bench.Restore();
        state.ResumeTiming();
    }
}

// 24 + 256 = 280 presets before each import, the same limit that Restore trims back to.
constexpr uint32_t kHeld = 24 + kPackZirazoCount;

void BM_ImportOverwriteNone(benchmark::State& state) { RunMode(state, "buttonOverwriteNone", kHeld); }
void BM_ImportOverwriteAll(benchmark::State& state) { RunMode(state, "buttonOverwriteAll", kHeld); }
// Each preset of the archive comes in under a new name beside the held one, so 280 + 256 = 536 are
// expected.
void BM_ImportAutoRename(benchmark::State& state) { RunMode(state, "buttonAutoRename", kHeld + kPackZirazoCount); }
void BM_ImportAskForEach(benchmark::State& state) { RunMode(state, "buttonAskAll", kHeld + kPackZirazoCount); }
// The pass count is fixed at five, which also bounds the untimed clean-up between passes.
BENCHMARK(BM_ImportOverwriteNone)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ImportOverwriteAll)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ImportAutoRename)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ImportAskForEach)->Unit(benchmark::kMillisecond)->Iterations(5);

// No preset of the archive is held: no question, one bulk import.
void BM_ImportWithoutConflicts(benchmark::State& state)
{
    Bench bench;
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass gets an empty folder, so nothing has to be restored afterwards, and choice can
        // stay unset because no conflict dialog opens.
        bench.StartFresh();
        state.ResumeTiming();
        if (ImportLibraryPackArchive(KXTest::TestEngineApplication::Instance(), bench.archive) != PackImportOutcome::kAdded)
            state.SkipWithError("import failed");
    }
}
BENCHMARK(BM_ImportWithoutConflicts)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
