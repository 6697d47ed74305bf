#pragma once
// How the control editor's panels bind their named children: a child that is missing or of
// another class raises the framework's runtime error "Runtime Error : Null Pointer : Child Control
// Not Found", naming the panel's Initialize, its source and the line of the binding.

#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Descriptors/AppSkin.h"
#include "KXFramework/ControlBase/Descriptors/SkinDescriptor.h"
#include "KXFramework/Controls/Dialog.h"

#include <string>

namespace KX::ControlEditorChildren {

[[noreturn]] void ThrowNotFound(const char* function, const char* source, int line);

template <class T>
RCPtr<T> Bind(const LControl& parent, const char16_t* name, const char* function, const char* source, int line)
{
    RCPtr<T> child(dynamic_cast<T*>(parent.GetChildControl(WideString(name)).Get()));
    if (!child)
        ThrowNotFound(function, source, line);
    return child;
}

// The child of that name and class, or empty.
template <class T>
RCPtr<T> Find(const LControl& parent, const char16_t* name)
{
    return RCPtr<T>(dynamic_cast<T*>(parent.GetChildControl(WideString(name)).Get()));
}

// The skin descriptor of a child added or edited in an editor: with a skin name, a private copy
// of the skin registered for (class, skin name); without one, a new skin "<class>:<name>" of that
// class whose one look is the first named look of the look storage.
RCPtr<LSkinDescriptor> MakeChildSkin(const WideString& className, const WideString& name, const WideString& skinName);

// The modal dialog window of the named descriptor of the editors' skin (`GetSkinningDescriptor`; a captioned popup with a
// system menu, owned by the active window), its root control as a dialog; empty when no window
// was made or its root control is no dialog.
RCPtr<LDialog> CreateEditorDialog(const char16_t* name);

} // namespace KX::ControlEditorChildren
