/*
 * Checks the family and subfamily names read out of TrueType data held in memory. Each case builds
 * a font or a collection, in many cases overwrites a few of its bytes, and hands it to the name
 * reader through an in-memory byte source. The pairs found are flattened into one string, so a
 * single comparison covers their number, order and spelling. The patched positions depend on the
 * exact layout the font builder writes, so a change of that layout has to be followed here.
 */
#include "KXFramework/Renderer/FontRenderer/FontFaceNames.h"

#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "tests/ZirazoEditor/KXFramework/Renderer/FontFileBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace KXTest;

namespace {

class MemoryBytes : public KX::IFontFileBytes {
public:
    explicit MemoryBytes(std::string bytes) : m_bytes(std::move(bytes)) {}
    uint64_t GetSize() const override { return m_bytes.size(); }
    bool ReadAt(uint64_t offset, void* buffer, uint32_t count) override
    {
        // The offset is tested first so that the subtraction cannot wrap: with 8 bytes and offset
        // 10, 8 - 10 would become a huge unsigned number. Comparing count with what is left also
        // avoids a sum that could overflow.
        if (offset > m_bytes.size() || count > m_bytes.size() - offset)
            return false;
        std::memcpy(buffer, m_bytes.data() + offset, count);
        return true;
    }

private:
    std::string m_bytes;
};

// Writes each pair as family/subfamily with a bar between pairs, for example A/regular|B/bold. No
// pairs give the empty string.
std::string Names(const std::string& bytes)
{
    MemoryBytes source(bytes);
    std::string text;
    for (const KX::FontFaceName& name : KX::ReadFontFaceNames(source))
        text += (text.empty() ? "" : "|") + KX::ToUtf8(name.family) + "/" + KX::ToUtf8(name.subfamily);
    return text;
}

// Overwrites four bytes in place, high byte first as in the rest of the font, so the file keeps
// its length and the other offsets stay valid.
void Set32(std::string& bytes, size_t at, uint32_t value)
{
    std::string word;
    Put32(word, value);
    bytes.replace(at, 4, word);
}

void Set16(std::string& bytes, size_t at, uint32_t value)
{
    std::string word;
    Put16(word, value);
    bytes.replace(at, 2, word);
}

// Offsets within a font built by BuildFont at base 0.
constexpr size_t kTableCount = 4;
// The name table's record is the second one, after the 12-byte header and the 16-byte head record.
// Its offset field follows the tag and the checksum, 8 bytes in, which gives byte 36.
constexpr size_t kNameRecordOffsetField = 12 + 16 + 8;
// Header, two table records and the 4 bytes of the head table: 12 + 32 + 4 = 48.
constexpr size_t kNameHeader = 48;
// The records follow 6 bytes of format, count and string offset. Inside a record the length stands
// at 8 and the string offset at 10.
constexpr size_t kFirstNameRecord = kNameHeader + 6;

} // namespace

struct NamesCase {
    const char* name;
    // Called in the test body, which lets a case patch the font after building it.
    std::function<std::string()> bytes;
    const char* expected;
};

class FontFaceNames : public ::testing::TestWithParam<NamesCase> {};

TEST_P(FontFaceNames, ReadsWhatTheFileReallyHolds)
{
    EXPECT_EQ(Names(GetParam().bytes()), GetParam().expected) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Table, FontFaceNames, ::testing::Values(
    NamesCase{"a Windows family and subfamily, the subfamily lower-cased",
        [] { return BuildFont(FamilyAndStyle("Nunito", "Bold Italic")); }, "Nunito/bold italic"},
    NamesCase{"one pair per platform",
        [] { return BuildFont({MacName(1, "Nunito"), MacName(2, "Regular"), WindowsName(1, "Nunito"), WindowsName(2, "Regular")}); },
        "Nunito/regular|Nunito/regular"},
    NamesCase{"Windows records in another language and no Macintosh ones give nothing",
        [] { return BuildFont({WindowsName(1, "Nunito", 1031), WindowsName(2, "Fett", 1031)}); }, ""},
    NamesCase{"other name ids and empty names are passed over",
        [] { return BuildFont({WindowsName(4, "Nunito Bold"), WindowsName(1, ""), WindowsName(2, "Bold"), WindowsName(1, "Nunito")}); },
        "Nunito/bold"},
    NamesCase{"the first family and the first subfamily pair up",
        [] { return BuildFont({WindowsName(1, "A"), WindowsName(1, "B"), WindowsName(2, "Italic")}); }, "A/italic"},
    NamesCase{"a collection gives the names of each font",
        [] { return BuildCollection({FamilyAndStyle("A", "Regular"), FamilyAndStyle("B", "Bold"), FamilyAndStyle("C", "Italic")}); },
        "A/regular|B/bold|C/italic"},
    NamesCase{"a collection's font count is capped by what the file can hold",
        [] {
            std::string bytes = BuildCollection({FamilyAndStyle("A", "Regular")});
            // Byte 8 holds the font count, after the tag and the version.
            Set32(bytes, 8, 0xFFFFFFFF);
            return bytes;
        },
        "A/regular"},
    NamesCase{"a font whose name string lies past the end is skipped, the next one is read",
        [] {
            std::string bytes = BuildCollection({FamilyAndStyle("A", "Regular"), FamilyAndStyle("B", "Bold")});
            const size_t firstFont = 12 + 8;
            // The first font starts at 20, after the header and two 4-byte offsets. Its family
            // string now begins beyond the file, and its intact subfamily is not reported either.
            Set16(bytes, firstFont + kFirstNameRecord + 10, 0xFFF0);
            return bytes;
        },
        "B/bold"},
    NamesCase{"a font offset past the end is skipped",
        [] {
            std::string bytes = BuildCollection({FamilyAndStyle("A", "Regular"), FamilyAndStyle("B", "Bold")});
            // Byte 12 is the first entry of the offset list, so B stays reachable.
            Set32(bytes, 12, 0x7FFFFFF0);
            return bytes;
        },
        "B/bold"},
    NamesCase{"a naming table offset past the end gives nothing",
        [] {
            std::string bytes = BuildFont(FamilyAndStyle("A", "Regular"));
            Set32(bytes, kNameRecordOffsetField, 0xFFFFFF00);
            return bytes;
        },
        ""},
    NamesCase{"more tables claimed than the file holds give nothing",
        [] {
            std::string bytes = BuildFont(FamilyAndStyle("A", "Regular"));
            Set16(bytes, kTableCount, 0xFFFF);
            Set32(bytes, 12 + 16, 0x6E616D66); // "namf": no naming table among the real records
            return bytes;
        },
        ""},
    NamesCase{"more name records claimed than the file holds give nothing",
        [] {
            std::string bytes = BuildFont(FamilyAndStyle("A", "Regular"));
            Set16(bytes, kNameHeader + 2, 0xFFFF);
            return bytes;
        },
        ""},
    NamesCase{"a record with an empty tag ends the table search",
        [] {
            std::string bytes = BuildFont(FamilyAndStyle("A", "Regular"));
            bytes[12] = 0;
            Set32(bytes, 12 + 16, 0x6E616D65);
            bytes[12 + 16] = 0;
            return bytes;
        },
        ""},
    NamesCase{"an odd trailing byte of a UTF-16 name is dropped",
        [] {
            std::string bytes = BuildFont(FamilyAndStyle("AB", "Bold"));
            // AB takes 4 bytes in UTF-16; a length of 3 leaves the unit of A and half of B.
            Set16(bytes, kFirstNameRecord + 8, 3);
            return bytes;
        },
        "A/bold"},
    NamesCase{"the naming table tag is found in any case",
        [] {
            std::string bytes = BuildFont(FamilyAndStyle("A", "Regular"));
            bytes.replace(12 + 16, 4, "NAME");
            return bytes;
        },
        "A/regular"},
    NamesCase{"a file shorter than its header gives nothing", [] { return std::string("ttcf\0\0", 6); }, ""},
    NamesCase{"an empty file gives nothing", [] { return std::string(); }, ""}));
