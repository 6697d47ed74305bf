#include "KXFramework/ObjectBase/TypeName.h"

#include "KXFramework/Platform/System/TypeNames.h"

namespace KX {

namespace {

// Template arguments are written without a blank after the comma in the framework's texts.
std::string Compact(std::string name)
{
    for (size_t at = name.find(", "); at != std::string::npos; at = name.find(", ", at))
        name.erase(at + 1, 1);
    return name;
}

} // namespace

std::string ClassTypeName(const std::type_info& type) { return "class " + PlainTypeName(type); }

std::string PlainTypeName(const std::type_info& type)
{
    return Compact(Platform::DemangleTypeName(type.name()));
}

std::string CloseTemplateArguments(const std::string& arguments)
{
    return arguments + (!arguments.empty() && arguments.back() == '>' ? " >" : ">");
}

} // namespace KX
