// The preset entry editor over a real library: what one, none or several entries show, the init
// preset's protection, the file date, edits written on validation, removal after the question,
// and the live-load request.
#include "KXFramework/Notification/NotificationCenterManager.h"
#include "Panel/UI/Librarian/LibrarianNotifications.h"
#include "Panel/UI/Librarian/LibraryZirazoEntryEditorPanel.h"

#include "tests/ZirazoEditor/Panel/UI/LibrarianPanelsTestSupport.h"

#include <filesystem>
#include <sys/time.h>
#include <ctime>

namespace KX::Testing {
namespace {

namespace fs = std::filesystem;

// Registered with a notification center, this listener keeps the path from each load request it
// receives, in order of arrival, so a test can compare the whole list at once.
class LoadRequests : public LNotificationClient {
public:
    void ReceiveNotification(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification) override
    {
        const auto* data = dynamic_cast<const LoadZirazoFileInLiveEditorPayload*>(notification->GetPayload().Get());
        // The cast gives null for a payload of another type. That is recorded as "?" instead of
        // being skipped, so a wrong notification makes the comparison of paths fail.
        paths.push_back(data ? Narrow(data->path) : std::string("?"));
    }
    std::vector<std::string> paths;
};

// Builds the editor from a descriptor made in code and shows it entries of the library that the
// base fixture provides. Edits are checked against that library and its files, not just against
// the boxes.
class LibrarianEntryEditorTest : public LibrarianPanelsTest {
protected:
    LibrarianEntryEditorTest()
    {
        const RCPtr<LControlDescriptor> descriptor = PanelOf(LLibraryZirazoEntryEditorPanel::kSkinClassName, u"zirazoEditPanel",
            FixedLayout(0, 0, 560, 520),
            {PanelOf(kPanelClassName, u"toolbarPanel", FixedLayout(0, 0, 560, 30),
                     {Button(u"addNewZirazoButton", u"+", 4, 2), Button(u"removeZirazoButton", u"-", 104, 2),
                      Button(u"loadZirazoToEditorButton", u"Load In Live Editor", 204, 2),
                      Button(u"modifyZirazoButton", u"Save", 304, 2)}),
             Box(u"zirazoNameTextBox", 100, 40), Box(u"authorTextBox", 100, 70), Box(u"dateTextBox", 100, 100),
             Box(u"notesTextBox", 100, 130), TagsPanel(540, 0, 170)});
        editor = Make<LLibraryZirazoEntryEditorPanel>(descriptor);
    }
    ~LibrarianEntryEditorTest() override
    {
        // The notification center comes from a singleton that outlives the test, so the listener
        // must be taken off it here, which also covers a test that stopped at a failed ASSERT.
        // Tests that never listen leave the pointer null.
        if (requests)
            requests->UnregisterAll();
    }
    // Each name must be in the library: Find answers -1 for an unknown one, and the cast would
    // turn that into index 4294967295.
    LLibraryZirazoEntryEditorPanel::Entries EntriesNamed(std::initializer_list<const char16_t*> names)
    {
        LLibraryZirazoEntryEditorPanel::Entries entries;
        for (const char16_t* name : names)
            entries.push_back(ConstRCPtr<LZirazoLibrary::Entry>(library->GetAt(uint32_t(Find(name)))));
        return entries;
    }
    void Show(std::initializer_list<const char16_t*> names) { editor->SetEntries(EntriesNamed(names)); }
    // Setting the text and validating it are separate steps; together they stand for a user who
    // types into a box and then leaves it.
    static void Validate(LTextBox& box, const char16_t* text)
    {
        box.SetText(WideString(text));
        box.Validate();
    }
    static bool Enabled(const RCPtr<LControl>& control) { return control->IsEnabled(false); }
    // Takes pointers to derived controls such as text boxes and buttons as they are, without
    // converting them to RCPtr<LControl> first.
    template <class C>
    static bool Enabled(const RCPtr<C>& control) { return control->IsEnabled(false); }
    // Looks the entry up by name on each call, so it reads what the library holds now and not what
    // the editor's box shows.
    std::string AuthorOf(const char16_t* name) const
    {
        return Narrow(library->GetAt(uint32_t(Find(name)))->GetDescriptor()->GetAuthor());
    }

    RCPtr<LLibraryZirazoEntryEditorPanel> editor;
    // Null until a test creates the listener.
    RCPtr<LoadRequests> requests;
};

TEST_F(LibrarianEntryEditorTest, TheInitPresetKeepsItsNameAuthorAndPlace)
{
    ASSERT_TRUE(editor);
    struct Case {
        const char16_t* name;
        bool nameAndAuthor, remove;
    };
    // The two rows differ in the name box, the author box and the remove button. Notes, tags and
    // loading are expected to be enabled for both, so they have no column.
    const Case cases[] = {{u"Init Zirazo", false, false}, {u"Bass", true, true}};
    for (const Case& c : cases) {
        Show({c.name});
        EXPECT_EQ(Narrow(editor->GetNameTextBox()->GetText()), Narrow(WideString(c.name)));
        EXPECT_EQ(Enabled(editor->GetNameTextBox()), c.nameAndAuthor) << Narrow(WideString(c.name));
        EXPECT_EQ(Enabled(editor->GetAuthorTextBox()), c.nameAndAuthor);
        EXPECT_EQ(Enabled(editor->GetRemoveButton()), c.remove);
        EXPECT_TRUE(Enabled(editor->GetNotesTextBox()));
        EXPECT_TRUE(Enabled(editor->GetTagsEditor()));
        EXPECT_TRUE(Enabled(editor->GetLoadButton()));
    }
}

TEST_F(LibrarianEntryEditorTest, NoneOrSeveralEntries)
{
    // A single init preset in the selection is enough to block removal: Bass with Keys may be
    // removed, Bass with Init Zirazo may not.
    const struct {
        std::vector<const char16_t*> names;
        const char* shown;
        bool remove;
    } cases[] = {{{}, "No Selected Zirazo", false},
                 {{u"Bass", u"Keys"}, "Multiple Zirazos Selected", true},
                 {{u"Bass", u"Init Zirazo"}, "Multiple Zirazos Selected", false}};
    // Bass carries notes and a tag, which must not stay on show for none or several.
    ZirazoTags tag;
    tag.Add(3);
    // The new descriptor replaces the old one as a whole, so the entry's present file path is read
    // first and passed on.
    const WideString bassFile = library->GetAt(uint32_t(Find(u"Bass")))->GetDescriptor()->GetFilePath();
    ASSERT_GE(library->ModifyEntry(u"Bass", LZirazoDescriptor::Create(bassFile, u"Ann", u"Deep and round", tag, false)), 0);
    for (const auto& c : cases) {
        // Bass is shown again at the start of each pass, and its notes are checked, so that the
        // blank boxes expected below prove a clearing and not merely an editor that was blank
        // already.
        Show({u"Bass"});
        ASSERT_EQ(Narrow(editor->GetNotesTextBox()->GetText()), "Deep and round");
        LLibraryZirazoEntryEditorPanel::Entries entries;
        for (const char16_t* name : c.names)
            entries.push_back(ConstRCPtr<LZirazoLibrary::Entry>(library->GetAt(uint32_t(Find(name)))));
        editor->SetEntries(entries);
        EXPECT_EQ(Narrow(editor->GetNameTextBox()->GetText()), c.shown);
        EXPECT_EQ(Narrow(editor->GetAuthorTextBox()->GetText()), "-");
        EXPECT_EQ(Narrow(editor->GetNotesTextBox()->GetText()), "") << "Bass's notes stay on show for " << c.shown;
        EXPECT_EQ(Narrow(editor->GetDateTextBox()->GetText()), "") << "Bass's date stays on show";
        EXPECT_EQ(editor->GetTagsEditor()->CountCheckedTags(), 0u) << "Bass's tag stays on show for " << c.shown;
        EXPECT_FALSE(Enabled(editor->GetAuthorTextBox()));
        EXPECT_FALSE(Enabled(editor->GetNotesTextBox()));
        EXPECT_FALSE(Enabled(editor->GetLoadButton()));
        EXPECT_FALSE(Enabled(editor->GetSaveButton()));
        // The state of the remove button is not checked for an empty selection; the false in that
        // row goes unused.
        if (!c.names.empty()) {
            EXPECT_EQ(Enabled(editor->GetRemoveButton()), c.remove);
        }
    }
    // The loop's last case, Bass and Init Zirazo, is still shown here. The direct call succeeds
    // although the load button is disabled for several entries.
    EXPECT_EQ(editor->LoadToEditor(), S_OK) << "several shown: the first is loaded";
    // Handles the request just posted, so that it does not wait in the shared center for a later
    // test.
    LNotificationCenterManager::GetInstance()->ProcessAllQueues(false);
    editor->SetEntries({});
    EXPECT_EQ(editor->LoadToEditor(), E_FAIL);
}

TEST_F(LibrarianEntryEditorTest, AFileWrittenOnSeventhMarchReadsThreeSevenTwentyTwentyOne)
{
    std::tm written{};
    // A tm counts years from 1900 and months from 0, so 121 and 2 stand for March 2021.
    written.tm_year = 2021 - 1900;
    written.tm_mon = 2;
    written.tm_mday = 7;
    // Noon keeps the time well away from a change of date, and -1 below lets mktime work out
    // whether daylight saving applies.
    written.tm_hour = 12;
    written.tm_isdst = -1;
    const std::time_t when = std::mktime(&written);
    // utimes takes the access time first and the modification time second; both get the same
    // moment.
    const timeval times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(utimes(PresetPath("Bass").c_str(), times), 0);
    Show({u"Bass"});
    // Month first, then day, without leading zeros: tm_mon 2 reads as 3, and tm_mday 7 stays 7.
    EXPECT_EQ(Narrow(editor->GetDateTextBox()->GetText()), "3.7.2021");
    EXPECT_TRUE(editor->GetDateTextBox()->IsReadOnly());
    // Only the file goes; the library still has its entry for Keys, so the editor can show it but
    // finds no date to read. The box then still holds the text from Bass.
    fs::remove(PresetPath("Keys"));
    Show({u"Keys"});
    EXPECT_EQ(Narrow(editor->GetDateTextBox()->GetText()), "3.7.2021") << "a missing file keeps the old date";
}

TEST_F(LibrarianEntryEditorTest, ValidatedEditsGoToTheLibrary)
{
    Show({u"Bass"});
    // Held across all the edits below, so the test can tell whether a rename keeps this very
    // object or puts another in its place.
    const auto bass = library->GetAt(uint32_t(Find(u"Bass")));
    Validate(*editor->GetAuthorTextBox(), u"Bob");
    EXPECT_EQ(AuthorOf(u"Bass"), "Bob");
    Validate(*editor->GetNotesTextBox(), u"deep and round");
    EXPECT_EQ(Narrow(bass->GetDescriptor()->GetNotes()), "deep and round");
    // The button at index 1 stores the tag value 2, so index and value are not the same number.
    editor->GetTagsEditor()->GetTagButtons()[1]->OnLeftClick(LeftClickRelease());
    ASSERT_EQ(bass->GetDescriptor()->GetTags().GetCount(), 1u);
    EXPECT_EQ(*bass->GetDescriptor()->GetTags().GetAt(0), 2);
    Validate(*editor->GetNameTextBox(), u"Round Bass");
    // The place is fixed by the fixture's set of 26 presets, indexes 0 to 25. Adding or renaming
    // presets there can shift this number and the one below.
    EXPECT_EQ(Find(u"Round Bass"), 24);
    EXPECT_EQ(library->GetAt(24), bass) << "the same entry, so the browser keeps it selected";
    EXPECT_EQ(editor->GetEntries().front().Get(), bass.Get());
    EXPECT_TRUE(fs::exists(PresetPath("Round Bass")));

    // Another entry's name in other letters: the library refuses the rename; the box shows the
    // stored name again and the player is told once, naming both.
    TakeMessages();
    Validate(*editor->GetNameTextBox(), u"KEYS");
    EXPECT_EQ(Narrow(bass->GetName()), "Round Bass");
    EXPECT_GE(Find(u"Keys"), 0);
    EXPECT_EQ(Narrow(editor->GetNameTextBox()->GetText()), "Round Bass");
    // A recorded message is its text, its caption and a number, joined by " | ". The comparison is
    // exact, so any change to the wording must be made here too.
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{
        "The name \"KEYS\" is taken by the Zirazo \"Keys\". Zirazo names must differ in more than their capitals. | "
        "Zirazo Name In Use | 16"});
    // The refusal has put "Round Bass" back into the box, so validating again offers the name the
    // entry already has and must stay silent.
    editor->GetNameTextBox()->Validate();
    EXPECT_TRUE(TakeMessages().empty()) << "the refused name was offered again";
    // An emptied name is refused without a word, and the stored one comes back.
    Validate(*editor->GetNameTextBox(), u"");
    EXPECT_EQ(Narrow(editor->GetNameTextBox()->GetText()), "Round Bass");
    EXPECT_TRUE(TakeMessages().empty());
    // Showing an entry writes nothing.
    const std::string before = KXTest::TempFolder::ReadFile(PresetPath("Keys"));
    // Filling the boxes must not count as an edit. Comparing the file's bytes before and after
    // would reveal a write that changed its content.
    Show({u"Keys"});
    EXPECT_EQ(KXTest::TempFolder::ReadFile(PresetPath("Keys")), before);
}

// An edit of a preset whose file was deleted by hand names that cause, not a write failure.
TEST_F(LibrarianEntryEditorTest, AnEditOfAPresetWhoseFileWentSaysTheFileIsMissing)
{
    Show({u"Bass"});
    // The file is deleted after the entry is shown, so the editor still holds an entry whose file
    // is gone when the edit comes.
    ASSERT_TRUE(fs::remove(PresetPath("Bass")));
    TakeMessages();
    Validate(*editor->GetNameTextBox(), u"Round Bass");
    const std::vector<std::string> told = TakeMessages();
    // Stops the test unless there is exactly one message, since the lines below read told[0].
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("no longer exists"), std::string::npos) << told[0];
    EXPECT_EQ(told[0].find("cannot be written"), std::string::npos) << told[0];
    EXPECT_EQ(Narrow(editor->GetNameTextBox()->GetText()), "Bass");
}

TEST_F(LibrarianEntryEditorTest, RemovalAsksFirst)
{
    Show({u"Bass", u"Keys"});
    Click(editor->GetRemoveButton()); // the test application answers 0: not Yes
    // For several entries the question gives their count and lists the names in the order shown;
    // for one entry, further down, it quotes the name and has another caption.
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{
        "Are you sure you would like to remove 2 enteries from the library?  This action can not be undone.\n\nBass\nKeys | "
        "Remove Library Enteries | 4"});
    // All 26 entries are still there, so the click alone removed nothing.
    EXPECT_EQ(library->GetCount(), 26u);
    Show({u"Bass"});
    Click(editor->GetRemoveButton());
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{
        "Are you sure you would like to remove \"Bass\" from the library?  This action can not be undone. | "
        "Remove Library Entry | 4"});
    EXPECT_GE(Find(u"Bass"), 0);
}

TEST_F(LibrarianEntryEditorTest, LoadPostsTheFileOfTheShownPreset)
{
    requests = RCPtr<LoadRequests>(new LoadRequests());
    const RCPtr<LNotificationDistributor> center(
        LNotificationCenterManager::GetInstance()->GetCenter(NotificationNameString(ApplicationCenterName)).Get());
    // Registration comes before the clicks, so the listener is in place when the request is
    // posted.
    requests->RegisterNotification(center, VX21_LOAD_ZIRAZO_FILE_IN_LIVE_EDITOR_NOTIFICATION);
    Show({u"Keys"});
    Click(editor->GetLoadButton());
    // Save is clicked as well to show that it posts no load request: the list must hold the one
    // path from the load button.
    Click(editor->GetSaveButton());
    // Posted requests wait in a queue; handling it here delivers them before the paths are
    // compared.
    LNotificationCenterManager::GetInstance()->ProcessAllQueues(false);
    EXPECT_EQ(requests->paths, std::vector<std::string>{PresetPath("Keys")}) << "Save loaded something";
}

// Save stores what the boxes hold though none of them was left, and it comes back with the next
// single entry after none was shown (a search that emptied the list).
TEST_F(LibrarianEntryEditorTest, SaveStoresTheTypedFieldsAndReturnsWithAnEntry)
{
    // Starting from an empty selection turns Save off first, so finding it enabled for Bass shows
    // that it came back.
    editor->SetEntries({});
    EXPECT_FALSE(Enabled(editor->GetSaveButton()));
    Show({u"Bass"});
    ASSERT_TRUE(Enabled(editor->GetSaveButton())) << "Save stayed grey";
    // The text is set without validating the box, so it is the click on Save that has to carry
    // both fields to the library.
    editor->GetAuthorTextBox()->SetText(WideString(u"Carla"));
    editor->GetNotesTextBox()->SetText(WideString(u"typed, not left"));
    Click(editor->GetSaveButton());
    EXPECT_EQ(AuthorOf(u"Bass"), "Carla");
    EXPECT_EQ(Narrow(library->GetAt(uint32_t(Find(u"Bass")))->GetDescriptor()->GetNotes()), "typed, not left");
}

} // namespace
} // namespace KX::Testing
