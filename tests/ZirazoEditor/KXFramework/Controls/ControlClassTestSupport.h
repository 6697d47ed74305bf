#pragma once
// What the tests of the control-class tables share: a table written out independently of the
// code (class, then its skin class names in order), the C++ class of a live control by name, and
// a control made from a bare descriptor of a skin class name.

#include "tests/ZirazoEditor/KXFramework/ControlBase/DescriptorTestSupport.h"

#include "KXFramework/Application/ControlClassRows.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace KX::Testing {

struct ExpectedClass {
    const char* className;
    bool recorded;
    std::vector<const char*> skinClassNames;
};

// The control's dynamic class as written in code, without the "KX::" of the framework's classes.
inline std::string ClassNameOf(const LControl& control)
{
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(control).name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 ? demangled.get() : typeid(control).name();
    return name.starts_with("KX::") ? name.substr(4) : name;
}

inline std::vector<std::string> SkinClassNamesOf(std::span<const ControlClassRow> rows)
{
    std::vector<std::string> names;
    for (const ControlClassRow& row : rows)
        names.push_back(Narrow(WideString(row.skinClassName)));
    return names;
}

// A top-level control of the skin class with the children's descriptors.
inline RCPtr<LControl> CreateOfClass(LControlFactory& factory, const char16_t* skinClassName,
    std::initializer_list<RCPtr<LControlDescriptor>> children = {})
{
    RCPtr<LControlDescriptor> descriptor = Descriptor(skinClassName, u"made", u"Test.Owner", u"Plain");
    RCPtrArray<LControlDescriptor> list;
    for (const RCPtr<LControlDescriptor>& child : children)
        list.Add(child);
    descriptor->GetSkinDescriptor()->SetSubControls(list);
    return factory.CreateControl(ConstRCPtr<LControlDescriptor>(descriptor), RCPtr<LControl>());
}

// The class a row's create function makes from a bare descriptor: the made control's class, or,
// for a class that needs children of its own (a centered slider's thumb, a section panel's
// knobs) and refuses the bare descriptor, the class its error names ("KX::<class>::"); "" when
// neither holds.
inline std::string ClassMadeFromBareDescriptor(LControlFactory& factory, const ControlClassRow& row)
{
    const std::string className = Narrow(WideString(row.controlClass->name));
    try {
        const RCPtr<LControl> control = CreateOfClass(factory, row.skinClassName);
        return control ? ClassNameOf(*control) : std::string();
    } catch (const std::exception& error) {
        // A class outside the namespace (the about dialog) names itself without it.
        const std::string text = error.what();
        const bool named = text.find("KX::" + className + "::") != std::string::npos
                           || text.find(" : " + className + "::") != std::string::npos;
        return named ? className : std::string();
    }
}

} // namespace KX::Testing
