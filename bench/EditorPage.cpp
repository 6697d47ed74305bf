// The preset editor page as the shipped descriptor and art make it: one frame of its visible
// 1280 x 800 through the GDI renderer (well under the window's 33 ms tick), and the pitch wheel
// dragged one pixel a step, with the bend requests it posts counted.

#include "Application/ApplicationControlClasses.h"
#include "KXFramework/Application/ClassRegistry/FrameworkClasses.h"
#include "KXFramework/ControlBase/Descriptors/SkinDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/SkinIdentifier.h"
#include "KXFramework/Renderer/Gdi/GDIRenderer.h"
#include "Panel/Engine/DeviceProtocolNotifications.h"
#include "Panel/UI/EditorPanel.h"
#include "tests/ZirazoEditor/KXFramework/Controls/BasicControlsTestSupport.h"
#include "tests/ZirazoEditor/KXFramework/Controls/KnobTestSupport.h"
#include "tests/support/FakeWindowOSServices.h"
#include "tests/support/ScopedApplicationRenderer.h"
#include "tests/support/TestRootControl.h"

#include <benchmark/benchmark.h>

namespace {

using namespace KX;

// Builds a whole editor page outside the application and times it in two ways. PageScene registers
// the control classes, loads the factory and creates the page under a test root and a window, and
// it sets ready only when all of that worked, so both benchmarks check ready first. The frame
// benchmark paints the window's tree over and over. The drag benchmark sends mouse moves to the
// pitch wheel, whose requests reach the counting client through the application center, so the
// count is read only after a last drain.
class CountingClient : public LNotificationClient {
public:
    void ReceiveNotification(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&) override { ++received; }
    int64_t received = 0;
};

struct PageScene {
    PageScene()
    {
        // The lambda holds its own reference to the renderer, so whoever asks for the application
        // renderer gets the same object the window was built with.
        SetApplicationRendererSource([gdi = gdi] { return RCPtr<LRenderer>(gdi.Get()); });
        const RCPtr<LControlFactory> factory = app->GetControlFactory();
        Array<WideString> recorded;
        RegisterFrameworkControlClasses(*factory, recorded);
        RegisterApplicationControlClasses(factory);
        factory->RegisterControlClass(WideString(KXTest::TestRootControl::kSkinClassName),
                                      &CreateControlInstance<KXTest::TestRootControl>);
        // A negative result means the load failed. This return, like the later ones, leaves ready
        // false.
        if (factory->Load(WideString(u"::"), 9) < 0)
            return;
        root = KXTest::TestRootControl::Create(*factory);
        const RCPtr<LSkinDescriptor> skin =
            LSkinDescriptor::Find(LSkinIdentifier::Intern(WideString(LEditorPanel::kSkinClassName), WideString(u"default")).Get());
        if (!root || !skin)
            return;
        // Must come before CreateControl, since the page is built from this skin's list of
        // subcontrols.
        AddSequencerPageWhenMissing(*skin);
        RCPtr<LControlDescriptor> descriptor(new LControlDescriptor(WideString(LEditorPanel::kSkinClassName),
            WideString(u"editorPanel"), WideString(u"Bench.Owner"), WideString(u"Plain")));
        descriptor->SetSkinDescriptor(skin);
        descriptor->SetLayout(Testing::FixedLayout(0, 0, 1280, 800));
        LControl::SetRootWindow(RCPtr<LControl>(root.Get()), window);
        page = RCPtr<LEditorPanel>(dynamic_cast<LEditorPanel*>(
            factory->CreateControl(ConstRCPtr<LControlDescriptor>(descriptor), RCPtr<LControl>(root.Get())).Get()));
        if (!page)
            return;
        root->AddView(*page, 0);
        root->SetRect({0, 0, 1280, 800});
        // The client is registered for this one ID, so other traffic in the application center
        // leaves the count alone.
        bends->RegisterNotification(RCPtr<LNotificationDistributor>(KXTest::TestRootControl::ApplicationCenter().Get()),
                                    NID_TRIGGER_PITCH_BEND_ON_DEVICE_REQ);
        page->ShowBlockEditorLabel(false);
        ready = true;
    }
    ~PageScene()
    {
        // root is still null when the load failed. Otherwise the views are released and the window
        // detached while page and window still exist, because members are destroyed only after
        // this body.
        if (root) {
            root->ReleaseViews();
            LControl::SetRootWindow(RCPtr<LControl>(root.Get()), RCPtr<LRootWindow>());
        }
        // Empties the shared center, so that nothing this scene queued is left for the next one.
        // bends is still alive here.
        KXTest::TestRootControl::DrainApplicationCenter();
    }
    // The page's record has the sequencer page once that section is in the descriptor.
    static void AddSequencerPageWhenMissing(LSkinDescriptor& skin)
    {
        // A skin that already names the section stays as it is, so calling this again on the same
        // descriptor adds no duplicate.
        if (skin.FindSubControlIndex(WideString(u"sequencerEditorPanel")) >= 0)
            return;
        // The existing entries go into the new list in their old order, which keeps their indexes,
        // and the sequencer comes last.
        RCPtrArray<LControlDescriptor> list;
        for (uint32_t i = 0; i < skin.GetSubControls()->GetCount(); ++i)
            list.Add(*skin.GetSubControls()->GetAt(i));
        RCPtr<LControlDescriptor> sequencer = Testing::Described(u"Framework.Panel", u"sequencerEditorPanel",
                                                                 Testing::FixedLayout(0, 0, 1280, 800));
        // The section is as large as the page, so it starts hidden and leaves the page itself in
        // view.
        sequencer->GetLayout()->visible = false;
        list.Add(sequencer);
        skin.SetSubControls(list);
    }

    KXTest::ScopedApplicationRenderer renderer;
    RCPtr<Testing::TestApp> app{new Testing::TestApp()};
    RCPtr<LGDIRenderer> gdi{new LGDIRenderer()};
    // Declared before window, which is given its address: members are destroyed in reverse order,
    // so services outlives the window.
    KX::ControlTesting::FakeWindowOSServices services;
    RCPtr<LRootWindow> window{new LRootWindow(RCPtr<LRenderer>(gdi.Get()), &services)};
    RCPtr<KXTest::TestRootControl> root;
    RCPtr<LEditorPanel> page;
    RCPtr<CountingClient> bends{new CountingClient()};
    bool ready = false;
};

void BM_EditorPageFrame_1280x800(benchmark::State& state)
{
    PageScene scene;
    if (!scene.ready) {
        state.SkipWithError("the page was not built from the shipped descriptor");
        return;
    }
    RectList dirty;
    dirty.AddRect(PixelRect{0, 0, 1280, 800});
    for (auto _ : state) {
        // A new context on every pass, so setting it up is part of the measured time.
        RCPtr<LRenderContextInfo> context;
        scene.gdi->InitRenderContextInfo({0, 0, 1280, 800}, nullptr, true, context);
        scene.gdi->RenderStart(context);
        scene.window->PaintTree(*scene.root, dirty, false);
        scene.gdi->RenderFinish(context);
    }
}
BENCHMARK(BM_EditorPageFrame_1280x800)->Unit(benchmark::kMillisecond);

// One pointer move of a drag over the wheel's 512-pixel range: every move changes the position,
// so every move posts one bend request; the counter says how many went out per move.
void BM_PitchWheelDragStep(benchmark::State& state)
{
    PageScene scene;
    if (!scene.ready) {
        state.SkipWithError("the page was not built from the shipped descriptor");
        return;
    }
    const RCPtr<LEditorKnob> wheel = scene.page->GetPitchWheelKnob();
    // Pressed and then dragging at the same point, so the first timed move already continues a
    // drag.
    Testing::ChangeConditions(*wheel, Testing::kPressed, {20, 80});
    Testing::ChangeConditions(*wheel, Testing::kDragging, {20, 80});
    // Delivers what the set-up posted before the counter is zeroed. In the other order those
    // requests could be counted as moves.
    KXTest::TestRootControl::DrainApplicationCenter();
    scene.bends->received = 0;
    int32_t x = 20, direction = 1;
    int64_t moves = 0;
    for (auto _ : state) {
        // x climbs from 20 to 220, turns, falls to -180 and turns again. Each move is one pixel,
        // and the travel of 400 pixels stays below the wheel's 512.
        x += direction;
        if (x == 20 + 200 || x == 20 - 200)
            direction = -direction;
        wheel->OnMouseMoveHook(Testing::PointerAt(x, 80));
        ++moves;
        // Draining every 64 moves keeps the queue from growing with the iteration count. Its cost
        // falls inside the timed loop.
        if (moves % 64 == 0)
            KXTest::TestRootControl::DrainApplicationCenter();
    }
    // Delivers the remainder: after 100 moves the loop has drained once, at 64, and the requests
    // of the last 36 are still waiting.
    KXTest::TestRootControl::DrainApplicationCenter();
    state.counters["requests_per_move"] = benchmark::Counter(double(scene.bends->received) / double(moves));
}
BENCHMARK(BM_PitchWheelDragStep);

} // namespace
