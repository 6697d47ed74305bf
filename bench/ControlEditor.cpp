// The control editor on the shipped descriptor with the program's own classes: opening it on a
// live knob of the main window and on that knob's descriptor (window, every page loaded,
// snapshot), closing ten open editors at once, and the whole update that every value change runs
// for the main control, with one editor open and with four more that load again once the queue
// is drained. Runs under a display.
#include "Application/ApplicationControlClasses.h"
#include "KXFramework/Application/ApplicationWindows.h"
#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/Application/ClassRegistry/FrameworkClasses.h"
#include "KXFramework/ControlBase/Descriptors/ApplicationDescriptor.h"
#include "KXFramework/ControlBase/Control/ControlFactory.h"
#include "KXFramework/ControlBase/SkinStorage/JsonSkinStorageBackend.h"
#include "KXFramework/ControlBase/Windowing/OSWindow.h"
#include "KXFramework/ControlBase/Windowing/OSWindowRegistry.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "KXFramework/SkinEditor/ControlEditDlg.h"
#include "KXFramework/Utilities/Storage/FrameworkConstants.h"

#include "SkinEditorBench.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <initializer_list>

namespace {

using namespace KX;

using BenchApp = Bench::SkinEditorBenchApp;

// Scene brings up the application, the shipped descriptor and the main window, and takes the
// windows down again when it goes out of scope. Each benchmark checks for a display before
// building a Scene, because the constructor opens a window. It then finds live controls by path
// and opens editors on them through ShowDialog. The two opening benchmarks share the loop in
// Measure, while the closing and updating ones arrange their own timing.
struct Scene {
    Scene()
    {
        RCPtr<LControlFactory> factory = app->GetControlFactory();
        shipped = Bench::LoadShippedDescriptor(*factory);
        mainWindow = Bench::OpenMainWindow();
    }
    // The editors go first, then the remaining windows. The members are released only after this
    // body, in reverse order of declaration, so the application pointer goes last.
    ~Scene()
    {
        LControlEditDlg::CloseAllEditors();
        OSWindowRegistry::Get().DestroyAll();
    }
    // Walks down from the root control one name at a time. Once a step gives an empty pointer, the
    // rest of the path passes it on, so a missing window or child ends in an empty result that
    // callers must test.
    RCPtr<LControl> Live(std::initializer_list<const char16_t*> path) const
    {
        RCPtr<LControl> control = mainWindow ? mainWindow->GetRootControl() : RCPtr<LControl>();
        for (const char16_t* name : path)
            control = control ? control->GetOrCreateChildControl(LControl::Text(name)) : RCPtr<LControl>();
        return control;
    }
    RCPtr<LControl> Knob(const char16_t* name) const
    {
        return Live({u"viewDevice", u"editorPanel", u"mixerSettings", name});
    }
    // Unlike the destructor, this does not ask for all windows to be destroyed, so the scene can
    // serve the next opening.
    void CloseAll() const
    {
        LControlEditDlg::CloseAllEditors();
        OSWindowRegistry::Get().DeleteDestroyedWindows();
    }
    // Declared first so that it is built first: the constructor body takes the control factory
    // from it.
    RCPtr<BenchApp> app{new BenchApp()};
    RCPtr<LApplicationDescriptor> shipped;
    RCPtr<LRootWindow> mainWindow;
};

// Looks only at the environment variable. SkipWithError marks the run but does not leave the
// benchmark, so the caller must return when this gives false.
bool HasDisplay(benchmark::State& state)
{
    if (std::getenv("DISPLAY") != nullptr)
        return true;
    state.SkipWithError("no display");
    return false;
}

// Times each opening; the editors close again between the openings, outside the timing.
template <class Open>
void Measure(benchmark::State& state, const Scene& scene, const Open& open)
{
    for (auto _ : state) {
        // The result of open is a temporary that ends with the condition, so this loop holds no
        // pointer to the editor when CloseAll runs.
        if (!open()) {
            state.SkipWithError("the editor did not open");
            // Needed because SkipWithError does not end a range-for loop by itself.
            break;
        }
        state.PauseTiming();
        scene.CloseAll();
        state.ResumeTiming();
    }
}

void BM_ShowDialogOnALiveKnob(benchmark::State& state)
{
    if (!HasDisplay(state))
        return;
    Scene scene;
    const RCPtr<LControl> knob = scene.Knob(u"osc1Knob");
    if (!knob) {
        state.SkipWithError("the main window holds no mixer knob here");
        return;
    }
    Measure(state, scene, [&] { return LControlEditDlg::ShowDialog(knob); });
}
BENCHMARK(BM_ShowDialogOnALiveKnob)->Unit(benchmark::kMillisecond);

void BM_ShowDialogOnADescriptor(benchmark::State& state)
{
    if (!HasDisplay(state))
        return;
    Scene scene;
    const RCPtr<LControl> knob = scene.Knob(u"osc1Knob");
    if (!knob) {
        state.SkipWithError("the main window holds no mixer knob here");
        return;
    }
    // The cast drops the const of GetDescriptor so that the editor opens on the knob's own
    // descriptor, not on a copy.
    const RCPtr<LControlDescriptor> descriptor(const_cast<LControlDescriptor*>(knob->GetDescriptor().Get()));
    // The path is worked out once before the loop, which keeps the lookup out of the timing.
    LControlEditDlg::Strings path;
    LControlEditDlg::GetControlPath(knob, path);
    Measure(state, scene, [&] { return LControlEditDlg::ShowDialog(descriptor, path); });
}
BENCHMARK(BM_ShowDialogOnADescriptor)->Unit(benchmark::kMillisecond);

void BM_CloseAllEditorsOverTen(benchmark::State& state)
{
    if (!HasDisplay(state))
        return;
    Scene scene;
    const RCPtr<LControl> mixer = scene.Live({u"viewDevice", u"editorPanel", u"mixerSettings"});
    if (!mixer) {
        state.SkipWithError("the main window holds no mixer here");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        uint32_t opened = 0;
        // Stops at ten editors or at the last child. The count is read back after each opening
        // instead of being stepped, so a call that adds no editor is not counted.
        for (uint32_t index = 0; index < mixer->GetChildCount() && opened < 10; ++index)
            if (LControlEditDlg::ShowDialog(mixer->GetChildAt(index)))
                opened = LControlEditDlg::GetEditorCount();
        // With nine editors from the children, the mixer's own editor makes ten. With fewer, the
        // total stays below ten, and the counter shows the number reached.
        if (opened < 10)
            LControlEditDlg::ShowDialog(mixer);
        state.counters["editors"] = double(LControlEditDlg::GetEditorCount());
        state.ResumeTiming();
        if (!LControlEditDlg::CloseAllEditors())
            state.SkipWithError("an editor refused to close");
        // Deleting the closed windows is left out of the timing. The clock then runs again before
        // the pass ends, since the next pass begins by pausing it.
        state.PauseTiming();
        OSWindowRegistry::Get().DeleteDestroyedWindows();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CloseAllEditorsOverTen)->Unit(benchmark::kMillisecond);

void BM_UpdateMainControl(benchmark::State& state)
{
    if (!HasDisplay(state))
        return;
    Scene scene;
    const RCPtr<LControl> mainControl = scene.mainWindow ? scene.mainWindow->GetRootControl() : RCPtr<LControl>();
    // Held for the whole run, because this is the editor whose update is timed.
    const RCPtr<LControlEditDlg> editor = LControlEditDlg::ShowDialog(mainControl);
    if (!editor) {
        state.SkipWithError("no editor on the main control");
        return;
    }
    // The main control's editor already counts as one: an argument of 1 stops here at once, and 5
    // leaves room for the four knobs.
    for (const char16_t* name : {u"osc1Knob", u"noiseKnob", u"osc2Knob", u"subOscKnob"}) {
        if (LControlEditDlg::GetEditorCount() >= uint32_t(state.range(0)))
            break;
        if (const RCPtr<LControl> knob = scene.Knob(name))
            LControlEditDlg::ShowDialog(knob);
    }
    const RCPtr<LControl> mixer = scene.Live({u"viewDevice", u"editorPanel", u"mixerSettings"});
    // Makes up the number from the mixer's children when the named knobs were not enough; an empty
    // mixer skips the loop.
    for (uint32_t index = 0; mixer && index < mixer->GetChildCount(); ++index) {
        if (LControlEditDlg::GetEditorCount() >= uint32_t(state.range(0)))
            break;
        LControlEditDlg::ShowDialog(mixer->GetChildAt(index));
    }
    // Drains what the openings queued, so that the first timed pass does not pay for it.
    scene.app->ProcessQueuedEvents(false);
    state.counters["editors"] = double(LControlEditDlg::GetEditorCount());
    for (auto _ : state) {
        editor->RequestUpdate(false);
        // The other editors load again when the queue is drained, within the same tick.
        scene.app->ProcessQueuedEvents(false);
    }
}
BENCHMARK(BM_UpdateMainControl)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

} // namespace
