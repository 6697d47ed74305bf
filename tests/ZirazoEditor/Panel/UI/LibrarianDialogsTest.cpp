// The librarian's dialogs over a real preset library: the rename dialog in import and rename mode,
// the conflicting-presets question and the save dialog, each driven through its boxes and buttons,
// and the preset-name rule typed into a box.
#include "Application/ApplicationControlClasses.h"
#include "KXFramework/Application/ClassRegistry/FrameworkClasses.h"
#include "Panel/Engine/Librarian/LibrarianLibraries.h"
#include "Panel/Engine/Librarian/ZirazoLibrary.h"
#include "Panel/UI/Librarian/ImportLibraryPacksZirazosExistDialog.h"
#include "Panel/UI/Librarian/LibraryZirazoEntryEditorPanel.h"
#include "Panel/UI/Librarian/RenameImportFileDialog.h"
#include "Panel/UI/Librarian/SaveToLibraryDialog.h"

#include "tests/ZirazoEditor/Panel/UI/LibrarianPanelsTestSupport.h"
#include "tests/ZirazoEditor/Panel/Engine/Librarian/LibraryTestSupport.h"

#include <filesystem>

namespace KX::Testing {
namespace {


using KXTest::Wide;
namespace fs = std::filesystem;

using LibrarianDialogsTest = LibrarianPanelsTest;

TEST_F(LibrarianDialogsTest, TheNameRuleRefusesWhatCannotBeInAName)
{
    // 66 fits 52 letters, 10 digits and the four other characters of the second case below: space,
    // underscore, hyphen and apostrophe.
    EXPECT_EQ(Narrow(LLibraryZirazoEntryEditorPanel::GetZirazoNameCharacters()).size(), 66u);
    // A null box is answered with an error code instead of being used.
    EXPECT_EQ(LLibraryZirazoEntryEditorPanel::SetupNameTextBox(RCPtr<LTextBox>()), E_INVALIDARG);
    const RCPtr<LRenameImportFileDialog> dialog = MakeRenameDialog();
    ASSERT_TRUE(dialog);
    LTextBox& box = *dialog->GetNameTextBox();
    struct Case {
        std::u16string typed;
        std::string kept;
    };
    // A refused character is dropped by itself and the typing goes on, so "a#b.c" leaves "abc".
    // Accented letters are refused too, and a text made only of refused characters leaves the box
    // empty.
    const Case cases[] = {
        {u"a#b.c", "abc"},
        {u"Zz 09_-'", "Zz 09_-'"},
        {u"é/\\:", ""},
        {u"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRSTUVWX"}, // the 25th and 26th are refused
    };
    for (const Case& c : cases) {
        Replace(box, u"");
        TypeInto(box, c.typed);
        EXPECT_EQ(Narrow(box.GetText()), c.kept);
    }
    // Lifts the limit of 24 so that all 26 letters get into the box. Setting the box up again must
    // then cut the text already there, not just limit later typing.
    box.SetMaxLength(0);
    Replace(box, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    LLibraryZirazoEntryEditorPanel::SetupNameTextBox(dialog->GetNameTextBox());
    EXPECT_EQ(box.GetTextLength(), 24) << "a longer text is cut";
}

TEST_F(LibrarianDialogsTest, RenameDialogButtonsFollowTheTypedName)
{
    const RCPtr<LRenameImportFileDialog> dialog = MakeRenameDialog();
    ASSERT_TRUE(dialog);
    // With neither a file nor an entry set, there is nothing to confirm and both buttons start
    // disabled.
    EXPECT_FALSE(dialog->GetOKButton()->IsEnabled(false));
    EXPECT_FALSE(dialog->GetOverwriteButton()->IsEnabled(false));
    // The name proposed from a file is cut to 12 characters, although up to 24 can be typed: this
    // 24-letter file name gives "ABCDEFGHIJKL". The label names the shortened entry as well.
    dialog->SetImportFile(Wide(WritePresetFile("in/ABCDEFGHIJKLMNOPQRSTUVWX.varnbrevandel")));
    EXPECT_EQ(Narrow(dialog->GetNameTextBox()->GetText()), "ABCDEFGHIJKL");
    EXPECT_NE(Narrow(dialog->GetLabel()->GetText()).find("with the entry ABCDEFGHIJKL."), std::string::npos);
    // Exactly 12 characters with the space, so this one is proposed whole.
    dialog->SetImportFile(Wide(WritePresetFile("in/Twelve Chars.varnbrevandel")));
    EXPECT_EQ(Narrow(dialog->GetNameTextBox()->GetText()), "Twelve Chars");

    struct Case {
        const char16_t* typed;
        bool ok, overwrite;
    };
    // At most one button is enabled for a name: OK for a free one, Overwrite for one in the
    // library. Letter case is ignored, so "BASS" meets Bass. An empty name enables neither.
    const Case importCases[] = {
        {u"Free Name", true, false}, {u"BASS", false, true}, {u"", false, false},
        {u"init zirazo", false, false}, // the init preset is never overwritten
    };
    for (const Case& c : importCases) {
        Replace(*dialog->GetNameTextBox(), c.typed);
        EXPECT_EQ(dialog->GetOKButton()->IsEnabled(false), c.ok) << Narrow(c.typed);
        EXPECT_EQ(dialog->GetOverwriteButton()->IsEnabled(false), c.overwrite) << Narrow(c.typed);
    }
    // Turns the same dialog from import to rename mode, so the buttons must now follow the other
    // rules.
    dialog->SetRenameEntry(u"Bass", u"Bass");
    // Here the entry's own name is neither free nor something to overwrite, so "bass" enables
    // neither button, where "BASS" in import mode enabled Overwrite.
    const Case renameCases[] = {
        {u"bass", false, false}, // its own name in other letters
        {u"Keys", false, true},  {u"Init Zirazo", false, false}, {u"Lead", true, false},
    };
    for (const Case& c : renameCases) {
        Replace(*dialog->GetNameTextBox(), c.typed);
        EXPECT_EQ(dialog->GetOKButton()->IsEnabled(false), c.ok) << Narrow(c.typed);
        EXPECT_EQ(dialog->GetOverwriteButton()->IsEnabled(false), c.overwrite) << Narrow(c.typed);
    }
}

TEST_F(LibrarianDialogsTest, ImportModeImportsOrReportsTheFailure)
{
    const std::string file = WritePresetFile("in/New Sound.varnbrevandel");
    RCPtr<LRenameImportFileDialog> dialog = MakeRenameDialog();
    // Setting the file also fills the name box with "New Sound", so OK can be clicked without
    // typing.
    dialog->SetImportFile(Wide(file));
    Click(dialog->GetOKButton());
    EXPECT_EQ(dialog->GetResult(), DialogResults::kOk);
    EXPECT_EQ(Narrow(dialog->GetName()), "New Sound");
    EXPECT_GE(Find(u"New Sound"), 0);

    dialog = MakeRenameDialog();
    dialog->SetImportFile(Wide(file));
    // New Sound is in the library by now and would leave OK disabled. A free name is needed to
    // reach the import at all.
    Replace(*dialog->GetNameTextBox(), u"Other");
    // The file goes after the dialog has accepted it, so the failure comes up only at the click.
    fs::remove(file);
    Click(dialog->GetOKButton());
    EXPECT_EQ(dialog->GetResult(), LRenameImportFileDialog::kFailed);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"The Selected File no longer exists. | Erorr Importing File | 16"});

    // The file exists but its single byte is no preset, which leads to a different message from
    // that of a missing file.
    m_folder.WriteFile("in/broken.varnbrevandel", "\x01");
    dialog = MakeRenameDialog();
    dialog->SetImportFile(Wide(m_folder / "in/broken.varnbrevandel"));
    Click(dialog->GetOKButton());
    EXPECT_EQ(dialog->GetResult(), LRenameImportFileDialog::kFailed) << "the base's OK never turns a failure into a 1";
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"The Selected File is not a valid Library Export file. | Erorr Importing File | 16"});
    // The dialog hands out a name only after a success, though "broken" was proposed in the box.
    EXPECT_EQ(Narrow(dialog->GetName()), "");
}

TEST_F(LibrarianDialogsTest, ImportModeOverwritesTheEntryOfTheTypedName)
{
    const RCPtr<LRenameImportFileDialog> dialog = MakeRenameDialog();
    dialog->SetImportFile(Wide(WritePresetFile("in/Bass.varnbrevandel", "Bass")));
    // Held to show that overwriting keeps this same entry object in the library instead of putting
    // a new one in its place.
    const auto entry = library->GetAt(uint32_t(Find(u"Bass")));
    Click(dialog->GetOverwriteButton());
    EXPECT_EQ(dialog->GetResult(), DialogResults::kOk);
    EXPECT_EQ(library->GetAt(uint32_t(Find(u"Bass"))), entry);
    // The count stays at 26, so the import added no second Bass.
    EXPECT_EQ(library->GetCount(), 26u);

    // Overwriting a file that no longer reads: reported, 3.
    const RCPtr<LRenameImportFileDialog> second = MakeRenameDialog();
    // This path was never written, and setting it raises no message. The failure is reported only
    // at the click.
    second->SetImportFile(Wide(m_folder / "in/gone.varnbrevandel"));
    // Keys has to be an existing name, otherwise Overwrite would be disabled and the click would
    // do nothing.
    Replace(*second->GetNameTextBox(), u"Keys");
    Click(second->GetOverwriteButton());
    EXPECT_EQ(second->GetResult(), LRenameImportFileDialog::kFailed);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"There was an error overwriting the existing Zirazo. | Erorr Importing File | 16"});
}

TEST_F(LibrarianDialogsTest, RenameModeRenamesOrOverwritesAndNeverDeletesByMistake)
{
    RCPtr<LRenameImportFileDialog> dialog = MakeRenameDialog();
    dialog->SetRenameEntry(u"Bass", u"Bass");
    // Held so that the checks below can tell the renamed entry from a new one of the same name.
    const auto bass = library->GetAt(uint32_t(Find(u"Bass")));
    // Onto its own name in other letters and onto the init preset: refused, nothing removed.
    for (const char16_t* typed : {u"BASS", u"Init Zirazo"}) {
        Replace(*dialog->GetNameTextBox(), typed);
        // Both buttons are disabled for these names, so the clicks must have no effect. The result
        // stays kNone and the dialog can be used again for the next name and for the rename below.
        Click(dialog->GetOverwriteButton());
        Click(dialog->GetOKButton());
        EXPECT_EQ(dialog->GetResult(), DialogResults::kNone) << Narrow(typed);
    }
    EXPECT_EQ(library->GetCount(), 26u);
    EXPECT_TRUE(fs::exists(PresetPath("Bass")));

    Replace(*dialog->GetNameTextBox(), u"Deep Bass");
    Click(dialog->GetOKButton());
    EXPECT_EQ(dialog->GetResult(), DialogResults::kOk);
    EXPECT_EQ(Find(u"Deep Bass"), 24);
    // The rename changes the entry in place: index 24 holds the same object as before.
    EXPECT_EQ(library->GetAt(24), bass);

    dialog = MakeRenameDialog();
    dialog->SetRenameEntry(u"Deep Bass", u"Deep Bass");
    // Matches Keys despite the small letter, so this is an overwrite, and the entry takes the name
    // as typed.
    Replace(*dialog->GetNameTextBox(), u"keys");
    Click(dialog->GetOverwriteButton());
    EXPECT_EQ(dialog->GetResult(), DialogResults::kOk);
    EXPECT_EQ(Narrow(dialog->GetName()), "keys");
    // The old Keys is removed and the renamed entry takes over its name, so 26 entries become 25.
    EXPECT_EQ(library->GetCount(), 25u);
    // The survivor must be the entry that was renamed, not the one it replaced.
    EXPECT_EQ(library->GetAt(uint32_t(Find(u"keys"))), bass);
    EXPECT_TRUE(fs::exists(PresetPath("keys")));
    EXPECT_FALSE(fs::exists(PresetPath("Deep Bass")));
}

TEST_F(LibrarianDialogsTest, RenameModeReportsAFailedRename)
{
    const RCPtr<LRenameImportFileDialog> dialog = MakeRenameDialog();
    dialog->SetRenameEntry(u"Bass", u"Bass");
    // The file has no entry in the library, so the name counts as free and OK is enabled. The
    // rename then fails on the file in its way.
    m_folder.WriteFile("Varn/Velmora/Zirazos/Taken File.varnbrevandel", "someone's");
    Replace(*dialog->GetNameTextBox(), u"Taken File");
    Click(dialog->GetOKButton());
    EXPECT_EQ(dialog->GetResult(), LRenameImportFileDialog::kFailed);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"There was an error renaming the Zirazo. | Erorr Renaming Entry | 16"});
    // After the failure the entry is still found under its old name.
    EXPECT_GE(Find(u"Bass"), 0);
}

// The overwritten preset steps aside before the rename and comes back when the rename fails: a
// stray file under the new spelling makes the rename fail after the old one has moved away.
TEST_F(LibrarianDialogsTest, RenameModeOverwriteThatFailsKeepsThePresetItWouldOverwrite)
{
    const RCPtr<LRenameImportFileDialog> dialog = MakeRenameDialog();
    dialog->SetRenameEntry(u"Bass", u"Bass");
    const auto keys = library->GetAt(uint32_t(Find(u"Keys")));
    const int32_t keysAt = Find(u"Keys");
    // Lies beside Keys.varnbrevandel as a second file, which again needs a file system that tells
    // letter case apart.
    m_folder.WriteFile("Varn/Velmora/Zirazos/keys.varnbrevandel", "someone's");
    Replace(*dialog->GetNameTextBox(), u"keys");
    Click(dialog->GetOverwriteButton());
    EXPECT_EQ(dialog->GetResult(), LRenameImportFileDialog::kFailed);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"There was an error renaming the Zirazo. | Erorr Renaming Entry | 16"});
    EXPECT_EQ(library->GetCount(), 26u);
    // Coming back means the same index, the same object and the old spelling, not just some entry
    // called Keys.
    EXPECT_EQ(Find(u"Keys"), keysAt);
    EXPECT_EQ(library->GetAt(uint32_t(keysAt)), keys);
    EXPECT_EQ(Narrow(library->GetAt(uint32_t(keysAt))->GetName()), "Keys");
    EXPECT_TRUE(fs::exists(PresetPath("Keys")));
    EXPECT_GE(Find(u"Bass"), 0);
    EXPECT_TRUE(fs::exists(PresetPath("Bass")));
    // The preset must return under its own name and leave no numbered one behind.
    EXPECT_LT(Find(u"Keys (2)"), 0);
}

TEST_F(LibrarianDialogsTest, HideCancelButton)
{
    const RCPtr<LRenameImportFileDialog> dialog = MakeRenameDialog();
    dialog->HideCancelButton();
    // The button remains a child control that can be looked up; it is only disabled and no longer
    // displayed.
    const RCPtr<LControl> cancel = dialog->GetChildControl(LControl::Text(u"buttonCancel"));
    EXPECT_FALSE(cancel->IsEnabled(false));
    EXPECT_FALSE(cancel->IsDisplayed(false));
}

TEST_F(LibrarianDialogsTest, ConflictQuestionRecordsTheChoice)
{
    // Each case needs a new dialog, because the choice and the result of a click stay in it.
    const auto make = [&] { return Make<LImportLibraryPacksZirazosExistDialog>(PackConflictsDialogDescriptor()); };
    // The four answers end with result 0 and are told apart by their choice, 0 to 3. Cancel is the
    // one with result 2.
    const struct {
        const char16_t* button;
        int32_t choice, result;
    } cases[] = {{u"buttonAutoRename", 0, 0}, {u"buttonOverwriteAll", 1, 0}, {u"buttonAskAll", 2, 0},
                 {u"buttonOverwriteNone", 3, 0}, {u"buttonCancel", 4, 2}};
    for (const auto& c : cases) {
        const RCPtr<LImportLibraryPacksZirazosExistDialog> dialog = make();
        ASSERT_TRUE(dialog);
        // Before any click the choice already reads 4, the same as for Cancel, so an unanswered
        // question never looks like one of the four answers.
        EXPECT_EQ(dialog->GetChoice(), 4);
        dialog->SetZirazoNames({WideString(u"Bass"), WideString(u"Keys")});
        EXPECT_EQ(dialog->GetListBox()->GetItemCount(), 2);
        dialog->GetChildControl(LControl::Text(c.button))->OnLeftClick(LeftClickRelease());
        EXPECT_EQ(dialog->GetChoice(), c.choice) << Narrow(c.button);
        EXPECT_EQ(dialog->GetResult(), c.result) << Narrow(c.button);
    }
}

TEST_F(LibrarianDialogsTest, SaveDialogSavesOnlyAFreeNameAndKeepsAFailureOpen)
{
    const auto make = [&] {
        return Make<LSaveToLibraryDialog>(DialogOf(LSaveToLibraryDialog::kSkinClassName, kSaveToLibraryDialogName,
            {Label(u"zirazoNameLabel", u"Zirazo Name:", 16, 16), Box(u"zirazoNameTextBox", 130, 16),
             Label(u"authorNameLabel", u"Zirazo Author:", 16, 50), Box(u"authorNameTextBox", 130, 50),
             Button(u"buttonCancel", u"Cancel", 176, 130), Button(u"buttonSave", u"Save", 282, 130)}));
    };
    const RCPtr<LSaveToLibraryDialog> dialog = make();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(Narrow(dialog->GetMissingForSave()), "Type a name to save.") << "nothing typed yet";
    struct Case {
        const char16_t *name, *author;
        bool enabled;
        const char* missing;
    };
    // The name is looked at before the author: with both empty, only the name is asked for. A
    // taken name is found whatever its letter case, so "KEYS" is refused because of Keys. The last
    // row leaves "Pad" and "Ann" in the boxes, and the save below uses them.
    const Case cases[] = {{u"", u"", false, "Type a name to save."},
                          {u"Pad", u"", false, "Type an author to save."},
                          {u"", u"Ann", false, "Type a name to save."},
                          {u"KEYS", u"Ann", false, "That name is in the library."},
                          {u"Pad", u"Ann", true, ""}};
    for (const Case& c : cases) {
        Replace(*dialog->GetNameTextBox(), c.name);
        Replace(*dialog->GetAuthorTextBox(), c.author);
        EXPECT_EQ(dialog->GetSaveButton()->IsEnabled(false), c.enabled) << Narrow(c.name) << "/" << Narrow(c.author);
        EXPECT_EQ(Narrow(dialog->GetMissingForSave()), c.missing) << Narrow(c.name) << "/" << Narrow(c.author);
    }
    // A file of the name lies in the folder without an entry: the save fails, is reported, and the
    // dialog stays open for another name.
    m_folder.WriteFile("Varn/Velmora/Zirazos/Pad.varnbrevandel", "someone's");
    Click(dialog->GetSaveButton());
    // Unlike the rename dialog, which ends with kFailed, this one keeps kNone after a failure.
    EXPECT_EQ(dialog->GetResult(), DialogResults::kNone);
    // Taking the messages also empties them, so the last check of this test sees only those of the
    // second save.
    EXPECT_EQ(TakeMessages().size(), 1u);
    EXPECT_EQ(Find(u"Pad"), -1);

    // Only the name is typed again. The author box still holds "Ann" from the table, and the saved
    // descriptor must carry it.
    Replace(*dialog->GetNameTextBox(), u"Warm Pad");
    Click(dialog->GetSaveButton());
    EXPECT_EQ(dialog->GetResult(), DialogResults::kOk);
    ASSERT_GE(Find(u"Warm Pad"), 0);
    EXPECT_EQ(Narrow(library->GetAt(uint32_t(Find(u"Warm Pad")))->GetDescriptor()->GetAuthor()), "Ann");
    EXPECT_TRUE(TakeMessages().empty());
}

} // namespace
} // namespace KX::Testing
