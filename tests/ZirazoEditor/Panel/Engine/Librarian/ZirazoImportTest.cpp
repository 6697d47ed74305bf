/*
 * Checks importing presets into the library, from preset files, from bytes in memory and from
 * sysex dumps. The fixture's library already lists 24 factory entries, so the first accepted
 * import lands at index 24 and a refused one leaves the count at 24. A typical test writes a
 * source file under "in/", imports it under a new name, then compares the returned code, the
 * stored file and the entry's descriptor. Expected files come from the same preset writer, so the
 * byte comparisons hold whatever layout that writer uses. One test at the end skips the library
 * and reads single values straight out of two raw patch records.
 */
#include "Panel/Engine/Librarian/PatchRecordValues.h"
#include "Panel/Engine/PatchCodec.h"
#include "Panel/Engine/PatchRecordConverters.h"
#include "Panel/Engine/Librarian/ZirazoLibrary.h"
#include "KXFramework/Utilities/Storage/VariantBlob.h"

#include "tests/ZirazoEditor/Panel/Engine/Librarian/LibraryTestSupport.h"
#include "tests/ZirazoEditor/Panel/Engine/PatchDumpSupport.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using namespace KX;
using namespace KXTest;
namespace fs = std::filesystem;

namespace {

// The library is created in the constructor, so a test body starts with the factory presets
// already installed and index 24 as the next free place.
class ZirazoImportTest : public LibraryFolderTest {
protected:
    ZirazoImportTest() { LZirazoLibrary::Create(m_library, KXTest::TestEngineApplication::Instance()); }

    // Puts an empty file at the path first, then has a manager write the values over it, and
    // returns the full path for Import. The result is checked with EXPECT because gtest's ASSERT
    // macros need a function returning void, so a failed write is reported but the test runs on.
    std::string WritePreset(const std::string& file, const ValueArray& values)
    {
        m_folder.WriteFile(file, "");
        EXPECT_EQ(MakeManager()->WriteZirazoFile(Wide(m_folder / file), values), S_OK);
        return m_folder / file;
    }
    int32_t Import(const char16_t* name, const std::string& path) { return m_library->ImportZirazoFile(name, Wide(path)); }

    RCPtr<LZirazoLibrary> m_library;
};

} // namespace

TEST_F(ZirazoImportTest, PresetFileTakesTheImportName)
{
    // The three tag slots hold 5, 0 and 9. A slot of 0 means no tag, so the descriptor ends up
    // with two tags, 5 and 9, in slot order.
    const std::string source = WritePreset("in/Stored.varnbrevandel", MakePreset("Stored", "Ann", "dark", 5, 0, 9));
    const std::string before = TempFolder::ReadFile(source);
    const int32_t index = Import(u"Imported", source);
    ASSERT_EQ(index, 24);
    // The import renames its own stored copy; the source keeps its bytes, including the old name
    // "Stored".
    EXPECT_EQ(TempFolder::ReadFile(source), before);
    EXPECT_EQ(TextOf(ReadPreset(PresetPath("Imported")), KX::kZirazoNameId), "Imported");
    const auto descriptor = m_library->GetAt(24)->GetDescriptor();
    EXPECT_EQ(Narrow(descriptor->GetAuthor()), "Ann");
    EXPECT_EQ(Narrow(descriptor->GetNotes()), "dark");
    ASSERT_EQ(descriptor->GetTags().GetCount(), 2u);
    EXPECT_EQ(*descriptor->GetTags().GetAt(0), 5);
    EXPECT_EQ(*descriptor->GetTags().GetAt(1), 9);
}

TEST_F(ZirazoImportTest, RefusalsLeaveEverythingAsItWas)
{
    const std::string source = WritePreset("in/A.varnbrevandel", MakePreset("A", "", ""));
    // The three copies hold the bytes of a valid preset, so their refusal can come from the
    // extension alone and not from the content.
    m_folder.WriteFile("in/A.txt", TempFolder::ReadFile(source));
    m_folder.WriteFile("in/A.VARNBREVANDEL", TempFolder::ReadFile(source));
    m_folder.WriteFile("in/noext", TempFolder::ReadFile(source));
    EXPECT_EQ(Import(u"X", m_folder / "in/A.txt"), E_INVALIDARG);
    EXPECT_EQ(Import(u"X", m_folder / "in/A.VARNBREVANDEL"), E_INVALIDARG) << "an extension in capitals";
    EXPECT_EQ(Import(u"X", m_folder / "in/noext"), E_INVALIDARG);
    // A name already in the list gives E_FAIL, unlike the E_INVALIDARG of a wrong extension. The
    // next check shows that the factory file was not overwritten on the way to that refusal.
    EXPECT_EQ(Import(u"Low Flow", source), E_FAIL);
    EXPECT_EQ(TextOf(ReadPreset(PresetPath("Low Flow")), KX::kZirazoNameId), "Low Flow");

    // Damaged files give their load result and leave no entry and no file behind.
    struct Case {
        std::string bytes;
        int32_t expected;
    };
    // The length 12 is passed explicitly because a string built from the bare literal would end at
    // its first zero byte and hold one byte instead of twelve.
    const std::string header = std::string("\x02\0\0\0\0\0\0\0\0\0\0\0", 12);
    // Each case departs from the accepted header in one way: a first byte of 1 or 3 instead of 2,
    // a single stray byte after the header, or a 1 in the fifth byte. Each has its own negative
    // result, so a caller can tell them apart.
    const Case damaged[] = {
        {std::string("\x01\0\0\0\0\0\0\0\0\0\0\0", 12), -1},
        {std::string("\x03\0\0\0\0\0\0\0\0\0\0\0", 12), -2},
        {header + "\x1A", -3},
        {std::string("\x02\0\0\0\x01\0\0\0\0\0\0\0", 12), -4},
    };
    // The name "Damaged" is reused on each pass. That works because a refused import leaves
    // neither an entry nor a file that the next pass could collide with.
    for (const Case& c : damaged) {
        m_folder.WriteFile("in/D.varnbrevandel", c.bytes);
        EXPECT_EQ(Import(u"Damaged", m_folder / "in/D.varnbrevandel"), c.expected);
        EXPECT_FALSE(fs::exists(PresetPath("Damaged")));
    }
    EXPECT_EQ(m_library->GetCount(), 24u);
}

// The new file holds exactly what the preset file writer stores for the source's values with the
// import name in the first name record among the first six library records; a file without one
// is stored byte for byte as it came.
TEST_F(ZirazoImportTest, StoredFileIsTheWritersFileOfTheNamedValues)
{
    struct Case {
        const char16_t* name;
        std::vector<uint32_t> ids;
        int renamedAt; // -1: no record is renamed
    };
    // In "Late Name" the ids 1, 2, 3, 4, 5, 1 already make six library records before the 0
    // arrives, so that 0 keeps its old text. In "Second Zero" both zeros fall within the first
    // three records.
    const Case cases[] = {
        {u"Plain", {0, 1, 2, 3, 4, 5, 6}, 0},
        {u"No Name", {1, 4, 5, 9}, -1},
        {u"Second Zero", {0, 4, 0, 9}, 0}, // both come before six library records, so both are renamed
        {u"Late Name", {1, 2, 3, 4, 5, 1, 0, 7}, -1},
    };
    for (const Case& c : cases) {
        ValueArray values;
        for (uint32_t id : c.ids)
            values.Add({id, VariantFast(), Text("old")});
        const std::string source = WritePreset("in/source.varnbrevandel", values);
        // The source bytes double as the expected result for the cases without a rename, where the
        // stored file must equal the source.
        const std::string sourceBytes = TempFolder::ReadFile(source);
        ASSERT_GE(Import(c.name, source), 0) << Narrow(c.name);
        std::string expected = sourceBytes;
        if (c.renamedAt >= 0) {
            // Builds the expectation by putting the import name into each record with id 0 and
            // sending the result through the same writer, so "Second Zero" gets two renamed
            // records.
            ValueArray named = values;
            for (uint32_t i = 0; i < named.GetCount(); ++i)
                if (named.GetAt(i)->m_id == 0)
                    named.GetAt(i)->m_value = Text(Narrow(c.name).c_str());
            expected = TempFolder::ReadFile(WritePreset("in/expected.varnbrevandel", named));
        }
        EXPECT_EQ(TempFolder::ReadFile(PresetPath(Narrow(c.name))), expected) << Narrow(c.name);
        // A leftover ".writing" file beside the preset would mean that the import did not finish
        // replacing or clearing its temporary file.
        EXPECT_FALSE(fs::exists(PresetPath(Narrow(c.name)) + ".writing"));
    }
}

// A source the writer would store otherwise (a record padded past its value) is stored as the
// writer stores the named values read from it, not as it came; a damaged record after the name
// still refuses the whole file.
TEST_F(ZirazoImportTest, PaddedRecordIsStoredAsTheWriterStoresIt)
{
    std::string bytes = TempFolder::ReadFile(WritePreset("in/p.varnbrevandel", MakePreset("P", "Ann", "", 3)));
    // Records begin after the 12-byte header, and each starts with a word giving its length
    // counted from its own start. Adding that length reaches the next record, so when the loop
    // ends "last" is the start of the final one.
    size_t last = 12;
    for (size_t position = 12; position < bytes.size(); position += VariantBlob::ReadWord(reinterpret_cast<const uint8_t*>(bytes.data()) + position))
        last = position;
    const uint32_t length = VariantBlob::ReadWord(reinterpret_cast<const uint8_t*>(bytes.data()) + last);
    // The length word and the inserted zeros must grow together, or the record would no longer end
    // where the file does. With a last record at 100 and a length of 16, the length becomes 20 and
    // the zeros go in at 116 to 119.
    VariantBlob::WriteWord(reinterpret_cast<uint8_t*>(bytes.data()) + last, length + 4);
    bytes.insert(last + length, std::string(4, '\0'));
    m_folder.WriteFile("in/padded.varnbrevandel", bytes);
    ValueArray named = ReadPreset(m_folder / "in/padded.varnbrevandel");
    // The padding does not stop the file from being read: the 12 records still load, and the
    // padded file is therefore a valid source for the import.
    ASSERT_EQ(named.GetCount(), 12u);
    named.GetAt(0)->m_value = Text("Padded");
    const std::string expected = TempFolder::ReadFile(WritePreset("in/expected.varnbrevandel", named));

    ASSERT_GE(Import(u"Padded", m_folder / "in/padded.varnbrevandel"), 0);
    EXPECT_EQ(TempFolder::ReadFile(PresetPath("Padded")), expected);

    // The stray byte sits behind the name record, so an import that stopped checking once it had
    // replaced the name would wrongly accept this file.
    m_folder.WriteFile("in/broken.varnbrevandel", bytes + "\x1A");
    EXPECT_EQ(Import(u"Broken", m_folder / "in/broken.varnbrevandel"), kZirazoLoadCorrupt);
    EXPECT_FALSE(fs::exists(PresetPath("Broken")));
}

// What the library refuses leaves no file in the presets folder, and the import never writes
// through a link that stands where its new file would be.
TEST_F(ZirazoImportTest, RefusedImportLeavesNoFile)
{
    const std::string source = WritePreset("in/A.varnbrevandel", MakePreset("A", "", ""));
    // Another letter case names the factory entry "Low Flow": refused, and its new file goes again.
    EXPECT_EQ(Import(u"LOW FLOW", source), E_FAIL);
    // This check needs a file system that tells letter case apart; otherwise "LOW FLOW" would find
    // the factory file "Low Flow" and the expectation would fail.
    EXPECT_FALSE(fs::exists(PresetPath("LOW FLOW")));
    EXPECT_EQ(TextOf(ReadPreset(PresetPath("Low Flow")), 0), "Low Flow");

    const std::string outside = m_folder / "outside.varnbrevandel";
    // The link's target does not exist. A check that follows links would therefore see nothing at
    // the preset's path, and a plain create would make the file outside the presets folder.
    fs::create_symlink(outside, PresetPath("Link"));
    EXPECT_EQ(Import(u"Link", source), E_FAIL);
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_EQ(m_library->GetCount(), 24u);
}

TEST_F(ZirazoImportTest, PresetWithoutAuthorIsUnknown)
{
    ValueArray values = MakePreset("A", "", "");
    // Takes out the one record at position 4, so the file has no author record at all instead of
    // an empty one. The entry then shows "Unknown".
    values.Remove(4, 1);
    EXPECT_EQ(Import(u"No Author", WritePreset("in/A.varnbrevandel", values)), 24);
    EXPECT_EQ(Narrow(m_library->GetAt(24)->GetDescriptor()->GetAuthor()), "Unknown");
}

TEST_F(ZirazoImportTest, SysexDumpBecomesAPresetFile)
{
    PatchMainRecord main{};
    PatchSequenceRecord sequence{};
    // Each name word carries two characters, the first in the low byte: 'D' (0x44) and 'u' (0x75)
    // make 0x7544. The stored preset must not keep "Dump", since the import name replaces it.
    main.name[0] = 'D' | 'u' << 8;
    main.name[1] = 'm' | 'p' << 8;
    main.bytes[24] = 4; // record 1 byte 242: the first tag
    // Dereferencing begin() of an empty container is undefined, so this has to stop the test
    // before the next line.
    ASSERT_FALSE(VX21::PatchFlagOffsets().empty());
    // The pair gives a parameter id and its index in main.flags. Setting the flag through the
    // index and reading it back through the id checks the mapping between the two.
    const auto [flagId, flagIndex] = *VX21::PatchFlagOffsets().begin();
    main.flags[flagIndex] = 1;
    m_folder.WriteFile("in/patch.syx", DumpOf(EncodedWords(main, sequence)));
    const int32_t index = Import(u"From Dump", m_folder / "in/patch.syx");
    ASSERT_EQ(index, 24);
    const ValueArray values = ReadPreset(PresetPath("From Dump"));
    // A dump becomes the full run of ids 0 to 770, one value each, so the last position and its id
    // are both 770.
    ASSERT_EQ(values.GetCount(), 771u);
    EXPECT_EQ(values.GetAt(770)->m_id, 770u);
    EXPECT_EQ(TextOf(values, KX::kZirazoNameId), "From Dump");
    EXPECT_EQ(ValueOf(values, 158).GetType(), VariantUInt16);
    EXPECT_EQ(ValueOf(values, 158).GetUInt16(), 0);
    // The type is checked as well as the text, so the notes must be stored as an actual empty
    // string and not as a value of another type.
    EXPECT_EQ(ValueOf(values, KX::kZirazoNotesId).GetType(), VariantString);
    EXPECT_EQ(TextOf(values, KX::kZirazoNotesId), "");
    EXPECT_EQ(ValueOf(values, flagId).GetInt16(), 1);
    EXPECT_EQ(ValueOf(values, flagId).GetType(), VariantInt16);
    const auto descriptor = m_library->GetAt(24)->GetDescriptor();
    EXPECT_EQ(Narrow(descriptor->GetAuthor()), "Unknown");
    // The dump sets one tag slot and leaves the next two at 0, which count as no tag.
    ASSERT_EQ(descriptor->GetTags().GetCount(), 1u);
    EXPECT_EQ(*descriptor->GetTags().GetAt(0), 4);
}

// An instrument's dump may carry numbers in its tag slots that name no tag: the entry keeps only
// the tags that have a name, and the list shows no empty fields for the others.
TEST_F(ZirazoImportTest, SysexDumpTagSlotsWithoutANameAreNoTags)
{
    struct Case {
        int16_t slots[3];
        std::vector<uint8_t> tags;
    };
    // The middle case marks the upper edge: 24 is kept while 25 is dropped. The third shows that
    // valid tags stay in slot order and are not sorted, and the last that a dump without any valid
    // tag still imports.
    const Case cases[] = {{{200, 3, -1}, {3}}, {{25, 0, 24}, {24}}, {{1, 12, 7}, {1, 12, 7}}, {{-200, 300, 0}, {}}};
    int n = 0;
    for (const Case& c : cases) {
        PatchMainRecord main{};
        PatchSequenceRecord sequence{};
        for (int slot = 0; slot < 3; ++slot)
            main.bytes[24 + slot] = c.slots[slot];
        const std::string file = "in/tags" + std::to_string(n) + ".syx";
        m_folder.WriteFile(file, DumpOf(EncodedWords(main, sequence)));
        // n is used for the file name first and raised here, so "in/tags0.syx" goes with "Tagged
        // 0". The single added character gives a digit for up to ten cases.
        const std::u16string name = u"Tagged " + std::u16string(1, char16_t(u'0' + n++));
        const int32_t index = Import(name.c_str(), m_folder / file);
        // This must stop the test on failure, because a negative error code cast to uint32_t below
        // would become a huge index.
        ASSERT_GE(index, 0);
        const auto& tags = m_library->GetAt(uint32_t(index))->GetDescriptor()->GetTags();
        std::vector<uint8_t> kept;
        for (uint32_t i = 0; i < tags.GetCount(); ++i)
            kept.push_back(*tags.GetAt(i));
        EXPECT_EQ(kept, c.tags) << c.slots[0] << "," << c.slots[1] << "," << c.slots[2];
    }
}

TEST_F(ZirazoImportTest, SysexDumpSizesAndDecoderFailures)
{
    // 16 bytes or fewer are no dump; from 17 bytes on the codec judges, and finds no word group.
    const std::pair<size_t, HRESULT> sizes[] = {{0, E_INVALIDARG}, {16, E_INVALIDARG}, {17, E_FAIL}, {23, E_FAIL}};
    for (const auto& [size, expected] : sizes) {
        m_folder.WriteFile("in/short.syx", std::string(size, '\0'));
        EXPECT_EQ(Import(u"Short", m_folder / "in/short.syx"), expected) << size << " bytes";
        EXPECT_FALSE(fs::exists(PresetPath("Short")));
    }
    EXPECT_EQ(Import(u"Missing", m_folder / "in/missing.syx"), E_INVALIDARG);
    m_folder.WriteFile("in/patch.syx", DumpOf({1, 2, 3}));
    EXPECT_EQ(Import(u"Low Flow", m_folder / "in/patch.syx"), E_FAIL);
    EXPECT_EQ(TextOf(ReadPreset(PresetPath("Low Flow")), KX::kZirazoNameId), "Low Flow");
    // A stored dump would have 771 values, so the count of 802 shows that the factory preset is
    // still in the file.
    EXPECT_EQ(ReadPreset(PresetPath("Low Flow")).GetCount(), 802u);
    // These are the same three words under the format byte 0x22; the import refuses them and
    // leaves no file under a name that was free.
    m_folder.WriteFile("in/bad.syx", DumpOf({1, 2, 3}, 0x22));
    EXPECT_EQ(Import(u"Bad", m_folder / "in/bad.syx"), E_FAIL);
    EXPECT_FALSE(fs::exists(PresetPath("Bad")));
    // 24 bytes hold no word group, which the codec does not decode.
    m_folder.WriteFile("in/empty.syx", DumpOf({}));
    EXPECT_EQ(Import(u"Empty", m_folder / "in/empty.syx"), E_FAIL);
    EXPECT_EQ(m_library->GetCount(), 24u);
}

// Sets a few bytes in two zero-filled records and reads them back by parameter id, which ties each
// id to its record, offset and number format without going through an import.
TEST(PatchRecordValues, TableOfSources)
{
    std::vector<uint8_t> record1(kPatchRecord1Size), record2(kPatchRecord2Size);
    const float level = 0.5f;
    // The float is copied bytewise since the buffer is plain bytes. A value of 0.5 must read back
    // as 4095: half of 8191 is 4095.5, and the fraction is dropped.
    std::memcpy(record2.data() + 1512, &level, 4);
    // Words are stored low byte first, so 0x34 followed by 0x12 reads as 0x1234. The two 0xFF
    // bytes below read as -1 because the word is signed.
    record2[512] = 0x34;
    record2[513] = 0x12;
    record2[1158] = 0xFF;
    record2[1159] = 0xFF;
    // Step parameters repeat every nine ids from 163, while each step takes two bytes per field in
    // the record. Step 1 is thus at byte 128 + 2 and at id 163 + 9 + 1.
    record2[128 + 2] = 7;
    EXPECT_EQ(GetPatchRecordParamValue(738, record1.data(), record2.data()).GetInt16(), 4095);
    EXPECT_EQ(GetPatchRecordParamValue(739, record1.data(), record2.data()).GetInt16(), 0x1234);
    EXPECT_EQ(GetPatchRecordParamValue(740, record1.data(), record2.data()).GetInt16(), -1);
    EXPECT_EQ(GetPatchRecordParamValue(163 + 9 + 1, record1.data(), record2.data()).GetInt16(), 7);
    // A step's rest flag is stored in the inverted form its button shows, and loaded back inverted.
    record2[2 * 5] = 1;
    EXPECT_EQ(GetPatchRecordParamValue(163, record1.data(), record2.data()).GetInt16(), 1);
    EXPECT_EQ(GetPatchRecordParamValue(163 + 9 * 5, record1.data(), record2.data()).GetInt16(), 0);
    // An id without a field in either record gives an empty value instead of a zero, so a caller
    // can tell the two apart.
    EXPECT_TRUE(GetPatchRecordParamValue(800, record1.data(), record2.data()).IsEmpty());
}

// A preset file's bytes imported from memory (as a pack's are) give the entry, the stored file and
// the result that importing the same bytes from a file gives, damaged ones included.
TEST_F(ZirazoImportTest, ImportOfBytesStoresWhatTheFileImportStores)
{
    ValueArray lateName;
    for (uint32_t id : {1u, 2u, 3u, 4u, 5u, 1u, 0u, 7u})
        lateName.Add({id, VariantFast(), Text("old")});
    const std::string header = std::string("\x02\0\0\0\0\0\0\0\0\0\0\0", 12);
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"plain", TempFolder::ReadFile(WritePreset("in/p.varnbrevandel", MakePreset("Stored", "Ann", "dark", 5, 0, 9)))},
        {"no author", TempFolder::ReadFile(WritePreset("in/n.varnbrevandel", MakePreset("A", "", "")))},
        {"late name", TempFolder::ReadFile(WritePreset("in/l.varnbrevandel", lateName))},
        {"header only", header},
        {"older", std::string("\x01\0\0\0\0\0\0\0\0\0\0\0", 12)},
        {"cut record", header + "\x1A"},
        {"wrong device", std::string("\x02\0\0\0\x01\0\0\0\0\0\0\0", 12)},
    };
    for (const auto& [what, bytes] : cases) {
        m_folder.WriteFile("in/case.varnbrevandel", bytes);
        const int32_t fromFile = Import(u"Case", m_folder / "in/case.varnbrevandel");
        const bool stored = fs::exists(PresetPath("Case"));
        const std::string fileStored = stored ? TempFolder::ReadFile(PresetPath("Case")) : std::string();
        RCPtr<LZirazoDescriptor> fileEntry;
        if (fromFile >= 0) {
            // The descriptor is cloned because its entry is removed right after, and the copy is
            // needed later for comparison with the entry made from bytes.
            fileEntry = m_library->GetAt(static_cast<uint32_t>(fromFile))->GetDescriptor()->Clone();
            RCPtr<LZirazoDescriptor> removed;
            // Both imports use the name "Case", so the first entry and its file must go before the
            // second import; otherwise that one would be refused as a duplicate.
            ASSERT_GE(m_library->RemoveEntry(u"Case", removed), 0) << what;
        }
        const int32_t fromBytes = m_library->ImportZirazoBytes(u"Case", std::vector<uint8_t>(bytes.begin(), bytes.end()));
        // Both calls start from 24 entries, so accepted bytes give the same index and damaged ones
        // the same load result.
        EXPECT_EQ(fromBytes, fromFile) << what;
        EXPECT_EQ(fs::exists(PresetPath("Case")), stored) << what;
        if (fromBytes >= 0) {
            EXPECT_EQ(TempFolder::ReadFile(PresetPath("Case")), fileStored) << what;
            const auto descriptor = m_library->GetAt(static_cast<uint32_t>(fromBytes))->GetDescriptor();
            // fileEntry is set only when the file import succeeded. Should the two results differ,
            // this stops the test before a null pointer is dereferenced.
            ASSERT_TRUE(fileEntry) << what;
            EXPECT_TRUE(descriptor->IsEqual(*fileEntry)) << what;
            RCPtr<LZirazoDescriptor> removed;
            // Frees the name for the next case and brings the count back to 24 for the last check.
            m_library->RemoveEntry(u"Case", removed);
        }
    }
    // With no bytes to load in either call, the name decides the result: one in use gives E_FAIL,
    // one holding a slash gives E_INVALIDARG.
    EXPECT_EQ(m_library->ImportZirazoBytes(u"Low Flow", {}), E_FAIL);
    EXPECT_EQ(m_library->ImportZirazoBytes(u"bad/name", {}), E_INVALIDARG);
    EXPECT_EQ(m_library->GetCount(), 24u);
}
