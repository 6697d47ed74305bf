// One received patch's worth of values coming down into the arpeggiator and keyboard-octave
// sections: ids 82 to 91 and 156 to 158 through the test root, the 64 rest steps (ids 92 to
// 155) through their rest modules, as the module tree hands them on. Every pass flips the
// values so that each call moves its control.

#include "Application/ApplicationControlClasses.h"
#include "KXFramework/Application/ClassRegistry/FrameworkClasses.h"
#include "KXFramework/ControlBase/Descriptors/SkinDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/SkinIdentifier.h"
#include "Panel/UI/EditorArpPanel.h"
#include "Panel/UI/EditorKBOctavePanel.h"
#include "tests/ZirazoEditor/KXFramework/ControlBase/DescriptorTestSupport.h"
#include "tests/support/ScopedApplicationRenderer.h"
#include "tests/support/TestRootControl.h"

#include <benchmark/benchmark.h>

namespace {

using namespace KX;

// Builds the two panels under a test root. Any failure returns early with ready still false, so
// the benchmark must test it before using the root or the panels.
struct PlayingScene {
    PlayingScene()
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
        // Make returns a plain control, and the cast gives null when the descriptor names another
        // class, which the test below catches along with a missing control.
        arp = RCPtr<LEditorArpPanel>(dynamic_cast<LEditorArpPanel*>(Make(*factory, u"arp").Get()));
        octave = RCPtr<LEditorKBOctavePanel>(dynamic_cast<LEditorKBOctavePanel*>(Make(*factory, u"kbOctave").Get()));
        if (!arp || !octave)
            return;
        // 82 and 156 are the first ids of the two ranges that the benchmark sends through the
        // root, so the views must be added under these numbers.
        root->AddView(*arp, 82);
        root->AddView(*octave, 156);
        ready = true;
    }
    // The root lets go of its views first; then the members go in reverse order, the panels before
    // the root and the renderer last.
    ~PlayingScene()
    {
        if (root)
            root->ReleaseViews();
    }
    RCPtr<LControl> Make(LControlFactory& factory, const char16_t* name)
    {
        const RCPtr<LSkinDescriptor> editor =
            LSkinDescriptor::Find(LSkinIdentifier::Intern(WideString(u"ZirazoEditor.EditorPanel"), WideString(u"default")).Get());
        // A missing editor descriptor and an unknown name both give -1, so the return below uses
        // editor only when it was found.
        const int32_t index = editor ? editor->FindSubControlIndex(WideString(name)) : -1;
        if (index < 0)
            return {};
        return factory.CreateControl(ConstRCPtr<LControlDescriptor>(*editor->GetSubControls()->GetAt(uint32_t(index))),
                                     RCPtr<LControl>(root.Get()));
    }

    KXTest::ScopedApplicationRenderer renderer;
    RCPtr<Testing::TestApp> app{new Testing::TestApp()};
    RCPtr<KXTest::TestRootControl> root;
    RCPtr<LEditorArpPanel> arp;
    RCPtr<LEditorKBOctavePanel> octave;
    bool ready = false;
};

void BM_OnePatchIntoTheArpeggiatorAndOctave(benchmark::State& state)
{
    PlayingScene scene;
    if (!scene.ready) {
        state.SkipWithError("the panels were not built from the shipped descriptor");
        return;
    }
    // Its parity selects one of two sets of values. Sending the same set twice would leave the
    // controls where they are and measure much less work.
    int pass = 0;
    int64_t calls = 0;
    for (auto _ : state) {
        const bool odd = (pass++ % 2) != 0;
        // Even passes send 0 to ids 82 to 88 and 4000 to ids 89 to 91; odd passes send 1 to all
        // ten. Id 89 thus goes 4000, 1, 4000.
        for (uint32_t id = 82; id <= 91; ++id)
            scene.root->ApplyParamValue(id, static_cast<int16_t>(odd ? 1 : (id >= 89 ? 4000 : 0)));
        // The rest steps go straight to their modules and not through the root. Rest 0 gets the
        // key for id 92 and rest 63 the key for id 155.
        for (uint32_t rest = 0; rest < LEditorArpPanel::kRestCount; ++rest)
            scene.arp->GetArpRests(rest)->SetParamValueLocal(
                LParameterizedModule::MakeKey(92 + rest), VariantFast(int16_t(odd ? 1 : 0)), true);
        for (uint32_t id = 156; id <= 158; ++id)
            scene.root->ApplyParamValue(id, static_cast<int16_t>(odd ? 3 : 1));
        // Counts the calls made above: 10 through the root, 64 to the rests and 3 more through the
        // root, 77 in each pass.
        calls += 10 + LEditorArpPanel::kRestCount + 3;
        // Takes the requests gathered by the root and drops them, so they do not pile up from pass
        // to pass.
        scene.root->TakeRequests();
    }
    state.SetItemsProcessed(calls);
    // A rate turned over gives time per patch: 1,000 passes in 0.05 s are 20,000 a second, and the
    // inverse is 50 microseconds.
    state.counters["us_per_patch"] = benchmark::Counter(double(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_OnePatchIntoTheArpeggiatorAndOctave);

} // namespace
