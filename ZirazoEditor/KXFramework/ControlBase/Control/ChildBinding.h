#pragma once
// How a control binds its named children. FindChild gives the direct child of a name as the
// class asked for, or empty; RequireChild throws when there is none, with the one text every
// control raises: "Runtime Error : Null Pointer : Child Control Not Found : " followed by the
// binding control's qualified Initialize name, its source path and "Line " with the line.

#include "KXFramework/ControlBase/Control/Control.h"

#include <cstdint>
#include <string>

namespace KX {

// Where a child is bound: what the "Child Control Not Found" error names.
struct ChildBindingSite {
    const char* function;
    const char* path;
    int32_t line;
};

std::string ChildControlNotFoundText(const ChildBindingSite& site);
[[noreturn]] void ThrowChildControlNotFound(const ChildBindingSite& site);

// The direct child of that name as a C; empty when there is none or it is of another class.
template <class C>
RCPtr<C> FindChild(const LControl& parent, const char16_t* name)
{
    return RCPtr<C>(dynamic_cast<C*>(parent.GetChildControl(LControl::Text(name)).Get()));
}

// The direct child of that name as a C; a missing child or one of another class throws.
template <class C>
RCPtr<C> RequireChild(const LControl& parent, const char16_t* name, const ChildBindingSite& site)
{
    RCPtr<C> child = FindChild<C>(parent, name);
    if (!child)
        ThrowChildControlNotFound(site);
    return child;
}

// The same below a parent that may be missing: no parent throws as a missing child does.
template <class C>
RCPtr<C> RequireChild(const RCPtr<LControl>& parent, const char16_t* name, const ChildBindingSite& site)
{
    if (!parent)
        ThrowChildControlNotFound(site);
    return RequireChild<C>(*parent, name, site);
}

} // namespace KX
