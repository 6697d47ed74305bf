// Writes the factory preset files from their readable source table.
//
//   zirazogen DeviceModel.table FactoryZirazos.table OUTPUT_FOLDER
//
// Parameter names are those of the device model table ("Module.Param", "Module[k].Param", or
// "Module[*].Param" for every instance). Each preset starts from the INIT block's values. The
// files are complete preset files: header 2, 0, 0 and a record for every id of the model, in id
// order. This writer is independent of the editor's own, so the two cannot share a mistake.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A parameter's global id is firstId + k * ownCount + local index for instance k. With firstId 100
// and ownCount 8, local index 3 of instance 2 is id 100 + 16 + 3 = 119.
struct Module {
    uint32_t firstId = 0;
    uint32_t ownCount = 0;
    uint32_t instances = 1;
    std::map<std::string, uint32_t> params; // name -> local index
};

struct Preset {
    std::string name;
    std::string author;
    std::string notes;
    std::vector<int> tags;
    // Keyed by global id. An id with no entry is written as 0 by Encode.
    std::map<uint32_t, int> values;
};

// Stripping '\r' lets tables with CRLF line ends parse the same as LF ones. Blank text must return
// early, because substr with a start of npos would throw.
std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Empty fields in the middle are kept, but getline yields nothing after a final separator: "a,,b"
// gives three fields, "a,b," two and "" none.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> fields;
    std::stringstream stream(text);
    for (std::string field; std::getline(stream, field, separator);)
        fields.push_back(Trim(field));
    return fields;
}

[[noreturn]] void Fail(const std::string& where, const std::string& what)
{
    throw std::runtime_error(where + ": " + what);
}

std::map<std::string, Module> ReadModel(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        Fail(path, "cannot be read");
    std::map<std::string, Module> modules;
    // Points into the map, whose elements stay put when others are inserted, so it remains valid
    // until the next MODULE line replaces it.
    Module* current = nullptr;
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> fields = Split(line, '|');
        if (fields.size() >= 6 && fields[0] == "MODULE") {
            current = &modules[fields[1]];
            current->firstId = static_cast<uint32_t>(std::stoul(fields[3]));
            current->ownCount = static_cast<uint32_t>(std::stoul(fields[4]));
            current->instances = static_cast<uint32_t>(std::stoul(fields[5]));
        } else if (fields.size() >= 2 && fields[0] == "PARAM" && current != nullptr) {
            // The local index is the position of the PARAM line within its module, read from the
            // map's size before the insertion, so the first is 0. This relies on names being
            // unique within a module and on the table listing them in id order.
            const auto index = static_cast<uint32_t>(current->params.size());
            current->params[fields[1]] = index;
        }
    }
    return modules;
}

// The ids a name stands for: one, or every instance for "[*]".
std::vector<uint32_t> ResolveIds(const std::map<std::string, Module>& modules, const std::string& name,
                                 const std::string& where)
{
    const size_t dot = name.find('.');
    if (dot == std::string::npos)
        Fail(where, "no module in '" + name + "'");
    std::string moduleName = name.substr(0, dot);
    // A name without brackets means instance 0.
    std::string instance = "0";
    if (const size_t bracket = moduleName.find('['); bracket != std::string::npos) {
        // The 2 drops both brackets: for "Osc[12]" the size is 7 and the bracket is at 3, so two
        // characters are taken from position 4, giving "12".
        instance = moduleName.substr(bracket + 1, moduleName.size() - bracket - 2);
        moduleName = moduleName.substr(0, bracket);
    }
    const auto module = modules.find(moduleName);
    if (module == modules.end())
        Fail(where, "unknown module '" + moduleName + "'");
    const auto param = module->second.params.find(name.substr(dot + 1));
    if (param == module->second.params.end())
        Fail(where, "unknown parameter '" + name + "'");
    std::vector<uint32_t> ids;
    const Module& m = module->second;
    // Instances are compared as text, so "1" matches but "01" does not. A number past the last
    // instance matches nothing and ends in the failure below.
    for (uint32_t k = 0; k < m.instances; ++k)
        if (instance == "*" || instance == std::to_string(k))
            ids.push_back(m.firstId + k * m.ownCount + param->second);
    if (ids.empty())
        Fail(where, "no instance " + instance + " of " + moduleName);
    return ids;
}

// One past the model's last id: every module's instances end there or below.
uint32_t ParamIdCount(const std::map<std::string, Module>& modules)
{
    uint32_t count = 0;
    for (const auto& [name, module] : modules)
        count = std::max(count, module.firstId + module.ownCount * module.instances);
    return count;
}

// The ids a file records other than as a signed 16-bit value, found by name in the model.
struct FileLayoutIds {
    uint32_t paramCount;
    uint32_t name;
    // Encode treats every id from firstTag to lastTag as a tag slot, so the model must keep the
    // tag parameters next to each other.
    uint32_t firstTag;
    uint32_t lastTag;
    uint32_t author;
    uint32_t notes;
    uint32_t unsignedValue;
};

// A model lacking one of these names fails here, before any preset is read or written. front()
// always has an element because ResolveIds throws rather than return an empty list. The
// initialisers must follow the field order of FileLayoutIds.
FileLayoutIds FindFileLayoutIds(const std::map<std::string, Module>& modules, const std::string& where)
{
    const auto id = [&](const std::string& name) { return ResolveIds(modules, name, where).front(); };
    return {ParamIdCount(modules), id("Zirazo.Name"), id("Zirazo.Tag1"), id("Zirazo.Tag3"),
            id("Zirazo.Author"), id("Zirazo.Notes"), id("KeyboardOctave.Unnamed158")};
}

// Fills init through the reference and returns the presets in table order. Each preset copies init
// when its PRESET line is met, so the INIT block has to come first: later INIT values do not reach
// presets already begun.
std::vector<Preset> ReadPresets(const std::string& path, const std::map<std::string, Module>& modules,
                                std::map<uint32_t, int>& init)
{
    std::ifstream in(path);
    if (!in)
        Fail(path, "cannot be read");
    std::vector<Preset> presets;
    std::map<uint32_t, int>* target = nullptr;
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        const std::string where = path + ":" + std::to_string(++lineNumber);
        // A '#' starts a comment anywhere in a line, so names and notes cannot contain one.
        line = Trim(line.substr(0, line.find('#')));
        if (line.empty())
            continue;
        if (line == "INIT") {
            target = &init;
            continue;
        }
        if (line.rfind("PRESET", 0) == 0) {
            presets.push_back(Preset{Trim(line.substr(line.find('|') + 1)), "", "", {}, init});
            // push_back may move the presets and invalidate the old pointer, so target is set
            // again after each one.
            target = &presets.back().values;
            continue;
        }
        // Only the first '=' separates, so a value may itself contain '='.
        const size_t equals = line.find('=');
        if (equals == std::string::npos || target == nullptr)
            Fail(where, "expected 'name = value'");
        const std::string key = Trim(line.substr(0, equals));
        const std::string value = Trim(line.substr(equals + 1));
        // author, notes and tags are special only inside a preset. In the INIT block they go to
        // ResolveIds, which rejects them for having no dot. For parameters, a later line overrides
        // an earlier one, so a "[*]" line can be followed by exceptions for single instances.
        if (target != &init && key == "author")
            presets.back().author = value;
        else if (target != &init && key == "notes")
            presets.back().notes = value;
        else if (target != &init && key == "tags")
            for (const std::string& tag : Split(value, ','))
                presets.back().tags.push_back(std::stoi(tag));
        else
            for (uint32_t id : ResolveIds(modules, key, where))
                (*target)[id] = std::stoi(value);
    }
    return presets;
}

// Appends the low byte first whatever the host's byte order: 24 becomes 18 00 00 00 in hex.
void Word(std::string& out, uint32_t word)
{
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((word >> shift) & 0xFF);
}

// The first length covers the whole record, six words of 4 bytes plus payload; the second counts
// from its own word onwards, three words plus payload. A 2-byte payload therefore gives 26 and 14.
void Record(std::string& out, uint32_t id, uint32_t type, const std::string& payload)
{
    Word(out, 24 + static_cast<uint32_t>(payload.size()));
    Word(out, 0);
    Word(out, id);
    Word(out, 12 + static_cast<uint32_t>(payload.size()));
    Word(out, 1);
    Word(out, type);
    out += payload;
}

// Keeps the low 16 bits, low byte first, so the same bytes serve signed and unsigned records: -2
// gives FE FF and 65535 gives FF FF.
std::string Int16(int value)
{
    return std::string{static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

// The terminator becomes part of the string, so Record counts it in both lengths: "AB" is a 3-byte
// payload and empty text is 1 byte.
std::string Text(const std::string& text) { return text + '\0'; }

// The init preset carries no name, author or notes: its entry takes them from the library.
std::string Encode(const Preset& preset, bool isInit, const FileLayoutIds& ids)
{
    constexpr uint32_t kEmpty = 0, kInt16 = 4, kUInt16 = 5, kText = 15;
    std::string out;
    Word(out, 2);
    Word(out, 0);
    Word(out, 0);
    // Ids that no module covers still get a record, with value 0, so the sequence has no gaps.
    for (uint32_t id = 0; id < ids.paramCount; ++id) {
        const auto found = preset.values.find(id);
        const int value = found != preset.values.end() ? found->second : 0;
        // Wraps to a huge number for ids below firstTag, which is harmless because it is used only
        // inside the tag range. Slots beyond the preset's tags are written as 0, and surplus tags
        // are never reached.
        const uint32_t tagSlot = id - ids.firstTag;
        if (id == ids.name)
            Record(out, id, kText, Text(isInit ? "" : preset.name));
        else if (id >= ids.firstTag && id <= ids.lastTag)
            Record(out, id, kInt16, Int16(tagSlot < preset.tags.size() ? preset.tags[tagSlot] : 0));
        else if (id == ids.author)
            isInit ? Record(out, id, kInt16, Int16(0)) : Record(out, id, kText, Text(preset.author));
        else if (id == ids.notes)
            isInit ? Record(out, id, kEmpty, "") : Record(out, id, kText, Text(preset.notes));
        else if (id == ids.unsignedValue)
            isInit ? Record(out, id, kEmpty, "") : Record(out, id, kUInt16, Int16(value));
        else
            Record(out, id, kInt16, Int16(value));
    }
    return out;
}

// "Init Zirazo" becomes "INIT_ZIRAZO.varnbrevandel". Names differing only in case, or in space
// against underscore, share a file and the later preset replaces the earlier, so names must differ
// beyond that.
std::string ResourceFileName(const std::string& name)
{
    std::string resource;
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // bytes above 127 can be where char is signed.
    for (char c : name)
        resource += c == ' ' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return resource + ".varnbrevandel";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: zirazogen DeviceModel.table FactoryZirazos.table OUTPUT_FOLDER\n";
        return 2;
    }
    try {
        std::map<uint32_t, int> init;
        const auto modules = ReadModel(argv[1]);
        const FileLayoutIds ids = FindFileLayoutIds(modules, argv[1]);
        const std::vector<Preset> presets = ReadPresets(argv[2], modules, init);
        // Must follow ReadPresets, which fills init.
        Preset initPreset{"Init Zirazo", "", "", {}, init};
        std::vector<const Preset*> all{&initPreset};
        for (const Preset& preset : presets)
            all.push_back(&preset);
        for (const Preset* preset : all) {
            const std::string path = std::string(argv[3]) + "/" + ResourceFileName(preset->name);
            // Binary mode prevents newline translation on Windows from altering 0A bytes in the
            // records. The output folder must already exist, as ofstream does not create it.
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << Encode(*preset, preset == &initPreset, ids);
            // Flushing forces buffered bytes out so that a write error shows here; a failed open
            // is caught by the same test. Files finished before a failure stay on disk.
            if (!out.flush())
                Fail(path, "cannot be written");
        }
    } catch (const std::exception& error) {
        std::cerr << "zirazogen: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
