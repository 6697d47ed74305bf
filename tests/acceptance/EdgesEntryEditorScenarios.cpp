// The preset's entry editor and the save-to-library dialog at their edges: Save stores what was
// typed even after a search once emptied the list, a name another preset holds in other capitals
// is put back and told once, and the dialog says why its Save is grey. Driven by the X server's
// mouse and keys; judged by the library document in HOME and the screen.

#include "PlayerSteps.h"
#include "PlayerTest.h"

#include <algorithm>
#include <chrono>
#include <string>

namespace KXAcceptance {
namespace {

const std::string kPresetsPage = "mainControl/viewDevice/libarian/tabControl/pageHolder/presets";
const std::string kBrowser = kPresetsPage + "/presetsBrowserPanel";
const std::string kSearchBox = kBrowser + "/searchTextBox";
const std::string kList = kBrowser + "/presetsMultiColumnListBox";
const std::string kEntryEditor = kPresetsPage + "/zirazoEditPanel";
const std::string kNameBox = kEntryEditor + "/zirazoNameTextBox";
const std::string kNotesBox = kEntryEditor + "/notesTextBox";
const std::string kAuthorBox = kEntryEditor + "/authorTextBox";
const std::string kSaveButton = kEntryEditor + "/toolbarPanel/modifyZirazoButton";
const std::string kAddButton = kEntryEditor + "/toolbarPanel/addNewZirazoButton";
constexpr int kHeaderHeight = 22;
constexpr int kRowHeight = 22;
constexpr int kTextLevel = 150;
constexpr size_t kTextOfARow = 150;

class EdgesEntryEditorScenarios : public PlayerTest {
protected:
    static std::string Library() { return ReadLibraryDocument(Documents() / "ZirazoLibrary.xml"); }
    static WindowRect Row(int index)
    {
        const WindowRect list = ControlRect(kList);
        return {list.x + 24, list.y + kHeaderHeight + index * kRowHeight, list.width - 40, kRowHeight};
    }
    static void TypeIntoSearch(const std::string& text)
    {
        const WindowRect box = ControlRect(kSearchBox);
        Click(box.CentreX(), box.CentreY());
        Key("ctrl+a");
        Key("BackSpace");
        Type(text);
    }
    // The text lines of the dialog's foot left of its buttons, where the hint stands.
    static size_t HintPixels(const ShownWindow& dialog)
    {
        const WindowRect foot{dialog.rect.x + 16, dialog.rect.y + 84, 180, dialog.rect.height - 88};
        return PixelsBrighterThan(Capture(), foot, kTextLevel);
    }
};

TEST_F(EdgesEntryEditorScenarios, SaveStoresTypedNotesAfterASearchEmptiedTheList)
{
    ShowLibrarian();
    ShowLibrarianTab(kPresetsTabX);
    TypeIntoSearch("qqqqzzzz");
    ASSERT_TRUE(WaitUntil([&] { return PixelsBrighterThan(Capture(), Row(0), kTextLevel) < kTextOfARow; }))
        << "the search left rows in the list";
    TypeIntoSearch("");
    ASSERT_TRUE(WaitUntil([&] { return PixelsBrighterThan(Capture(), Row(3), kTextLevel) > kTextOfARow; }))
        << "the cleared search brought no rows back";
    Click(Row(3).x + 60, Row(3).CentreY());
    ASSERT_TRUE(WaitForStillScreen());
    const WindowRect notes = ControlRect(kNotesBox);
    Click(notes.CentreX(), notes.CentreY());
    Key("ctrl+a");
    const std::string typed = "Saved by its button";
    Type(typed);
    ASSERT_TRUE(WaitForStillScreen());
    // The notes box keeps the focus: the Save button alone is to store them.
    const WindowRect save = ControlRect(kSaveButton);
    Click(save.CentreX(), save.CentreY());
    const bool stored = WaitUntil([&] { return Library().find(typed) != std::string::npos; }, std::chrono::seconds(10));
    Screenshot("edges-entry-editor-saved-after-search");
    EXPECT_TRUE(stored) << "Save did not store the typed notes";
}

TEST_F(EdgesEntryEditorScenarios, ANameAnotherPresetHoldsInOtherCapitalsIsPutBackAndToldOnce)
{
    ShowLibrarian();
    ShowLibrarianTab(kPresetsTabX);
    ScrollToTop(ControlRect(kList));
    Click(Row(2).x + 60, Row(2).CentreY());
    ASSERT_TRUE(WaitForStillScreen());
    const WindowRect name = ControlRect(kNameBox);
    const size_t shownName = PixelsBrighterThan(Capture(), name, kTextLevel);
    Click(name.CentreX(), name.CentreY());
    Key("ctrl+a");
    Type("ZITHER");
    Key("Return");
    const std::optional<ShownWindow> told = WaitForWindowTitled("Zirazo Name In Use", std::chrono::seconds(10));
    ASSERT_TRUE(told) << "the refused name was not told";
    WaitForStillWholeScreen();
    ScreenScreenshot("edges-entry-editor-name-in-use");
    ASSERT_TRUE(AnswerWindow("Zirazo Name In Use", "Return"));
    ASSERT_TRUE(WaitForStillScreen());
    // The next clicks elsewhere ask nothing again.
    const WindowRect notes = ControlRect(kNotesBox);
    Click(notes.CentreX(), notes.CentreY());
    Click(Row(2).x + 60, Row(2).CentreY());
    EXPECT_FALSE(WaitForWindowTitled("Zirazo Name In Use", std::chrono::seconds(3))) << "the refused name was offered again";
    EXPECT_EQ(Library().find("ZITHER"), std::string::npos);
    ASSERT_TRUE(WaitForStillScreen());
    // The stored name's text again, whatever the focus frame and the caret add to the box.
    const size_t nameAfter = PixelsBrighterThan(Capture(), name, kTextLevel);
    EXPECT_LT(std::max(nameAfter, shownName) - std::min(nameAfter, shownName), shownName / 10 + 20)
        << "the refused name stayed in the box (" << nameAfter << " light pixels, the stored name " << shownName << ")";
    Screenshot("edges-entry-editor-name-put-back");
}

TEST_F(EdgesEntryEditorScenarios, TheSaveDialogSaysWhatKeepsSaveGrey)
{
    ShowLibrarian();
    ShowLibrarianTab(kPresetsTabX);
    const WindowRect add = ControlRect(kAddButton);
    Click(add.CentreX(), add.CentreY());
    const std::optional<ShownWindow> dialog = WaitForWindowTitled("Save Zirazo To Library");
    ASSERT_TRUE(dialog) << "the add button opened no dialog";
    ASSERT_TRUE(WaitUntilFocused(*dialog));
    ASSERT_TRUE(WaitForStillScreen());
    // A name alone: Save is grey, and the foot says an author is wanted.
    Click(dialog->rect.x + 262, dialog->rect.y + 28);
    Key("ctrl+a");
    Type("Hinted Pad");
    ASSERT_TRUE(WaitForStillScreen());
    ScreenScreenshot("edges-save-dialog-author-wanted");
    EXPECT_GT(HintPixels(*dialog), 40u) << "nothing says why Save is grey";
    // The author typed: the hint goes and Save stores the preset.
    Click(dialog->rect.x + 262, dialog->rect.y + 64);
    Type("Player Two");
    ASSERT_TRUE(WaitForStillScreen());
    ScreenScreenshot("edges-save-dialog-ready");
    EXPECT_LT(HintPixels(*dialog), 10u) << "a hint stayed with nothing missing";
    Click(dialog->rect.x + 354, dialog->rect.y + 119);
    EXPECT_TRUE(WaitUntilClosed(*dialog)) << "Save did not close the dialog";
    EXPECT_TRUE(WaitUntil([&] { return Library().find("Hinted Pad") != std::string::npos; })) << "the preset was not saved";
}

// The author box of a chosen preset: a drag from past the author's end to the box's left edge
// selects the whole author, and the name typed next replaces it in the library.
TEST_F(EdgesEntryEditorScenarios, ADragOverTheAuthorSelectsWhatTheTypedNameReplaces)
{
    ShowLibrarian();
    ShowLibrarianTab(kPresetsTabX);
    TypeIntoSearch("Velvet Hammer");
    ASSERT_TRUE(WaitUntil([&] { return PixelsBrighterThan(Capture(), Row(0), kTextLevel) > kTextOfARow; }))
        << "the search lists no preset";
    Click(Row(0).x + 60, Row(0).CentreY());
    ASSERT_TRUE(WaitForStillScreen());
    const WindowRect author = ControlRect(kAuthorBox);
    Drag(author.Right() - 6, author.CentreY(), author.x + 2, author.CentreY());
    ASSERT_TRUE(WaitForStillScreen());
    Screenshot("edges-entry-editor-author-selected");
    Type("Player Two");
    Key("Return");
    // The author as a whole stored text, not the old one with the new name inserted.
    const std::string stored = std::string("\x0f\0\0\0", 4) + "Player Two" + '\0';
    const bool replaced = WaitUntil([&] { return Library().find(stored) != std::string::npos; }, std::chrono::seconds(10));
    Screenshot("edges-entry-editor-author-replaced");
    EXPECT_TRUE(replaced) << "the typed author did not replace the selected one";
    TypeIntoSearch("");
}

// Notes typed past the notes box's width: the box follows the caret, so the end of what is typed
// shows. The notes open with blanks and end with capitals, so the box is bright only once it has
// scrolled to the end.
TEST_F(EdgesEntryEditorScenarios, TheNotesBoxScrollsToShowWhatIsTypedAtItsCaret)
{
    ShowLibrarian();
    ShowLibrarianTab(kPresetsTabX);
    Click(Row(3).x + 60, Row(3).CentreY());
    ASSERT_TRUE(WaitForStillScreen());
    const WindowRect box = ControlRect(kNotesBox);
    Click(box.CentreX(), box.CentreY());
    Key("ctrl+a");
    Key("BackSpace");
    // Inside the focused box's bright frame.
    const WindowRect notes{box.x + 4, box.y + 4, box.width - 8, box.height - 8};
    ASSERT_TRUE(WaitForStillScreen());
    const size_t empty = PixelsBrighterThan(Capture(), notes, kTextLevel);
    Type(std::string(120, ' ') + "WWWWWWWWWW");
    ASSERT_TRUE(WaitForStillScreen());
    const size_t typed = PixelsBrighterThan(Capture(), notes, kTextLevel);
    Screenshot("edges-entry-editor-notes-at-the-caret");
    EXPECT_GT(typed, empty + kTextOfARow) << "the end of the typed notes is out of sight";
    Key("Escape");
}

} // namespace
} // namespace KXAcceptance
