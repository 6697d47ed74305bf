// Fuzz target: unpacking an arbitrary archive into a fresh folder must neither crash nor write
// anything outside that folder.
#include "KXFramework/Utilities/Storage/ZipArchive.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <random>

namespace {
KX::WideString Wide(const std::string& text)
{
    KX::WideString wide;
    wide.AssignNarrow(text.c_str(), static_cast<int32_t>(text.size()));
    return wide;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    namespace fs = std::filesystem;
    static const fs::path root = fs::temp_directory_path() / ("kxfuzz-zip-" + std::to_string(std::random_device{}()));
    const fs::path target = root / "target";
    fs::remove_all(root);
    fs::create_directories(target);
    const fs::path archive = root / "input.zip";
    std::ofstream(archive, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    KX::ExtractZipArchive(Wide(archive.string()), Wide(target.string()), KX::WideString());
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string path = entry.path().string();
        if (path != archive.string() && path.rfind(target.string(), 0) != 0)
            std::abort();  // something landed outside the target folder
    }
    fs::remove_all(root);
    return 0;
}
