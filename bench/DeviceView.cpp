// The main control and its device view from the shipped descriptor in a window of the GDI
// renderer: the preset menu built and handed to its popup (as every preset name change does), and
// one received patch's worth of state changes (ids 1 to 770 in one set, as the engine posts them)
// drained into the panels, which moves every control of the editor and sequencer pages. Every
// pass flips the values so that each change moves its control.

#include "Application/ApplicationControlClasses.h"
#include "KXFramework/Application/ClassRegistry/FrameworkClasses.h"
#include "KXFramework/Renderer/Gdi/GDIRenderer.h"
#include "Panel/Engine/RootModuleEngine.h"
#include "Panel/UI/DeviceView.h"
#include "Panel/UI/DriverCommon/MainControl.h"
#include "tests/ZirazoEditor/KXFramework/ControlBase/DescriptorTestSupport.h"
#include "tests/support/FakeWindowOSServices.h"
#include "tests/support/ScopedApplicationRenderer.h"
#include "tests/support/TestEngineApplication.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace KX;

// The main control is handed the application's services when it is made, as in the program.
[[maybe_unused]] KXTest::TestEngineApplication& g_application = KXTest::TestEngineApplication::Instance();

struct DeviceViewScene {
    DeviceViewScene()
    {
        const RCPtr<LControlFactory> factory = app->GetControlFactory();
        Array<WideString> recorded;
        RegisterFrameworkControlClasses(*factory, recorded);
        RegisterApplicationControlClasses(factory);
        if (factory->Load(WideString(u"::"), 9) < 0)
            return;
        window->SetWindowRect({0, 0, 1280, 800});
        try {
            main = RCPtr<LMainControl>(dynamic_cast<LMainControl*>(
                factory->CreateControlByName(WideString(u"mainControl"), window, RCPtr<LAppSkin>()).Get()));
        } catch (const std::exception&) {
            return; // a descriptor without the editor page
        }
        ready = main && main->GetDeviceView();
    }
    ~DeviceViewScene()
    {
        if (main) {
            LControl::SetRootWindow(RCPtr<LControl>(main.Get()), RCPtr<LRootWindow>());
            main->ReleaseInternalReferences();
        }
    }
    // Ids 1 to 770 with alternating values; the name (id 0) stays.
    RCPtr<LNotification> PatchStateChanges(bool flip) const
    {
        std::vector<VariantFast> entries;
        for (int32_t id = 1; id <= 770; ++id) {
            const int16_t value = int16_t(((id + (flip ? 1 : 0)) % 2) ? 4000 : 1);
            const VariantFast entry[] = {VariantFast(value), VariantFast(id), VariantFast()};
            entries.emplace_back(entry, 3);
        }
        ParamValuesEx values;
        values.SetArray(entries.data(), uint32_t(entries.size()));
        RCPtr<LNotification> notification;
        LNotification::Create(notification, NID_PARAM_MODULE_STATE_CHANGE,
            ConstRCPtr<LRefCountedObject>(RCPtr<LRootModuleEngine::StateChangeSet>(new LRootModuleEngine::StateChangeSet(values))));
        return notification;
    }

    RCPtr<Testing::TestApp> app{new Testing::TestApp()};
    RCPtr<LGDIRenderer> gdi{new LGDIRenderer()};
    KXTest::ScopedApplicationRenderer renderer;
    KX::ControlTesting::FakeWindowOSServices services;
    RCPtr<LRootWindow> window{new LRootWindow(RCPtr<LRenderer>(gdi.Get()), &services)};
    RCPtr<LMainControl> main;
    bool ready = false;
};

DeviceViewScene& Scene()
{
    static DeviceViewScene scene;
    return scene;
}

void BM_BuildZirazoMenuAndHandOver(benchmark::State& state)
{
    DeviceViewScene& scene = Scene();
    if (!scene.ready) {
        state.SkipWithError("no device view");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.main->GetDeviceView()->BuildZirazoMenu());
}
BENCHMARK(BM_BuildZirazoMenuAndHandOver)->Unit(benchmark::kMillisecond);

void BM_ReceivedPatchStateChangesIntoThePanels(benchmark::State& state)
{
    DeviceViewScene& scene = Scene();
    if (!scene.ready) {
        state.SkipWithError("no device view");
        return;
    }
    const RCPtr<LNotification> changes[] = {scene.PatchStateChanges(false), scene.PatchStateChanges(true)};
    int pass = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.main->OnParamModuleStateChange(RCPtr<LNotificationDistributor>(), changes[pass++ & 1]));
    state.SetItemsProcessed(state.iterations() * 770);
}
BENCHMARK(BM_ReceivedPatchStateChangesIntoThePanels)->Unit(benchmark::kMillisecond);

} // namespace
