#pragma once
// How the control editor's panels bind their named children: a child that is missing or of
// another class raises the framework's runtime error "Runtime Error : Null Pointer : Child Control
// Not Found", naming the panel's Initialize, its source and the line of the binding.

#include "KXFramework/ControlBase/Control.h"

#include <string>

namespace KX::ControlEditorChildren {

[[noreturn]] void ThrowNotFound(const char* function, const char* source, int line, const WideString& child);

template <class T>
RCPtr<T> Bind(const LControl& parent, const char16_t* name, const char* function, const char* source, int line)
{
    RCPtr<T> child(dynamic_cast<T*>(parent.GetChildControl(WideString(name)).Get()));
    if (!child)
        ThrowNotFound(function, source, line, WideString(name));
    return child;
}

// The child of that name and class, or empty.
template <class T>
RCPtr<T> Find(const LControl& parent, const char16_t* name)
{
    return RCPtr<T>(dynamic_cast<T*>(parent.GetChildControl(WideString(name)).Get()));
}

} // namespace KX::ControlEditorChildren
