/*
 * Writes the files a scenario drops into a folder made on demand, and reads the first preset that
 * the directory walk happens to meet.
 */
#include "DroppedFiles.h"
#include "PlayerTest.h"

#include <fstream>

namespace KXAcceptance {

namespace fs = std::filesystem;


fs::path DropFolder()
{
    const fs::path folder = PlayerTest::Home() / "drops";
    fs::create_directories(folder);
    return folder;
}

fs::path WriteDropFile(const std::string& name, const std::string& bytes)
{
    const fs::path path = DropFolder() / name;
    // The temporary stream closes with this statement, before the path goes back to the caller.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

fs::path FactoryPresetPath()
{
    for (const auto& entry : fs::directory_iterator(PlayerTest::Documents() / "Zirazos"))
        if (entry.path().extension() == ".varnbrevandel")
            return entry.path();
    // Recorded without ending the test, so the caller runs on with an empty path.
    ADD_FAILURE() << "no preset in " << (PlayerTest::Documents() / "Zirazos");
    return {};
}

std::string FactoryPreset()
{
    const fs::path preset = FactoryPresetPath();
    return preset.empty() ? std::string() : PlayerTest::ReadFile(preset);
}

} // namespace KXAcceptance
