// The shared entry operations: the dump reader, a free preset name, the overwrite of an entry by a
// file, and the library's removal and rename at their edges.
#include "KXFramework/Utilities/Storage/StringArrayT.h"
#include "Panel/Engine/Librarian/BankNames.h"
#include "Panel/Engine/Librarian/LibrarianLibraries.h"
#include "Panel/Engine/Librarian/SysexDumpFile.h"
#include "Panel/Engine/Librarian/ZirazoEntryOperations.h"
#include "Panel/Engine/Librarian/ZirazoLibrary.h"
#include "Panel/Engine/PatchCodec.h"
#include "Panel/Engine/PatchRecordConverters.h"

#include "tests/ZirazoEditor/Panel/Engine/Librarian/LibraryTestSupport.h"
#include "tests/ZirazoEditor/Panel/Engine/PatchDumpSupport.h"

#include <filesystem>

using namespace KX;
using namespace KXTest;
namespace fs = std::filesystem;

namespace {

// Gives each test a library on the temporary folder, registered as the shared one because the
// entry operations take no library argument and look it up in LibrarianLibraries. The destructor
// clears that registration, so the next test does not meet this test's library. The helpers write
// source files under the temporary folder and import them.
class ZirazoEntryOperationsTest : public LibraryFolderTest {
protected:
    ZirazoEntryOperationsTest()
    {
        LZirazoLibrary::Create(m_library, KXTest::TestEngineApplication::Instance());
        LibrarianLibraries::SetZirazoLibrary(m_library);
    }
    ~ZirazoEntryOperationsTest() override { LibrarianLibraries::SetZirazoLibrary(RCPtr<LZirazoLibrary>()); }

    std::string WritePreset(const std::string& file, const ValueArray& values)
    {
        m_folder.WriteFile(file, "");
        // EXPECT is used because ASSERT cannot return from a function that gives a value; after a
        // failed write the path is still returned and the caller goes on.
        EXPECT_EQ(MakeManager()->WriteZirazoFile(Wide(m_folder / file), values), S_OK);
        return m_folder / file;
    }
    // The result is the new entry's index, or a negative value on failure. A fresh library here
    // already holds 24 entries, so the first import gets index 24. The entry is named by the
    // argument, whatever name record the values carry.
    int32_t AddPreset(const std::string& name, const ValueArray& values)
    {
        return m_library->ImportZirazoFile(Wide(name), Wide(WritePreset("in/" + name + ".varnbrevandel", values)));
    }
    // A dump whose main record carries the name "Dump" and the first tag 4.
    std::string WriteDump(const std::string& file)
    {
        PatchMainRecord main{};
        PatchSequenceRecord sequence{};
        // Each name word packs two characters, the first in the low byte: 'D' | 'u' << 8 is
        // 0x7544, as the shift binds before the or.
        main.name[0] = 'D' | 'u' << 8;
        main.name[1] = 'm' | 'p' << 8;
        main.bytes[24] = 4;
        m_folder.WriteFile(file, DumpOf(EncodedWords(main, sequence)));
        return m_folder / file;
    }
    std::string Unique(const std::string& name)
    {
        // The output starts with a marker text, so a call that fails without writing to it can be
        // told from one that gives an empty name. The call's result is kept in m_lastResult for
        // the caller to check next.
        WideString out = u"untouched";
        m_lastResult = MakeUniqueZirazoEntryName(Wide(name), out);
        return Narrow(out);
    }

    RCPtr<LZirazoLibrary> m_library;
    int32_t m_lastResult = 0;
};

} // namespace

// Three bytes carry one word: four bits, then six, then six. The groups start at byte 23 and one
// byte follows the last group, which makes 24 bytes around the groups. With g = 2 the bytes 0x0A,
// 0x7F, 0x02 give 0xA000 | 0xFC0 | 2 = 0xAFC2.
TEST(SysexDumpWords, TwentyFourPlusThreeNBytesGiveNWords)
{
    for (size_t n : {0u, 1u, 2u, 7u}) {
        std::vector<uint8_t> bytes(24 + 3 * n, 0);
        for (size_t g = 0; g < n; ++g) {
            bytes[23 + 3 * g] = 0x0A;
            bytes[24 + 3 * g] = 0x7F; // the top bit of a six-bit group is dropped
            bytes[25 + 3 * g] = static_cast<uint8_t>(g);
        }
        const std::vector<uint16_t> words = SysexDumpWords(bytes);
        ASSERT_EQ(words.size(), n);
        for (size_t g = 0; g < n; ++g)
            EXPECT_EQ(words[g], 0xA000 | 0x3F << 6 | g);
        // One or two bytes more make no further word.
        bytes.push_back(1);
        bytes.push_back(1);
        EXPECT_EQ(SysexDumpWords(bytes).size(), n);
    }
    // A message shorter than the 24 bytes of framing must give no words; 20 - 24 in an unsigned
    // size would wrap to a huge count.
    EXPECT_TRUE(SysexDumpWords(std::vector<uint8_t>(20, 0)).empty());
}

TEST_F(ZirazoEntryOperationsTest, DumpReaderResults)
{
    // Neither buffer starts as zeros, so the zero checked at the end of record1 must have been
    // written by a read and not left over from the setup.
    std::vector<uint8_t> record1(kPatchRecord1Size, 0xEE), record2(kPatchRecord2Size, 0xEE);
    struct Case {
        std::string bytes;
        HRESULT expected;
    };
    const Case cases[] = {
        {std::string(16, '\0'), E_INVALIDARG}, // 16 bytes or fewer: no dump at all
        {std::string(17, '\0'), E_FAIL},       // from 17 bytes the codec judges: no word
        {std::string(20, '\0'), E_FAIL},
        {DumpOf({}), E_FAIL},             // 24 bytes: no word for the codec
        {DumpOf({1, 2, 3}, 0x22), E_FAIL}, // a format the codec does not know
    };
    for (const Case& c : cases) {
        m_folder.WriteFile("in/d.syx", c.bytes);
        EXPECT_EQ(ReadSysexDumpFile(Wide(m_folder / "in/d.syx"), record1.data(), record2.data()), c.expected)
            << c.bytes.size();
    }
    // A file that cannot be opened gives the same code as one too short to be a dump, so
    // E_INVALIDARG alone does not tell the two apart.
    EXPECT_EQ(ReadSysexDumpFile(Wide(m_folder / "in/missing.syx"), record1.data(), record2.data()), E_INVALIDARG);
    ASSERT_EQ(ReadSysexDumpFile(Wide(WriteDump("in/good.syx")), record1.data(), record2.data()), S_OK);
    EXPECT_EQ(record1[kPatchRecord1Size - 1], 0); // zero-filled before decoding
}

TEST_F(ZirazoEntryOperationsTest, DumpValuesCarryEmptyAuthorAndNotes)
{
    // The array starts with a preset's values to show both outcomes: a failed read leaves the name
    // "Kept", and a good one replaces the content with 771 records whose ids equal their indexes.
    ValueArray values = MakePreset("Kept", "Ann", "");
    m_folder.WriteFile("in/short.syx", std::string(20, '\0'));
    EXPECT_EQ(ReadSysexFileParamValues(Wide(m_folder / "in/short.syx"), values), E_FAIL);
    EXPECT_EQ(TextOf(values, kZirazoNameId), "Kept");

    ASSERT_EQ(ReadSysexFileParamValues(Wide(WriteDump("in/good.syx")), values), S_OK);
    ASSERT_EQ(values.GetCount(), 771u);
    for (uint32_t id = 0; id < values.GetCount(); ++id)
        ASSERT_EQ(values.GetAt(id)->m_id, id);
    EXPECT_EQ(TextOf(values, kZirazoNameId), "Dump");
    // Author and notes must be present as empty strings, not left out: OverwriteRefusals shows
    // that a source without an author record is refused, so a dump lacking it could not overwrite
    // an entry.
    for (uint32_t id : {kZirazoAuthorId, kZirazoNotesId}) {
        EXPECT_EQ(ValueOf(values, id).GetType(), VariantString) << id;
        EXPECT_EQ(TextOf(values, id), "") << id;
    }
    EXPECT_EQ(ValueOf(values, 158).GetType(), VariantUInt16);
    EXPECT_EQ(ValueOf(values, kZirazoFirstTagId).GetUInt8(), 4);
}

TEST_F(ZirazoEntryOperationsTest, UniqueNames)
{
    // A name may have 24 characters, and a number is fitted within that limit: " (2)" takes four,
    // so the 24 letters are cut to the first 20. One letter more, as in name24 + "Y", is refused
    // before any number is tried.
    const std::string name24 = "ABCDEFGHIJKLMNOPQRSTUVWX";
    for (const std::string& name : {std::string("Bass"), std::string("Bass (2)"), name24})
        ASSERT_GE(AddPreset(name, MakePreset(name.c_str(), "", "")), 0);

    struct Case {
        std::string name;
        int32_t result;
        std::string expected;
    };
    // S_FALSE means the name was free and comes back unchanged, S_OK that a number was added. For
    // "bass" both "Bass" and "Bass (2)" count as taken, so the answer is 3, in the caller's own
    // letters.
    const Case cases[] = {
        {"Lead", S_FALSE, "Lead"},
        {"bass", S_OK, "bass (3)"},           // the taken names differ only in letter case
        {"Bass", S_OK, "Bass (3)"},
        {name24, S_OK, "ABCDEFGHIJKLMNOPQRST (2)"},
        {"Init Zirazo", S_OK, "Init Zirazo (2)"},
        {name24 + "Y", E_INVALIDARG, "untouched"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Unique(c.name), c.expected) << c.name;
        EXPECT_EQ(m_lastResult, c.result) << c.name;
    }
    // The imported file's name record says "x", yet "Bass (3)" is now taken: the entry's name
    // decides, and the search moves on to 4.
    ASSERT_GE(AddPreset("Bass (3)", MakePreset("x", "", "")), 0);
    EXPECT_EQ(Unique("Bass"), "Bass (4)");

    // With no shared library registered there is nothing to compare against, so the call fails and
    // leaves the output alone.
    LibrarianLibraries::SetZirazoLibrary(RCPtr<LZirazoLibrary>());
    EXPECT_EQ(Unique("Bass"), "untouched");
    EXPECT_EQ(m_lastResult, E_FAIL);
}

TEST_F(ZirazoEntryOperationsTest, OverwriteReplacesTheEntryFromAFile)
{
    const int32_t bass = AddPreset("Bass", MakePreset("Bass", "Ann", "old", 2, 0, 0));
    ASSERT_EQ(bass, 24);
    const auto entry = m_library->GetAt(24);
    // Listening starts after the import, so the drained list further down should hold the
    // overwrite's single notification and nothing from the setup.
    Listen(kZirazoLibraryCenterName);

    const std::string source = WritePreset("in/new.varnbrevandel", MakePreset("Other Name", "Bob", "bright", 9, 10, 0));
    // The entry is found whatever the letter case, and its index is returned. It keeps its own
    // name "Bass": the source's "Other Name" reaches neither the entry nor the name record of the
    // stored file, while author, notes, tags and sound do come from the source.
    EXPECT_EQ(OverwriteZirazoEntryFromFile(u"BASS", Wide(source)), 24);
    EXPECT_EQ(m_library->GetAt(24), entry); // the same entry object, so lists keep it selected
    EXPECT_EQ(Narrow(entry->GetName()), "Bass");
    const auto descriptor = entry->GetDescriptor();
    EXPECT_EQ(Narrow(descriptor->GetAuthor()), "Bob");
    EXPECT_EQ(Narrow(descriptor->GetNotes()), "bright");
    // The source's tags 9, 10, 0 give two, as the 0 is an empty place.
    ASSERT_EQ(descriptor->GetTags().GetCount(), 2u);
    EXPECT_EQ(*descriptor->GetTags().GetAt(1), 10);
    EXPECT_FALSE(descriptor->IsFavourite());
    const ValueArray stored = ReadPreset(PresetPath("Bass"));
    EXPECT_EQ(TextOf(stored, kZirazoNameId), "Bass");
    EXPECT_EQ(ValueOf(stored, 7).GetInt16(), 700);
    EXPECT_EQ(Drain(), (std::vector<std::string>{"NID_ZIRAZO_LIBRARY_ENTRY_MODIFIED"}));

    // A dump: its sound, no author, no notes.
    EXPECT_EQ(OverwriteZirazoEntryFromFile(u"Bass", Wide(WriteDump("in/d.syx"))), 24);
    EXPECT_EQ(Narrow(entry->GetDescriptor()->GetAuthor()), "");
    EXPECT_EQ(TextOf(ReadPreset(PresetPath("Bass")), kZirazoNameId), "Bass");
    EXPECT_EQ(ReadPreset(PresetPath("Bass")).GetCount(), 771u);
}

TEST_F(ZirazoEntryOperationsTest, OverwriteRefusals)
{
    ASSERT_EQ(AddPreset("Bass", MakePreset("Bass", "Ann", "old")), 24);
    const std::string before = TempFolder::ReadFile(PresetPath("Bass"));
    const std::string initBefore = TempFolder::ReadFile(PresetPath("Init Zirazo"));
    const std::string good = WritePreset("in/new.varnbrevandel", MakePreset("N", "Bob", ""));
    ValueArray noAuthor = MakePreset("N", "Bob", "");
    // The record is removed by index, which works because these presets hold each record at the
    // index equal to its id.
    noAuthor.Remove(kZirazoAuthorId, 1);
    const std::string withoutAuthor = WritePreset("in/noauthor.varnbrevandel", noAuthor);
    m_folder.WriteFile("in/damaged.varnbrevandel", "\x01");
    m_folder.WriteFile("in/short.syx", std::string(20, '\0'));
    Listen(kZirazoLibraryCenterName);

    struct Case {
        const char16_t* name;
        std::string path;
        int32_t expected;
    };
    // The code tells the kind of refusal: S_FALSE for an entry that is fixed or does not exist,
    // E_INVALIDARG for a preset file that cannot be read, E_FAIL for one without an author and for
    // a dump that does not decode.
    const Case cases[] = {
        {u"Init Zirazo", good, S_FALSE},
        {u"init zirazo", good, S_FALSE},
        {u"Nobody", good, S_FALSE},
        {u"Bass", m_folder / "in/damaged.varnbrevandel", E_INVALIDARG},
        {u"Bass", m_folder / "in/missing.varnbrevandel", E_INVALIDARG},
        {u"Bass", withoutAuthor, E_FAIL},
        {u"Bass", m_folder / "in/short.syx", E_FAIL},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OverwriteZirazoEntryFromFile(c.name, Wide(c.path)), c.expected) << Narrow(c.name) << " " << c.path;
    // The files are compared byte for byte, since a refusal that came after a partial write would
    // still return the right code. The descriptor and the empty notification list show that
    // nothing changed in memory either.
    EXPECT_EQ(TempFolder::ReadFile(PresetPath("Bass")), before);
    EXPECT_EQ(TempFolder::ReadFile(PresetPath("Init Zirazo")), initBefore);
    EXPECT_EQ(Narrow(m_library->GetAt(24)->GetDescriptor()->GetAuthor()), "Ann");
    EXPECT_TRUE(Drain().empty());
}

// An overwrite the library document cannot store: told as not saved, and the entry and its file
// stay as they were, sound included.
TEST_F(ZirazoEntryOperationsTest, AnOverwriteTheDocumentCannotStoreLeavesTheFileAsItWas)
{
    ASSERT_EQ(AddPreset("Bass", MakePreset("Bass", "Ann", "old", 2, 0, 0)), 24);
    const std::string before = TempFolder::ReadFile(PresetPath("Bass"));
    // Another sound as well: the cutoff set apart.
    ValueArray other = MakePreset("Other Name", "Bob", "bright", 9, 10, 0);
    for (uint32_t i = 0; i < other.GetCount(); ++i)
        if (other.GetAt(i)->m_id == 7)
            other.GetAt(i)->m_value = VariantFast(int16_t{1234});
    const std::string source = WritePreset("in/new.varnbrevandel", other);
    // A folder under the name the library document is saved through makes that save fail without
    // touching the document itself. It is removed straight after the call, before the results are
    // checked.
    const std::filesystem::path blocker = std::filesystem::path(m_product) / "ZirazoLibrary.xml.saving";
    std::filesystem::create_directory(blocker);
    const int32_t result = OverwriteZirazoEntryFromFile(u"Bass", Wide(source));
    std::filesystem::remove(blocker);
    EXPECT_EQ(result, kLibraryDocumentNotSaved);
    EXPECT_EQ(Narrow(m_library->GetAt(24)->GetDescriptor()->GetAuthor()), "Ann");
    EXPECT_EQ(TempFolder::ReadFile(PresetPath("Bass")), before) << "the file took a sound its entry does not describe";
}

// Overwrites inside a batch are stored with it: a batch whose document is not saved puts the
// entry and its file back as they were before the batch, however often it overwrote them.
TEST_F(ZirazoEntryOperationsTest, AnOverwriteInABatchTheDocumentDoesNotTakeIsPutBack)
{
    ASSERT_EQ(AddPreset("Bass", MakePreset("Bass", "Ann", "old", 2, 0, 0)), 24);
    ASSERT_GE(m_library->ImportZirazoFile(u"Fresh", Wide(WritePreset("in/Fresh.varnbrevandel", MakePreset("Fresh", "Cy", "")))), 0);
    const std::string file = TempFolder::ReadFile(PresetPath("Bass"));
    // A clone is kept because the comparison at the end needs the state from before the batch,
    // apart from whatever the overwrites do to the live descriptor.
    const RCPtr<LZirazoDescriptor> entry = m_library->GetAt(24)->GetDescriptor()->Clone();
    const std::string first = WritePreset("in/first.varnbrevandel", MakePreset("First", "Bob", "bright", 9, 10, 0));
    const std::string second = WritePreset("in/second.varnbrevandel", MakePreset("Second", "Dee", "dark", 3, 4, 0));
    const std::filesystem::path blocker = std::filesystem::path(m_product) / "ZirazoLibrary.xml.saving";
    // Both ways of committing must fail alike. The second round runs on the same library, so it
    // also relies on the first having put everything back.
    for (const bool whatFits : {false, true}) {
        SCOPED_TRACE(whatFits ? "commit what fits" : "commit");
        std::filesystem::create_directory(blocker);
        HRESULT committed = S_OK;
        {
            WideStringArray names;
            names.Add(u"Bass");
            // Only "Bass" is announced to the batch; "Fresh" is overwritten as well, to show that
            // an entry not named up front is put back too. The inner braces end the batch while
            // the folder still blocks the save and before the state is checked.
            LZirazoLibrary::BulkImport bulk(*m_library, names);
            EXPECT_EQ(OverwriteZirazoEntryFromFile(u"Bass", Wide(first)), 24);
            EXPECT_EQ(OverwriteZirazoEntryFromFile(u"Bass", Wide(second)), 24);
            EXPECT_EQ(OverwriteZirazoEntryFromFile(u"Fresh", Wide(first)), 25);
            // Inside the batch the overwrites report success and show at once, the second over the
            // first. The failure comes only from the commit, which must go back past both to
            // "Ann", not just to "Bob".
            EXPECT_EQ(Narrow(m_library->GetAt(24)->GetDescriptor()->GetAuthor()), "Dee");
            committed = whatFits ? bulk.CommitWhatFits() : bulk.Commit();
        }
        std::filesystem::remove(blocker);
        EXPECT_EQ(committed, kLibraryDocumentNotSaved);
        EXPECT_TRUE(m_library->GetAt(24)->GetDescriptor()->IsEqual(*entry)) << "the entry stayed overwritten";
        // Comparing inside EXPECT_TRUE keeps the files' raw bytes out of the failure message.
        EXPECT_TRUE(TempFolder::ReadFile(PresetPath("Bass")) == file) << "the file stayed overwritten";
        EXPECT_EQ(Narrow(m_library->GetAt(25)->GetDescriptor()->GetAuthor()), "Cy");
    }
}

TEST_F(ZirazoEntryOperationsTest, RemovalAndRenameAtTheirEdges)
{
    ASSERT_EQ(AddPreset("Bass", MakePreset("Bass", "Ann", "")), 24);
    Listen(kZirazoLibraryCenterName);
    RCPtr<LZirazoDescriptor> removed;
    EXPECT_EQ(m_library->RemoveEntry(u"Init Zirazo", removed), S_FALSE);
    // The codes differ between the two calls: an unknown name is E_INVALIDARG for a removal but
    // E_FAIL for a rename, where E_INVALIDARG stands for a new name that is refused.
    EXPECT_EQ(m_library->RemoveEntry(u"Nobody", removed), E_INVALIDARG);
    EXPECT_EQ(m_library->RenameEntry(u"Bass", u"LOW FLOW"), E_INVALIDARG);
    EXPECT_EQ(m_library->RenameEntry(u"Bass", u"bass"), E_INVALIDARG); // its own name in other letters
    EXPECT_EQ(m_library->RenameEntry(u"Nobody", u"Free"), E_FAIL);
    EXPECT_TRUE(Drain().empty());
    // The 24 entries of a fresh library and "Bass".
    EXPECT_EQ(m_library->GetCount(), 25u);
    EXPECT_TRUE(fs::exists(PresetPath("Bass")));
}

TEST(BankNames, TagNumbersNameTheTable)
{
    // Tags count from 1 and the table ends at 24; 0, which stands for no tag, and 25 give an empty
    // name instead of reading past either end.
    EXPECT_EQ(Narrow(BankNameOfTag(1)), "Brevandel");
    EXPECT_EQ(Narrow(BankNameOfTag(10)), "Pads");
    EXPECT_EQ(Narrow(BankNameOfTag(24)), "User 8");
    EXPECT_EQ(Narrow(BankNameOfTag(0)), "");
    EXPECT_EQ(Narrow(BankNameOfTag(25)), "");
}
