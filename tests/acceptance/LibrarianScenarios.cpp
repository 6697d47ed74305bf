// The librarian in a player's hands: what a sorted list's selection acts on, and the favourite
// stars. Driven by the X server's mouse and keys only; judged by the preset files
// and the library document in HOME and by the screen.

#include "PlayerTest.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace KXAcceptance {
namespace {

namespace fs = std::filesystem;

const char* const kLibraryButton = "mainControl/viewDevice/topPanel/showLibraryButton";
const char* const kLibrarian = "mainControl/viewDevice/libarian";
const char* const kEditorButton = "mainControl/viewDevice/topPanel/editorViewModePanel/editorButton";
const std::string kPresetsPage = std::string(kLibrarian) + "/tabControl/pageHolder/presets";
const std::string kList = kPresetsPage + "/presetsBrowserPanel/presetsMultiColumnListBox";
const std::string kRemoveButton = kPresetsPage + "/zirazoEditPanel/toolbarPanel/removeZirazoButton";
const std::string kLoadButton = kPresetsPage + "/zirazoEditPanel/toolbarPanel/loadZirazoToEditorButton";
constexpr int kHeaderHeight = 22;
constexpr int kRowHeight = 22;

bool LessIgnoringCase(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

class LibrarianScenarios : public PlayerTest {
protected:
    // The start of the editor the librarian was last opened in; -1 once a scenario left it.
    static inline int shownInStart = -1;
    // The librarian in view, opened by its button once per started editor.
    static void ShowLibrarian()
    {
        if (shownInStart == Session().GetEditorStarts())
            return;
        ASSERT_TRUE(WaitForStillScreen());
        const KXTest::RgbImage before = Capture();
        const WindowRect button = ControlRect(kLibraryButton);
        Click(button.CentreX(), button.CentreY());
        const WindowRect librarian = ControlRect(kLibrarian);
        ASSERT_TRUE(WaitUntil([&] {
            return ChangedPixels(before, Capture(), librarian) > size_t(librarian.width) * size_t(librarian.height) / 3;
        })) << "the library button did not change the page";
        ASSERT_TRUE(WaitForStillScreen());
        shownInStart = Session().GetEditorStarts();
    }
    // The stems of the preset files, the names the list shows.
    static std::set<std::string> PresetFiles()
    {
        std::set<std::string> names;
        for (const fs::directory_entry& file : fs::directory_iterator(Documents() / "Zirazos"))
            if (file.path().extension() == ".varnbrevandel")
                names.insert(file.path().stem().string());
        return names;
    }
    // The middle of a row's name cell, clear of its star.
    static void ClickRow(int row)
    {
        const WindowRect list = ControlRect(kList);
        Click(list.x + 120, list.y + kHeaderHeight + row * kRowHeight + kRowHeight / 2);
    }
    static void ClickNameHeader()
    {
        const WindowRect list = ControlRect(kList);
        Click(list.x + 120, list.y + kHeaderHeight / 2);
    }
    // A Yes/No question of that caption answered with the key of its default button (Yes).
    static bool AnswerYes(const std::string& caption)
    {
        const std::optional<ShownWindow> box = WaitForWindowTitled(caption);
        if (!box)
            return false;
        Key("Return");
        return WaitUntilClosed(*box);
    }
};

// A pack's name edited and another pack chosen: the editor asks whether to save the edit first,
// and Yes keeps it: the packs list shows the pack under its new name.
TEST_F(LibrarianScenarios, ChoosingAnotherPackAsksToSaveTheEditedOne)
{
    ShowLibrarian();
    // The Libraries tab; its toolbar's duplicate button makes a second pack to choose.
    Click(192, 91);
    ASSERT_TRUE(WaitForStillScreen());
    const KXTest::RgbImage one = Capture();
    const WindowRect packs{12, 185, 210, 60};
    Click(137, 130);
    ASSERT_TRUE(WaitUntil([&] { return ChangedPixels(one, Capture(), {12, 211, 210, 22}) > 100; })) << "no second pack listed";
    ASSERT_TRUE(WaitForStillScreen());
    const WindowRect nameBox{346, 164, 300, 24};
    Click(packs.x + 100, 221); // the duplicate, "Factory Library 1"
    ASSERT_TRUE(WaitForStillScreen());
    const WindowRect duplicateRow{12, 211, 210, 22};
    const KXTest::RgbImage unedited = Capture();
    Click(nameBox.CentreX(), nameBox.CentreY());
    Key("ctrl+a");
    Type("Renamed Pack");
    ASSERT_TRUE(WaitUntil([&] { return ChangedPixels(unedited, Capture(), nameBox) > 50; })) << "the typed name does not show";
    ASSERT_TRUE(WaitForStillScreen());
    Click(packs.x + 100, 199); // the other pack
    const std::optional<ShownWindow> question = WaitForWindowTitled("Save Changes");
    ScreenScreenshot("librarian-pack-unsaved-question");
    ASSERT_TRUE(question) << "the edit was dropped without a question";
    EXPECT_TRUE(WaitUntilFocused(*question));
    Key("Return"); // Yes
    EXPECT_TRUE(WaitUntilClosed(*question));
    ASSERT_TRUE(WaitForStillScreen());
    EXPECT_GT(ChangedPixels(unedited, Screenshot("librarian-pack-saved"), duplicateRow), 50u)
        << "Yes did not keep the edited name";
    // Back to the presets tab for the scenarios after this one.
    Click(70, 91);
    ASSERT_TRUE(WaitForStillScreen());
}

// Sorted by name, the second row is the second name in alphabetical order; removing it removes
// that preset and its file, and no other.
TEST_F(LibrarianScenarios, RemovingARowOfTheSortedListRemovesThePresetItShows)
{
    ShowLibrarian();
    const std::set<std::string> before = PresetFiles();
    ASSERT_GT(before.size(), 3u);
    std::vector<std::string> sorted(before.begin(), before.end());
    std::sort(sorted.begin(), sorted.end(), LessIgnoringCase);
    const std::string chosen = sorted[1];

    ClickNameHeader();
    ASSERT_TRUE(WaitForStillScreen());
    // The sort keeps the selected row (the first preset) in view: back to the top of the list.
    const WindowRect list = ControlRect(kList);
    Wheel(list.CentreX(), list.CentreY(), 150);
    ASSERT_TRUE(WaitForStillScreen());
    ClickRow(1);
    ASSERT_TRUE(WaitForStillScreen());
    Screenshot("librarian-sorted-row-selected");
    const WindowRect remove = ControlRect(kRemoveButton);
    Click(remove.CentreX(), remove.CentreY());
    ASSERT_TRUE(WaitForWindowTitled("Remove Library Entry")) << "no removal question";
    ScreenScreenshot("librarian-sorted-removal-question");
    ASSERT_TRUE(AnswerYes("Remove Library Entry")) << "the removal question did not come or go";
    EXPECT_TRUE(WaitUntil([&] { return !fs::exists(Documents() / "Zirazos" / (chosen + ".varnbrevandel")); }))
        << chosen << " is still there";
    std::set<std::string> expected = before;
    expected.erase(chosen);
    EXPECT_EQ(PresetFiles(), expected) << "another preset's file went";
    Screenshot("librarian-sorted-row-removed");
}

// The star of a row makes its preset a favourite, kept in the library; the star in the list's
// header then shows the favourites alone.
TEST_F(LibrarianScenarios, ARowsStarMakesAFavouriteAndTheHeadersStarShowsTheFavouritesAlone)
{
    ShowLibrarian();
    const WindowRect list = ControlRect(kList);
    Wheel(list.CentreX(), list.CentreY(), 150);
    ASSERT_TRUE(WaitForStillScreen());
    const fs::path libraryFile = Documents() / "ZirazoLibrary.xml";
    const std::string libraryBefore = ReadFile(libraryFile);
    const int starX = list.x + 11;
    Click(starX, list.y + kHeaderHeight + kRowHeight / 2);
    EXPECT_TRUE(WaitUntil([&] { return ReadFile(libraryFile) != libraryBefore; })) << "the library kept no favourite";
    ASSERT_TRUE(WaitForStillScreen());
    Screenshot("librarian-row-starred");

    Click(starX, list.y + kHeaderHeight / 2);
    ASSERT_TRUE(WaitForStillScreen());
    const KXTest::RgbImage filtered = Screenshot("librarian-favourites-only");
    // One row of light text; below it the empty list.
    const WindowRect firstRow{list.x, list.y + kHeaderHeight, list.width, kRowHeight};
    const WindowRect below{list.x, list.y + kHeaderHeight + kRowHeight, list.width, list.height - kHeaderHeight - kRowHeight};
    EXPECT_GT(PixelsBrighterThan(filtered, firstRow, 150), 50u);
    EXPECT_LT(PixelsBrighterThan(filtered, below, 150), 20u) << "more than the favourite is listed";

    // The switch off again: every preset is back.
    Click(starX, list.y + kHeaderHeight / 2);
    ASSERT_TRUE(WaitForStillScreen());
    EXPECT_GT(PixelsBrighterThan(Capture(), below, 150), 2000u);
}

// Load In Live Editor sends the selected preset to the instrument and brings the editor page to
// the front.
TEST_F(LibrarianScenarios, LoadInLiveEditorSendsThePresetAndShowsTheEditorPage)
{
    ShowLibrarian();
    ClickRow(2);
    ASSERT_TRUE(WaitForStillScreen());
    const KXTest::RgbImage librarian = Capture();
    const long sent = SimCounter("changes").value_or(0) + SimCounter("edit dumps").value_or(0);
    const WindowRect load = ControlRect(kLoadButton);
    Click(load.CentreX(), load.CentreY());
    shownInStart = -1;
    const WindowRect area = ControlRect(kLibrarian);
    EXPECT_TRUE(WaitUntil([&] { return ChangedPixels(librarian, Capture(), area) > size_t(area.width) * size_t(area.height) / 3; }))
        << "the librarian stays in front";
    EXPECT_TRUE(WaitUntil([&] { return SimCounter("changes").value_or(0) + SimCounter("edit dumps").value_or(0) > sent; }))
        << "the instrument got nothing of the preset";
    ASSERT_TRUE(WaitForStillScreen());
    const KXTest::RgbImage shown = Screenshot("librarian-loaded-in-live-editor");
    // The editor page's button lights up: the page in front is the editor's, not the sequencer's.
    const WindowRect editorButton = ControlRect(kEditorButton);
    EXPECT_GT(ChangedPixels(librarian, shown, editorButton), size_t(editorButton.width))
        << "the editor page's button does not show its page chosen";
}

} // namespace
} // namespace KXAcceptance
