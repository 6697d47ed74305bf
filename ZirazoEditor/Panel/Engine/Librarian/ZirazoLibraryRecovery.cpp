// A preset library whose document could not be read whole: the preset files of the presets
// folder that no read entry names are taken back in, each under its file's name.
#include "KXFramework/Utilities/Storage/KXFile.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "Panel/Engine/EngineApplication.h"
#include "Panel/Engine/Librarian/ZirazoLibrary.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace KX {

namespace {

namespace fs = std::filesystem;

constexpr char kPresetExtension[] = ".varnbrevandel";
constexpr char kTakingBackSuffix[] = ".taking-back";

// The preset files of the folder, the init preset first (the library's first entry is always
// it), the others by name.
std::vector<fs::path> PresetFilesIn(const fs::path& folder)
{
    std::vector<fs::path> files;
    std::error_code ec;
    for (const fs::directory_entry& file : fs::directory_iterator(folder, ec))
        if (file.is_regular_file(ec) && file.path().extension() == kPresetExtension)
            files.push_back(file.path());
    const std::string init = ToUtf8(WideString(kFactoryZirazoNames[0]));
    std::sort(files.begin(), files.end(), [&](const fs::path& a, const fs::path& b) {
        const bool aInit = a.stem() == init, bInit = b.stem() == init;
        return aInit != bInit ? aInit : a.filename() < b.filename();
    });
    return files;
}

} // namespace

uint32_t LZirazoLibrary::TakeBackPresetFiles()
{
    const fs::path folder(ToUtf8(GetApplicationFolder(IEngineApplication::kZirazosFolder)));
    uint32_t taken = 0;
    BeginBulkUpdate();
    for (const fs::path& file : PresetFilesIn(folder)) {
        const WideString name = FromUtf8(file.stem().string());
        std::vector<uint8_t> bytes;
        if (FindEntryByName(name) >= 0 || !ReadWholeFile(FromUtf8(file.string()), bytes))
            continue;
        // The import writes the file anew under the same name; the old one waits beside it
        // until then, and comes back when the import fails.
        const fs::path aside = file.string() + kTakingBackSuffix;
        std::error_code ec;
        fs::rename(file, aside, ec);
        if (ec)
            continue;
        if (Succeeded(ImportZirazoBytes(name, bytes))) {
            fs::remove(aside, ec);
            ++taken;
        } else {
            fs::rename(aside, file, ec);
        }
    }
    EndBulkUpdate();
    return taken;
}

} // namespace KX
