// Fuzz target: reading an arbitrary pack archive must neither crash nor leave anything behind:
// nothing is written outside the extraction folder, and the folder is gone once the import data
// (if any) is released.
#include "Panel/Engine/Librarian/PackArchive.h"
#include "tests/support/TestEngineApplication.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    namespace fs = std::filesystem;
    // The archive code reaches its folders through the application object; the double serves.
    [[maybe_unused]] static KXTest::TestEngineApplication& application = KXTest::TestEngineApplication::Instance();
    static const fs::path root = fs::temp_directory_path() / ("kxfuzz-pack-" + std::to_string(std::random_device{}()));
    const fs::path documents = root / "documents";
    const fs::path product = documents / "Varn" / "Velmora";
    fs::remove_all(root);
    fs::create_directories(product);
    setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
    const fs::path archive = root / "input.zip";
    std::ofstream(archive, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    KX::WideString path;
    path.AssignNarrow(archive.c_str(), -1);
    {
        KX::RCPtr<KX::LPackLibaryImportData> imported;
        KX::ReadLibraryPackArchive(path, imported);
    }
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const fs::path& found = entry.path();
        if (found != archive && found != documents && found != documents / "Varn" && found != product)
            std::abort(); // left behind or written outside the extraction folder
    }
    fs::remove_all(root);
    return 0;
}
