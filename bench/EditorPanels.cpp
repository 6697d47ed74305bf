// Values coming down from the engine into the section panels: 10,000 SetParamValueLocal calls
// spread over the mixer, the mod wheel and the nine modulation slots, as the main control hands
// them down (with the echo each moved control sends back). Every call moves its control: a knob
// switches among its 512 looks, a destination box selects another item.

#include "Application/ApplicationControlClasses.h"
#include "KXFramework/Application/ClassRegistry/FrameworkClasses.h"
#include "KXFramework/ControlBase/Descriptors/SkinDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/SkinIdentifier.h"
#include "Panel/UI/EditorMixerSettings.h"
#include "Panel/UI/EditorModWheelPanel.h"
#include "Panel/UI/EditorModulationSourcePanel.h"
#include "tests/ZirazoEditor/KXFramework/ControlBase/DescriptorTestSupport.h"
#include "tests/support/ScopedApplicationRenderer.h"
#include "tests/support/TestRootControl.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace KX;

// Builds three sections of the editor without the page around them and times batches of parameter
// values sent to them through a test root. PanelScene takes each section's descriptor from the
// editor skin, creates the control and adds it to the root under its parameter ids, which it also
// lists in ids. RunBatches filters that list by kind and then cycles through it, with ValueFor
// supplying a new value for each round. The three benchmarks differ only in the kind they pass.
constexpr int kCallsPerBatch = 10000;

struct PanelScene {
    PanelScene()
    {
        const RCPtr<LControlFactory> factory = app->GetControlFactory();
        Array<WideString> recorded;
        RegisterFrameworkControlClasses(*factory, recorded);
        RegisterApplicationControlClasses(factory);
        factory->RegisterControlClass(WideString(KXTest::TestRootControl::kSkinClassName),
                                      &CreateControlInstance<KXTest::TestRootControl>);
        if (factory->Load(WideString(u"::"), 9) < 0)
            return;
        root = KXTest::TestRootControl::Create(*factory);
        if (!root)
            return;
        // The number given to AddView is the section's first parameter id. A section that Make
        // cannot find is passed over here and shows up in the ready test below.
        if (const RCPtr<LControl> mixer = Make(*factory, u"mixerSettings"))
            root->AddView(*dynamic_cast<LEditorMixerSettings*>(mixer.Get()), 47);
        if (const RCPtr<LControl> wheel = Make(*factory, u"modWheel"))
            root->AddView(*dynamic_cast<LEditorModWheelPanel*>(wheel.Get()), 159);
        // Slot i is the child named modSource plus i + 1 and takes two ids, 64 + 2i for its
        // destination and 65 + 2i for its value: modSource1 has 64 and 65, modSource9 has 80 and
        // 81.
        if (const RCPtr<LControl> modulations = Make(*factory, u"modulations"))
            for (uint32_t i = 0; i < 9; ++i)
                if (auto* slot = dynamic_cast<LEditorModulationSourcePanel*>(
                        modulations->GetChildControl(WideString(u"modSource") + WideString::FromInt(int32_t(i + 1))).Get()))
                    root->AddView(*slot, 64 + 2 * i, i);
        for (uint32_t id : {47u, 48u, 49u, 50u, 159u})
            ids.push_back(id);
        // Two ids for each of the nine slots, which with the five above makes 23.
        for (uint32_t id = 64; id <= 81; ++id)
            ids.push_back(id);
        // Looks up one id from each section. 81 is the second id of the last slot.
        ready = root->GetParamModule(81) && root->GetParamModule(47) && root->GetParamModule(159);
    }
    ~PanelScene()
    {
        if (root)
            root->ReleaseViews();
    }
    RCPtr<LControl> Make(LControlFactory& factory, const char16_t* name)
    {
        // The sections are subcontrols in the editor page's skin, so their descriptors can be used
        // without creating the page. root must exist by now, as it becomes the parent.
        const RCPtr<LSkinDescriptor> editor =
            LSkinDescriptor::Find(LSkinIdentifier::Intern(WideString(u"ZirazoEditor.EditorPanel"), WideString(u"default")).Get());
        const int32_t index = editor ? editor->FindSubControlIndex(WideString(name)) : -1;
        // Covers a missing skin as well as an unknown name; the caller gets a null control.
        if (index < 0)
            return {};
        return factory.CreateControl(ConstRCPtr<LControlDescriptor>(*editor->GetSubControls()->GetAt(uint32_t(index))),
                                     RCPtr<LControl>(root.Get()));
    }
    // A value for the id that differs from the last one it got: destinations walk their 31
    // items, continuous values their whole range.
    static int16_t ValueFor(uint32_t id, int call)
    {
        const bool destination = id >= 64 && id <= 80 && id % 2 == 0;
        if (destination)
            return static_cast<int16_t>(call % 31);
        // 97 shares no factor with 8192, so the steps pass through all 8192 values before one
        // repeats: call 84 gives 8148 and call 85 wraps round to 53.
        const int16_t step = static_cast<int16_t>((call * 97) % 8192);
        // Odd ids from 65 up, 159 included, get the steps spread over both signs: 0 becomes -8191
        // and 8191 stays 8191. Ids 47 to 50 keep 0 to 8191.
        return id >= 65 && id % 2 == 1 ? static_cast<int16_t>(step * 2 - 8191) : step;
    }

    KXTest::ScopedApplicationRenderer renderer;
    RCPtr<Testing::TestApp> app{new Testing::TestApp()};
    RCPtr<KXTest::TestRootControl> root;
    std::vector<uint32_t> ids;
    bool ready = false;
};

// kinds: 0 every id of the panels, 1 the knobs only, 2 the destination boxes only.
void RunBatches(benchmark::State& state, int kinds)
{
    PanelScene scene;
    if (!scene.ready) {
        state.SkipWithError("the panels were not built from the shipped descriptor");
        return;
    }
    std::vector<uint32_t> ids;
    for (uint32_t id : scene.ids) {
        const bool destination = id >= 64 && id <= 80 && id % 2 == 0;
        // With kinds 1 the comparison keeps the 14 ids that are not destinations, with kinds 2 the
        // 9 that are.
        if (kinds == 0 || (kinds == 1) != destination)
            ids.push_back(id);
    }
    // Not reset between batches, so the second batch goes on from call 10000 and the values
    // continue their walk.
    int call = 0;
    int64_t echoes = 0;
    for (auto _ : state) {
        for (int i = 0; i < kCallsPerBatch; ++i, ++call) {
            const uint32_t id = ids[size_t(call) % ids.size()];
            // The division gives the round. With 23 ids, calls 0 to 22 are round 0, and call 23
            // returns to the first id with round 1, so an id gets neighbouring steps of ValueFor,
            // which differ.
            scene.root->ApplyParamValue(id, PanelScene::ValueFor(id, call / int(ids.size())));
        }
        // Adding up the sizes relies on TakeRequests handing over only what came in since the last
        // batch.
        echoes += int64_t(scene.root->TakeRequests().size());
    }
    state.SetItemsProcessed(state.iterations() * kCallsPerBatch);
    // Rate and invert together give seconds per call, shown with a metric prefix: 50,000 calls in
    // 0.1 s come out as 2u.
    state.counters["us_per_call"] = benchmark::Counter(
        double(kCallsPerBatch) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
        benchmark::Counter::kIs1000);
    state.counters["echoes_per_batch"] = benchmark::Counter(double(echoes) / double(state.iterations()));
}

void BM_SetParamValueLocal_10000SpreadOverThePanels(benchmark::State& state)
{
    RunBatches(state, 0);
}
void BM_SetParamValueLocal_10000KnobsOnly(benchmark::State& state)
{
    RunBatches(state, 1);
}
void BM_SetParamValueLocal_10000DestinationsOnly(benchmark::State& state)
{
    RunBatches(state, 2);
}
BENCHMARK(BM_SetParamValueLocal_10000SpreadOverThePanels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetParamValueLocal_10000KnobsOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetParamValueLocal_10000DestinationsOnly)->Unit(benchmark::kMillisecond);

} // namespace
