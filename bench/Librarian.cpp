// The preset library: first start, opening and growing a large library, importing many files,
// and the presets tab's browser rebuilding its table.
#include "Application/ApplicationControlClasses.h"
#include "KXFramework/Application/ClassRegistry/FrameworkClasses.h"
#include "KXFramework/ControlBase/Descriptors/SkinDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/SkinIdentifier.h"
#include "KXFramework/Utilities/Storage/KXFile.h"
#include "KXFramework/Utilities/Storage/StringArrayT.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "Panel/Engine/Librarian/ZirazoLibrary.h"
#include "Panel/Engine/Librarian/LibrarianLibraries.h"
#include "Panel/UI/DriverCommon/ZirazoManager.h"
#include "Panel/UI/Librarian/ZirazoBrowserFilter.h"
#include "Panel/UI/Librarian/ZirazoFileDrop.h"
#include "Panel/UI/Librarian/ZirazoBrowserPanel.h"
#include "tests/ZirazoEditor/KXFramework/Controls/BasicControlsTestSupport.h"
#include "tests/support/ScopedApplicationRenderer.h"
#include "tests/support/TestEngineApplication.h"
#include "tests/support/TestRootControl.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

// The libraries reach folders and settings through the application object; a double stands in.
[[maybe_unused]] static KXTest::TestEngineApplication& g_application = KXTest::TestEngineApplication::Instance();

using namespace KX;
namespace fs = std::filesystem;

namespace {

// The benchmarks run the preset library and its browser against throwaway documents folders. A
// Documents object comes first in each, because it redirects the documents location that the
// application double's folders are expected to follow. WriteLibrary then stores a library of known
// size through the double's settings manager, and LZirazoLibrary::Create opens it. From there the
// code times opening, adding, importing, filtering or rebuilding the browser's list. Preparation
// inside a loop is bracketed by PauseTiming and ResumeTiming. Code that takes no library argument
// gets it through LibrarianLibraries, which has to be set beforehand.
class Documents {
public:
    Documents()
    {
        std::random_device random;
        m_path = fs::temp_directory_path() / ("kxbench-" + std::to_string(random()));
        fs::create_directories(m_path);
        // The last argument replaces a value that is already set, so the user's own documents
        // folder is not the one written to. The variable stays set after this object is gone; the
        // next Documents overwrites it.
        setenv("XDG_DOCUMENTS_DIR", m_path.c_str(), 1);
    }
    ~Documents() { fs::remove_all(m_path); }
    void Clear()
    {
        // The folder is recreated under the same path, so the environment variable remains valid.
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    std::string operator/(const std::string& name) const { return (m_path / name).string(); }

private:
    fs::path m_path;
};

WideString Wide(const std::string& text)
{
    WideString wide;
    wide.AssignNarrow(text.c_str(), static_cast<int32_t>(text.size()));
    return wide;
}

// Numbers are not padded with zeros: entry 7 is "Preset 7". The row counts expected in
// BM_BrowserListSearchKeystroke follow from this form.
WideString EntryName(int i) { return WideString(u"Preset ") + WideString::FromInt(i); }

// A library document of count entries, written at once.
void WriteLibrary(int count)
{
    auto& application = KXTest::TestEngineApplication::Instance();
    const WideString folder = application.GetFolder(IEngineApplication::kDocumentsProductFolder);
    // Only the folder for the preset files is created here. The preset files themselves are not
    // written; callers that need them add them.
    CreateFolderPath(application.GetFolder(IEngineApplication::kZirazosFolder));
    IIniFileManager& settings = *application.GetSettingsManager().Get();
    IIniFileManager::Handle document = nullptr;
    settings.OpenSettingsFile(folder + u"/" + kZirazoLibraryFileName, kLibraryDocumentVersion,
                              application.GetProductName(), document);
    ZirazoTags tags;
    tags.Add(3);
    for (int i = 0; i < count; ++i) {
        // The entry name has no extension while the descriptor's file name does. BrowserFilter and
        // BrowserOverLibrary build the same name plus extension when they create the files, so the
        // two must keep matching.
        auto entry = LLibrarianLibraryEntry<LZirazoDescriptor>::CreateCopyNamed(
            EntryName(i), LZirazoDescriptor::Create(EntryName(i) + kZirazoFileExtension, u"Author", u"Notes", tags, false));
        // The array index is the entry number, so the stored array runs from 0 to count - 1
        // without gaps.
        settings.SetArrayString(document, kLibraryEntriesKey, i, LLibrarianLibraryEntry<LZirazoDescriptor>::ToBase64(*entry));
    }
    settings.CloseSettingsFile(document, true);
}

void BM_FirstStart(benchmark::State& state)
{
    Documents documents;
    for (auto _ : state) {
        state.PauseTiming();
        // Clearing removes the document that the previous pass may have left. Without it, only the
        // first pass would be a first start.
        documents.Clear();
        state.ResumeTiming();
        RCPtr<LZirazoLibrary> library;
        LZirazoLibrary::Create(library, KXTest::TestEngineApplication::Instance());
        benchmark::DoNotOptimize(library->GetCount());
    }
}
BENCHMARK(BM_FirstStart)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Open5000(benchmark::State& state)
{
    Documents documents;
    WriteLibrary(5000);
    for (auto _ : state) {
        RCPtr<LZirazoLibrary> library;
        LZirazoLibrary::Create(library, KXTest::TestEngineApplication::Instance());
        benchmark::DoNotOptimize(library->GetCount());
        state.PauseTiming();
        // Releases the library while the clock is stopped, so tearing down 5,000 entries is not
        // counted as part of opening them.
        library = nullptr;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Open5000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AddTo5000(benchmark::State& state)
{
    Documents documents;
    WriteLibrary(5000);
    RCPtr<LZirazoLibrary> library;
    LZirazoLibrary::Create(library, KXTest::TestEngineApplication::Instance());
    ZirazoTags tags;
    // WriteLibrary has used the numbers 0 to 4999, so counting on from 5000 gives each pass a name
    // that is not yet taken.
    int i = 5000;
    for (auto _ : state) {
        const WideString name = EntryName(i++);
        benchmark::DoNotOptimize(
            library->AddEntry(name, LZirazoDescriptor::Create(name + kZirazoFileExtension, u"A", u"N", tags, false)));
    }
}
// Added entries stay in the library, so it grows during the run. With ten iterations the last add
// meets 5,009 entries, close enough to the nominal size.
BENCHMARK(BM_AddTo5000)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_Import1000(benchmark::State& state)
{
    Documents documents;
    Array<LZirazoManager::ParamValue> values;
    // One value for each id from 0 to 801, the id itself serving as the value; all of them fit in
    // an int16_t. Every file is written from this same set.
    for (uint32_t id = 0; id < 802; ++id)
        values.Add({id, VariantFast(), VariantFast(static_cast<int16_t>(id))});
    RCPtr<LZirazoManager> manager;
    LZirazoManager::Create(manager, KXTest::TestEngineApplication::Instance().GetParamEngine());
    // The input files sit beside the "Varn" folder, not in it, so the reset inside the loop leaves
    // them alone.
    fs::create_directories(documents / "in");
    for (int i = 0; i < 1000; ++i)
        manager->WriteZirazoFile(Wide(documents / ("in/" + std::to_string(i) + ".varnbrevandel")), values);
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass goes back to a library of one entry. Otherwise a later pass would import into
        // a library that already holds the first thousand.
        fs::remove_all(documents / "Varn");
        WriteLibrary(1);
        RCPtr<LZirazoLibrary> library;
        LZirazoLibrary::Create(library, KXTest::TestEngineApplication::Instance());
        state.ResumeTiming();
        for (int i = 0; i < 1000; ++i)
            library->ImportZirazoFile(EntryName(i), Wide(documents / ("in/" + std::to_string(i) + ".varnbrevandel")));
        benchmark::DoNotOptimize(library->GetCount());
    }
}
BENCHMARK(BM_Import1000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same 1,000 files in one call: one bulk import, one save of the document.
void BM_Import1000InOneCall(benchmark::State& state)
{
    Documents documents;
    Array<LZirazoManager::ParamValue> values;
    for (uint32_t id = 0; id < 802; ++id)
        values.Add({id, VariantFast(), VariantFast(static_cast<int16_t>(id))});
    RCPtr<LZirazoManager> manager;
    LZirazoManager::Create(manager, KXTest::TestEngineApplication::Instance().GetParamEngine());
    fs::create_directories(documents / "in");
    WideStringArray names, paths;
    for (int i = 0; i < 1000; ++i) {
        // names and paths run in parallel: index i pairs file i with the name "Preset i+1". Both
        // arrays have to be filled in the same order.
        paths.Add(Wide(documents / ("in/" + std::to_string(i) + ".varnbrevandel")));
        names.Add(EntryName(i + 1)); // entry 0 is the library's one stored entry
        manager->WriteZirazoFile(*paths.GetAt(static_cast<uint32_t>(i)), values);
    }
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(documents / "Varn");
        WriteLibrary(1);
        RCPtr<LZirazoLibrary> library;
        LZirazoLibrary::Create(library, KXTest::TestEngineApplication::Instance());
        state.ResumeTiming();
        std::vector<int32_t> results;
        // The expected count is the one stored entry plus 1,000 imported ones. A partial import
        // therefore shows up as an error and not as a fast result.
        if (library->ImportZirazoFiles(names, paths, results) != S_OK || library->GetCount() != 1001) {
            state.SkipWithError("import failed");
            // SkipWithError does not leave a range-based loop by itself, so the break is required.
            break;
        }
    }
}
BENCHMARK(BM_Import1000InOneCall)->Unit(benchmark::kMillisecond)->Iterations(3);

// What the preset browser lists out of a library of range(0) entries, each with its (empty) file:
// the whole list as a rebuild makes it, and one search keystroke ("PRESET 99").
void BrowserFilter(benchmark::State& state, const char16_t* search)
{
    Documents documents;
    const int count = static_cast<int>(state.range(0));
    WriteLibrary(count);
    const WideString folder = KXTest::TestEngineApplication::Instance().GetFolder(IEngineApplication::kZirazosFolder);
    // Opening the temporary stream creates an empty file, and its destructor closes it straight
    // away, so handles do not pile up over 10,000 entries.
    for (int i = 0; i < count; ++i)
        std::ofstream(ToUtf8(folder + u"/" + EntryName(i) + kZirazoFileExtension));
    RCPtr<LZirazoLibrary> library;
    LZirazoLibrary::Create(library, KXTest::TestEngineApplication::Instance());
    ZirazoBrowserFilter filter;
    // The search text and the tag setting are fixed before the loop, so each pass repeats the same
    // walk over an unchanged library.
    filter.search = search;
    filter.tags[2] = true;
    for (auto _ : state)
        benchmark::DoNotOptimize(FilterZirazoEntries(*library, filter).size());
}
void BM_BrowserRebuild(benchmark::State& state) { BrowserFilter(state, u""); }
// The text is in lower case while the entries begin with "Preset", so a match depends on the
// search ignoring case.
void BM_BrowserSearchKeystroke(benchmark::State& state) { BrowserFilter(state, u"preset 99"); }
BENCHMARK(BM_BrowserRebuild)->Unit(benchmark::kMillisecond)->Arg(1000)->Arg(10000);
BENCHMARK(BM_BrowserSearchKeystroke)->Unit(benchmark::kMillisecond)->Arg(1000)->Arg(10000);

// The browser of the shipped descriptor over a library of range(0) entries, each with its
// (empty) file; run is timed once an iteration.
template <class Run>
void BrowserOverLibrary(benchmark::State& state, Run run)
{
    Documents documents;
    const int count = static_cast<int>(state.range(0));
    WriteLibrary(count);
    const WideString folder = KXTest::TestEngineApplication::Instance().GetFolder(IEngineApplication::kZirazosFolder);
    for (int i = 0; i < count; ++i)
        std::ofstream(ToUtf8(folder + u"/" + EntryName(i) + kZirazoFileExtension));
    RCPtr<LZirazoLibrary> library;
    LZirazoLibrary::Create(library, KXTest::TestEngineApplication::Instance());
    // Registered before the panel is created, because the panel is not handed a library by this
    // function.
    LibrarianLibraries::SetZirazoLibrary(library);
    {
        // The inner scope makes the renderer, application, factory and controls go away before the
        // library is unregistered below.
        KXTest::ScopedApplicationRenderer renderer;
        RCPtr<Testing::ClockDrivenApp> app(new Testing::ClockDrivenApp());
        const RCPtr<LControlFactory> factory = app->GetControlFactory();
        Array<WideString> recorded;
        // The control classes have to be known to the factory before the skin is loaded and the
        // panel is created from its class name.
        RegisterFrameworkControlClasses(*factory, recorded);
        RegisterApplicationControlClasses(factory);
        factory->RegisterControlClass(WideString(KXTest::TestRootControl::kSkinClassName),
                                      &CreateControlInstance<KXTest::TestRootControl>);
        // The module root hands the browser the services the main control would.
        const RCPtr<KXTest::TestRootControl> root = KXTest::TestRootControl::Create(*factory);
        // Every failure here ends as a null pointer: a negative Load result leaves skin null, a
        // null skin leaves made null, and dynamic_cast of null is null. The single check on
        // browser below covers them all, including a control of the wrong type.
        const RCPtr<LSkinDescriptor> skin = factory->Load(WideString(u"::"), 9) < 0 ? RCPtr<LSkinDescriptor>()
            : LSkinDescriptor::Find(LSkinIdentifier::Intern(WideString(LZirazoBrowserPanel::kSkinClassName), WideString(u"default")).Get());
        RCPtr<LControlDescriptor> descriptor(new LControlDescriptor(WideString(LZirazoBrowserPanel::kSkinClassName),
            WideString(u"presetsBrowserPanel"), WideString(u"Bench.Owner"), WideString(u"Plain")));
        descriptor->SetSkinDescriptor(skin);
        RCPtr<LLayoutDescriptor> layout(new LLayoutDescriptor());
        descriptor->SetLayout(layout);
        const RCPtr<LControl> made = skin ? factory->CreateControl(ConstRCPtr<LControlDescriptor>(descriptor), RCPtr<LControl>(root.Get()))
                                          : RCPtr<LControl>();
        const RCPtr<LZirazoBrowserPanel> browser(dynamic_cast<LZirazoBrowserPanel*>(made.Get()));
        if (!browser) {
            state.SkipWithError("no browser");
        } else {
            browser->SetRect({0, 0, 680, 620});
            int iteration = 0;
            // run receives the pass number, so it can alternate its input, and returns false when
            // the result is not the expected one. That check is inside the timed region and should
            // stay cheap.
            for (auto _ : state)
                if (!run(*browser, count, iteration++)) {
                    state.SkipWithError("rows missing");
                    break;
                }
            // Reached after an early break as well, so the panel is closed before its parent
            // releases its views.
            browser->Close();
        }
        root->ReleaseViews();
    }
    LibrarianLibraries::SetZirazoLibrary(RCPtr<LZirazoLibrary>());
}

// One rebuild: the filter walk and the table's three columns filled and checked.
void BM_BrowserListRebuild(benchmark::State& state)
{
    // With no search text every entry must appear, so the row count has to equal the size of the
    // library.
    BrowserOverLibrary(state, [](LZirazoBrowserPanel& browser, int count, int) {
        browser.RebuildList({});
        return browser.GetList()->GetItemCount() == count;
    });
}
BENCHMARK(BM_BrowserListRebuild)->Unit(benchmark::kMillisecond)->Arg(1000)->Arg(10000);

// One keystroke in the search box, the text going from "preset 9" to "preset 99" and back: the
// rebuild it starts, up to the table's new rows.
void BM_BrowserListSearchKeystroke(benchmark::State& state)
{
    BrowserOverLibrary(state, [](LZirazoBrowserPanel& browser, int count, int iteration) {
        const bool longer = iteration % 2 == 0;
        // Taken before the text changes. The check below wants exactly one more rebuild by the
        // time SetText returns, so a rebuild that was skipped, repeated or put off fails the run.
        const uint64_t before = browser.GetRebuildCount();
        // Even passes set the longer text and odd ones the shorter, so the box never receives the
        // text it already holds, which might start no rebuild.
        browser.GetSearchBox()->SetText(WideString(longer ? u"preset 99" : u"preset 9"));
        // Matches are counted by digits. Among 1,000 entries "preset 9" finds 9, 90 to 99 and 900
        // to 999, which is 111, and "preset 99" finds 99 and 990 to 999, which is 11. With 10,000
        // entries the four-digit numbers add 1,000 and 100, giving 1,111 and 111. A size below
        // 1,000 would need its own figures.
        const int rows = count >= 10000 ? (longer ? 111 : 1111) : (longer ? 11 : 111);
        return browser.GetRebuildCount() == before + 1 && browser.GetList()->GetItemCount() == rows;
    });
}
BENCHMARK(BM_BrowserListSearchKeystroke)->Unit(benchmark::kMillisecond)->Arg(1000)->Arg(10000);

// 1,000 preset files dropped on the presets tab: read, checked and imported in one bulk import.
void BM_Drop1000(benchmark::State& state)
{
    Documents documents;
    Array<LZirazoManager::ParamValue> values;
    for (uint32_t id = 0; id < 802; ++id)
        values.Add({id, VariantFast(), VariantFast(static_cast<int16_t>(id))});
    RCPtr<LZirazoManager> manager;
    LZirazoManager::Create(manager, KXTest::TestEngineApplication::Instance().GetParamEngine());
    fs::create_directories(documents / "drop");
    std::vector<WideString> paths;
    for (int i = 0; i < 1000; ++i) {
        // These file names differ from "Preset 0", the entry already stored in the library.
        paths.push_back(Wide(documents / ("drop/Dropped " + std::to_string(i) + ".varnbrevandel")));
        manager->WriteZirazoFile(paths.back(), values);
    }
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(documents / "Varn");
        WriteLibrary(1);
        RCPtr<LZirazoLibrary> library;
        LZirazoLibrary::Create(library, KXTest::TestEngineApplication::Instance());
        // ImportZirazoFiles is given the application and the paths but no library, so the new one
        // has to be registered before the call.
        LibrarianLibraries::SetZirazoLibrary(library);
        state.ResumeTiming();
        // All 1,000 files must be reported as imported; a single rejected one ends the run with an
        // error.
        if (ImportZirazoFiles(KXTest::TestEngineApplication::Instance(), paths).imported.size() != 1000) {
            state.SkipWithError("drop failed");
            break;
        }
        state.PauseTiming();
        // Drops the registered reference with the clock stopped, so the old library is not still
        // registered when the next pass deletes its folder and writes a new document.
        LibrarianLibraries::SetZirazoLibrary(RCPtr<LZirazoLibrary>());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Drop1000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
