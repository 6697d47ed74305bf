#pragma once
// A library as a player who has kept presets for years has it: written straight into a HOME
// (ProgramSitting's) before the editor starts, in the documents' own format.

#include <filesystem>

namespace KXBench {

// The HOME's preset library replaced by count presets, each with its preset file; false on failure.
bool WriteLargeLibrary(const std::filesystem::path& home, int count);

} // namespace KXBench
