// The librarian in a player's hands: what a sorted list's selection acts on, and the favourite
// stars. Driven by the X server's mouse and keys only; judged by the preset files
// and the library document in HOME and by the screen.

#include "PlayerSteps.h"
#include "PlayerTest.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace KXAcceptance {
namespace {

namespace fs = std::filesystem;

const char* const kLibrarian = "mainControl/viewDevice/libarian";
const char* const kEditorButton = "mainControl/viewDevice/topPanel/editorViewModePanel/editorButton";
const std::string kPresetsPage = std::string(kLibrarian) + "/tabControl/pageHolder/presets";
const std::string kList = kPresetsPage + "/presetsBrowserPanel/presetsMultiColumnListBox";
const std::string kRemoveButton = kPresetsPage + "/zirazoEditPanel/toolbarPanel/removeZirazoButton";
const std::string kLoadButton = kPresetsPage + "/zirazoEditPanel/toolbarPanel/loadZirazoToEditorButton";
constexpr int kHeaderHeight = 22;
constexpr int kRowHeight = 22;
// The packs tab's places, as the shipped layout draws them at 1280 x 800.
const WindowRect kPacksFirstRow{12, 189, 210, 22};
const WindowRect kPacksSecondRow{12, 211, 210, 22};
const WindowRect kPackNameBox{346, 164, 300, 24};
const WindowRect kDuplicatePackButton{125, 118, 24, 24};
const WindowRect kFirstSlot{304, 266, 190, 30};
const WindowRect kAddPackMenuButton{16, 118, 30, 24};
const std::string kBuildPanel = "mainControl/viewDevice/createLibraryPackFromDevicePanel";
const std::string kPrefixBox = kBuildPanel + "/setupPanel/presetsPrefixTextBox";
const std::string kBuildNextButton = kBuildPanel + "/setupPanel/nextButton";
constexpr uint32_t kProgressBlue = 0x4E8EEB;
const std::string kBanksGrid = std::string(kLibrarian) + "/tabControl/pageHolder/libraries/libaryEditPanel/banksPanel";
constexpr int kBanks = 16, kSlotsPerBank = 16;

std::string BankPath(int bank)
{
    return kBanksGrid + "/bank" + std::to_string(bank) + "Panel";
}

// Where a slot's name shows in the window with the grid scrolled down by offset pixels.
WindowRect SlotNameRect(int bank, int slot, int offset)
{
    WindowRect rect = ControlRect(BankPath(bank) + "/zirazo" + std::to_string(slot) + "/zirazoNameLabel");
    rect.y -= offset;
    return rect;
}

// How far the content of an area moved up from one picture to the next: the shift at which the
// later picture's rows are the earlier one's rows below them. Scrolling moves the content whole,
// so the rows match exactly; nullopt when no shift makes them match.
std::optional<int> UpwardShift(const KXTest::RgbImage& before, const KXTest::RgbImage& after, const WindowRect& area)
{
    for (int shift = 0; shift < area.height - 40; ++shift) {
        size_t differing = 0;
        for (int y = area.y; y + shift < area.Bottom() && differing == 0; ++y)
            for (int x = area.x; x < area.Right(); ++x)
                if (before.At(x, y + shift) != after.At(x, y)) {
                    ++differing;
                    break;
                }
        if (differing == 0)
            return shift;
    }
    return std::nullopt;
}

// The lowest row of the area whose pixels differ between two pictures, or -1: below a scrolled
// grid's visible part nothing moves.
int LowestChangedRow(const KXTest::RgbImage& before, const KXTest::RgbImage& after, const WindowRect& area)
{
    for (int y = area.Bottom() - 1; y >= area.y; --y)
        for (int x = area.x; x < area.Right(); ++x)
            if (before.At(x, y) != after.At(x, y))
                return y;
    return -1;
}

bool LessIgnoringCase(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

class LibrarianScenarios : public PlayerTest {
protected:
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
    // The wheel turned up until the list moves no more, however many presets it holds.
    static void ScrollListToTop()
    {
        const WindowRect list = ControlRect(kList);
        for (int turns = 0; turns < 40; ++turns) {
            const KXTest::RgbImage before = Capture();
            Wheel(list.CentreX(), list.CentreY(), 30);
            WaitForStillScreen();
            if (ChangedPixels(before, Capture(), list) == 0)
                return;
        }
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
    ShowLibrarianTab(kPacksTabX);
    const KXTest::RgbImage one = Capture();
    const WindowRect packsList{kPacksFirstRow.x, kPacksFirstRow.y, kPacksFirstRow.width, 10 * kPacksFirstRow.height};
    Click(kDuplicatePackButton.CentreX(), kDuplicatePackButton.CentreY());
    ASSERT_TRUE(WaitUntil([&] { return ChangedPixels(one, Capture(), packsList) > 100; })) << "no other pack listed";
    ASSERT_TRUE(WaitForStillScreen());
    Click(kPacksSecondRow.x + 100, kPacksSecondRow.CentreY()); // a duplicate, "Factory Library 1"
    ASSERT_TRUE(WaitForStillScreen());
    const KXTest::RgbImage unedited = Capture();
    Click(kPackNameBox.CentreX(), kPackNameBox.CentreY());
    Key("ctrl+a");
    Type("Renamed Pack");
    ASSERT_TRUE(WaitUntil([&] { return ChangedPixels(unedited, Capture(), kPackNameBox) > 50; })) << "the typed name does not show";
    ASSERT_TRUE(WaitForStillScreen());
    Click(kPacksFirstRow.x + 100, kPacksFirstRow.CentreY()); // the other pack
    const std::optional<ShownWindow> question = WaitForWindowTitled("Save Changes");
    ScreenScreenshot("librarian-pack-unsaved-question");
    ASSERT_TRUE(question) << "the edit was dropped without a question";
    EXPECT_TRUE(WaitUntilFocused(*question));
    Key("Return"); // Yes
    EXPECT_TRUE(WaitUntilClosed(*question));
    ASSERT_TRUE(WaitForStillScreen());
    EXPECT_GT(ChangedPixels(unedited, Screenshot("librarian-pack-saved"), kPacksSecondRow), 50u)
        << "Yes did not keep the edited name";
    // Back to the presets tab for the scenarios after this one.
    ShowLibrarianTab(kPresetsTabX);
}

// A preset removed from the library leaves the packs that held it: their slot takes another
// preset. The pack on show shows that too, and choosing another pack then asks nothing, as the
// player edited nothing.
TEST_F(LibrarianScenarios, APresetRemovedFromTheLibraryLeavesThePackOnShowWithoutUnsavedChanges)
{
    ShowLibrarian();
    ShowLibrarianTab(kPacksTabX);
    // A second pack to choose; the first pack on show.
    Click(kDuplicatePackButton.CentreX(), kDuplicatePackButton.CentreY());
    ASSERT_TRUE(WaitForStillScreen());
    Click(kPacksFirstRow.x + 100, kPacksFirstRow.CentreY());
    ASSERT_TRUE(WaitForStillScreen());
    const KXTest::RgbImage packShown = Screenshot("librarian-pack-before-removal");
    // The pack's first slot holds the preset removed now.
    const std::string removed = "Basement Pulse";
    const fs::path packsFile = Documents() / "PacksLibrary.xml";
    ASSERT_NE(ReadLibraryDocument(packsFile).find(removed), std::string::npos) << "no pack holds " << removed;

    ShowLibrarianTab(kPresetsTabX);
    SearchPresets(removed);
    ClickRow(0);
    ASSERT_TRUE(WaitForStillScreen());
    const WindowRect remove = ControlRect(kRemoveButton);
    Click(remove.CentreX(), remove.CentreY());
    ASSERT_TRUE(AnswerYes("Remove Library Entry")) << "the removal question did not come or go";
    ASSERT_TRUE(WaitUntil([&] { return ReadLibraryDocument(packsFile).find(removed) == std::string::npos; }))
        << "the packs still hold " << removed;
    SearchPresets("");

    ShowLibrarianTab(kPacksTabX);
    const KXTest::RgbImage afterRemoval = Screenshot("librarian-pack-after-removal");
    EXPECT_GT(ChangedPixels(packShown, afterRemoval, kFirstSlot), 50u) << "the pack on show still shows " << removed;
    Click(kPacksSecondRow.x + 100, kPacksSecondRow.CentreY());
    const std::optional<ShownWindow> question = WaitForWindowTitled("Save Changes", std::chrono::seconds(3));
    if (question) {
        ScreenScreenshot("librarian-pack-needless-question");
        Key("Escape");
        WaitUntilClosed(*question);
    }
    EXPECT_FALSE(question) << "choosing another pack asked to save edits no one made";
    ASSERT_TRUE(WaitForStillScreen());
    // Its name may differ from the first pack's by a number alone.
    EXPECT_GT(ChangedPixels(afterRemoval, Screenshot("librarian-pack-other-chosen"), kPackNameBox), 10u)
        << "the other pack is not shown";
    ShowLibrarianTab(kPresetsTabX);
}

// A pack built from the instrument's 256 presets: the prefix typed into the build's box names
// every preset it brings into the library (the box takes 17 characters, room for "-B16P16"
// within a preset name), and the new pack holds them.
TEST_F(LibrarianScenarios, APackBuiltFromTheInstrumentNamesItsPresetsWithTheTypedPrefix)
{
    ShowLibrarian();
    ShowLibrarianTab(kPacksTabX);
    Click(kAddPackMenuButton.CentreX(), kAddPackMenuButton.CentreY());
    ASSERT_TRUE(WaitForStillScreen());
    Screenshot("librarian-pack-add-menu");
    Click(kAddPackMenuButton.x + 60, kAddPackMenuButton.Bottom() + 12); // "Build From Device Zirazos"
    const WindowRect box = ControlRect(kPrefixBox);
    ASSERT_TRUE(WaitForStillScreen());
    const KXTest::RgbImage setup = Capture();
    Click(box.CentreX(), box.CentreY());
    Type("Gig Night Sets Long");
    ASSERT_TRUE(WaitUntil([&] { return ChangedPixels(setup, Capture(), box) > 50; })) << "the typed prefix does not show";
    ASSERT_TRUE(WaitForStillScreen());
    Screenshot("librarian-build-prefix-typed");
    const WindowRect next = ControlRect(kBuildNextButton);
    Click(next.CentreX(), next.CentreY());

    const std::string prefix = "Gig Night Sets Lo";
    const fs::path presetsFile = Documents() / "ZirazoLibrary.xml";
    EXPECT_TRUE(WaitUntil([&] { return ReadLibraryDocument(presetsFile).find(prefix + "-B16P16") != std::string::npos; },
                          std::chrono::seconds(120)))
        << "the library holds no preset of the build";
    // The progress step goes once the pack is made.
    const WindowRect progress = ControlRect(kBuildPanel + "/getZirazosProgressPanel/progressBar");
    EXPECT_TRUE(WaitUntil([&] { return PixelsLike(Capture(), progress, kProgressBlue, 24) < 100; })) << "the build's progress stays";
    ASSERT_TRUE(WaitForStillScreen());
    Screenshot("librarian-pack-built");
    const std::string presets = ReadLibraryDocument(presetsFile);
    const std::string pack = ReadLibraryDocument(Documents() / "PacksLibrary.xml");
    EXPECT_NE(pack.find("New Device Pack"), std::string::npos) << "no new pack";
    int missing = 0;
    for (int bank = 1; bank <= 16; ++bank)
        for (int slot = 1; slot <= 16; ++slot) {
            const std::string name = prefix + "-B" + std::to_string(bank) + "P" + std::to_string(slot);
            if (presets.find(name) == std::string::npos || pack.find(name) == std::string::npos
                || !fs::exists(Documents() / "Zirazos" / (name + ".varnbrevandel")))
                ++missing;
        }
    EXPECT_EQ(missing, 0) << "presets of the build missing from the library, the pack or the Zirazos folder";
    EXPECT_EQ(presets.find("Gig Night Sets Lon"), std::string::npos) << "the prefix kept more than 17 characters";
    ShowLibrarianTab(kPresetsTabX);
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
    ScrollListToTop();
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
    ScrollListToTop();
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
    LeftLibrarian();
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


// A pack shown in the 1280 x 800 window: its grid shows a bank and a half at a time, and the
// player's shortcut buttons "01" to "16" bring every bank into view, each slot of it whole and
// named.
TEST_F(LibrarianScenarios, EveryBankOfAShownPackIsBroughtIntoViewByItsShortcut)
{
    ShowLibrarian();
    ShowLibrarianTab(kPacksTabX);
    Click(kPacksFirstRow.x + 100, kPacksFirstRow.CentreY());
    ASSERT_TRUE(WaitForStillScreen());
    const WindowRect grid = ControlRect(kBanksGrid);
    const WindowRect firstBank = ControlRect(BankPath(1));
    // The banks' column, between the shortcuts and the bar, less the grid's frame.
    const WindowRect banks{firstBank.x, grid.y + 2, firstBank.width, grid.height - 4};
    // Back to the top, however a scenario before left the grid.
    for (int turns = 0; turns < 40; ++turns) {
        const KXTest::RgbImage before = Capture();
        Wheel(banks.CentreX(), banks.CentreY(), 30);
        WaitForStillScreen();
        if (ChangedPixels(before, Capture(), banks) == 0)
            break;
    }
    EXPECT_GT(ControlRect(BankPath(2)).Bottom(), banks.Bottom()) << "the whole pack fits: nothing to scroll to";
    KXTest::RgbImage shown = Capture();
    int offset = 0;
    // The grid's visible bottom as the screen shows it: the layout's rectangle is only a first
    // guess (it takes no insets), and each scroll shows how far down the content moves.
    const WindowRect column{banks.x, banks.y, banks.width, shown.height - banks.y};
    int visibleBottom = banks.Bottom();
    for (int bank = 1; bank <= kBanks; ++bank) {
        char label[3];
        std::snprintf(label, sizeof label, "%02d", bank);
        const WindowRect shortcut = ControlRect(kBanksGrid + "/bankShortcutsPanel/bank" + std::to_string(bank) + "Button");
        Click(shortcut.CentreX(), shortcut.CentreY());
        ASSERT_TRUE(WaitForStillScreen());
        const KXTest::RgbImage now = Capture();
        const std::optional<int> moved = UpwardShift(shown, now, banks);
        ASSERT_TRUE(moved) << "shortcut " << label << " did not scroll the grid";
        EXPECT_TRUE(bank == 1 || *moved > 0) << "shortcut " << label << " left the grid where it was";
        offset += *moved;
        visibleBottom = std::max(visibleBottom, LowestChangedRow(shown, now, column) + 1);
        shown = now;
        for (int slot = 1; slot <= kSlotsPerBank; ++slot) {
            const WindowRect name = SlotNameRect(bank, slot, offset);
            EXPECT_GE(name.y, banks.y) << "bank " << bank << ", slot " << slot << " above the grid's top";
            EXPECT_LE(name.Bottom(), visibleBottom) << "bank " << bank << ", slot " << slot << " below the grid's bottom";
            EXPECT_GT(PixelsBrighterThan(now, name, 150), 10u) << "bank " << bank << ", slot " << slot << " shows no name";
        }
        // The last bank cannot come to the top: the grid stops at its end, no empty grid below it.
        if (bank == kBanks) {
            EXPECT_GT(SlotNameRect(bank, kSlotsPerBank, offset).Bottom(), visibleBottom - 20)
                << "empty grid below the last bank (its last name ends at " << SlotNameRect(bank, kSlotsPerBank, offset).Bottom()
                << ", the grid at " << visibleBottom << ")";
        }
        if (bank == 1 || bank == 8 || bank == kBanks)
            Screenshot(std::string("librarian-banks-grid-bank-") + label);
    }
    ShowLibrarianTab(kPresetsTabX);
}

} // namespace
} // namespace KXAcceptance
