/*
 * Extracts family and subfamily names by walking from the file header to the font offsets, then
 * through each font's table directory to its naming table and the strings it points at. Reader
 * checks each access against the file size, and a failed read makes the current step return an
 * empty or malformed result. NamePairing joins the separate name records into pairs, and
 * ReadFontFaceNames appends them font by font, so one bad font leaves the others' names in place.
 */
#include "KXFramework/Renderer/FontRenderer/FontFaceNames.h"

#include <algorithm>
#include <optional>

namespace KX {

namespace {

constexpr uint32_t kCollectionTag = 0x74746366; // "ttcf"
constexpr uint32_t kHeaderSize = 12;
constexpr uint32_t kTableRecordSize = 16;
constexpr uint32_t kNameHeaderSize = 6;
constexpr uint32_t kNameRecordSize = 12;
constexpr uint16_t kMacintoshPlatform = 1;
constexpr uint16_t kWindowsPlatform = 3;
constexpr uint16_t kWindowsEnglish = 1033;
constexpr uint16_t kFamilyNameID = 1;
constexpr uint16_t kSubfamilyNameID = 2;

// Font files are big-endian: the bytes 0x01 0x02 give 258, whatever the byte order of the machine.
uint16_t Word16(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]); }
uint32_t Word32(const uint8_t* bytes) { return static_cast<uint32_t>(Word16(bytes)) << 16 | Word16(bytes + 2); }

struct NameRecord {
    uint16_t platform, encoding, language, nameID, length, offset;
};

// Reads fixed-size structures; a read that the file cannot satisfy marks the font malformed.
class Reader {
public:
    explicit Reader(IFontFileBytes& bytes) : m_bytes(bytes) {}

    // N is deduced from the array, so the number of bytes read cannot differ from the buffer's
    // size.
    template <uint32_t N>
    bool Read(uint64_t offset, uint8_t (&buffer)[N]) { return Fits(offset, N) && m_bytes.ReadAt(offset, buffer, N); }
    bool ReadBlock(uint64_t offset, std::vector<uint8_t>& block)
    {
        // An empty block succeeds whatever its offset, so a name of length zero does not make the
        // font malformed.
        return block.empty() || (Fits(offset, block.size()) && m_bytes.ReadAt(offset, block.data(), static_cast<uint32_t>(block.size())));
    }
    uint64_t Size() const { return m_bytes.GetSize(); }

private:
    // Subtracting instead of adding avoids overflow. With a size of 100, offset 90 and count 20,
    // the test is 20 <= 10 and fails; the first condition keeps the subtraction from wrapping.
    bool Fits(uint64_t offset, uint64_t count) const { return offset <= m_bytes.GetSize() && count <= m_bytes.GetSize() - offset; }

    IFontFileBytes& m_bytes;
};

// The offsets of the fonts in the file: one at 0, or a collection's list, capped by what the
// file can hold after its header.
std::vector<uint32_t> FontOffsets(Reader& reader)
{
    uint8_t header[kHeaderSize];
    if (!reader.Read(0, header))
        return {};
    if (Word32(header) != kCollectionTag)
        return {0};
    // The header was read, so the size is at least 12 and the subtraction cannot wrap. A file of
    // 112 bytes has room for 25 offsets, so a claimed count of a million is cut to 25 before
    // memory is reserved.
    const uint64_t room = (reader.Size() - kHeaderSize) / 4;
    const uint64_t count = std::min<uint64_t>(Word32(header + 8), room);
    std::vector<uint8_t> list(static_cast<size_t>(count) * 4);
    if (!reader.ReadBlock(kHeaderSize, list))
        return {};
    std::vector<uint32_t> offsets;
    for (size_t i = 0; i < list.size(); i += 4)
        offsets.push_back(Word32(&list[i]));
    return offsets;
}

bool IsNameTag(const uint8_t* tag)
{
    const char name[4] = {'n', 'a', 'm', 'e'};
    for (int i = 0; i < 4; ++i) {
        // Folds ASCII capitals to lower case, so "NAME" is accepted like "name".
        const uint8_t c = tag[i] >= 'A' && tag[i] <= 'Z' ? static_cast<uint8_t>(tag[i] + 32) : tag[i];
        if (c != static_cast<uint8_t>(name[i]))
            return false;
    }
    return true;
}

// Where the naming table is: malformed when the font's own tables run outside the file, found
// only when a table record names it.
struct NameTableLookup {
    bool malformed = false;
    bool found = false;
    uint32_t offset = 0;
};

NameTableLookup FindNameTable(Reader& reader, uint32_t fontOffset)
{
    uint8_t table[kHeaderSize];
    if (!reader.Read(fontOffset, table))
        return {true};
    const uint16_t tableCount = Word16(table + 4);
    for (uint32_t i = 0; i < tableCount; ++i) {
        uint8_t record[kTableRecordSize];
        // Computed in 64 bits, because a large font offset plus the record position could wrap in
        // 32. For a font at 100, record 2 starts at 100 + 12 + 32 = 144.
        if (!reader.Read(uint64_t(fontOffset) + kHeaderSize + uint64_t(i) * kTableRecordSize, record))
            return {true};
        // A tag starting with a zero byte ends the directory early; the font then counts as having
        // no naming table, not as malformed.
        if (record[0] == 0)
            break;
        // The offset in the record counts from the start of the file, not of the font, so it is
        // used later without adding fontOffset.
        if (IsNameTag(record))
            return {false, true, Word32(record + 8)};
    }
    return {};
}

bool IsUsed(const NameRecord& record)
{
    const bool platform = (record.platform == kMacintoshPlatform && record.language == 0)
        || (record.platform == kWindowsPlatform && record.language == kWindowsEnglish);
    return platform && (record.nameID == kFamilyNameID || record.nameID == kSubfamilyNameID);
}

WideString DecodeName(uint16_t platform, const std::vector<uint8_t>& bytes)
{
    WideString text;
    if (platform == kMacintoshPlatform) {
        text.AssignNarrowCount(reinterpret_cast<const char*>(bytes.data()), static_cast<int32_t>(bytes.size()));
        return text;
    }
    // Big-endian UTF-16; an odd trailing byte is no unit.
    std::vector<char16_t> units;
    // Testing i + 1 keeps both bytes of a unit inside the buffer: 5 bytes give 2 units.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        units.push_back(static_cast<char16_t>(Word16(&bytes[i])));
    // The terminator also keeps the vector from being empty, so data() points at a real element;
    // it is left out of the count passed on.
    units.push_back(0);
    text.Assign(units.data(), static_cast<int32_t>(units.size() - 1));
    return text;
}

// Pairs a family with a subfamily in the order the records give them.
class NamePairing {
public:
    void Take(uint16_t nameID, const WideString& text, std::vector<FontFaceName>& pairs)
    {
        if (text.IsEmpty())
            return;
        // The first name of each kind is kept until the pair is complete. Family A, family B, then
        // subfamily "Bold" gives A with "bold", and B is dropped.
        if (nameID == kFamilyNameID && !m_family)
            m_family = text;
        else if (nameID == kSubfamilyNameID && !m_subfamily)
            m_subfamily = text.ToLower();
        if (m_family && m_subfamily) {
            pairs.push_back({*m_family, *m_subfamily});
            // Both slots are emptied so that the records of the next platform start a fresh pair.
            m_family.reset();
            m_subfamily.reset();
        }
    }

private:
    std::optional<WideString> m_family;
    std::optional<WideString> m_subfamily;
};

// The pairs of one font, or nothing when any part of its naming table lies outside the file.
std::vector<FontFaceName> ReadFontNames(Reader& reader, uint32_t fontOffset)
{
    const NameTableLookup table = FindNameTable(reader, fontOffset);
    if (table.malformed || !table.found)
        return {};
    uint8_t header[kNameHeaderSize];
    if (!reader.Read(table.offset, header))
        return {};
    const uint16_t count = Word16(header + 2);
    // String offsets in the records are relative to this position, which is itself relative to the
    // naming table.
    const uint64_t strings = uint64_t(table.offset) + Word16(header + 4);
    std::vector<FontFaceName> pairs;
    NamePairing pairing;
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t raw[kNameRecordSize];
        if (!reader.Read(uint64_t(table.offset) + kNameHeaderSize + uint64_t(i) * kNameRecordSize, raw))
            return {};
        const NameRecord record{Word16(raw), Word16(raw + 2), Word16(raw + 4), Word16(raw + 6), Word16(raw + 8), Word16(raw + 10)};
        // Unused records are skipped before their text is read, so a string of theirs outside the
        // file does not discard the font.
        if (!IsUsed(record))
            continue;
        std::vector<uint8_t> text(record.length);
        // Pairs already collected from this font are dropped too; a font gives its full result or
        // none.
        if (!reader.ReadBlock(strings + record.offset, text))
            return {};
        pairing.Take(record.nameID, DecodeName(record.platform, text), pairs);
    }
    return pairs;
}

} // namespace

std::vector<FontFaceName> ReadFontFaceNames(IFontFileBytes& bytes)
{
    Reader reader(bytes);
    std::vector<FontFaceName> names;
    for (uint32_t offset : FontOffsets(reader)) {
        std::vector<FontFaceName> font = ReadFontNames(reader, offset);
        names.insert(names.end(), font.begin(), font.end());
    }
    return names;
}

} // namespace KX
