// The packs list of the shipped descriptor over a pack library of 1,000 packs: a rebuild that
// keeps the first pack selected, and one that selects the pack just added (as the list does on
// the library's added notice), each refilling the list box from the library.
#include "Application/ApplicationControlClasses.h"
#include "KXFramework/Application/ClassRegistry/FrameworkClasses.h"
#include "KXFramework/ControlBase/Descriptors/SkinDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/SkinIdentifier.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "Panel/Engine/Librarian/LibrarianLibraries.h"
#include "Panel/Engine/Librarian/ZirazoLibrary.h"
#include "Panel/Engine/Librarian/ZirazoPackLibrary.h"
#include "Panel/UI/Librarian/LibrariesListPanel.h"
#include "tests/ZirazoEditor/KXFramework/Controls/BasicControlsTestSupport.h"
#include "tests/support/ScopedApplicationRenderer.h"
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

// Sets how many packs are added and also the item count the list must show after each rebuild.
constexpr int kPacks = 1000;

// The shared body of both benchmarks; selectLast decides what is passed to RebuildList. All set-up
// lies outside the state loop and is not timed.
void PacksListRebuild(benchmark::State& state, bool selectLast)
{
    std::random_device random;
    // The benchmark library may call this function several times while it settles the iteration
    // count, so each call takes a folder of its own and removes it at the end.
    const fs::path documents = fs::temp_directory_path() / ("kxbench-packslist-" + std::to_string(random()));
    fs::create_directories(documents);
    setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
    {
        // Everything in this scope, from the list panel to the local library references, is gone
        // before the libraries are unpublished and the folder is deleted below.
        RCPtr<LZirazoLibrary> zirazos;
        LZirazoLibrary::Create(zirazos, KXTest::TestEngineApplication::Instance());
        LibrarianLibraries::SetZirazoLibrary(zirazos);
        // A broken factory archive: the first start installs no pack.
        std::ofstream(ToUtf8(g_application.GetFolder(IEngineApplication::kDocumentsProductFolder)) + "/FactoryLibrary.zip") << "none";
        // Created after the broken archive is written. With a factory pack installed the count
        // would be 1001 and the check before the loop would skip the benchmark.
        RCPtr<LZirazoPackLibrary> packs;
        LZirazoPackLibrary::Create(packs, KXTest::TestEngineApplication::Instance());
        LibrarianLibraries::SetPackLibrary(packs);
        // Every slot of every pack names the init preset, so no preset files need importing and
        // one array serves all 1,000 packs.
        WideStringArray names;
        for (uint32_t k = 0; k < kPackZirazoCount; ++k)
            names.Add(WideString(kInitZirazoName));
        for (int i = 0; i < kPacks; ++i)
            packs->AddPack(WideString(u"Pack ") + WideString::FromInt(i), u"Bench", names);

        // Made before the application and the controls, and so destroyed after them.
        KXTest::ScopedApplicationRenderer renderer;
        RCPtr<Testing::ClockDrivenApp> app(new Testing::ClockDrivenApp());
        const RCPtr<LControlFactory> factory = app->GetControlFactory();
        Array<WideString> recorded;
        RegisterFrameworkControlClasses(*factory, recorded);
        RegisterApplicationControlClasses(factory);
        // A failed Load gives a null skin, which leads to a null control and a null list. All
        // these failures therefore end in the one SkipWithError below.
        const RCPtr<LSkinDescriptor> skin = factory->Load(WideString(u"::"), 9) < 0 ? RCPtr<LSkinDescriptor>()
            : LSkinDescriptor::Find(LSkinIdentifier::Intern(WideString(LLibrariesListPanel::kSkinClassName), WideString(u"default")).Get());
        // The panel is made alone, without a parent. Its descriptor is put together here and takes
        // the shipped skin, while its layout descriptor is a fresh one, so the size is given by
        // hand with SetRect.
        RCPtr<LControlDescriptor> descriptor(new LControlDescriptor(WideString(LLibrariesListPanel::kSkinClassName),
            WideString(u"libariesListPanel"), WideString(u"Bench.Owner"), WideString(u"Plain")));
        descriptor->SetSkinDescriptor(skin);
        descriptor->SetLayout(RCPtr<LLayoutDescriptor>(new LLayoutDescriptor()));
        const RCPtr<LControl> made = skin ? factory->CreateControl(ConstRCPtr<LControlDescriptor>(descriptor), RCPtr<LControl>())
                                          : RCPtr<LControl>();
        const RCPtr<LLibrariesListPanel> list(dynamic_cast<LLibrariesListPanel*>(made.Get()));
        // The list is null too when the control made is of another class. The count check catches
        // packs that AddPack did not take, before anything is timed.
        if (!list || packs->GetCount() != uint32_t(kPacks)) {
            state.SkipWithError("no packs list or packs missing");
        } else {
            list->SetRect({0, 0, 220, 620});
            // The entry at index 999, looked up once so that the search is not part of the timing.
            const RCPtr<LZirazoPackLibrary::Entry> last = packs->GetAt(uint32_t(kPacks - 1));
            for (auto _ : state) {
                // Null asks for a rebuild that keeps the present selection; an entry asks for that
                // pack to be selected.
                list->RebuildList(selectLast ? last.Get() : nullptr);
                // Checked in each iteration, since a list that was only partly filled would give a
                // figure that is too low.
                if (list->GetListBox()->GetItemCount() != kPacks) {
                    state.SkipWithError("items missing");
                    break;
                }
            }
            // The panel is closed while the application, the renderer and the pack library it
            // shows are still alive.
            list->Close();
        }
    }
    // The published references are the last ones held here, and they go before the files they were
    // loaded from.
    LibrarianLibraries::SetPackLibrary(RCPtr<LZirazoPackLibrary>());
    LibrarianLibraries::SetZirazoLibrary(RCPtr<LZirazoLibrary>());
    fs::remove_all(documents);
}

void BM_PacksListRebuild1000(benchmark::State& state) { PacksListRebuild(state, false); }
void BM_PacksListRebuild1000SelectingTheAdded(benchmark::State& state) { PacksListRebuild(state, true); }
// No iteration count is fixed, so the benchmark library chooses one from how long a rebuild takes.
BENCHMARK(BM_PacksListRebuild1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PacksListRebuild1000SelectingTheAdded)->Unit(benchmark::kMillisecond);

} // namespace
