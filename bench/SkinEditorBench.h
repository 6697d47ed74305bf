#pragma once
// What the skin editor's benchmarks share: an application that makes root windows from
// descriptors as the program does, and the shipped main window behind the editors.
#include "Application/ApplicationControlClasses.h"
#include "KXFramework/Application/ApplicationWindows.h"
#include "KXFramework/Application/ClassRegistry/FrameworkClasses.h"
#include "KXFramework/ControlBase/Descriptors/ApplicationDescriptor.h"
#include "KXFramework/ControlBase/SkinStorage/JsonSkinStorageBackend.h"
#include "KXFramework/Utilities/Storage/FrameworkConstants.h"
#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/ControlBase/Control/ControlFactory.h"
#include "KXFramework/ControlBase/Windowing/OSWindow.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"

namespace KX::Bench {

class SkinEditorBenchApp : public LFrameworkApp {
public:
    SkinEditorBenchApp() { SetControlFactory(LControlFactory::Create(WideString(u"Velmora"))); }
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

// Registers the framework's and the program's classes and hands the factory the shipped
// descriptor (skin 0 running); the descriptor.
inline RCPtr<LApplicationDescriptor> LoadShippedDescriptor(LControlFactory& factory)
{
    Array<WideString> names;
    RegisterFrameworkControlClasses(factory, names);
    RegisterControlClassRows(factory, GetApplicationClassRows());
    JsonSkinStorageBackend storage;
    storage.SetRootPath(WideString(u"::"));
    RCPtr<LApplicationDescriptor> shipped;
    storage.LoadApplication(shipped, ApplicationDescriptorFileName);
    factory.SetApplicationDescriptor(shipped);
    factory.SetCurrentSkin(0);
    return shipped;
}

// A 1280 x 800 main window showing the running skin's main control when the registered classes
// allow; the window's root window, empty when no window could be made.
inline RCPtr<LRootWindow> OpenMainWindow()
{
    OSWindow::CreateParams params;
    params.title = u"main window";
    params.rect = {0, 0, 1280, 800};
    OSWindow* main = OSWindow::New();
    if (!main->CreateEx(params) || Failed(main->InitRenderer(1)))
        return RCPtr<LRootWindow>();
    RCPtr<LRootWindow> window = main->GetRootWindow();
    try {
        window->CreateRootControl(WideString(u"mainControl"));
    } catch (...) {
        // A class the main control needs is not registered here: the editors alone are measured.
    }
    return window;
}

} // namespace KX::Bench
