// Writes the factory pack archive from its readable source table and the preset files that
// zirazogen wrote for it.
//
//   packgen FactoryPack.table PRESET_FOLDER "PACK NAME" "AUTHOR" OUTPUT.zip
//
// The pack holds the table's presets in order, then "Init Zirazo" up to 256 slots. The archive
// holds one "<name>.varnbrevandel" per distinct name and the manifest "libraryInfo.brevandelLibrary"
// last: the variant blob of [uint32 1, pack name, [uint32 0, author, [256 names]]]. Like
// zirazogen, this writer is independent of the editor's own.

#include <minizip/zip.h>

#include <cctype>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr size_t kPackSize = 256;
constexpr uint32_t kUInt32 = 7, kText = 15, kArray = 16;
const std::string kInitName = "Init Zirazo";

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what); }

std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string Upper(const std::string& text)
{
    std::string upper;
    for (char c : text)
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

std::vector<std::string> ReadNames(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        Fail(path + ": cannot be read");
    std::vector<std::string> names;
    std::set<std::string> seen{Upper(kInitName)};
    for (std::string line; std::getline(in, line);) {
        line = Trim(line.substr(0, line.find('#')));
        if (line.rfind("PRESET", 0) != 0)
            continue;
        const std::string name = Trim(line.substr(line.find('|') + 1));
        if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\:") != std::string::npos)
            Fail(path + ": '" + name + "' cannot be a file name");
        if (!seen.insert(Upper(name)).second)
            Fail(path + ": '" + name + "' is there twice");
        names.push_back(name);
    }
    if (names.size() > kPackSize)
        Fail(path + ": more than 256 presets");
    while (names.size() < kPackSize)
        names.push_back(kInitName);
    return names;
}

void Word(std::string& out, uint32_t word)
{
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((word >> shift) & 0xFF);
}

std::string Blob(uint32_t type, const std::string& payload)
{
    std::string out;
    Word(out, 12 + static_cast<uint32_t>(payload.size()));
    Word(out, 1);
    Word(out, type);
    return out + payload;
}

std::string UInt32(uint32_t value)
{
    std::string payload;
    Word(payload, value);
    return Blob(kUInt32, payload);
}

std::string Text(const std::string& text) { return Blob(kText, text + '\0'); }

std::string Manifest(const std::string& packName, const std::string& author, const std::vector<std::string>& names)
{
    std::string list;
    for (const std::string& name : names)
        list += Text(name);
    const std::string descriptor = Blob(kArray, UInt32(0) + Text(author) + Blob(kArray, list));
    return Blob(kArray, UInt32(1) + Text(packName) + descriptor);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        Fail(path + ": cannot be read");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// zirazogen names its files after the preset upper-cased with blanks as "_".
std::string GeneratedFile(const std::string& folder, const std::string& name)
{
    std::string file = Upper(name);
    for (char& c : file)
        if (c == ' ')
            c = '_';
    return folder + "/" + file + ".varnbrevandel";
}

void AddEntry(zipFile zip, const std::string& name, const std::string& bytes)
{
    zip_fileinfo info{};
    info.dosDate = 0x5A210000; // a fixed date keeps the archive the same from build to build
    if (zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 1) != ZIP_OK
        || zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size())) != ZIP_OK
        || zipCloseFileInZip(zip) != ZIP_OK)
        Fail(name + ": cannot be packed");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::cerr << "usage: packgen FactoryPack.table PRESET_FOLDER \"PACK NAME\" \"AUTHOR\" OUTPUT.zip\n";
        return 2;
    }
    try {
        const std::vector<std::string> names = ReadNames(argv[1]);
        zipFile zip = zipOpen(argv[5], APPEND_STATUS_CREATE);
        if (zip == nullptr)
            Fail(std::string(argv[5]) + ": cannot be written");
        std::set<std::string> packed;
        for (const std::string& name : names)
            if (packed.insert(name).second)
                AddEntry(zip, name + ".varnbrevandel", ReadFile(GeneratedFile(argv[2], name)));
        AddEntry(zip, "libraryInfo.brevandelLibrary", Manifest(argv[3], argv[4], names));
        if (zipClose(zip, nullptr) != ZIP_OK)
            Fail(std::string(argv[5]) + ": cannot be closed");
    } catch (const std::exception& error) {
        std::cerr << "packgen: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
