/*
 * Checks that three things stay in step through the library's life: its list of entries, the
 * preset files in the presets folder and the ZirazoLibrary.xml document in the product folder.
 * Tests call Start once for a first run and again for a restart, which reads what the earlier
 * library left on disk. Between the two they delete, damage or add files, or lower the process's
 * file size limit, and then look at the list, the files and the library's own reports. Positions
 * are predictable because the 24 factory presets take 0 to 23, so user presets begin at 24.
 */
#include "Panel/Engine/Librarian/ZirazoLibrary.h"

#include "tests/ZirazoEditor/Panel/Engine/Librarian/LibraryTestSupport.h"

#include <csignal>
#include <filesystem>
#include <set>

#include <sys/resource.h>

using namespace KX;
using namespace KXTest;
namespace fs = std::filesystem;

namespace {

// Unlike a fixture that opens the library in its constructor, this one leaves the start to each
// test, so that files can be put in place before the first install runs.
class ZirazoLibraryTest : public LibraryFolderTest {
protected:
    RCPtr<LZirazoLibrary> Start()
    {
        // Drops the fixture's reference to the old library before a new one is created, so that a
        // second call stands for closing and reopening the program on the same folders.
        m_library = nullptr;
        LZirazoLibrary::Create(m_library, KXTest::TestEngineApplication::Instance());
        return m_library;
    }
    // A library holding one user preset "Bass" besides the factory ones.
    void StartWithBass()
    {
        Start();
        m_folder.WriteFile("in/Bass.varnbrevandel", "");
        // The file carries the name "Old" but is imported as "Bass", so a later check for "Bass"
        // inside the file shows that the import wrote its own name. The tag slots 3, 0, 7 give two
        // tags.
        ASSERT_EQ(MakeManager()->WriteZirazoFile(Wide(m_folder / "in/Bass.varnbrevandel"),
                                                 MakePreset("Old", "Ann", "deep", 3, 0, 7)),
                  S_OK);
        m_bass = m_library->ImportZirazoFile(u"Bass", Wide(m_folder / "in/Bass.varnbrevandel"));
        // A failed ASSERT leaves just this helper and not the calling test, which would then go on
        // without the expected entry.
        ASSERT_EQ(m_bass, 24);
    }
    ConstRCPtr<LZirazoDescriptor> DescriptorOf(const char16_t* name)
    {
        // The result is negative for an unknown name. It has to be tested before the cast to
        // unsigned, and the caller then gets a null pointer.
        const int32_t index = m_library->FindEntryByName(name);
        return index < 0 ? ConstRCPtr<LZirazoDescriptor>() : m_library->GetAt(static_cast<uint32_t>(index))->GetDescriptor();
    }
    // Lists one folder level, with subfolders counted by name. Using a set makes the comparison
    // independent of the order in which the directory is read.
    std::set<std::string> FilesIn(const std::string& folder) const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }

    RCPtr<LZirazoLibrary> m_library;
    // Position of "Bass" once StartWithBass has run, and -1 before that, which matches no entry.
    int32_t m_bass = -1;
};

} // namespace

TEST_F(ZirazoLibraryTest, FirstStartInstallsTheFactoryPresetsInOrder)
{
    Start();
    ASSERT_EQ(m_library->GetCount(), kFactoryZirazoCount);
    std::set<std::string> expectedFiles;
    for (uint32_t i = 0; i < kFactoryZirazoCount; ++i) {
        const auto entry = m_library->GetAt(i);
        ASSERT_TRUE(entry);
        const std::string name = Narrow(kFactoryZirazoNames[i]);
        EXPECT_EQ(Narrow(entry->GetName()), name);
        EXPECT_EQ(Narrow(entry->GetDescriptor()->GetFilePath()), PresetPath(name));
        const ValueArray values = ReadPreset(PresetPath(name));
        // Factory presets hold 802 values, while presets saved from the engine or imported from a
        // dump hold 771. Other tests use this difference to recognise an untouched factory file.
        EXPECT_EQ(values.GetCount(), 802u);
        EXPECT_EQ(TextOf(values, KX::kZirazoNameId), name);
        expectedFiles.insert(name + ".varnbrevandel");
    }
    EXPECT_EQ(Narrow(m_library->GetAt(0)->GetDescriptor()->GetAuthor()), "Unknown");
    EXPECT_EQ(Narrow(m_library->GetAt(1)->GetDescriptor()->GetAuthor()), "Varn Sound Team");
    // Comparing whole sets also catches extra files, such as a temporary one left behind by the
    // install.
    EXPECT_EQ(FilesIn(m_presets), expectedFiles);
    EXPECT_EQ(FilesIn(m_product), (std::set<std::string>{"Zirazos", "ZirazoLibrary.xml"}));
}

TEST_F(ZirazoLibraryTest, FactoryPresetsAreDistinctSounds)
{
    Start();
    std::set<std::string> sounds;
    for (uint32_t i = 0; i < kFactoryZirazoCount; ++i) {
        const ValueArray values = ReadPreset(PresetPath(Narrow(kFactoryZirazoNames[i])));
        std::string sound;
        // Starts behind the first six records, which hold name, tags, author and notes, so two
        // presets that differ in nothing but those count as the same sound. The comma keeps 1, 23
        // apart from 12, 3.
        for (uint32_t k = 6; k < values.GetCount(); ++k)
            sound += std::to_string(values.GetAt(k)->m_value.GetInt32()) + ",";
        sounds.insert(sound);
    }
    EXPECT_EQ(sounds.size(), kFactoryZirazoCount);
}

TEST_F(ZirazoLibraryTest, SecondStartInstallsNothing)
{
    Start();
    // One preset loses its file behind the library's back, the other is removed through the
    // library. Neither may return on restart: the count is 24 - 1 = 23, since the entry "2 AM"
    // stays listed without its file.
    fs::remove(PresetPath("2 AM"));
    RCPtr<LZirazoDescriptor> removed;
    ASSERT_EQ(m_library->RemoveEntry(u"Popcan", removed), 23);
    Start();
    EXPECT_EQ(m_library->GetCount(), 23u);
    EXPECT_FALSE(fs::exists(PresetPath("2 AM")));
    EXPECT_FALSE(fs::exists(PresetPath("Popcan")));
}

// A first start whose writes all fail (no file may grow: a full disk) installs nothing, says so,
// and the next start with room installs the whole set; a third installs nothing more.
TEST_F(ZirazoLibraryTest, AFirstStartThatCouldNotWriteIsToldAndCompletedByTheNextStart)
{
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // Writing past the file size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored the write fails with an error instead, which is what a full disk looks like
    // to the library.
    const auto ignored = std::signal(SIGXFSZ, SIG_IGN);
    rlimit none = before;
    // Lowers just the soft limit. The hard limit stays as it was, so the process may raise the
    // soft one again afterwards without special rights.
    none.rlim_cur = 0;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
    Start();
    // The limit and the signal handler are put back before the checks, so that the test's own
    // output and the following starts can write files again.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, ignored);
    EXPECT_EQ(m_library->GetFactoryInstall().wanted, kFactoryZirazoCount);
    EXPECT_EQ(m_library->GetFactoryInstall().missing, kFactoryZirazoCount);
    EXPECT_TRUE(m_library->GetFactoryInstall().retried) << "the next start was not to try again";
    // Creating an empty file is still possible under a limit of 0, so empty files are accepted
    // here; one with some bytes in it would be a partly written preset.
    for (const auto& file : fs::directory_iterator(m_presets))
        EXPECT_EQ(fs::file_size(file.path()), 0u) << file.path() << " is a part of a preset";

    Start();
    EXPECT_EQ(m_library->GetCount(), kFactoryZirazoCount);
    EXPECT_EQ(m_library->GetFactoryInstall().missing, 0u);
    Start();
    // With nothing wanted, the library has recorded the install as complete. Were it to try again
    // on later starts, presets the user had removed would come back.
    EXPECT_EQ(m_library->GetFactoryInstall().wanted, 0u) << "a third start installed again";
}

TEST_F(ZirazoLibraryTest, InstallingNeverTouchesTheUsersFiles)
{
    // The first file occupies the exact path of a factory preset and must keep its content. The
    // second has a factory name but lies one folder above the presets, so "Deep Star" is still
    // installed in its proper place.
    m_folder.WriteFile("Varn/Velmora/Zirazos/Low Flow.varnbrevandel", "mine");
    m_folder.WriteFile("Varn/Velmora/Deep Star.varnbrevandel", "mine too");
    Start();
    EXPECT_EQ(TempFolder::ReadFile(PresetPath("Low Flow")), "mine");
    EXPECT_EQ(TempFolder::ReadFile(m_product + "/Deep Star.varnbrevandel"), "mine too");
    EXPECT_EQ(TextOf(ReadPreset(PresetPath("Deep Star")), KX::kZirazoNameId), "Deep Star");
    EXPECT_EQ(FilesIn(m_product), (std::set<std::string>{"Zirazos", "ZirazoLibrary.xml", "Deep Star.varnbrevandel"}));
}

TEST_F(ZirazoLibraryTest, TheInitPresetCannotBeRemoved)
{
    Start();
    RCPtr<LZirazoDescriptor> removed;
    // The lower-case spelling still finds the entry. The call answers 1 and not an error code, so
    // the file and the count are what show that nothing was removed.
    EXPECT_EQ(m_library->RemoveEntry(u"init zirazo", removed), 1);
    EXPECT_TRUE(fs::exists(PresetPath("Init Zirazo")));
    EXPECT_EQ(m_library->GetCount(), 24u);
}

TEST_F(ZirazoLibraryTest, HooksKeepFilesInStep)
{
    StartWithBass();
    // Listening starts after the import of "Bass", so the messages drained at the end belong to
    // the modify, the rename and the removal: three in all.
    Listen(kZirazoLibraryCenterName);
    ZirazoTags tags;
    tags.Add(9);
    // The descriptor replaces the entry's details as a whole. The old tags were 3, 0, 7 and the
    // new list has one, so slot 0 becomes 9 and slot 2 must be cleared from 7 to 0.
    ASSERT_EQ(m_library->ModifyEntry(u"Bass", LZirazoDescriptor::Create(Wide(PresetPath("Bass")), u"Bob", u"new notes", tags, true)), m_bass);
    ValueArray values = ReadPreset(PresetPath("Bass"));
    EXPECT_EQ(TextOf(values, KX::kZirazoAuthorId), "Bob");
    EXPECT_EQ(TextOf(values, KX::kZirazoNotesId), "new notes");
    EXPECT_EQ(ValueOf(values, KX::kZirazoFirstTagId + 0).GetUInt8(), 9);
    EXPECT_EQ(ValueOf(values, KX::kZirazoFirstTagId + 2).GetUInt8(), 0);
    EXPECT_EQ(TextOf(values, KX::kZirazoNameId), "Bass");

    // A rename moves the file, rewrites the name stored inside it and updates the path in the
    // descriptor. The favourite mark set above must survive all of this.
    ASSERT_EQ(m_library->RenameEntry(u"Bass", u"Sub Bass"), m_bass);
    EXPECT_FALSE(fs::exists(PresetPath("Bass")));
    EXPECT_EQ(TextOf(ReadPreset(PresetPath("Sub Bass")), KX::kZirazoNameId), "Sub Bass");
    EXPECT_EQ(Narrow(DescriptorOf(u"Sub Bass")->GetFilePath()), PresetPath("Sub Bass"));
    EXPECT_TRUE(DescriptorOf(u"Sub Bass")->IsFavourite());

    RCPtr<LZirazoDescriptor> removed;
    EXPECT_EQ(m_library->RemoveEntry(u"sub bass", removed), 24);
    EXPECT_FALSE(fs::exists(PresetPath("Sub Bass")));
    EXPECT_EQ(Drain().size(), 3u);
}

TEST_F(ZirazoLibraryTest, RenameOntoAnExistingFileChangesNothing)
{
    StartWithBass();
    Listen(kZirazoLibraryCenterName);
    // The file appears after the library has started and is in no entry, so a check of the list
    // alone would not notice that the name is taken on disk.
    m_folder.WriteFile("Varn/Velmora/Zirazos/Bass 2.varnbrevandel", "other");
    EXPECT_EQ(m_library->RenameEntry(u"Bass", u"Bass 2"), E_INVALIDARG);
    EXPECT_EQ(m_library->FindEntryByName(u"Bass"), m_bass);
    EXPECT_EQ(TempFolder::ReadFile(PresetPath("Bass 2")), "other");
    EXPECT_TRUE(fs::exists(PresetPath("Bass")));
    EXPECT_TRUE(Drain().empty());
    // The restart reads the saved document again, which shows that the refused rename did not
    // reach the disk either.
    Start();
    EXPECT_EQ(m_library->FindEntryByName(u"Bass"), m_bass);
}

TEST_F(ZirazoLibraryTest, DamagedFilesAreNeverWrittenBack)
{
    StartWithBass();
    // One extra byte after the last record makes the file unreadable as a preset, while its
    // earlier content could still be mistaken for good.
    const std::string damaged = TempFolder::ReadFile(PresetPath("Bass")) + "\x05";
    m_folder.WriteFile("Varn/Velmora/Zirazos/Bass.varnbrevandel", damaged);
    ZirazoTags none;
    // Modify, rename and duplicate each need the file's values to write a preset. When those
    // cannot be read the call fails, the damaged bytes stay exactly as they are and the entry
    // keeps its author "Ann".
    EXPECT_EQ(m_library->ModifyEntry(u"Bass", LZirazoDescriptor::Create(Wide(PresetPath("Bass")), u"Bob", u"", none, false)), E_FAIL);
    EXPECT_EQ(m_library->RenameEntry(u"Bass", u"Bass 3"), E_FAIL);
    EXPECT_EQ(m_library->DuplicateEntry(u"Bass", u"Bass 4", u"Bob"), E_FAIL);
    EXPECT_EQ(TempFolder::ReadFile(PresetPath("Bass")), damaged);
    EXPECT_FALSE(fs::exists(PresetPath("Bass 3")));
    EXPECT_FALSE(fs::exists(PresetPath("Bass 4")));
    EXPECT_EQ(Narrow(DescriptorOf(u"Bass")->GetAuthor()), "Ann");
}

TEST_F(ZirazoLibraryTest, NamesThatCannotBeFileNamesAreRefused)
{
    StartWithBass();
    // Empty and dot names, both kinds of slash and a colon. Each goes through the five calls that
    // take a new name, because each of them could otherwise create a file outside the presets
    // folder or under an unusable name.
    const char16_t* bad[] = {u"", u".", u"..", u"a/b", u"a\\b", u"c:d"};
    for (const char16_t* name : bad) {
        EXPECT_EQ(m_library->RenameEntry(u"Bass", name), E_INVALIDARG);
        EXPECT_EQ(m_library->DuplicateEntry(u"Bass", name, u"X"), E_INVALIDARG);
        EXPECT_EQ(m_library->SaveCurrentZirazo(name, u"X"), E_INVALIDARG);
        EXPECT_EQ(m_library->ImportZirazoFile(name, Wide(PresetPath("Bass"))), E_INVALIDARG);
        EXPECT_EQ(m_library->AddEntry(name, DescriptorOf(u"Bass")), E_INVALIDARG);
    }
    // The 24 factory presets and "Bass" make 25, both in the list and in the folder, so no refused
    // call left an entry or a file.
    EXPECT_EQ(m_library->GetCount(), 25u);
    EXPECT_EQ(FilesIn(m_presets).size(), 25u);
}

TEST_F(ZirazoLibraryTest, SaveCurrentZirazoOfflineKeepsTheGivenNameAndAuthor)
{
    Start();
    // Gives the engine a name, author, notes and tag of its own, so the checks can tell which of
    // them a save takes over and which it replaces.
    m_engine.m_values[0] = Text("Live");
    m_engine.m_values[4] = Text("Old Author");
    m_engine.m_values[5] = Text("live notes");
    m_engine.m_values[2] = ByteValue(6);
    m_engine.m_connected = false;
    const int32_t index = m_library->SaveCurrentZirazo(u"My Lead", u"Zoe");
    ASSERT_EQ(index, 24);
    const ValueArray values = ReadPreset(PresetPath("My Lead"));
    EXPECT_EQ(values.GetCount(), 771u);
    EXPECT_EQ(values.GetAt(770)->m_id, 770u);
    EXPECT_EQ(TextOf(values, KX::kZirazoNameId), "My Lead");
    EXPECT_EQ(TextOf(values, KX::kZirazoAuthorId), "Zoe");
    const auto descriptor = DescriptorOf(u"My Lead");
    EXPECT_EQ(Narrow(descriptor->GetAuthor()), "Zoe");
    // The engine's "live notes" do not reach the new entry, while its tag 6 does.
    EXPECT_TRUE(descriptor->GetNotes().IsEmpty());
    ASSERT_EQ(descriptor->GetTags().GetCount(), 1u);
    EXPECT_EQ(*descriptor->GetTags().GetAt(0), 6);

    // A name already in the list, in any letter case, is refused as an argument. A name that is
    // free in the list but has a file on disk gives E_FAIL instead.
    EXPECT_EQ(m_library->SaveCurrentZirazo(u"my lead", u"Zoe"), E_INVALIDARG);
    m_folder.WriteFile("Varn/Velmora/Zirazos/Taken.varnbrevandel", "x");
    EXPECT_EQ(m_library->SaveCurrentZirazo(u"Taken", u"Zoe"), E_FAIL);
}

// The presets folder gone and a plain file in its place: the preset cannot be written, and the
// save says so instead of listing an entry whose file does not exist.
TEST_F(ZirazoLibraryTest, ASaveWhoseFileCannotBeWrittenFailsAndListsNothing)
{
    Start();
    const uint32_t count = m_library->GetCount();
    // With a plain file where the folder should be, no path below it can be created, so the write
    // fails without any change to access rights.
    fs::remove_all(m_presets);
    m_folder.WriteFile("Varn/Velmora/Zirazos", "not a folder");
    EXPECT_EQ(m_library->SaveCurrentZirazo(u"Unwritten", u"Zoe"), E_FAIL);
    EXPECT_EQ(m_library->GetCount(), count);
    EXPECT_LT(m_library->FindEntryByName(u"Unwritten"), 0);
}

TEST_F(ZirazoLibraryTest, DuplicateEntry)
{
    StartWithBass();
    ZirazoTags tags;
    tags.Add(3);
    tags.Add(7);
    // Replaces the tags 3, 0, 7 with the list 3, 7, which fills the slots without a gap. That is
    // why the copy is later expected to have 7 in the second slot.
    m_library->ModifyEntry(u"Bass", LZirazoDescriptor::Create(Wide(PresetPath("Bass")), u"Ann", u"deep", tags, true));
    const int32_t index = m_library->DuplicateEntry(u"bass", u"Bass Copy", u"Cy");
    ASSERT_EQ(index, 25);
    const auto copy = DescriptorOf(u"Bass Copy");
    EXPECT_EQ(Narrow(copy->GetFilePath()), PresetPath("Bass Copy"));
    // The author comes from the call, while notes, tags and the favourite mark come from the
    // source entry.
    EXPECT_EQ(Narrow(copy->GetAuthor()), "Cy");
    EXPECT_EQ(Narrow(copy->GetNotes()), "deep");
    EXPECT_TRUE(copy->IsFavourite());
    EXPECT_TRUE(copy->GetTags().GetCount() == 2 && *copy->GetTags().GetAt(1) == 7);
    const ValueArray values = ReadPreset(PresetPath("Bass Copy"));
    EXPECT_EQ(TextOf(values, KX::kZirazoNameId), "Bass Copy");
    EXPECT_EQ(TextOf(values, KX::kZirazoAuthorId), "Cy");
    EXPECT_EQ(ValueOf(values, KX::kZirazoFirstTagId + 1).GetUInt8(), 7);

    // An unknown source or a target name in use gives E_INVALIDARG. A listed source whose file is
    // gone gives E_FAIL, since there are no values to copy.
    EXPECT_EQ(m_library->DuplicateEntry(u"Nope", u"X", u"Cy"), E_INVALIDARG);
    EXPECT_EQ(m_library->DuplicateEntry(u"Bass", u"Bass Copy", u"Cy"), E_INVALIDARG);
    fs::remove(PresetPath("Bass"));
    EXPECT_EQ(m_library->DuplicateEntry(u"Bass", u"Bass Copy 2", u"Cy"), E_FAIL);
}

namespace {

// Three of the player's presets after the factory ones, each tagged, Gamma starred; the library
// closed.
void ThreeStarredPresetsClosed(RCPtr<LZirazoLibrary>& library, TempFolder& folder)
{
    for (const char* name : {"Alpha", "Beta", "Gamma"}) {
        const std::string source = "in/" + std::string(name) + ".varnbrevandel";
        folder.WriteFile(source, "");
        EXPECT_EQ(MakeManager()->WriteZirazoFile(Wide(folder / source), MakePreset(name, "Ann", "", 3)), S_OK);
        EXPECT_GE(library->ImportZirazoFile(Wide(name), Wide(folder / source)), 0);
    }
    // ModifyEntry takes a complete descriptor, so the present path, author, notes and tags are
    // passed back in and just the favourite mark changes. Gamma is at 26 because Alpha and Beta
    // take 24 and 25.
    const ConstRCPtr<LZirazoDescriptor> gamma = library->GetAt(26)->GetDescriptor();
    EXPECT_EQ(library->ModifyEntry(u"Gamma", LZirazoDescriptor::Create(gamma->GetFilePath(), gamma->GetAuthor(),
                                                                       gamma->GetNotes(), gamma->GetTags(), true)),
              26);
    // Clears the caller's own pointer, which is why it is passed by reference. The document can
    // then be edited without an open library that might save over the edit.
    library = nullptr;
}

// The position of the nth "<string>" of the text (the first is the application's name).
size_t NthString(const std::string& text, int n)
{
    // n counts from 0, so 0 gives the first match and 1 + k the string of entry k. Each search
    // starts one past the last match to avoid finding it again, and the result is npos when the
    // text has too few.
    size_t at = text.find("<string>");
    while (n-- > 0 && at != std::string::npos)
        at = text.find("<string>", at + 1);
    return at;
}

} // namespace

// A document damaged in the middle of its entries: those past the damage come back with their
// stars and places, the one the damage ate is taken back from its file at the end of the list, and
// the report counts it.
TEST_F(ZirazoLibraryTest, ADamagedDocumentKeepsTheStarsAndPlacesOfTheEntriesPastTheDamage)
{
    Start();
    ThreeStarredPresetsClosed(m_library, m_folder);
    const std::string document = m_product + "/ZirazoLibrary.xml";
    std::string text = TempFolder::ReadFile(document);
    const size_t eaten = NthString(text, 1 + 12); // the element of entry 12
    ASSERT_NE(eaten, std::string::npos);
    // Replaces the 8 characters of "<string>" with a broken tag, so one entry in the middle
    // becomes unreadable while the text after it stays intact.
    text.replace(eaten, 8, "<strin g>");
    m_folder.WriteFile("Varn/Velmora/ZirazoLibrary.xml", text);
    const std::string twelfth = Narrow(WideString(kFactoryZirazoNames[12]));

    Start();
    EXPECT_FALSE(m_library->GetDamagedCopy().IsEmpty());
    // The total is still 24 + 3, because the lost entry is rebuilt from its preset file.
    ASSERT_EQ(m_library->GetCount(), 27u);
    EXPECT_EQ(m_library->GetTakenBackCount(), 1u);
    EXPECT_TRUE(m_library->GetLeftOutFiles().empty());
    // Every entry in its place but the eaten one, which comes last.
    for (uint32_t k = 0; k < 12; ++k)
        EXPECT_EQ(Narrow(m_library->GetAt(k)->GetName()), Narrow(WideString(kFactoryZirazoNames[k])));
    // With entry 12 gone from its place, the later ones move up by one: Alpha from 24 to 23 and
    // Gamma from 26 to 25. The rebuilt entry takes the last place, 26.
    EXPECT_EQ(Narrow(m_library->GetAt(12)->GetName()), Narrow(WideString(kFactoryZirazoNames[13])));
    EXPECT_EQ(Narrow(m_library->GetAt(23)->GetName()), "Alpha");
    EXPECT_EQ(Narrow(m_library->GetAt(25)->GetName()), "Gamma");
    EXPECT_TRUE(m_library->GetAt(25)->GetDescriptor()->IsFavourite()) << "the star past the damage was lost";
    EXPECT_EQ(m_library->GetAt(25)->GetDescriptor()->GetTags().GetCount(), 1u);
    EXPECT_EQ(Narrow(m_library->GetAt(26)->GetName()), twelfth);
    // The restart after finds the same list, from a document read whole.
    Start();
    ASSERT_EQ(m_library->GetCount(), 27u);
    EXPECT_EQ(Narrow(m_library->GetAt(26)->GetName()), twelfth);
    EXPECT_TRUE(m_library->GetAt(25)->GetDescriptor()->IsFavourite());
}

// A preset file put into the presets folder by hand: a damaged document whose entries all read
// does not name it, so it stays out of the list (and in the folder) and is named; one cut short
// may have lost its entry, so it is taken back.
TEST_F(ZirazoLibraryTest, AFileTheDamagedDocumentNeverNamedStaysOutUnlessEntriesWereLost)
{
    Start();
    ThreeStarredPresetsClosed(m_library, m_folder);
    // Written straight into the presets folder while the library is closed, so the document has no
    // entry for it.
    ASSERT_EQ(MakeManager()->WriteZirazoFile(Wide(PresetPath("Stray")), MakePreset("Stray", "Bo", "")), S_OK);
    const std::string document = m_product + "/ZirazoLibrary.xml";
    const std::string whole = TempFolder::ReadFile(document);
    std::string text = whole;
    // The end of the array marks the end of the entries. Breaking a closing tag after it damages
    // the document without touching any entry.
    const size_t tail = text.find("</array>");
    ASSERT_NE(tail, std::string::npos);
    text.replace(text.find("</dict>", tail), 7, "</dixt>"); // past the entries
    m_folder.WriteFile("Varn/Velmora/ZirazoLibrary.xml", text);
    Start();
    EXPECT_FALSE(m_library->GetDamagedCopy().IsEmpty());
    EXPECT_EQ(m_library->GetCount(), 27u);
    EXPECT_EQ(m_library->FindEntryByName(u"Stray"), -1) << "a file never in the list joined it";
    EXPECT_EQ(m_library->GetLeftOutFiles(), std::vector<WideString>{Wide(PresetPath("Stray"))});
    EXPECT_TRUE(fs::exists(PresetPath("Stray")));
    EXPECT_TRUE(m_library->GetAt(26)->GetDescriptor()->IsFavourite());

    // Cut short inside its entries: Gamma's and the stray's files both come back.
    m_library = nullptr;
    // Cuts the undamaged text right before the string of entry 26, which is Gamma. The 26 entries
    // before it are read, and the files of Gamma and Stray are added, which makes 28.
    m_folder.WriteFile("Varn/Velmora/ZirazoLibrary.xml", whole.substr(0, NthString(whole, 1 + 26)));
    Start();
    EXPECT_EQ(m_library->GetCount(), 28u);
    EXPECT_GE(m_library->FindEntryByName(u"Gamma"), 0);
    EXPECT_GE(m_library->FindEntryByName(u"Stray"), 0);
    EXPECT_TRUE(m_library->GetLeftOutFiles().empty());
}
