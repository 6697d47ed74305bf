// The application descriptor editor on the shipped descriptor: opening it (window, working copy,
// first snapshot) and one edit while the running skin is selected, which hands the working copy
// to the factory and re-activates the running skin over every window. Runs under a display; the
// skins and children lists are plain panels here, reached through the dialog's panel calls.
#include "Application/ApplicationControlClasses.h"
#include "KXFramework/Application/ApplicationWindows.h"
#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/Application/FrameworkClasses.h"
#include "KXFramework/ControlBase/ApplicationDescriptor.h"
#include "KXFramework/ControlBase/ControlFactory.h"
#include "KXFramework/ControlBase/JsonSkinStorageBackend.h"
#include "KXFramework/ControlBase/OSWindowRegistry.h"
#include "KXFramework/ControlBase/RootWindow.h"
#include "KXFramework/Controls/AppEditDlg.h"
#include "KXFramework/Controls/Panel.h"
#include "KXFramework/Utilities/Storage/FrameworkConstants.h"
#include "KXFramework/ControlBase/OSWindow.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using namespace KX;

class BenchApp : public LFrameworkApp {
public:
    BenchApp() { SetControlFactory(LControlFactory::Create(WideString(u"Velmora"))); }
    HRESULT GetDefaultFont(WideString& family, float& size, int32_t& style) const override
    {
        family = WideString(u"DejaVu Sans");
        size = 9.0f;
        style = 0;
        return S_OK;
    }
    HRESULT CreateRootWindow(const ConstRCPtr<LControlDescriptor>& descriptor, uint32_t options,
                             RCPtr<LRootWindow>& window) override
    {
        window = ApplicationWindows::CreateRootWindow(*this, descriptor, options);
        return window ? S_OK : E_FAIL;
    }
    int32_t ShowMessageBox(const WideString&, const WideString&, uint32_t) override { return 7; }
};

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
        Array<WideString> names;
        RegisterFrameworkControlClasses(*factory, names);
        RegisterControlClassRows(*factory, GetApplicationClassRows());
        JsonSkinStorageBackend storage;
        storage.SetRootPath(WideString(u"::"));
        storage.LoadApplication(shipped, ApplicationDescriptorFileName);
        factory->SetApplicationDescriptor(shipped);
        factory->SetCurrentSkin(0);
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
        OSWindow::CreateParams params;
        params.title = u"main window";
        params.rect = {0, 0, 1280, 800};
        main = OSWindow::New();
        if (!main->CreateEx(params) || Failed(main->InitRenderer(1))) {
            main = nullptr;
            return;
        }
        mainWindow = main->GetRootWindow();
        try {
            mainWindow->CreateRootControl(WideString(u"mainControl"));
        } catch (...) {
            // A class the main control needs is not registered here: the editor alone is measured.
        }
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
    OSWindow* main = nullptr;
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
