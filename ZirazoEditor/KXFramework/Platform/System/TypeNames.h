#pragma once
// Readable names of run-time types, for error texts and default text forms.

#include <string>

namespace KX::Platform {

// The source-level spelling of a type from its type_info name (for example "KX::LControl").
std::string DemangleTypeName(const char* typeInfoName);

} // namespace KX::Platform
