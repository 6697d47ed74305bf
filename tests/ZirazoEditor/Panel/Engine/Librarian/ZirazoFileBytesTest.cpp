/*
 * Holds the in-place rewrite of a preset file's bytes to the result of the longer way, reading all
 * values and writing them back. ReadAndWrite makes the expected bytes, ExpectRewriteIsReadAndWrite
 * runs both ways with the same change of name and compares them, and the tests feed it factory
 * presets, values of many kinds and damaged files. A last test checks how the header alone sorts
 * files by format and device.
 */
#include "Panel/Engine/Librarian/ZirazoFileBytes.h"

#include "KXFramework/Platform/Files/ResourceTable.h"
#include "Panel/Engine/Librarian/PackArchive.h"
#include "Panel/Engine/Librarian/ZirazoLibrary.h"
#include "Panel/Engine/Librarian/ZirazoPackLibrary.h"

#include "tests/ZirazoEditor/Panel/Engine/Librarian/LibraryTestSupport.h"

#include <string_view>

using namespace KX;
using namespace KXTest;

namespace {

// What reading the values and writing them back gives, with the name record renamed.
std::vector<uint8_t> ReadAndWrite(const std::vector<uint8_t>& bytes, int32_t& read)
{
    ValueArray values;
    // The load result goes back to the caller, as the rewrite must report the same one. For a file
    // that does not load the returned bytes stay empty.
    read = ZirazoFileBytes::ReadValues(bytes, values);
    std::vector<uint8_t> written;
    if (read == kZirazoLoadOk) {
        for (uint32_t i = 0; i < values.GetCount(); ++i)
            if (values.GetAt(i)->m_id == kZirazoNameId)
                values.GetAt(i)->m_value = Text("Renamed");
        EXPECT_EQ(ZirazoFileBytes::WriteValues(values, written), S_OK);
    }
    return written;
}

void ExpectRewriteIsReadAndWrite(const std::vector<uint8_t>& bytes, const std::string& what)
{
    int32_t read = 0;
    const std::vector<uint8_t> expected = ReadAndWrite(bytes, read);
    std::vector<uint8_t> rewritten;
    bool encoded = false;
    uint32_t visited = 0;
    // The callback is called just for ids below the given count, here the library's own records,
    // and may replace the value it is handed. Records beyond that count must come out as the
    // writer would encode them, although the callback does not see them.
    const int32_t result = ZirazoFileBytes::RewriteValues(
        bytes, kZirazoLibraryInfoIdCount,
        [&](uint32_t id, VariantFast& value) {
            ++visited;
            EXPECT_LT(id, kZirazoLibraryInfoIdCount) << what;
            if (id == kZirazoNameId)
                value = Text("Renamed");
        },
        rewritten, encoded);
    // The result is compared with what the reader gave, not with a fixed code, so this helper
    // serves good and damaged files alike. When the read failed there are no expected bytes, and
    // the check ends here.
    ASSERT_EQ(result, read) << what;
    if (read != kZirazoLoadOk)
        return;
    EXPECT_TRUE(encoded) << what;
    EXPECT_EQ(rewritten, expected) << what;
}

std::vector<uint8_t> FileOf(const ValueArray& values)
{
    std::vector<uint8_t> bytes;
    EXPECT_EQ(ZirazoFileBytes::WriteValues(values, bytes), S_OK);
    return bytes;
}

class ZirazoFileBytesTest : public LibraryFolderTest {};

} // namespace

// Every factory preset, from the program's own resources and from the factory pack, is rewritten
// to the very bytes that reading its values and writing them back gives.
TEST_F(ZirazoFileBytesTest, FactoryPresetsRewriteAsReadAndWritten)
{
    size_t presets = 0;
    for (size_t index = 0; index < Platform::ResourceCount(); ++index) {
        const Platform::ResourceEntry resource = Platform::ResourceAt(index);
        if (std::u16string_view(resource.type) != kFactoryZirazoResourceType)
            continue;
        ExpectRewriteIsReadAndWrite(std::vector<uint8_t>(resource.data, resource.data + resource.size),
                                    Narrow(resource.name));
        ++presets;
    }
    // The count guards against a loop that matches no resource and so passes without testing
    // anything; the lower bound on the pack's names below does the same.
    EXPECT_EQ(presets, size_t(kFactoryZirazoCount));

    Platform::ResourceEntry pack;
    ASSERT_TRUE(Platform::FindResource(kFactoryPackResourceType, kFactoryPackResourceName, pack));
    RCPtr<LPackLibaryImportData> data;
    ASSERT_EQ(ReadLibraryPackArchiveBytes(std::vector<uint8_t>(pack.data, pack.data + pack.size), data), S_OK);
    const WideStringArray& names = data->GetDescriptor()->GetZirazoNames();
    ASSERT_GT(names.GetCount(), 200u);
    for (uint32_t k = 0; k < names.GetCount(); ++k) {
        const LPackLibaryImportData::ZirazoBytes* file = data->GetZirazoFile(*names.GetAt(k));
        ASSERT_NE(file, nullptr);
        ExpectRewriteIsReadAndWrite(*file, Narrow(*names.GetAt(k)));
    }
}

// Values of every kind a record may hold, and damaged files, as reading and writing gives them.
TEST_F(ZirazoFileBytesTest, EveryKindOfValueRewritesAsReadAndWritten)
{
    const uint8_t buffer[] = {1, 2, 3, 0, 5};
    VariantFast bytes, emptyBuffer, flag, wide, large, real, array, nested;
    bytes.SetBuffer(buffer, sizeof buffer);
    emptyBuffer.SetBuffer(nullptr, 0);
    flag.Set(true);
    large.Set(int32_t(-123456));
    real.Set(2.5);
    // The array mixes text, a number and an empty value, and nested holds that array again, so the
    // encoding of arrays is tried at two levels.
    const VariantFast items[] = {Text("a"), VariantFast(int16_t(7)), VariantFast()};
    array.SetArray(items, 3);
    const VariantFast inner[] = {array, Text("")};
    nested.SetArray(inner, 2);
    const VariantFast kinds[] = {Text("Name"), ByteValue(3),   Text(""), VariantFast(),     bytes,  emptyBuffer,
                                 flag,         large,          real,     array,             nested, VariantFast(int16_t(-1))};
    ValueArray values;
    uint32_t id = 0;
    for (const VariantFast& kind : kinds)
        values.Add({id++, VariantFast(), kind});
    // The id runs on from the first loop, so the second set gets 12 * 7 = 84 up to 23 * 7 = 161
    // and no id appears twice.
    for (const VariantFast& kind : kinds)
        values.Add({id++ * 7, VariantFast(), kind}); // the same kinds beyond the library records
    const std::vector<uint8_t> file = FileOf(values);
    ExpectRewriteIsReadAndWrite(file, "every kind");

    // The header is 12 bytes long, so offset 12 is where the first record starts and 12 + 4 is
    // that record's second word.
    const std::vector<uint8_t> header(file.begin(), file.begin() + 12);
    const std::vector<uint8_t> cut(file.begin(), file.end() - 1);
    std::vector<uint8_t> trailing = file;
    trailing.push_back(0x1A);
    std::vector<uint8_t> foreignRecord = file;
    foreignRecord[12 + 4] = 1; // a record word that must be 0
    std::vector<uint8_t> older = file;
    older[0] = 1;
    const std::pair<const char*, std::vector<uint8_t>> damaged[] = {
        {"header only", header}, {"cut", cut}, {"trailing byte", trailing}, {"foreign record", foreignRecord},
        {"older", older},        {"short", std::vector<uint8_t>(file.begin(), file.begin() + 5)},
    };
    // No code is spelled out for these files: each must get the same result from both ways, and
    // the same bytes if the reader accepts it.
    for (const auto& [what, damagedFile] : damaged)
        ExpectRewriteIsReadAndWrite(damagedFile, what);
}

// The header decides before any record is read: a file of a later or an earlier format, or of
// another device, is told apart from a good one (the load messages the player sees follow it).
TEST_F(ZirazoFileBytesTest, TheHeaderTellsNewerOlderAndForeignFilesApart)
{
    ValueArray one;
    one.Add({kZirazoNameId, VariantFast(), Text("Name")});
    const std::vector<uint8_t> file = FileOf(one);
    // Each case changes one byte of a copy, so the result can be put down to that byte alone. The
    // header is three words of four bytes: the format at 0, and the device at 4 and 8.
    const auto with = [&](size_t at, uint8_t byte) {
        std::vector<uint8_t> changed = file;
        changed[at] = byte;
        return changed;
    };
    const std::pair<const char*, std::pair<std::vector<uint8_t>, int32_t>> cases[] = {
        {"as written", {file, kZirazoLoadOk}},
        {"one format later", {with(0, uint8_t(kZirazoFileVersion + 1)), kZirazoLoadNewer}},
        {"much later", {with(1, 1), kZirazoLoadNewer}},
        {"one format earlier", {with(0, uint8_t(kZirazoFileVersion - 1)), kZirazoLoadOlder}},
        {"another device", {with(4, 1), kZirazoLoadWrongDevice}},
        {"another device, second word", {with(8, 1), kZirazoLoadWrongDevice}},
    };
    for (const auto& [what, test] : cases) {
        ValueArray values;
        EXPECT_EQ(ZirazoFileBytes::ReadValues(test.first, values), test.second) << what;
    }
}
