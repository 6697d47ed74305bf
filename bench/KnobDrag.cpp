// One drag step of a 512-frame knob with the editor's full range of 512 pixels: the gesture, the
// frame switch over the 512 looks and the NID_VALUE_CHANGE to one listener. It runs once per pixel
// the pointer moves, on the hottest path of every parameter edit.

#include "tests/ZirazoEditor/KXFramework/Controls/KnobTestSupport.h"

#include "KXFramework/Controls/Knob.h"

#include <benchmark/benchmark.h>

namespace {

using namespace KX;
using namespace KX::Testing;

class CountingListener : public LNotificationClient {
public:
    void ReceiveNotification(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&) override { ++received; }
    int64_t received = 0;
};

struct KnobScene {
    KnobScene()
    {
        const RCPtr<LControlFactory>& factory = app->GetControlFactory();
        factory->RegisterControlClass(WideString(u"Framework.Knob"), &CreateControlInstance<LKnob>);
        factory->RegisterControlClass(WideString(u"Test.Plain"), &CreateControlInstance<TestControl>);
        parent = factory->CreateControl(Sized(Descriptor(u"Test.Plain", u"panel", u"Test.Owner", u"Plain"), 0, 0, 400, 300), {});
        parent->SetRect({0, 0, 400, 300});
        RCPtr<LControlDescriptor> descriptor = Sized(Descriptor(u"Framework.Knob", u"cutoff", u"Test.Owner", u"Plain"), 10, 20, 166, 166);
        descriptor->GetSkinDescriptor()->SetLookList(FrameLooks(512));
        WithTextParams(descriptor, {{u"LINEAR_GESTURE_FULL_RANGE", u"512"}});
        knob = RCPtr<LKnob>(dynamic_cast<LKnob*>(factory->CreateControl(descriptor, parent).Get()));
        if (!knob)
            return;
        listener->RegisterNotification(RCPtr<LNotificationDistributor>(knob.Get()), NID_VALUE_CHANGE);
        ChangeConditions(*knob, kPressed, {10 + 83, 20 + 83});
        ChangeConditions(*knob, kDragging, {10 + 83, 20 + 83});
    }

    RCPtr<ValueTestApp> app{new ValueTestApp()};
    RCPtr<LControl> parent;
    RCPtr<LKnob> knob;
    RCPtr<CountingListener> listener{new CountingListener()};
};

// Right across the whole range and back, one pixel a step: every step changes the position.
void BM_KnobDragStep_512Frames(benchmark::State& state)
{
    KnobScene scene;
    if (!scene.knob) {
        state.SkipWithError("the knob was not built");
        return;
    }
    int32_t x = 83;
    int32_t direction = 1;
    for (auto _ : state) {
        x += direction;
        if (x == 83 + 511 || x == 83)
            direction = -direction;
        scene.knob->OnMouseMoveHook(PointerAt(x, 83));
    }
    state.counters["notifications"] = benchmark::Counter(double(scene.listener->received));
    state.counters["frame"] = scene.knob->GetActiveLookIndex();
}
BENCHMARK(BM_KnobDragStep_512Frames);

// The same step when the position holds still (at the end of the range): the gesture alone.
void BM_KnobDragStep_AtTheEnd(benchmark::State& state)
{
    KnobScene scene;
    if (!scene.knob) {
        state.SkipWithError("the knob was not built");
        return;
    }
    int32_t x = 83 + 600;
    scene.knob->OnMouseMoveHook(PointerAt(x, 83));
    for (auto _ : state)
        scene.knob->OnMouseMoveHook(PointerAt(++x, 83));
}
BENCHMARK(BM_KnobDragStep_AtTheEnd);

} // namespace
