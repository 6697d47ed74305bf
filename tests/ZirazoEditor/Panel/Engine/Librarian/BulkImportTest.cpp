/*
 * Exercises importing several preset files as one unit: a result for each file, one write of the
 * document at the end, a pending record on disk meanwhile, and the clean-up from such a record at
 * the next start. Fixture tests write their sources under "in/", run the import, then compare the
 * list, the document's text and the files on disk. Setting m_library to null and calling Start()
 * plays a restart, so what is found afterwards came from the disk. The record is also tested
 * alone, without a library.
 */
#include "Panel/Engine/Librarian/PendingOperationRecord.h"
#include "KXFramework/Utilities/Storage/StringArrayT.h"
#include "Panel/Engine/Librarian/ZirazoLibrary.h"

#include "tests/ZirazoEditor/Panel/Engine/Librarian/LibraryTestSupport.h"

#include <filesystem>

using namespace KX;
using namespace KXTest;
namespace fs = std::filesystem;

namespace {

class BulkImportTest : public LibraryFolderTest {
protected:
    BulkImportTest() { Start(); }

    void Start()
    {
        // Drops any library still held before another is opened on the same document.
        m_library = nullptr;
        LZirazoLibrary::Create(m_library, KXTest::TestEngineApplication::Instance());
    }
    // Preset files "in/<name>.varnbrevandel" for the names; their paths.
    WideStringArray WriteSources(const WideStringArray& names)
    {
        WideStringArray paths;
        for (uint32_t k = 0; k < names.GetCount(); ++k) {
            const std::string name = Narrow(*names.GetAt(k));
            m_folder.WriteFile("in/" + name + ".varnbrevandel", "");
            EXPECT_EQ(MakeManager()->WriteZirazoFile(Wide(m_folder / ("in/" + name + ".varnbrevandel")),
                                                     MakePreset(name.c_str(), "Ann", "")),
                      S_OK);
            // Added in the order of the names, so that index k of both lists belongs together when
            // they go to ImportZirazoFiles.
            paths.Add(Wide(m_folder / ("in/" + name + ".varnbrevandel")));
        }
        return paths;
    }
    std::string Document() const { return TempFolder::ReadFile(m_product + "/ZirazoLibrary.xml"); }
    std::string RecordPath() const { return m_product + "/ZirazoLibrary.xml.pending"; }

    RCPtr<LZirazoLibrary> m_library;
};

WideStringArray Names(std::initializer_list<const char16_t*> names)
{
    WideStringArray array;
    for (const char16_t* name : names)
        array.Add(name);
    return array;
}

} // namespace

TEST_F(BulkImportTest, ImportsEveryFileAndReportsEachResult)
{
    const WideStringArray names = Names({u"One", u"Two", u"bad/name", u"Three"});
    WideStringArray paths = WriteSources(Names({u"One", u"Two", u"Three"}));
    // Gives "bad/name" a real source file at index 2. Both lists then hold four items, and the
    // third import can only fail because of its name.
    paths.InsertAt(2, Wide(m_folder / "in/One.varnbrevandel"));
    Listen(kZirazoLibraryCenterName);
    std::vector<int32_t> results;
    ASSERT_EQ(m_library->ImportZirazoFiles(names, paths, results), S_OK);
    // A result is the new entry's slot or an error code. The library starts with 24 entries, so
    // One and Two take slots 24 and 25; the refused name uses up no slot, and Three gets 26.
    EXPECT_EQ(results, (std::vector<int32_t>{24, 25, E_INVALIDARG, 26}));
    // Three entries were added, so three notifications are expected; the refused file announces
    // nothing.
    EXPECT_EQ(Drain(), std::vector<std::string>(3, "NID_ZIRAZO_LIBRARY_ENTRY_ADDED"));
    EXPECT_FALSE(fs::exists(RecordPath()));
    m_library = nullptr; // closes the document
    Start();
    ASSERT_EQ(m_library->GetCount(), 27u);
    EXPECT_EQ(Narrow(m_library->GetAt(26)->GetName()), "Three");
    EXPECT_EQ(TextOf(ReadPreset(PresetPath("Three")), KX::kZirazoNameId), "Three");
}

TEST_F(BulkImportTest, ListsOfDifferentLengthsImportNothing)
{
    // Starts with one element to show that the call empties the list even when it refuses the
    // work.
    std::vector<int32_t> results{1};
    EXPECT_EQ(m_library->ImportZirazoFiles(Names({u"One", u"Two"}), WriteSources(Names({u"One"})), results),
              E_INVALIDARG);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(m_library->GetCount(), 24u);
}

TEST_F(BulkImportTest, TheDocumentIsWrittenOnceAtTheEnd)
{
    const WideStringArray names = Names({u"One", u"Two"});
    const WideStringArray paths = WriteSources(names);
    const std::string before = Document();
    {
        LZirazoLibrary::BulkImport bulk(*m_library, names);
        // The record exists before the first import runs, so a kill at any later point leaves a
        // list of files to check.
        EXPECT_TRUE(fs::exists(RecordPath()));
        {
            // An inner bulk import joins the outer one and saves nothing of its own.
            LZirazoLibrary::BulkImport inner(*m_library, Names({u"One"}));
            EXPECT_GE(m_library->ImportZirazoFile(u"One", *paths.GetAt(0)), 0);
        }
        EXPECT_GE(m_library->ImportZirazoFile(u"Two", *paths.GetAt(1)), 0);
        // Both imports have returned their slots and the inner object is already gone, yet the
        // text on disk must still be the old one.
        EXPECT_EQ(Document(), before);
        EXPECT_EQ(bulk.Commit(), S_OK);
        // A second Commit has nothing left to do and must report success again.
        EXPECT_EQ(bulk.Commit(), S_OK);
    }
    EXPECT_NE(Document(), before);
    // Checked after the scope, when both Commit and the destructor have run.
    EXPECT_FALSE(fs::exists(RecordPath()));
    // A single edit outside bulk work is on the disk at once.
    const std::string afterBulk = Document();
    ASSERT_GE(m_library->RenameEntry(u"Two", u"Deux"), 0);
    EXPECT_NE(Document(), afterBulk);
}

// A record left by a killed bulk import: the files the document does not hold go, the rest stays.
TEST_F(BulkImportTest, NextStartUndoesAnInterruptedBulkImport)
{
    // Kept goes through a real import, so the document holds it; this is what protects its file
    // from the clean-up below.
    ASSERT_GE(m_library->ImportZirazoFile(u"Kept", *WriteSources(Names({u"Kept"})).GetAt(0)), 0);
    m_library = nullptr;
    m_folder.WriteFile("Varn/Velmora/Zirazos/Orphan.varnbrevandel", "x");
    m_folder.WriteFile("Varn/Velmora/Zirazos/Orphan.varnbrevandel.writing", "x");
    m_folder.WriteFile("Varn/Velmora/Factory Copy.varnbrevandel", "x");
    m_folder.WriteFile("elsewhere/Other.varnbrevandel", "x");
    m_folder.WriteFile("Varn/Velmora/Zirazos/Cut.varnbrevandel", "x");
    // One line for each case: a file the document holds, an orphan in the presets folder, an
    // orphan in the product folder, a file elsewhere, and a path that climbs by ".." to the
    // document itself. The last line, for Cut, has no line break and so counts as cut off.
    m_folder.WriteFile("Varn/Velmora/ZirazoLibrary.xml.pending",
                       PresetPath("Kept") + "\n" + PresetPath("Orphan") + "\n" + m_product +
                           "/Factory Copy.varnbrevandel\n" + (m_folder / "elsewhere/Other.varnbrevandel") + "\n" +
                           m_presets + "/../ZirazoLibrary.xml\n" + PresetPath("Cut"));
    Start();
    // The 24 entries of a new library and Kept; none of the planted files becomes an entry.
    EXPECT_EQ(m_library->GetCount(), 25u);
    EXPECT_TRUE(fs::exists(PresetPath("Kept")));
    EXPECT_FALSE(fs::exists(PresetPath("Orphan")));
    // The record names only Orphan itself; the ".writing" file beside it has to go along with it.
    EXPECT_FALSE(fs::exists(PresetPath("Orphan") + ".writing"));
    EXPECT_FALSE(fs::exists(m_product + "/Factory Copy.varnbrevandel"));
    // Never outside the library's folders, and never from a line the kill cut off.
    EXPECT_TRUE(fs::exists(m_folder / "elsewhere/Other.varnbrevandel"));
    EXPECT_TRUE(fs::exists(m_product + "/ZirazoLibrary.xml"));
    EXPECT_TRUE(fs::exists(PresetPath("Cut")));
    EXPECT_FALSE(fs::exists(RecordPath()));
}

TEST(PendingOperationRecordTest, KeepsWholeLinesOnly)
{
    TempFolder folder;
    const WideString path = Wide(folder / "record");
    {
        PendingOperationRecord record;
        ASSERT_TRUE(record.Start(path, {u"first", u"zweite Zeile \u00e4"}));
        record.Add(u"third");
        // Read while the record is still open: all three lines must have reached the disk before
        // Finish, or a kill would lose them.
        EXPECT_EQ(PendingOperationRecord::Read(path).size(), 3u);
        record.Finish();
    }
    EXPECT_FALSE(fs::exists(folder / "record"));
    // The last line lacks its line break, so of three lines only "one" and "two" count.
    folder.WriteFile("record", "one\ntwo\nthr");
    const std::vector<WideString> lines = PendingOperationRecord::Read(path);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Narrow(lines[1]), "two");
    EXPECT_TRUE(PendingOperationRecord::Read(Wide(folder / "missing")).empty());
    PendingOperationRecord unwritable;
    EXPECT_FALSE(unwritable.Start(Wide(folder / "no/such/folder/record"), {u"x"}));
    EXPECT_FALSE(unwritable.IsOpen());
}

// A batch whose document cannot be saved keeps nothing it showed: every import is told as not
// saved, the list and the folder are as before, no record waits, and a restart finds the same.
TEST_F(BulkImportTest, ABatchTheDocumentDoesNotTakeLeavesNothingBehind)
{
    const WideStringArray names = Names({u"One", u"Two", u"Three"});
    const WideStringArray paths = WriteSources(names);
    // A folder standing where the save wants its temporary file makes the save fail.
    const std::string blocker = m_product + "/ZirazoLibrary.xml.saving";
    fs::create_directory(blocker);
    std::vector<int32_t> results;
    EXPECT_EQ(m_library->ImportZirazoFiles(names, paths, results), kLibraryDocumentNotSaved);
    EXPECT_EQ(results, std::vector<int32_t>(3, kLibraryDocumentNotSaved));
    EXPECT_EQ(m_library->GetCount(), 24u);
    EXPECT_EQ(m_library->FindEntryByName(u"Two"), -1);
    for (const char* name : {"One", "Two", "Three"})
        EXPECT_FALSE(fs::exists(PresetPath(name))) << name << " stayed in the folder";
    EXPECT_FALSE(fs::exists(RecordPath()));
    // Removed before the library closes, so a save at closing could succeed. The count of 24 after
    // the restart then shows that no refused entry was still waiting to be written.
    fs::remove(blocker);
    m_library = nullptr; // closes the document, with room again
    Start();
    EXPECT_EQ(m_library->GetCount(), 24u);
    EXPECT_EQ(m_library->FindEntryByName(u"One"), -1);
}
