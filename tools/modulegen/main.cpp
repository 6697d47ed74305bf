// modulegen: writes the device model's module classes from the module table.
//   modulegen TABLE OUTDIR           write the files that differ
//   modulegen --check TABLE OUTDIR   exit 1 when any file in OUTDIR differs from what it would write

#include "ModuleEmitter.h"
#include "ModuleTable.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

// Binary mode keeps line ends as they are, so the comparison in Run is byte for byte. False means
// the file could not be opened.
bool ReadFile(const std::filesystem::path& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

// Returns 0 on success, 1 when a check finds differences and 2 when the table cannot be read.
// Parse and id errors leave as exceptions, which main also turns into 2.
int Run(bool check, const std::filesystem::path& tablePath, const std::filesystem::path& outDir)
{
    std::string text;
    if (!ReadFile(tablePath, text)) {
        std::cerr << "modulegen: cannot read " << tablePath << "\n";
        return 2;
    }
    modulegen::ModuleTable table = modulegen::ParseModuleTable(text);
    modulegen::Resolve(table);
    int differing = 0;
    for (const auto& [name, contents] : modulegen::EmitModules(table)) {
        const auto path = outDir / name;
        std::string current;
        // A file that cannot be opened counts as differing. Equal files are skipped, so their
        // timestamps stay and nothing depending on them need be rebuilt.
        if (ReadFile(path, current) && current == contents)
            continue;
        ++differing;
        if (check) {
            std::cerr << "modulegen: " << path << " is not what the table gives\n";
            continue;
        }
        // Reached only when writing, so a check leaves the disk untouched.
        std::filesystem::create_directories(outDir);
        std::ofstream(path, std::ios::binary) << contents;
    }
    if (!check)
        std::cout << "modulegen: " << table.modules.size() << " modules, " << table.totalIds
                  << " ids, " << differing << " files written\n";
    return check && differing ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    const bool check = argc == 4 && std::string(argv[1]) == "--check";
    if (argc != 3 && !check) {
        std::cerr << "usage: modulegen [--check] TABLE OUTDIR\n";
        return 2;
    }
    try {
        // Counting from the end finds TABLE and OUTDIR with or without the option.
        return Run(check, argv[argc - 2], argv[argc - 1]);
    } catch (const std::exception& e) {
        std::cerr << "modulegen: " << e.what() << "\n";
        return 2;
    }
}
