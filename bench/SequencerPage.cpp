// A page switch of the sequencer page: a page button checked rebinds the sixteen step editors,
// the engine announces their 144 values (read from its values, posted to the application center
// as sixteen sets of nine), and the drain hands each one through the test root to its editor,
// whose controls move. Every pass switches between pages 0 and 1, so every value moves a control.

#include "Application/ApplicationControlClasses.h"
#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/Application/ClassRegistry/FrameworkClasses.h"
#include "KXFramework/ControlBase/Descriptors/SkinDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/SkinIdentifier.h"
#include "Panel/Engine/ParamValuesExOps.h"
#include "Panel/Engine/RootModuleEngine.h"
#include "Panel/UI/SequenceEditPanel.h"
#include "tests/ZirazoEditor/KXFramework/ControlBase/DescriptorTestSupport.h"
#include "tests/support/ScopedApplicationRenderer.h"
#include "tests/support/TestEngineApplication.h"
#include "tests/support/TestRootControl.h"

#include <benchmark/benchmark.h>

#include <map>

namespace {

using namespace KX;

// The engine's announcement over a table of values, posted to the application center as the
// engine posts it.
class TableEngine : public LRootModuleEngine {
public:
    // Looks a value up by the id of the key alone. An id outside the table clears the out value
    // and returns E_FAIL, so a caller never keeps a stale value from an earlier call.
    HRESULT GetParamValue(const ParamKey& key, VariantFast& out) override
    {
        const auto found = values.find(key.m_id);
        if (found == values.end()) {
            out.Clear();
            return E_FAIL;
        }
        out = VariantFast(found->second);
        return S_OK;
    }
    // Turns the list of changes into one set and wraps it in a single notification. It is posted,
    // not sent, so the editors see nothing until the application center is drained.
    void PostParamStateChanges(ParamValueList& changes) override
    {
        ParamValuesEx set;
        SetFromParamValues(set, changes.GetData(), changes.GetCount());
        RCPtr<LNotification> notification;
        LNotification::Create(notification, NID_PARAM_MODULE_STATE_CHANGE,
                              ConstRCPtr<LRefCountedObject>(new StateChangeSet(set)));
        // Without an application center the changes are dropped, so the application has to exist
        // before the engine announces anything.
        if (const RCPtr<LNotificationCenter> center = LFrameworkApp::GetApplicationNotificationCenter())
            center->PostNotification(notification);
    }
    // Parameter id to value, filled once by the scene and only read afterwards.
    std::map<uint32_t, int16_t> values;
};

// Builds the sequencer panel from the shipped descriptor. Every early return in the constructor
// leaves ready false, and the benchmark must check it before it touches the root or the panel.
struct SequencerScene {
    SequencerScene()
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
        const RCPtr<LSkinDescriptor> editor =
            LSkinDescriptor::Find(LSkinIdentifier::Intern(WideString(u"ZirazoEditor.EditorPanel"), WideString(u"default")).Get());
        // A missing editor skin and a missing sub-control both end as a negative index, so one
        // test below covers the two.
        const int32_t index = editor ? editor->FindSubControlIndex(WideString(u"sequencerEditorPanel")) : -1;
        if (!root || index < 0)
            return;
        // The cast gives null when the descriptor makes a control of another class. The temporary
        // that CreateControl returns lives until the end of this statement, long enough for the
        // panel's own reference to be taken.
        sequence = RCPtr<LSequenceEditPanel>(dynamic_cast<LSequenceEditPanel*>(factory->CreateControl(
            ConstRCPtr<LControlDescriptor>(*editor->GetSubControls()->GetAt(uint32_t(index))), RCPtr<LControl>(root.Get())).Get()));
        if (!sequence)
            return;
        // The engine is set before the panel registers and the first drain runs, so that both
        // already find the table behind the application.
        KXTest::TestEngineApplication::Instance().SetEngine(engine.Get());
        // Pages 0 and 1 hold different values, so a switch moves every control.
        for (uint32_t step = 0; step < 32; ++step) {
            // Nine consecutive ids to a step: step 0 has 163 to 171, step 16 (the first of page 1)
            // 307 to 315, and step 31 ends at 450.
            const uint32_t first = 163 + 9 * step;
            const bool second = step >= 16;
            // Each field differs between the pages: a step of page 0 holds 0, 1, 0, 1, 0, 48, 60,
            // 5, -4000 and one of page 1 holds 1, 0, 1, 0, 1, 72, 100, 30, 4000.
            const int16_t fields[] = {int16_t(second), int16_t(!second), int16_t(second), int16_t(!second),
                                      int16_t(second), int16_t(second ? 72 : 48), int16_t(second ? 100 : 60),
                                      int16_t(second ? 30 : 5), int16_t(second ? 4000 : -4000)};
            for (uint32_t offset = 0; offset < 9; ++offset)
                engine->values[first + offset] = fields[offset];
        }
        // Registration comes before the drain, which clears what the set-up posted and keeps it
        // out of the first timed pass.
        sequence->RegisterNotifications();
        root->AddView(*sequence, 160);
        KXTest::TestRootControl::DrainApplicationCenter();
        ready = true;
    }
    // Runs after a failed build too, hence the test of the root. The views go and the engine is
    // unset while the members are still alive.
    ~SequencerScene()
    {
        if (root)
            root->ReleaseViews();
        KXTest::TestEngineApplication::Instance().SetEngine(nullptr);
    }

    // Members are destroyed in reverse order, so the renderer and the application outlast the
    // panel, the root and the engine.
    KXTest::ScopedApplicationRenderer renderer;
    RCPtr<Testing::TestApp> app{new Testing::TestApp()};
    RCPtr<TableEngine> engine{new TableEngine()};
    RCPtr<KXTest::TestRootControl> root;
    RCPtr<LSequenceEditPanel> sequence;
    bool ready = false;
};

void BM_SequencerPageSwitch(benchmark::State& state)
{
    SequencerScene scene;
    if (!scene.ready) {
        state.SkipWithError("the sequencer page was not built from the shipped descriptor");
        return;
    }
    uint32_t page = 0;
    for (auto _ : state) {
        // Page starts at 0, so the first pass already switches to page 1.
        page = 1 - page;
        scene.sequence->GetPageButton(page)->SetChecked(true);
        // The values are only posted by the click; this drain moves the controls and belongs to
        // the measured time.
        KXTest::TestRootControl::DrainApplicationCenter();
        // Takes out what the root gathered during the pass, so that it does not pile up over the
        // iterations.
        scene.root->TakeRequests();
    }
    // Page still holds the last page switched to: the first editor must start at 163 for page 0
    // and at 163 + 144 = 307 for page 1.
    if (scene.sequence->GetStepEditor(0)->GetFirstParamID() != 163 + 9 * 16 * page)
        state.SkipWithError("the editors were not rebound");
    state.SetItemsProcessed(state.iterations() * 144);
    state.counters["us_per_switch"] = benchmark::Counter(double(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_SequencerPageSwitch)->Unit(benchmark::kMicrosecond);

} // namespace
