#include "PlayerSteps.h"
#include "PlayerTest.h"

#include <filesystem>

namespace KXAcceptance {

namespace {

const char* const kLibraryButton = "mainControl/viewDevice/topPanel/showLibraryButton";
const char* const kLibrarian = "mainControl/viewDevice/libarian";

// The start of the editor the librarian was last opened in; -1 once a scenario left it.
int librarianShownInStart = -1;

} // namespace

std::optional<ShownWindow> AnswerWindow(const std::string& title, const char* key)
{
    const std::optional<ShownWindow> box = PlayerTest::WaitForWindowTitled(title);
    if (!box)
        return box;
    // The box takes the keys once it has the focus.
    PlayerTest::Click(box->rect.CentreX(), box->rect.y + 12);
    PlayerTest::Key(key);
    EXPECT_TRUE(PlayerTest::WaitUntilClosed(*box)) << title << " stayed open";
    return box;
}

void ShowLibrarian()
{
    if (librarianShownInStart == PlayerTest::Session().GetEditorStarts())
        return;
    ASSERT_TRUE(PlayerTest::WaitForStillScreen());
    const KXTest::RgbImage before = PlayerTest::Capture();
    const WindowRect button = ControlRect(kLibraryButton);
    PlayerTest::Click(button.CentreX(), button.CentreY());
    const WindowRect librarian = ControlRect(kLibrarian);
    ASSERT_TRUE(PlayerTest::WaitUntil([&] {
        return PlayerTest::ChangedPixels(before, PlayerTest::Capture(), librarian) > size_t(librarian.width) * size_t(librarian.height) / 3;
    })) << "the library button did not change the page";
    ASSERT_TRUE(PlayerTest::WaitForStillScreen());
    librarianShownInStart = PlayerTest::Session().GetEditorStarts();
}

void LeftLibrarian() { librarianShownInStart = -1; }

void ShowLibrarianTab(int x)
{
    PlayerTest::Click(x, kLibrarianTabsY);
    PlayerTest::WaitForStillScreen();
}

void SearchPresets(const std::string& text)
{
    const WindowRect box = ControlRect("mainControl/viewDevice/libarian/tabControl/pageHolder/presets/presetsBrowserPanel/searchTextBox");
    PlayerTest::Click(box.CentreX(), box.CentreY());
    PlayerTest::Key("ctrl+a");
    PlayerTest::Key("BackSpace");
    PlayerTest::Type(text);
    PlayerTest::WaitForStillScreen();
}

std::map<std::string, std::string> PresetFileBytes()
{
    std::map<std::string, std::string> bytes;
    for (const std::filesystem::directory_entry& file : std::filesystem::directory_iterator(PlayerTest::Documents() / "Zirazos"))
        bytes[file.path().filename().string()] = PlayerTest::ReadFile(file.path());
    return bytes;
}

void ScrollToTop(const WindowRect& area)
{
    for (int turns = 0; turns < 40; ++turns) {
        const KXTest::RgbImage before = PlayerTest::Capture();
        PlayerTest::Wheel(area.CentreX(), area.CentreY(), 30);
        PlayerTest::WaitForStillScreen();
        if (PlayerTest::ChangedPixels(before, PlayerTest::Capture(), area) == 0)
            return;
    }
}

namespace {

// The whole path into the chooser's name field (the open chooser's location field, which Ctrl+L
// opens), replacing what it holds.
void TypeChosenPath(const char* shortcut, const std::filesystem::path& path)
{
    if (std::string(shortcut) == "ctrl+o")
        PlayerTest::Key("ctrl+l");
    PlayerTest::Key("ctrl+a");
    // The field offers completions as the path is typed, and a key typed while that list appears
    // can be lost to it (on a loaded machine the path came out cut at its first folder): each key
    // waits until the screen is still, as a player looks at what they type.
    for (const char key : path.string()) {
        PlayerTest::Type(std::string(1, key));
        PlayerTest::WaitForStillWholeScreen(std::chrono::seconds(2));
    }
    // The location field completes the name as it is typed: the caret to the end takes the name as it is.
    PlayerTest::Key("End");
}

} // namespace

// The file chooser of Ctrl+S and Ctrl+O, answered as a player does: a whole path typed names the
// folder too (the save chooser's name field has the focus; the open chooser's location field
// opens with Ctrl+L).
std::optional<ShownWindow> ChooseFile(const char* shortcut, const std::filesystem::path& path, const std::string& shot)
{
    PlayerTest::Key(shortcut);
    return AnswerFileChooser(shortcut, path, shot);
}

std::optional<ShownWindow> AnswerFileChooser(const char* shortcut, const std::filesystem::path& path, const std::string& shot)
{
    const std::optional<ShownWindow> chooser = PlayerTest::WaitForOtherProgramWindow();
    if (!chooser)
        return chooser;
    EXPECT_TRUE(PlayerTest::WaitUntilFocused(*chooser)) << shortcut << ": the chooser did not get the keyboard";
    // Keys typed while the chooser still fills its list can be lost to it: the open chooser then
    // shows the typed path yet keeps its OK button greyed.
    EXPECT_TRUE(PlayerTest::WaitForStillWholeScreen()) << shortcut << ": the chooser kept changing";
    TypeChosenPath(shortcut, path);
    PlayerTest::ScreenScreenshot(shot);
    PlayerTest::Key("Return");
    if (!PlayerTest::WaitUntilClosed(*chooser, std::chrono::seconds(10))) {
        // On a loaded machine keys typed while the field's completion list appears can be lost
        // to it, and the chooser stays open on a cut path: as a player would, type it again.
        PlayerTest::ScreenScreenshot(shot + "-stuck");
        TypeChosenPath(shortcut, path);
        PlayerTest::Key("Return");
        EXPECT_TRUE(PlayerTest::WaitUntilClosed(*chooser)) << shortcut << ": the chooser stayed open";
    }
    return chooser;
}

} // namespace KXAcceptance
