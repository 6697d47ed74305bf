#pragma once
// The files a scenario drops, written where a player keeps downloads (HOME/drops), and the bytes
// of one of the library's own presets, a file the editor wrote.

#include <filesystem>
#include <string>

namespace KXAcceptance {

std::filesystem::path DropFolder();
std::filesystem::path WriteDropFile(const std::string& name, const std::string& bytes);
std::filesystem::path FactoryPresetPath();
std::string FactoryPreset();

} // namespace KXAcceptance
