// The control editor's reload: after one editor's update has committed, another open editor
// loads every page again from its registered descriptor once the queue is drained. Each run lets
// the committing editor update (outside the timing) and times the drain, which is that one
// reload. Measured for a knob's editor reloading after the main control's commit, and for the
// main control's editor reloading after a knob's commit. Runs under a display.
#include "ControlEditorScene.h"

namespace {

using namespace KX;

// Arg 0: the knob's editor reloads; Arg 1: the main control's editor reloads.
void BM_ReloadAfterAnotherEditorsCommit(benchmark::State& state)
{
    if (!Bench::HasDisplay(state))
        return;
    Bench::ControlEditorScene scene;
    const RCPtr<LControlEditDlg> mainEditor = LControlEditDlg::ShowDialog(scene.MainControl());
    const RCPtr<LControl> knob = scene.Knob(u"osc1Knob");
    const RCPtr<LControlEditDlg> knobEditor = knob ? LControlEditDlg::ShowDialog(knob) : RCPtr<LControlEditDlg>();
    if (!mainEditor || !knobEditor) {
        state.SkipWithError("no editors on the main control and its knob");
        return;
    }
    const bool knobReloads = state.range(0) == 0;
    const RCPtr<LControlEditDlg>& committing = knobReloads ? mainEditor : knobEditor;
    const RCPtr<LControlEditDlg>& reloading = knobReloads ? knobEditor : mainEditor;
    scene.app->ProcessQueuedEvents(false);
    state.SetLabel(knobReloads ? "knob editor" : "main control editor");
    for (auto _ : state) {
        state.PauseTiming();
        const LControlDescriptor* before = reloading->GetEditedDescriptor().Get();
        committing->RequestUpdate(false);
        state.ResumeTiming();
        scene.app->ProcessQueuedEvents(false);
        state.PauseTiming();
        if (reloading->GetEditedDescriptor().Get() == before) {
            state.SkipWithError("the other editor did not load again");
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReloadAfterAnotherEditorsCommit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One editor loading its own descriptor again, as a reload request does, without any update.
void BM_SetDescriptorAgain(benchmark::State& state)
{
    if (!Bench::HasDisplay(state))
        return;
    Bench::ControlEditorScene scene;
    const RCPtr<LControl> control = state.range(0) == 0 ? scene.Knob(u"osc1Knob") : scene.MainControl();
    const RCPtr<LControlEditDlg> editor = control ? LControlEditDlg::ShowDialog(control) : RCPtr<LControlEditDlg>();
    if (!editor) {
        state.SkipWithError("no editor");
        return;
    }
    scene.app->ProcessQueuedEvents(false);
    state.SetLabel(state.range(0) == 0 ? "knob editor" : "main control editor");
    for (auto _ : state)
        editor->SetDescriptor(editor->GetEditedDescriptor());
}
BENCHMARK(BM_SetDescriptorAgain)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
