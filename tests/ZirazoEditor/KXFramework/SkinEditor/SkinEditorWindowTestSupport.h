#pragma once
// The skin editor's top-level editors in real windows: the small dialogs' application (root windows
// by descriptor name from the editors' own skin) and the shipped descriptor with stand-in classes.

#include "SkinDialogTestSupport.h"

#include "KXFramework/Application/ApplicationWindows.h"
#include "KXFramework/Application/ClassRegistry/FrameworkClasses.h"
#include "KXFramework/ControlBase/Descriptors/ApplicationDescriptor.h"
#include "KXFramework/ControlBase/Control/ControlFactory.h"
#include "KXFramework/ControlBase/SkinStorage/JsonSkinStorageBackend.h"
#include "KXFramework/Controls/Panel.h"
#include "KXFramework/Utilities/Storage/FrameworkConstants.h"

namespace KX::Testing {

using SkinEditorWindowApp = SkinDialogApp;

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
