#pragma once
// An application for the skin editor's dialogs in real windows: root windows by descriptor name
// come from the named application skin (the editors' own skin), as the program makes them.

#include "DialogWindowTestSupport.h"

#include "KXFramework/Application/ApplicationWindows.h"
#include "KXFramework/Application/FrameworkClasses.h"
#include "KXFramework/ControlBase/ApplicationDescriptor.h"
#include "KXFramework/ControlBase/ControlFactory.h"
#include "KXFramework/ControlBase/JsonSkinStorageBackend.h"
#include "KXFramework/Controls/Panel.h"
#include "KXFramework/Utilities/Storage/FrameworkConstants.h"

namespace KX::Testing {

class SkinEditorWindowApp : public DialogWindowApp {
public:
    HRESULT CreateRootWindowByName(const WideString& name, const RCPtr<LAppSkin>& skin, uint32_t options,
                                   RCPtr<LRootWindow>& window) override
    {
        return LFrameworkApp::CreateRootWindowByName(name, skin, options, window);
    }
    HRESULT CreateRootWindow(const ConstRCPtr<LControlDescriptor>& descriptor, uint32_t options,
                             RCPtr<LRootWindow>& window) override
    {
        window = ApplicationWindows::CreateRootWindow(*this, descriptor, options);
        return window ? S_OK : E_FAIL;
    }
};

// Registers the framework's classes after whatever the test registered first, hands the factory
// the shipped descriptor (skin 0 running) and lets plain panels stand in for the program's own
// classes, which are not in this library. The descriptor; empty when it does not load.
inline RCPtr<LApplicationDescriptor> LoadShippedWithStandIns(LControlFactory& factory)
{
    Array<WideString> frameworkNames;
    RegisterFrameworkControlClasses(factory, frameworkNames);
    JsonSkinStorageBackend storage;
    storage.SetRootPath(WideString(u"::"));
    RCPtr<LApplicationDescriptor> shipped;
    if (storage.LoadApplication(shipped, ApplicationDescriptorFileName) != S_OK)
        return RCPtr<LApplicationDescriptor>();
    factory.SetApplicationDescriptor(shipped);
    factory.SetCurrentSkin(0);
    StringArrayT<char16_t, char> used;
    LControlDescriptor::GetAllClassNames(used);
    for (uint32_t index = 0; index < used.GetCount(); ++index)
        factory.RegisterControlClass(*used.GetAt(index), &LControl::Create<LPanel>);
    return shipped;
}

} // namespace KX::Testing
