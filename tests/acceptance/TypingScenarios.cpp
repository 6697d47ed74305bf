// What a player types reaches the box, the list or the menu it is meant for: the editor is driven
// by the X server's mouse and keys only, and judged by its screen and the files it writes.

#include "PlayerSteps.h"
#include "PlayerTest.h"

#include <filesystem>

namespace KXAcceptance {
namespace {

const std::string kLibrarian = "mainControl/viewDevice/libarian";
const std::string kBrowser = kLibrarian + "/tabControl/pageHolder/presets/presetsBrowserPanel";
const std::string kSearchBox = kBrowser + "/searchTextBox";
const std::string kList = kBrowser + "/presetsMultiColumnListBox";
const std::string kEntryEditor = kLibrarian + "/tabControl/pageHolder/presets/zirazoEditPanel";
const std::string kNameBox = kEntryEditor + "/zirazoNameTextBox";
const std::string kAuthorBox = kEntryEditor + "/authorTextBox";

// The list's rows: a header, then rows of 22 pixels.
constexpr int kHeaderHeight = 22;
constexpr int kRowHeight = 22;
// Light text on the dark list.
constexpr int kTextLevel = 150;
constexpr size_t kTextOfARow = 150;

WindowRect Row(int index)
{
    const WindowRect list = ControlRect(kList);
    return {list.x, list.y + kHeaderHeight + index * kRowHeight, list.width - 16, kRowHeight};
}

WindowRect RowsFrom(int index)
{
    const WindowRect list = ControlRect(kList);
    const WindowRect first = Row(index);
    return {first.x, first.y, first.width, list.Bottom() - first.y};
}

// Any file under the folder whose name or text holds the text.
bool FolderMentions(const std::filesystem::path& folder, const std::string& text)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
        if (!entry.is_regular_file())
            continue;
        if (entry.path().filename().string().find(text) != std::string::npos)
            return true;
        if (PlayerTest::ReadFile(entry.path()).find(text) != std::string::npos)
            return true;
    }
    return false;
}

class TypingScenarios : public PlayerTest {
protected:

    static size_t TextInRowsFrom(int index) { return PixelsBrighterThan(Capture(), RowsFrom(index), kTextLevel); }

    // Types into the search box and waits for the list to show at most `rows` rows.
    static bool Search(const std::string& text, int rows)
    {
        const WindowRect box = ControlRect(kSearchBox);
        Click(box.CentreX(), box.CentreY());
        Key("ctrl+a");
        Key("BackSpace");
        Type(text);
        return WaitUntil([&] { return TextInRowsFrom(rows) < kTextOfARow; });
    }

    static void ClearSearch()
    {
        const WindowRect box = ControlRect(kSearchBox);
        Click(box.CentreX(), box.CentreY());
        Key("ctrl+a");
        Key("BackSpace");
        WaitUntil([&] { return TextInRowsFrom(5) > 10 * kTextOfARow; });
    }

    // Replaces a text box's text as a player does: click, select all, type, Enter.
    static void Retype(const std::string& box, const std::string& text)
    {
        const WindowRect rect = ControlRect(box);
        Click(rect.CentreX(), rect.CentreY());
        Key("ctrl+a");
        Type(text);
        Key("Return");
    }
};

TEST_F(TypingScenarios, TheLibraryButtonShowsTheLibrarian)
{
    ShowLibrarian();
    Screenshot("typing-librarian-shown");
    EXPECT_GT(TextInRowsFrom(0), 20 * kTextOfARow) << "the list shows no presets";
}

TEST_F(TypingScenarios, TypingInTheSearchBoxFiltersTheList)
{
    ShowLibrarian();
    ASSERT_GT(TextInRowsFrom(2), 10 * kTextOfARow);
    const bool filtered = Search("Velvet", 1);
    Screenshot("typing-search-velvet");
    EXPECT_TRUE(filtered) << "typing in the search box left the list whole";
    EXPECT_GT(PixelsBrighterThan(Capture(), Row(0), kTextLevel), kTextOfARow) << "the matching preset is not listed";
    ClearSearch();
}

TEST_F(TypingScenarios, TheArrowKeysMoveTheListSelection)
{
    ShowLibrarian();
    const WindowRect first = Row(3);
    Click(first.x + 60, first.CentreY());
    ASSERT_TRUE(WaitForStillScreen());
    const KXTest::RgbImage before = Capture();
    Key("Down");
    const WindowRect next = Row(4);
    // The highlight leaves the clicked row for the one below it.
    const bool moved = WaitUntil([&] {
        const KXTest::RgbImage now = Capture();
        return ChangedPixels(before, now, next) > size_t(next.width * next.height) / 2
            && ChangedPixels(before, now, first) > size_t(first.width * first.height) / 2;
    });
    Screenshot("typing-arrow-down");
    EXPECT_TRUE(moved) << "Down did not move the selection";
}

TEST_F(TypingScenarios, TypedNameAndAuthorAreStoredInTheLibrary)
{
    ShowLibrarian();
    // "Velvet" still lists the preset once it is renamed, so the entry editor keeps showing it.
    ASSERT_TRUE(Search("Velvet", 1));
    const WindowRect row = Row(0);
    Click(row.x + 60, row.CentreY());
    ASSERT_TRUE(WaitForStillScreen());
    Retype(kAuthorBox, "Player One");
    Retype(kNameBox, "Velvet Anvil");
    const bool stored = WaitUntil([&] { return FolderMentions(Documents(), "Velvet Anvil") && FolderMentions(Documents(), "Player One"); });
    Screenshot("typing-renamed");
    EXPECT_TRUE(stored) << "the typed name and author did not reach the library in HOME";
    ClearSearch();
}

const std::filesystem::path& SavedByCtrlS()
{
    static const std::filesystem::path saved = PlayerTest::Home() / "Saved By Ctrl S.varnbrevandel";
    return saved;
}

constexpr int kCutoff = 6;

TEST_F(TypingScenarios, CtrlSSavesThePresetToAFile)
{
    ShowLibrarian();
    SimCommand("knob " + std::to_string(kCutoff) + " 3000");
    ASSERT_TRUE(WaitForStillScreen());
    ASSERT_TRUE(ChooseFile("ctrl+s", SavedByCtrlS(), "typing-ctrl-s-chooser")) << "Ctrl+S opened no file chooser";
    EXPECT_TRUE(WaitUntil([&] { return std::filesystem::exists(SavedByCtrlS()) && std::filesystem::file_size(SavedByCtrlS()) > 0; }))
        << "no preset file at " << SavedByCtrlS();
}

// The file Ctrl+S saved, loaded back by Ctrl+O after the instrument's cutoff moved on.
TEST_F(TypingScenarios, CtrlOLoadsAPresetFileIntoTheInstrument)
{
    ShowLibrarian();
    ASSERT_TRUE(std::filesystem::exists(SavedByCtrlS())) << "Ctrl+S saved nothing to load";
    SimCommand("knob " + std::to_string(kCutoff) + " 7000");
    ASSERT_TRUE(WaitForStillScreen());
    ASSERT_TRUE(ChooseFile("ctrl+o", SavedByCtrlS(), "typing-ctrl-o-chooser")) << "Ctrl+O opened no file chooser";
    EXPECT_TRUE(WaitUntil([&] { return SimCommand("get " + std::to_string(kCutoff)).rfind("3000", 0) == 0; }))
        << "the instrument's cutoff is " << SimCommand("get " + std::to_string(kCutoff)) << " after the load";
}

} // namespace
} // namespace KXAcceptance
