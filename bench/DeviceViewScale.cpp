// The editor page rescaled by the device view as an idle call does it (the page's scale factor,
// then every queued layout) at 0.5, 1.0 and 2.0, followed by one paint of the main control in the
// GDI renderer; the counters give the page's knobs and the memory that their 512 looks take at
// that scale when every look has been drawn once (4 bytes a pixel). And one factory preset file
// loaded by the device view: read, written into the engine's values and shown by the panels.

#include "Application/ApplicationControlClasses.h"
#include "KXFramework/Application/ClassRegistry/FrameworkClasses.h"
#include "KXFramework/Renderer/Gdi/GDIRenderer.h"
#include "Panel/Engine/RootModuleEngine.h"
#include "Panel/UI/DeviceView.h"
#include "Panel/UI/DriverCommon/MainControl.h"
#include "Panel/UI/DriverCommon/ZirazoManager.h"
#include "Panel/UI/EditorKnob.h"
#include "tests/ZirazoEditor/KXFramework/ControlBase/DescriptorTestSupport.h"
#include "tests/support/FakeWindowOSServices.h"
#include "tests/support/ScopedApplicationRenderer.h"
#include "tests/support/TestEngineApplication.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace KX;

// The main control is handed the application's services when it is made, as in the program.
[[maybe_unused]] KXTest::TestEngineApplication& g_application = KXTest::TestEngineApplication::Instance();

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
constexpr int32_t kKnobLooks = 512;

struct ScaleScene {
    ScaleScene()
    {
        const RCPtr<LControlFactory> factory = app->GetControlFactory();
        Array<WideString> recorded;
        RegisterFrameworkControlClasses(*factory, recorded);
        RegisterApplicationControlClasses(factory);
        if (factory->Load(WideString(u"::"), 9) < 0)
            return;
        window->SetWindowRect({0, 0, kWidth, kHeight});
        try {
            main = RCPtr<LMainControl>(dynamic_cast<LMainControl*>(
                factory->CreateControlByName(WideString(u"mainControl"), window, RCPtr<LAppSkin>()).Get()));
        } catch (const std::exception&) {
            return; // a descriptor without the editor page
        }
        ready = main && main->GetDeviceView() && main->GetDeviceView()->GetEditorPanel();
        if (ready)
            main->SetRect({0, 0, double(kWidth), double(kHeight)});
    }
    ~ScaleScene()
    {
        if (main) {
            LControl::SetRootWindow(RCPtr<LControl>(main.Get()), RCPtr<LRootWindow>());
            main->ReleaseInternalReferences();
        }
    }
    void Paint()
    {
        RCPtr<LRenderContextInfo> context;
        gdi->InitRenderContextInfo({0, 0, kWidth, kHeight}, nullptr, true, context);
        gdi->RenderStart(context);
        RectList dirty;
        dirty.AddRect(PixelRect{0, 0, kWidth, kHeight});
        window->PaintTree(*main, dirty, false);
        gdi->RenderFinish(context);
    }
    // The knobs below the control, and the bytes of all their looks at their present size.
    static void Knobs(const LControl& control, int64_t& count, double& bytes)
    {
        if (dynamic_cast<const LEditorKnob*>(&control) != nullptr) {
            ++count;
            const double scale = control.GetScaleFactor();
            bytes += std::ceil(control.GetSize().x * scale) * std::ceil(control.GetSize().y * scale) * 4.0 * kKnobLooks;
        }
        const auto& children = control.GetChildren();
        for (uint32_t index = 0; index < children.GetCount(); ++index)
            Knobs(*children.GetAt(index), count, bytes);
    }

    RCPtr<Testing::TestApp> app{new Testing::TestApp()};
    RCPtr<LGDIRenderer> gdi{new LGDIRenderer()};
    KXTest::ScopedApplicationRenderer renderer;
    KX::ControlTesting::FakeWindowOSServices services;
    RCPtr<LRootWindow> window{new LRootWindow(RCPtr<LRenderer>(gdi.Get()), &services)};
    RCPtr<LMainControl> main;
    bool ready = false;
};

ScaleScene& Scene()
{
    static ScaleScene scene;
    return scene;
}

void EditorPageRescale(benchmark::State& state)
{
    ScaleScene& scene = Scene();
    if (!scene.ready) {
        state.SkipWithError("no main control with an editor page");
        return;
    }
    const double target = double(state.range(0)) / 100.0;
    const RCPtr<LControl> editor = scene.main->GetDeviceView()->GetEditorPanel();
    bool flip = false;
    for (auto _ : state) {
        // Every pass really changes the scale: from a neighbour to the target.
        state.PauseTiming();
        editor->SetScaleFactor(flip ? target * 0.9 : target * 1.1);
        scene.window->ProcessLayoutQueue(0x7FFFFFFFu);
        state.ResumeTiming();
        editor->SetScaleFactor(target);
        scene.window->ProcessLayoutQueue(0x7FFFFFFFu);
        scene.Paint();
        flip = !flip;
    }
    int64_t knobs = 0;
    double bytes = 0.0;
    ScaleScene::Knobs(*editor, knobs, bytes);
    state.counters["knobs"] = double(knobs);
    state.counters["knob_look_MiB"] = bytes / (1024.0 * 1024.0);
    state.counters["cached_bitmaps"] = double(scene.gdi->GetCachedBitmapCount());
}
BENCHMARK(EditorPageRescale)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

void ZirazoFileLoad(benchmark::State& state)
{
    ScaleScene& scene = Scene();
    if (!scene.ready) {
        state.SkipWithError("no main control with an editor page");
        return;
    }
    // A preset file of every value the editor holds.
    KXTest::TempFolder folder;
    const std::string path = (folder.Path() / "bench.varnbrevandel").string();
    RCPtr<LZirazoManager> writer;
    LZirazoManager::Create(writer, KXTest::TestEngineApplication::Instance().GetParamEngine());
    Array<LZirazoManager::ParamValue> values;
    for (uint32_t id = 0; id < 771; ++id)
        values.Add(LZirazoManager::ParamValue{id, VariantFast(), id == 0 ? VariantFast(u"Bench") : VariantFast(int16_t(id % 97))});
    WideString wide;
    wide.AssignNarrow(path.c_str(), -1);
    writer->WriteZirazoFile(wide, values);
    writer->ReleaseInternalReferences();
    LDeviceView& view = *scene.main->GetDeviceView();
    for (auto _ : state)
        benchmark::DoNotOptimize(view.LoadZirazoFile(wide));
}
BENCHMARK(ZirazoFileLoad)->Unit(benchmark::kMillisecond);

} // namespace
