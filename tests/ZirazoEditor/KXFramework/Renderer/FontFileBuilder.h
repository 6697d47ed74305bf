#pragma once
// Small TrueType files written byte by byte: an offset table with a naming table holding the name
// records given, and collections of such fonts.

#include <cstdint>
#include <string>
#include <vector>

namespace KXTest {

struct NameEntry {
    uint16_t platform;
    uint16_t language;
    uint16_t nameID;
    // UTF-8; Windows records are written as big-endian UTF-16.
    std::string text;
};

inline NameEntry WindowsName(uint16_t nameID, const std::string& text, uint16_t language = 1033)
{
    return {3, language, nameID, text};
}

inline NameEntry MacName(uint16_t nameID, const std::string& text) { return {1, 0, nameID, text}; }

inline void Put16(std::string& bytes, uint32_t value)
{
    bytes += static_cast<char>((value >> 8) & 0xFF);
    bytes += static_cast<char>(value & 0xFF);
}

inline void Put32(std::string& bytes, uint32_t value)
{
    Put16(bytes, value >> 16);
    Put16(bytes, value & 0xFFFF);
}

inline std::string EncodedName(const NameEntry& entry)
{
    if (entry.platform != 3)
        return entry.text;
    std::string units; // the test names are ASCII
    for (char c : entry.text)
        Put16(units, static_cast<unsigned char>(c));
    return units;
}

// One font whose tables start at base within its file.
inline std::string BuildFont(const std::vector<NameEntry>& names, uint32_t base = 0)
{
    const uint32_t nameTable = base + 12 + 2 * 16 + 4;
    std::string strings;
    std::string records;
    for (const NameEntry& entry : names) {
        const std::string encoded = EncodedName(entry);
        Put16(records, entry.platform);
        Put16(records, entry.platform == 3 ? 1 : 0);
        Put16(records, entry.language);
        Put16(records, entry.nameID);
        Put16(records, static_cast<uint32_t>(encoded.size()));
        Put16(records, static_cast<uint32_t>(strings.size()));
        strings += encoded;
    }
    std::string font;
    Put32(font, 0x00010000);
    Put16(font, 2);
    Put16(font, 32);
    Put16(font, 1);
    Put16(font, 0);
    font += "head";
    Put32(font, 0);
    Put32(font, base + 44);
    Put32(font, 4);
    font += "name";
    Put32(font, 0);
    Put32(font, nameTable);
    Put32(font, static_cast<uint32_t>(6 + records.size() + strings.size()));
    Put32(font, 0x5F0F3CF5);
    Put16(font, 0);
    Put16(font, static_cast<uint32_t>(names.size()));
    Put16(font, static_cast<uint32_t>(6 + records.size()));
    return font + records + strings;
}

// A collection (version 1) of fonts with these names.
inline std::string BuildCollection(const std::vector<std::vector<NameEntry>>& fonts)
{
    std::string header = "ttcf";
    Put32(header, 0x00010000);
    Put32(header, static_cast<uint32_t>(fonts.size()));
    uint32_t offset = static_cast<uint32_t>(12 + 4 * fonts.size());
    std::string bodies;
    for (const auto& names : fonts) {
        Put32(header, offset);
        const std::string font = BuildFont(names, offset);
        bodies += font;
        offset += static_cast<uint32_t>(font.size());
    }
    return header + bodies;
}

inline std::vector<NameEntry> FamilyAndStyle(const std::string& family, const std::string& style)
{
    return {WindowsName(1, family), WindowsName(2, style)};
}

} // namespace KXTest
