/*
 * Supplies what the control editor's panels share beyond their templates: the error for a child
 * that cannot be bound, the skin for an added or edited child, and the window for a named editor
 * dialog. The functions keep no state between calls and can be used in any order. Both functions
 * that return a pointer can return an empty one, so a caller has to test the result.
 */
#include "KXFramework/SkinEditor/ControlEditorChildren.h"

#include "KXFramework/Application/ApplicationWindows.h"
#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/ControlBase/Descriptors/ApplicationDescriptor.h"
#include "KXFramework/ControlBase/Control/ChildBinding.h"
#include "KXFramework/ControlBase/Control/ControlFactory.h"
#include "KXFramework/ControlBase/Descriptors/DescriptorEdits.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "KXFramework/ControlBase/Looks/LookDescriptorBase.h"
#include "KXFramework/SkinEditor/AppEditDlg.h"
#include "KXFramework/SkinEditor/SkinFileLookup.h"
#include "KXFramework/ObjectBase/Exception.h"
#include "KXFramework/Utilities/Storage/StringArrayT.h"

namespace KX::ControlEditorChildren {

void ThrowNotFound(const char* function, const char* source, int line)
{
    // The source is appended to a fixed folder, so a caller passes only the part after
    // "Controls/".
    const std::string path = std::string("ZirazoEditor/KXFramework/Controls/") + source;
    ThrowChildControlNotFound({function, path.c_str(), line});
}

RCPtr<LSkinDescriptor> MakeChildSkin(const WideString& className, const WideString& name, const WideString& skinName)
{
    // On this path the name argument is ignored: class and skin name alone pick the skin to clone.
    if (!skinName.IsEmpty())
        return SkinUtils::CloneSkinDescriptor(className, skinName);
    RCPtr<LSkinDescriptor> skin =
        MakeSkinDescriptor(className + WideString(u":") + name, className, WideString(), WideString(), WideString());
    StringArrayT<char16_t, char> looks;
    LLookDescriptorBase::GetLookNames(looks, false);
    // With no named look registered the skin is returned without a look list being set, and an
    // empty skin is passed on as it is.
    if (skin && looks.GetCount() > 0) {
        const ConstRCPtr<LLookDescriptorBase> named = LLookDescriptorBase::GetNamedLook(*looks.GetAt(0), true);
        RCPtr<LookList> list = LookList::Create();
        list->Add(MakeLookDescriptor(RCPtr<LLookDescriptorBase>(const_cast<LLookDescriptorBase*>(named.Get()))));
        skin->SetLookList(list);
    }
    return skin;
}

RCPtr<LDialog> CreateEditorDialog(const char16_t* name)
{
    LFrameworkApp* app = LFrameworkApp::GetFrameworkApp();
    if (app == nullptr)
        return RCPtr<LDialog>();
    RCPtr<LRootWindow> window;
    if (Failed(app->CreateRootWindowByName(WideString(name), GetSkinningDescriptor(), RootWindowOptions::kSystemMenu, window)) ||
        !window)
        return RCPtr<LDialog>();
    RCPtr<LDialog> dialog(dynamic_cast<LDialog*>(window->GetRootControl().Get()));
    // The window already exists here and the caller will get no pointer to it, so it is ended
    // before the empty result goes back.
    if (!dialog)
        window->EndModalLoop(DialogResults::kNone);
    return dialog;
}

} // namespace KX::ControlEditorChildren
