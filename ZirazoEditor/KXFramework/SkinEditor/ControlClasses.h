#pragma once
// The control-class registry of the skin editor: for each skin class name of the application,
// the class that implements it and that class's base. Its lasting form is the classes document
// "Application.classes" in the application skins folder.

#include "KXFramework/ObjectBase/KXTypes.h"
#include "KXFramework/Utilities/Storage/Array.h"
#include "KXFramework/Utilities/Storage/StringArrayT.h"
#include "KXFramework/Utilities/Storage/StringT.h"

#include <string>

namespace KX::SkinUtils {

// One registry row; the texts are UTF-8.
struct ControlClassInfo {
    std::string skinClassName;
    std::string implementingClass;
    std::string baseClass;
    bool operator==(const ControlClassInfo& other) const = default;
};

using ControlClassRegistry = Array<ControlClassInfo>;

// Appends the rows of the classes document. E_FAIL when it does not open (the registry is left
// as it was); the JSON library's exceptions for a malformed document pass on.
HRESULT ReadControlClasses(ControlClassRegistry& registry);

// Rewrites the classes document for every application class the loaded control descriptors use,
// known classes first in their old order. The text is complete before anything is written and
// replaces the old document in one step, so an unknown class (which throws) or a failed write
// leaves the old one whole. E_FAIL while the skin source folder is unset.
HRESULT WriteControlClasses();

// The document's text for these rows, in its fixed line layout.
std::string FormatControlClasses(const ControlClassRegistry& rows);

// The registry row of the class, or the derived names when it has none (or one without an
// implementing class). A derived row asks the control factory for the class, which throws its
// "Runtime Error" for an unregistered one.
void GetControlClassInfo(const StringT<char16_t, char>& skinClassName, const ControlClassRegistry& registry,
    ControlClassInfo& row);

// Letters, digits and "_" stay, everything else becomes "_"; "_" goes in front of an empty text
// or one that begins with a digit.
std::string MakeIdentifier(const std::string& text);

// Moves the names the registry holds to the front, in registry order; the rest keep their order.
void OrderByControlClasses(const ControlClassRegistry& registry, StringArrayT<char16_t, char>& names);

// The framework's own control classes (exact comparison).
bool IsFrameworkClassName(const std::string& implementingClass);

} // namespace KX::SkinUtils
