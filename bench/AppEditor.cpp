// The application descriptor editor on the shipped descriptor: opening it (window, working copy,
// first snapshot) and one edit while the running skin is selected, which hands the working copy
// to the factory and re-activates the running skin over every window. Runs under a display; the
// skins and children lists are plain panels here, reached through the dialog's panel calls.
#include "Application/ApplicationControlClasses.h"
#include "KXFramework/Application/ApplicationWindows.h"
#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/Application/ClassRegistry/FrameworkClasses.h"
#include "KXFramework/ControlBase/Descriptors/ApplicationDescriptor.h"
#include "KXFramework/ControlBase/Control/ControlFactory.h"
#include "KXFramework/ControlBase/SkinStorage/JsonSkinStorageBackend.h"
#include "KXFramework/ControlBase/Windowing/OSWindowRegistry.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "KXFramework/SkinEditor/AppEditDlg.h"
#include "KXFramework/Controls/Panel.h"
#include "KXFramework/Utilities/Storage/FrameworkConstants.h"
#include "KXFramework/ControlBase/Windowing/OSWindow.h"

#include "SkinEditorBench.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using namespace KX;

using BenchApp = Bench::SkinEditorBenchApp;

// The skins list: the running skin selected.
class SkinsPanel : public LPanel {
public:
    using LPanel::LPanel;
    RCPtr<LApplicationDescriptor> descriptor;
};

struct Scene {
    Scene()
    {
        RCPtr<LControlFactory> factory = app->GetControlFactory();
        factory->RegisterControlClass(WideString(u"Framework.DiaplogAppSkinEditor.SkinsPanel"),
            &LControl::Create<SkinsPanel>);
        factory->RegisterControlClass(WideString(u"Framework.AppChildrenPanel"), &LControl::Create<LPanel>);
        shipped = Bench::LoadShippedDescriptor(*factory);
        AppEditorPanelCalls calls;
        calls.setSkinList = [](LControl& panel, const RCPtr<LApplicationDescriptor>& descriptor) {
            static_cast<SkinsPanel&>(panel).descriptor = descriptor;
            return S_OK;
        };
        calls.selectedSkin = [](LControl& panel) {
            const RCPtr<LApplicationDescriptor>& descriptor = static_cast<SkinsPanel&>(panel).descriptor;
            return descriptor ? *descriptor->GetAppSkins().GetAt(0) : RCPtr<LAppSkin>();
        };
        calls.selectedIndex = [](LControl&) { return 0; };
        LAppEditDlg::SetPanelCalls(calls);
        // A real main window (the editor's window takes its renderer) showing the running skin's
        // main control when this program's classes allow, re-skinned by every re-activation.
        mainWindow = Bench::OpenMainWindow();
    }
    ~Scene()
    {
        if (const RCPtr<LAppEditDlg> open = LAppEditDlg::GetOpenEditor())
            open->TryClose();
        OSWindowRegistry::Get().DestroyAll();
        LAppEditDlg::SetPanelCalls(AppEditorPanelCalls());
    }
    RCPtr<BenchApp> app{new BenchApp()};
    RCPtr<LApplicationDescriptor> shipped;
    RCPtr<LRootWindow> mainWindow;
};

void BM_OpenAppEditor(benchmark::State& state)
{
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no display");
        return;
    }
    Scene scene;
    for (auto _ : state) {
        const RCPtr<LAppEditDlg> dialog = LAppEditDlg::ShowDialog();
        if (!dialog) {
            state.SkipWithError("the editor did not open");
            break;
        }
        state.PauseTiming();
        dialog->TryClose();
        scene.app->GetControlFactory()->SetApplicationDescriptor(scene.shipped);
        OSWindowRegistry::Get().DeleteDestroyedWindows();
        state.ResumeTiming();
    }
    state.counters["mainControl"] = scene.mainWindow && scene.mainWindow->GetRootControl() ? 1 : 0;
}
BENCHMARK(BM_OpenAppEditor)->Unit(benchmark::kMillisecond);

void BM_EditReactivatesTheRunningSkin(benchmark::State& state)
{
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no display");
        return;
    }
    Scene scene;
    const RCPtr<LAppEditDlg> dialog = LAppEditDlg::ShowDialog();
    if (!dialog) {
        state.SkipWithError("the editor did not open");
        return;
    }
    dialog->OnSkinSelectionChange(RCPtr<LNotificationDistributor>(), RCPtr<LNotification>());
    if (!dialog->IsSelectedSkinRunning())
        state.SkipWithError("the running skin is not selected");
    for (auto _ : state)
        dialog->OnDescriptorValueChange(RCPtr<LNotificationDistributor>(), RCPtr<LNotification>());
    state.counters["mainControl"] = scene.mainWindow && scene.mainWindow->GetRootControl() ? 1 : 0;
}
BENCHMARK(BM_EditReactivatesTheRunningSkin)->Unit(benchmark::kMillisecond);

} // namespace
