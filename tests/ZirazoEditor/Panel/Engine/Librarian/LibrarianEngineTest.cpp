/*
 * Exercises the list engine through a small library whose hooks only return a number: adding,
 * modifying, renaming, removing and swapping entries, finding them by name, and the text form in
 * which they are stored. The fixture keeps one document in its temporary folder, and Reopen()
 * reads it afresh, which separates what was stored from what was only in memory. Notifications
 * reach the recorder when Drain() runs, so a test that expects silence first drains and clears the
 * recorder. Other tests make the save fail, or write entries straight into the document, to reach
 * states the list's own methods do not produce.
 */
#include "Panel/Engine/Librarian/LibrarianEngine.h"

#include "Panel/Engine/Librarian/ZirazoDescriptor.h"
#include "tests/ZirazoEditor/Panel/Engine/Librarian/LibraryTestSupport.h"
#include "tests/support/StringPrinter.h"
#include "tests/support/TestEngineApplication.h"

using namespace KX;
using namespace KXTest;

namespace {

// The library posts to this center and the fixture listens to it, so both must use the same name.
constexpr WideChar kCenter[] = u"Test Library Notification Center";

// A library whose hooks touch no file, as the pack library's do.
class TestLibrary : public LLibrarianEngine<LZirazoDescriptor> {
public:
    static RCPtr<TestLibrary> Open(const std::string& path) { return RCPtr<TestLibrary>(new TestLibrary(path)); }
    // What the rename and modify hooks return. A test sets an error code here to have the change
    // refused; the remove hook does not look at it.
    int32_t m_hookResult = 1;

protected:
    int32_t OnRemoveEntry(const WideString&, RCPtr<LZirazoDescriptor>&) override { return 1; }
    int32_t OnRenameEntry(const WideString&, const WideString&) override { return m_hookResult; }
    int32_t OnModifyEntry(const WideString&, const ConstRCPtr<LZirazoDescriptor>&) override { return m_hookResult; }
    RCPtr<LNotificationCenter> GetNotificationCenter() override { return GetNamedNotificationCenter(kCenter); }

private:
    explicit TestLibrary(const std::string& path)
        : LLibrarianEngine(KXTest::TestEngineApplication::Instance(), Wide(path), kLibraryDocumentVersion)
    {
    }
};

RCPtr<LZirazoDescriptor> Descriptor(const char* file, const char* author = "Ann")
{
    return LZirazoDescriptor::Create(Wide(file), Wide(author), Wide("notes"), ZirazoTags(), false);
}

class LibrarianEngineTest : public LibraryFolderTest {
protected:
    LibrarianEngineTest() { Listen(kCenter); }
    RCPtr<TestLibrary> Reopen()
    {
        // The old library has to go first. With the assignment below alone, the new library would
        // be built while the old one was still held, because the right side is evaluated before
        // the pointer changes.
        m_library = nullptr;
        m_library = TestLibrary::Open(m_document);
        return m_library;
    }
    // Slots without a readable entry show as "<empty>", so positions in the result match slot
    // numbers.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (uint32_t i = 0; i < m_library->GetCount(); ++i)
            names.push_back(m_library->GetAt(i) ? Narrow(m_library->GetAt(i)->GetName()) : "<empty>");
        return names;
    }

    // Must stay declared before m_library, whose initializer uses it: members are initialized in
    // the order of their declaration.
    std::string m_document = m_folder / "Library.xml";
    RCPtr<TestLibrary> m_library = TestLibrary::Open(m_document);
};

using NameList = std::vector<std::string>;

} // namespace

TEST_F(LibrarianEngineTest, ReloadEqualsTheStateBefore)
{
    EXPECT_EQ(m_library->AddEntry(u"Bass", Descriptor("Bass.varnbrevandel")), 0);
    EXPECT_EQ(m_library->AddEntry(u"Lead", Descriptor("Lead.varnbrevandel", "Bob")), 1);
    EXPECT_EQ(m_library->AddEntry(u"Pad", Descriptor("Pad.varnbrevandel")), 2);
    m_library->RenameEntry(u"Lead", u"Lead 2");
    RCPtr<LZirazoDescriptor> removed;
    // The result is the number of slots left, not the slot removed: Bass was in slot 0, and 3 - 1
    // = 2. The name is found although its case differs.
    EXPECT_EQ(m_library->RemoveEntry(u"bass", removed), 2);
    // The descriptor was made with a bare file name; it comes back as a path in the presets
    // folder.
    EXPECT_EQ(Narrow(removed->GetFilePath()), m_presets + "/Bass.varnbrevandel");
    // A copy of its own, so the comparison after Reopen() is one of content between two separate
    // objects.
    const RCPtr<LZirazoDescriptor> before = m_library->GetAt(0)->GetDescriptor()->Clone();

    Reopen();
    EXPECT_EQ(Names(), (NameList{"Lead 2", "Pad"}));
    EXPECT_TRUE(m_library->GetAt(0)->GetDescriptor()->IsEqual(*before));
    // The document must hold two elements as well, with no remnant of the removed one behind them.
    EXPECT_EQ(m_library->GetStoredEntryCount(), 2u);
}

TEST_F(LibrarianEngineTest, ExistingNamesIgnoringCase)
{
    ASSERT_EQ(m_library->AddEntry(u"Bass", Descriptor("Bass.varnbrevandel")), 0);
    // Clears away the notification of the first add, so the later Drain() shows only what the
    // repeated adds cause.
    Drain();
    m_recorder->m_names.clear();
    // The same entry again, with name and file differing only in case, counts as already there:
    // its slot 0 comes back and nothing is posted. In the next line another author makes it a
    // different entry under a taken name, which fails.
    EXPECT_EQ(m_library->AddEntry(u"BASS", Descriptor("bass.varnbrevandel")), 0);
    EXPECT_EQ(m_library->AddEntry(u"bass", Descriptor("Bass.varnbrevandel", "Bob")), E_FAIL);
    EXPECT_EQ(m_library->AddEntry(u"", Descriptor("x.varnbrevandel")), E_INVALIDARG);
    EXPECT_EQ(m_library->AddEntry(u"X", ConstRCPtr<LZirazoDescriptor>()), E_INVALIDARG);
    EXPECT_TRUE(Drain().empty());
    EXPECT_EQ(m_library->GetCount(), 1u);
    EXPECT_EQ(m_library->GetStoredEntryCount(), 1u);
    EXPECT_EQ(m_library->FindEntryByName(u"bAsS"), 0);
    EXPECT_EQ(m_library->FindEntryByName(u"Lead"), -1);
}

TEST_F(LibrarianEngineTest, NotificationsArePostedNeverSent)
{
    m_library->AddEntry(u"Bass", Descriptor("Bass.varnbrevandel"));
    m_library->ModifyEntry(u"bass", Descriptor("Bass.varnbrevandel", "Bob"));
    RCPtr<LZirazoDescriptor> removed;
    m_library->RemoveEntry(u"Bass", removed);
    // Three changes are done, yet the recorder has heard nothing: listeners are not called from
    // inside the change.
    EXPECT_TRUE(m_recorder->m_names.empty());
    EXPECT_EQ(Drain(), (NameList{"NID_ZIRAZO_LIBRARY_ENTRY_ADDED", "NID_ZIRAZO_LIBRARY_ENTRY_MODIFIED",
                              "NID_ZIRAZO_LIBRARY_ENTRY_REMOVED"}));
    // Payload 1 belongs to the second notification, the modification. It carries the entry before
    // and after, and the name follows the caller's spelling, from "Bass" to "bass".
    ConstRCPtr<LLibrarianEntryModifiedData<LZirazoDescriptor>> modified(m_recorder->m_payloads[1]);
    ASSERT_TRUE(modified);
    EXPECT_EQ(Narrow(modified->m_oldEntry->GetName()), "Bass");
    EXPECT_EQ(Narrow(modified->m_oldEntry->GetDescriptor()->GetAuthor()), "Ann");
    EXPECT_EQ(Narrow(modified->m_newEntry->GetName()), "bass");
    EXPECT_EQ(Narrow(modified->m_newEntry->GetDescriptor()->GetAuthor()), "Bob");
}

TEST_F(LibrarianEngineTest, ModifyAndRenameResults)
{
    m_library->AddEntry(u"Bass", Descriptor("Bass.varnbrevandel"));
    m_library->AddEntry(u"Lead", Descriptor("Lead.varnbrevandel"));
    // An unknown name gives E_FAIL, here and for the rename below, while a missing descriptor or a
    // taken new name gives E_INVALIDARG.
    EXPECT_EQ(m_library->ModifyEntry(u"Pad", Descriptor("Pad.varnbrevandel")), E_FAIL);
    EXPECT_EQ(m_library->ModifyEntry(u"Bass", ConstRCPtr<LZirazoDescriptor>()), E_INVALIDARG);
    // Names are compared ignoring case, so an entry's own name in another case counts as taken.
    EXPECT_EQ(m_library->RenameEntry(u"Bass", u"BASS"), E_INVALIDARG);
    EXPECT_EQ(m_library->RenameEntry(u"Bass", u"lead"), E_INVALIDARG);
    EXPECT_EQ(m_library->RenameEntry(u"Pad", u"Keys"), E_FAIL);
    // The result is the entry's slot, which a rename does not change.
    EXPECT_EQ(m_library->RenameEntry(u"bass", u"Keys"), 0);
    EXPECT_EQ(Names(), (NameList{"Keys", "Lead"}));
}

TEST_F(LibrarianEngineTest, FailedHookLeavesEntryDocumentAndListenersAsBefore)
{
    m_library->AddEntry(u"Bass", Descriptor("Bass.varnbrevandel"));
    Drain();
    m_recorder->m_names.clear();
    // The hook's error code must come back to the caller unchanged from both calls below.
    m_library->m_hookResult = E_INVALIDARG;
    EXPECT_EQ(m_library->RenameEntry(u"Bass", u"Bass 2"), E_INVALIDARG);
    EXPECT_EQ(m_library->ModifyEntry(u"bass", Descriptor("Bass.varnbrevandel", "Bob")), E_INVALIDARG);
    EXPECT_EQ(Names(), (NameList{"Bass"}));
    EXPECT_EQ(Narrow(m_library->GetAt(0)->GetDescriptor()->GetAuthor()), "Ann");
    EXPECT_TRUE(Drain().empty());
    // The checks above saw only the list in memory; reopening shows that the document was not
    // touched either.
    Reopen();
    EXPECT_EQ(Names(), (NameList{"Bass"}));
    EXPECT_EQ(Narrow(m_library->GetAt(0)->GetDescriptor()->GetAuthor()), "Ann");
}

TEST_F(LibrarianEngineTest, UnreadableElementsKeepTheirSlot)
{
    m_library->AddEntry(u"Bass", Descriptor("Bass.varnbrevandel"));
    m_library->AddEntry(u"Lead", Descriptor("Lead.varnbrevandel"));
    auto& application = KXTest::TestEngineApplication::Instance();
    IIniFileManager& settings = *application.GetSettingsManager().Get();
    IIniFileManager::Handle document = nullptr;
    settings.OpenSettingsFile(Wide(m_document), kLibraryDocumentVersion, application.GetProductName(), document);
    // Replaces the text of slot 0 with one that does not decode to an entry; EntryTextCodec has
    // the same text refused.
    settings.SetArrayString(document, kLibraryEntriesKey, 0, u"abc");
    settings.SaveSettingsFile(document);
    Reopen();
    // The unreadable slot is kept as an empty one, so Lead stays in slot 1. The next add therefore
    // gets slot 2, and the stored count of 3 includes the unreadable element.
    EXPECT_EQ(Names(), (NameList{"<empty>", "Lead"}));
    EXPECT_EQ(m_library->FindEntryByName(u"Bass"), -1);
    EXPECT_EQ(m_library->AddEntry(u"Pad", Descriptor("Pad.varnbrevandel")), 2);
    EXPECT_EQ(m_library->GetStoredEntryCount(), 3u);
}

TEST_F(LibrarianEngineTest, SwapChangesOnlyTheList)
{
    m_library->AddEntry(u"Bass", Descriptor("Bass.varnbrevandel"));
    m_library->AddEntry(u"Lead", Descriptor("Lead.varnbrevandel"));
    // Two entries have slots 0 and 1, so 2 is the first index out of range.
    EXPECT_EQ(m_library->Swap(0, 2), E_INVALIDARG);
    EXPECT_EQ(m_library->Swap(0, 1), S_OK);
    EXPECT_EQ(Names(), (NameList{"Lead", "Bass"}));
    Reopen();
    // The old order returns because Swap did not write to the document.
    EXPECT_EQ(Names(), (NameList{"Bass", "Lead"}));
}

// Every look-up after each kind of change gives what a scan of the slots in order gives: the first
// slot whose name matches ignoring case, or -1. A stored document may even hold one name twice.
TEST_F(LibrarianEngineTest, NameLookUpFollowsEveryChange)
{
    using Entry = LLibrarianLibraryEntry<LZirazoDescriptor>;
    // Holds spellings of one name in different cases, also outside ASCII, along with names that
    // are never in the list and an empty one.
    const std::vector<std::u16string> queries = {u"Bass", u"BASS", u"bass", u"Lead", u"lead 2", u"LEAD 2", u"Pad",
                                                 u"\u00C4rger", u"\u00E4RGER", u"\u039B\u03CD\u03C1\u03B1",
                                                 u"\u03BB\u038E\u03A1\u0391", u"Keys", u"", u"Nothing"};
    // Works out the expected slot by a plain scan, independent of how the library looks names up,
    // and names the step in a failure.
    auto check = [&](const char* step) {
        for (const std::u16string& query : queries) {
            const WideString name(query.c_str());
            int32_t expected = -1;
            // The scan stops at the first match, which matters once a name is there twice, and
            // passes over empty slots.
            for (uint32_t i = 0; i < m_library->GetCount() && expected < 0; ++i)
                if (m_library->GetAt(i) && m_library->GetAt(i)->GetName().Compare(name, false) == 0)
                    expected = static_cast<int32_t>(i);
            EXPECT_EQ(m_library->FindEntryByName(name), expected) << step << ": " << Narrow(name);
        }
    };
    m_library->AddEntry(u"Bass", Descriptor("Bass.varnbrevandel"));
    m_library->AddEntry(u"Lead", Descriptor("Lead.varnbrevandel"));
    m_library->AddEntry(u"\u00C4rger", Descriptor("A.varnbrevandel"));
    check("added");
    // Look-ups have already run and answered -1 for this name; an answer remembered from then
    // would now be wrong.
    EXPECT_EQ(m_library->AddEntry(u"\u039B\u03CD\u03C1\u03B1", Descriptor("L.varnbrevandel")), 3);
    check("added after a look-up");
    EXPECT_EQ(m_library->RenameEntry(u"lead", u"Lead 2"), 1);
    check("renamed");
    m_library->m_hookResult = E_FAIL;
    // The refused rename must leave "Lead 2" findable in slot 1 and "Keys" unknown.
    EXPECT_EQ(m_library->RenameEntry(u"Lead 2", u"Keys"), E_FAIL);
    check("rename refused");
    m_library->m_hookResult = 1;
    EXPECT_EQ(m_library->ModifyEntry(u"BASS", Descriptor("Bass.varnbrevandel", "Bob")), 0);
    check("modified under another case");
    EXPECT_EQ(m_library->Swap(0, 2), S_OK);
    check("swapped");
    RCPtr<LZirazoDescriptor> removed;
    // Takes out slot 0 of four, so three are left and every other entry moves up by one; BASS goes
    // from slot 2 to 1.
    EXPECT_EQ(m_library->RemoveEntry(u"\u00E4RGER", removed), 3);
    check("removed");

    auto& application = KXTest::TestEngineApplication::Instance();
    IIniFileManager& settings = *application.GetSettingsManager().Get();
    IIniFileManager::Handle document = nullptr;
    settings.OpenSettingsFile(Wide(m_document), kLibraryDocumentVersion, application.GetProductName(), document);
    // AddEntry gives no second slot to a name that differs only in case, so the pair is written
    // straight into the document. Together with the unreadable text in slot 2 this replaces all
    // three stored elements.
    const char16_t* stored[] = {u"bass", u"Bass"};
    for (int32_t slot = 0; slot < 2; ++slot)
        settings.SetArrayString(document, kLibraryEntriesKey, slot,
                                Entry::ToBase64(*Entry::CreateCopyNamed(stored[slot], Descriptor("b.varnbrevandel"))));
    settings.SetArrayString(document, kLibraryEntriesKey, 2, u"abc");
    settings.SaveSettingsFile(document);
    Reopen();
    EXPECT_EQ(Names(), (NameList{"bass", "Bass", "<empty>"}));
    check("reopened with a name twice");
    // Only the first match, "bass" in slot 0, is removed. "Bass" moves up to slot 0 and the empty
    // slot to 1, so two are left and the name is still found.
    EXPECT_EQ(m_library->RemoveEntry(u"BASS", removed), 2);
    check("first of the two removed");
    EXPECT_EQ(m_library->FindEntryByName(u"bass"), 0);
}

TEST_F(LibrarianEngineTest, EntryTextCodec)
{
    using Entry = LLibrarianLibraryEntry<LZirazoDescriptor>;
    RCPtr<Entry> entry = Entry::CreateCopyNamed(u"Grüße", Descriptor("G.varnbrevandel"));
    const RCPtr<Entry> back = Entry::FromBase64(Entry::ToBase64(*entry));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetName(), entry->GetName());
    EXPECT_TRUE(back->GetDescriptor()->IsEqual(*entry->GetDescriptor()));
    // Bad texts must give null in different ways: "abc" is no whole group of four characters,
    // "!!!!" lies outside the Base64 alphabet, and "AAAA" is well-formed Base64 but no entry.
    for (const char16_t* bad : {u"", u"abc", u"AAAA", u"!!!!"})
        EXPECT_FALSE(Entry::FromBase64(bad));
}

namespace {

// The document's folder takes no new file for as long as the object lives: its save's temporary
// file cannot be made where a folder of that name stands.
class UnsavableDocument {
public:
    explicit UnsavableDocument(std::string document) : m_blocker(std::move(document) + ".saving")
    {
        std::filesystem::create_directory(m_blocker);
    }
    // Takes the folder away at the end of the scope, so a test can go on to a save that succeeds.
    ~UnsavableDocument() { std::filesystem::remove(m_blocker); }

private:
    std::string m_blocker;
};

} // namespace

// A change whose document cannot be saved is refused as not saved, and the list goes back to what
// the document holds: each kind of change, then a reopen that finds the same.
TEST_F(LibrarianEngineTest, AChangeTheDocumentDoesNotTakeIsRefusedAndTakenBack)
{
    m_library->AddEntry(u"Bass", Descriptor("Bass.varnbrevandel"));
    m_library->AddEntry(u"Lead", Descriptor("Lead.varnbrevandel"));
    m_library->AddEntry(u"Pad", Descriptor("Pad.varnbrevandel"));
    Drain();
    m_recorder->m_names.clear();
    {
        const UnsavableDocument full(m_document);
        EXPECT_EQ(m_library->AddEntry(u"Keys", Descriptor("Keys.varnbrevandel")), kLibraryDocumentNotSaved);
        // The list alone is not enough here: an element left in the document's data would be
        // stored by the next save that works.
        EXPECT_EQ(m_library->GetStoredEntryCount(), 3u) << "the document kept the entry the list did not take";
        EXPECT_EQ(m_library->ModifyEntry(u"Bass", Descriptor("Bass.varnbrevandel", "Bob")), kLibraryDocumentNotSaved);
        EXPECT_EQ(m_library->RenameEntry(u"Lead", u"Lead 2"), kLibraryDocumentNotSaved);
        RCPtr<LZirazoDescriptor> removed;
        EXPECT_EQ(m_library->RemoveEntry(u"Bass", removed), kLibraryDocumentNotSaved);
        // A refused removal must not hand out the descriptor, or the caller would take the entry
        // for removed.
        EXPECT_FALSE(removed);
        EXPECT_EQ(Names(), (NameList{"Bass", "Lead", "Pad"}));
        EXPECT_EQ(m_library->GetStoredEntryCount(), 3u);
        EXPECT_EQ(Narrow(m_library->GetAt(0)->GetDescriptor()->GetAuthor()), "Ann");
        EXPECT_EQ(m_library->FindEntryByName(u"Lead 2"), -1);
        EXPECT_TRUE(Drain().empty()) << "a change not kept was announced";
    }
    // Room again: the next change stores the list as it is, nothing of the refused ones with it.
    EXPECT_EQ(m_library->RenameEntry(u"Pad", u"Pad 2"), 2);
    Reopen();
    EXPECT_EQ(Names(), (NameList{"Bass", "Lead", "Pad 2"}));
    EXPECT_EQ(Narrow(m_library->GetAt(0)->GetDescriptor()->GetAuthor()), "Ann");
}
