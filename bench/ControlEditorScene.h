#pragma once
// What the control editor's benchmarks share: the shipped descriptor with the program's own
// classes, the main window it shows, its live controls by path, and closing every open editor.
// Runs under a display.
#include "KXFramework/ControlBase/Windowing/OSWindowRegistry.h"
#include "KXFramework/SkinEditor/ControlEditDlg.h"

#include "SkinEditorBench.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <initializer_list>

namespace KX::Bench {

struct ControlEditorScene {
    ControlEditorScene()
    {
        RCPtr<LControlFactory> factory = app->GetControlFactory();
        shipped = LoadShippedDescriptor(*factory);
        mainWindow = OpenMainWindow();
    }
    ~ControlEditorScene()
    {
        LControlEditDlg::CloseAllEditors();
        OSWindowRegistry::Get().DestroyAll();
    }
    RCPtr<LControl> MainControl() const { return mainWindow ? mainWindow->GetRootControl() : RCPtr<LControl>(); }
    RCPtr<LControl> Live(std::initializer_list<const char16_t*> path) const
    {
        RCPtr<LControl> control = MainControl();
        for (const char16_t* name : path)
            control = control ? control->GetOrCreateChildControl(LControl::Text(name)) : RCPtr<LControl>();
        return control;
    }
    RCPtr<LControl> Mixer() const { return Live({u"viewDevice", u"editorPanel", u"mixerSettings"}); }
    RCPtr<LControl> Knob(const char16_t* name) const
    {
        return Live({u"viewDevice", u"editorPanel", u"mixerSettings", name});
    }
    void CloseAll() const
    {
        LControlEditDlg::CloseAllEditors();
        OSWindowRegistry::Get().DeleteDestroyedWindows();
    }
    RCPtr<SkinEditorBenchApp> app{new SkinEditorBenchApp()};
    RCPtr<LApplicationDescriptor> shipped;
    RCPtr<LRootWindow> mainWindow;
};

// False, with the benchmark skipped, when no display is open.
inline bool HasDisplay(benchmark::State& state)
{
    if (std::getenv("DISPLAY") != nullptr)
        return true;
    state.SkipWithError("no display");
    return false;
}

} // namespace KX::Bench
