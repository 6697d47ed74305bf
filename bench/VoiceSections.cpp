// One received patch's worth of values coming down into the filter, envelope, LFO and oscillator
// sections: ids 6 to 46 through the module root, as the main control hands them down (with the
// echo each moved control sends back). Two patches take turns, so every value moves its control.

#include "Application/ApplicationControlClasses.h"
#include "KXFramework/Application/ClassRegistry/FrameworkClasses.h"
#include "KXFramework/ControlBase/Descriptors/SkinDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/SkinIdentifier.h"
#include "Panel/UI/EditorEnvelopesPanel.h"
#include "Panel/UI/EditorFilterPanel.h"
#include "Panel/UI/EditorLFOPanels.h"
#include "Panel/UI/EditorOSCPanels.h"
#include "tests/ZirazoEditor/KXFramework/ControlBase/DescriptorTestSupport.h"
#include "tests/support/ScopedApplicationRenderer.h"
#include "tests/support/TestRootControl.h"

#include <benchmark/benchmark.h>

namespace {

using namespace KX;

// Both ends are included, so one patch is 46 - 6 + 1 = 41 values.
constexpr uint32_t kFirstID = 6;
constexpr uint32_t kLastID = 46;

// Creates the editor's sections from their descriptors under a test root control and attaches each
// to the root at its first parameter id. A failure along the way isn't thrown but leaves ready
// false, so ready must be checked before values are sent.
class VoiceScene {
public:
    VoiceScene()
    {
        const RCPtr<LControlFactory> factory = app->GetControlFactory();
        Array<WideString> recorded;
        RegisterFrameworkControlClasses(*factory, recorded);
        RegisterApplicationControlClasses(factory);
        factory->RegisterControlClass(WideString(KXTest::TestRootControl::kSkinClassName),
                                      &CreateControlInstance<KXTest::TestRootControl>);
        // A negative result from Load means failure. The second half also assigns root, and only
        // runs if loading worked, so root stays null after a failed load and the destructor has to
        // allow for that.
        if (factory->Load(WideString(u"::"), 9) < 0 || !(root = KXTest::TestRootControl::Create(*factory)))
            return;
        // The last argument is the first id of each section. Together the sections must cover 6 to
        // 46 without a gap, or the check at the end of the constructor fails.
        Add<LEditorFilterPanel>(*factory, u"filter", 6);
        Add<LEditorLFO1Panel>(*factory, u"lfo1", 14);
        Add<LEditorLFO2Panel>(*factory, u"lfo2", 20);
        Add<LEditorEnvelopesPanel>(*factory, u"envelopes", 24);
        // The two oscillator panels aren't found directly in the editor descriptor but as children
        // of this container, so they are looked up in it by name.
        if (const RCPtr<LControl> oscilators = Make(*factory, u"oscilators")) {
            if (auto* osc1 = dynamic_cast<LEditorOSC1Panel*>(oscilators->GetChildControl(WideString(u"osc1")).Get()))
                root->AddView(*osc1, 37);
            if (auto* osc2 = dynamic_cast<LEditorOSC2Panel*>(oscilators->GetChildControl(WideString(u"osc2")).Get()))
                root->AddView(*osc2, 41);
        }
        ready = true;
        // A missing or mistyped section was silently passed over above. It shows up here, because
        // its ids then have no module at the root.
        for (uint32_t id = kFirstID; id <= kLastID; ++id)
            ready = ready && root->GetParamModule(id);
    }
    ~VoiceScene()
    {
        // The views are let go while the root, the app and the renderer still exist. The members
        // are destroyed only after this body, root first and renderer last.
        if (root)
            root->ReleaseViews();
    }
    // Patch 0 or 1: switches and positions take 0/1 or two positions apart, continuous values
    // two points of their range.
    static int16_t ValueFor(uint32_t id, int patch)
    {
        // Ids that take a small number of positions rather than a continuous range. An id missing
        // here would be sent 1200 and 6100 instead.
        const bool stepped = id == 11 || id == 12 || id == 13 || (id >= 14 && id <= 17) || (id >= 20 && id <= 28) ||
                             id == 37 || id == 41 || id == 42 || id == 46;
        // Most of these ids get 0 and 1; the ones listed here are raised by one. Id 12 gets 0 for
        // patch 0 and 1 for patch 1, while id 11 gets 1 and 2. In both cases the two patches
        // differ.
        if (stepped)
            return static_cast<int16_t>(patch + (id == 11 || id == 16 || id == 17 || id == 37 || id == 42 || id == 46 ? 1 : 0));
        return static_cast<int16_t>(patch == 0 ? 1200 : 6100);
    }

    KXTest::ScopedApplicationRenderer renderer;
    RCPtr<Testing::TestApp> app{new Testing::TestApp()};
    RCPtr<KXTest::TestRootControl> root;
    bool ready = false;

private:
    RCPtr<LControl> Make(LControlFactory& factory, const char16_t* name)
    {
        // Finds the editor panel's descriptor by skin name, picks the sub-control with the given
        // name and creates that one alone, with root as its parent.
        const RCPtr<LSkinDescriptor> editor =
            LSkinDescriptor::Find(LSkinIdentifier::Intern(WideString(u"ZirazoEditor.EditorPanel"), WideString(u"default")).Get());
        // A missing editor descriptor is given the same -1 as a negative lookup result, so the
        // next step covers both by returning null.
        const int32_t index = editor ? editor->FindSubControlIndex(WideString(name)) : -1;
        return index < 0 ? RCPtr<LControl>()
                         : factory.CreateControl(ConstRCPtr<LControlDescriptor>(*editor->GetSubControls()->GetAt(uint32_t(index))),
                               RCPtr<LControl>(root.Get()));
    }
    template <class T>
    void Add(LControlFactory& factory, const char16_t* name, uint32_t firstId)
    {
        // The cast gives null both when Make returned nothing and when the control has another
        // class, and then no view is added.
        if (auto* view = dynamic_cast<T*>(Make(factory, name).Get()))
            root->AddView(*view, firstId);
    }
};

void BM_OneReceivedPatchIntoTheVoiceSections(benchmark::State& state)
{
    VoiceScene scene;
    if (!scene.ready) {
        state.SkipWithError("the voice sections were not built from the shipped descriptor");
        return;
    }
    int patch = 0;
    int64_t echoes = 0;
    for (auto _ : state) {
        // Sends a whole patch in ascending id order, each value through the root to the section
        // that owns the id.
        for (uint32_t id = kFirstID; id <= kLastID; ++id)
            scene.root->ApplyParamValue(id, VoiceScene::ValueFor(id, patch));
        // Switches between 0 and 1. Sending the same patch twice in a row would leave the controls
        // where they are, and the moves to be measured wouldn't happen.
        patch ^= 1;
        // The requests are taken after each patch and not once at the end, so the collected echoes
        // don't pile up over the run. This is part of the measured time.
        echoes += int64_t(scene.root->TakeRequests().size());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kLastID - kFirstID + 1));
    // One iteration is one patch, so the total divided by the iterations is the average number of
    // echoes for a patch.
    state.counters["echoes_per_patch"] = benchmark::Counter(double(echoes) / double(state.iterations()));
}
BENCHMARK(BM_OneReceivedPatchIntoTheVoiceSections)->Unit(benchmark::kMicrosecond);

} // namespace
