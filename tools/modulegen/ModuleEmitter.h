#pragma once
// Turns a resolved module table into source files: one header and one source per module class
// and the flat parameter table.

#include "ModuleTable.h"

#include <map>
#include <string>

namespace modulegen {

// File name (relative to the output folder) -> complete contents.
using GeneratedFiles = std::map<std::string, std::string>;

GeneratedFiles EmitModules(const ModuleTable& table);

} // namespace modulegen
