// A player who works from the keyboard alone, from the editor's first start: no click comes
// before the keys. Ctrl+Tab climbs from a section to the next, Tab walks a section's own
// controls, Return opens a list and chooses in it, and a dialog is finished with Return. The
// same player moves the MIDI channel on the settings panel, finds the saved preset in the
// librarian by its search box and loads it, and sends a pack to the instrument. Judged by what
// the instrument and the library hold.

#include "PlayerSteps.h"
#include "PlayerTest.h"

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

namespace KXAcceptance {
namespace {

// The instrument's ids of CUTOFF and of MOD 1's destination.
constexpr int kCutoff = 6;
constexpr int kMod1Destination = 64;
constexpr int kStart = 4096;
// The instrument's id of the settings' output channel.
constexpr int kOutputChannel = 788;
constexpr long kPackSlots = 256;
// From CUTOFF, the sections Ctrl+Tab passes on the way to MODULATION's first list: FILTER's
// neighbours ENVELOPES (its filter envelope, then its own buttons), LFO 1, LFO 2, OSCILLATORS
// (OSC 1, then OSC 2), OUTPUT, PRESET SETTINGS, MIXER and the wheel.
constexpr int kCtrlTabsFromCutoffToMod1 = 11;
// From MOD 1's list round the rest of the page (MOD 2 to MOD 9, OCTAVE, the keys, ARPEGGIATOR,
// the pitch wheel) to the top bar's first control.
constexpr int kCtrlTabsFromMod1ToTopBar = 13;
const std::string kPresetsPage = "mainControl/viewDevice/libarian/tabControl/pageHolder/presets";
const std::string kNotesBox = kPresetsPage + "/zirazoEditPanel/notesTextBox";
const std::string kList = kPresetsPage + "/presetsBrowserPanel/presetsMultiColumnListBox";
const char* const kEditorButton = "mainControl/viewDevice/topPanel/editorViewModePanel/editorButton";
const std::string kBanksGrid = "mainControl/viewDevice/libarian/tabControl/pageHolder/libraries/libaryEditPanel/banksPanel";
constexpr int kListHeaderHeight = 22;
constexpr int kListRowHeight = 22;
// The preset menu's rows down to "Save As New Zirazo": INIT, Send, Receive, Save As New.
constexpr int kDownsToSaveAsNew = 4;

class KeyboardOnlyScenarios : public PlayerTest {
protected:
    static void SetFromInstrument(int id, int value)
    {
        SimCommand("knob " + std::to_string(id) + " " + std::to_string(value));
        ASSERT_TRUE(WaitUntil([&] { return HeldValue(id) == value; }));
    }
    static void Keys(const std::string& chord, int times)
    {
        for (int press = 0; press < times; ++press) {
            Key(chord);
            ASSERT_TRUE(WaitForStillScreen());
        }
    }
};

TEST_F(KeyboardOnlyScenarios, AWholeSoundIsEditedAndSavedWithTheKeyboardAlone)
{
    SetFromInstrument(kCutoff, kStart);
    const long destination = HeldValue(kMod1Destination);
    ASSERT_TRUE(WaitForStillScreen());
    Screenshot("keyboard-only-first-start");

    // The first key of the session: the top bar holds the focus, Ctrl+Tab climbs to the page.
    Keys("ctrl+Tab", 1);
    Screenshot("keyboard-only-cutoff-focused");
    Keys("Up", 3);
    EXPECT_TRUE(WaitUntil([&] { return HeldValue(kCutoff) > kStart; })) << "the keys did not reach CUTOFF";
    const long savedCutoff = SettledHeldValue(kCutoff);

    Keys("ctrl+Tab", kCtrlTabsFromCutoffToMod1);
    Screenshot("keyboard-only-mod1-focused");
    Keys("Return", 1);
    Keys("Down", 1);
    Keys("Return", 1);
    EXPECT_TRUE(WaitUntil([&] { return HeldValue(kMod1Destination) != destination; }))
        << "MOD 1's destination was not chosen by keys";
    Screenshot("keyboard-only-mod1-chosen");

    // Back round to the top bar, MENU by Tab, and "Save As New Zirazo" by its rows.
    Keys("ctrl+Tab", kCtrlTabsFromMod1ToTopBar);
    Keys("Tab", 1);
    Keys("Return", 1);
    Screenshot("keyboard-only-menu-open");
    Keys("Down", kDownsToSaveAsNew);
    Screenshot("keyboard-only-menu-save-as-new");
    Key("Return");
    const std::optional<ShownWindow> dialog = WaitForWindowTitled("Save");
    ASSERT_TRUE(dialog) << "the menu's keys opened no save dialog";
    ASSERT_TRUE(WaitUntilFocused(*dialog));
    ASSERT_TRUE(WaitForStillWholeScreen());
    // The name box holds the focus as the dialog opens; Tab goes on to the author's, and Return
    // saves as Save does.
    Key("ctrl+a");
    Type("Keys Only Lead");
    Key("Tab");
    Type("Typing Player");
    ASSERT_TRUE(WaitForStillWholeScreen());
    ScreenScreenshot("keyboard-only-save-dialog-typed");
    Key("Return");
    EXPECT_TRUE(WaitUntilClosed(*dialog)) << "Return did not finish the save dialog";
    EXPECT_TRUE(WaitUntil([&] {
        const std::string library = ReadLibraryDocument(Documents() / "ZirazoLibrary.xml");
        return library.find("Keys Only Lead") != std::string::npos && library.find("Typing Player") != std::string::npos;
    })) << "the library holds no preset of the typed name and author";
    ASSERT_TRUE(WaitForStillScreen());
    Screenshot("keyboard-only-after-save");

    // The settings: MENU has the focus again; Tab to the mode buttons, Ctrl+Tab to the gear,
    // which Return opens. Ctrl+Tab goes into the panel, not under it to the page it covers; Return
    // on the MIDI tab hands the focus to its page, and the arrows move the output channel.
    Keys("Tab", 3);
    Keys("ctrl+Tab", 1);
    Screenshot("keyboard-only-gear-focused");
    Keys("Return", 1);
    Screenshot("keyboard-only-settings-open");
    Keys("ctrl+Tab", 1);
    Screenshot("keyboard-only-settings-first");
    Keys("Tab", 2);
    Keys("Return", 1);
    Screenshot("keyboard-only-settings-midi");
    Keys("Tab", 2);
    Screenshot("keyboard-only-settings-channel");
    const long channel = HeldValue(kOutputChannel);
    ASSERT_GE(channel, 2) << "no two channels below the instrument's to step down to";
    Keys("Left", 2);
    Screenshot("keyboard-only-settings-channel-moved");
    EXPECT_TRUE(WaitUntil([&] { return HeldValue(kOutputChannel) == channel - 2; })) << "the output channel was not moved by keys";

    // Ctrl+Tab climbs out of the panel to the top bar's first control; Shift+Tab goes back to the
    // gear, which Return closes, and Tab on to the name button, which Return makes the librarian.
    Keys("ctrl+Tab", 1);
    Screenshot("keyboard-only-settings-left");
    Keys("shift+Tab", 1);
    Keys("Return", 1);
    Screenshot("keyboard-only-settings-closed");
    Keys("Tab", 1);
    Keys("Return", 1);
    Screenshot("keyboard-only-librarian");
    // The instrument's CUTOFF moved away from the saved one, so that the load shows.
    SetFromInstrument(kCutoff, kStart);
    // Ctrl+Tab to the librarian's tabs, then to its browser's filter; Tab to the search box and
    // on to the list, whose first row Down chooses; Ctrl+Tab to the toolbar, Tab to "Load In
    // Live Editor".
    Keys("ctrl+Tab", 2);
    Screenshot("keyboard-only-librarian-filter");
    Keys("Tab", 1);
    Type("Keys Only");
    ASSERT_TRUE(WaitForStillScreen());
    Screenshot("keyboard-only-librarian-searched");
    Keys("Tab", 1);
    Keys("Down", 1);
    Screenshot("keyboard-only-librarian-row");
    Keys("ctrl+Tab", 1);
    Keys("Tab", 2);
    Screenshot("keyboard-only-librarian-load-focused");
    Keys("Return", 1);
    EXPECT_TRUE(WaitUntil([&] { return HeldValue(kCutoff) == savedCutoff; })) << "the found preset was not loaded";
    Screenshot("keyboard-only-librarian-loaded");

    // The pack: the name button holds the focus again and makes the librarian; Ctrl+Tab to its
    // tabs, Tab and Return to Libraries, whose page takes the focus; Ctrl+Tab past the packs list
    // to the pack's boxes, Tab past the banks to Save and Load On Hardware.
    Keys("Return", 1);
    Keys("ctrl+Tab", 1);
    Keys("Tab", 1);
    Keys("Return", 1);
    Screenshot("keyboard-only-packs");
    // Past the pack's name and author, the banks' shortcuts: Tab to "05", whose Return brings
    // the fifth bank into view; Ctrl+Tab out of them to Save, Tab to Load On Hardware.
    Keys("ctrl+Tab", 2);
    Keys("Tab", 2);
    Keys("Tab", 4);
    const WindowRect banks = ControlRect(kBanksGrid);
    const KXTest::RgbImage firstBanks = Screenshot("keyboard-only-packs-shortcut-focused");
    Keys("Return", 1);
    // The slots' names move up the grid; the pressed shortcut alone changes a few hundred pixels.
    EXPECT_GT(ChangedPixels(firstBanks, Screenshot("keyboard-only-packs-fifth-bank"), banks), size_t(banks.width) * size_t(banks.height) / 40)
        << "Return on a bank's shortcut did not bring the bank into view";
    Keys("ctrl+Tab", 1);
    Keys("Tab", 1);
    Screenshot("keyboard-only-packs-load-focused");
    const long stores = SimCounter("stores").value_or(0);
    Key("Return");
    // Every slot of the pack's 16 banks is written, one preset at a time.
    EXPECT_TRUE(WaitUntil([&] { return SimCounter("stores").value_or(0) >= stores + kPackSlots; }, std::chrono::minutes(2)))
        << "the pack did not reach the instrument";
    EXPECT_TRUE(WaitForStillScreen());
    Screenshot("keyboard-only-pack-sent");
}

// The notes box is a box like the others: Tab takes the notes in and hands the focus on to the
// next control, the tag toggles below it, so that the letters typed after it go nowhere near the
// notes and Return switches a tag.
TEST_F(KeyboardOnlyScenarios, TheNotesBoxHandsTheFocusOnToTheTagsAtTab)
{
    const WindowRect editor = ControlRect(kEditorButton);
    Click(editor.CentreX(), editor.CentreY());
    LeftLibrarian();
    ShowLibrarian();
    ShowLibrarianTab(kPresetsTabX);
    SearchPresets("Aurora");
    const WindowRect list = ControlRect(kList);
    Click(list.x + 120, list.y + kListHeaderHeight + kListRowHeight / 2);
    ASSERT_TRUE(WaitForStillScreen());
    const WindowRect notes = ControlRect(kNotesBox);
    Click(notes.CentreX(), notes.CentreY());
    Key("ctrl+a");
    Type("Warm evening pad");
    Key("Tab");
    ASSERT_TRUE(WaitForStillScreen());
    Type("zz");
    ASSERT_TRUE(WaitForStillScreen());
    Screenshot("keyboard-only-notes-tabbed-out");
    EXPECT_TRUE(WaitUntil([&] { return ReadLibraryDocument(Documents() / "ZirazoLibrary.xml").find("Warm evening pad") != std::string::npos; }))
        << "Tab did not take the notes in";
    EXPECT_EQ(ReadLibraryDocument(Documents() / "ZirazoLibrary.xml").find("Warm evening padzz"), std::string::npos)
        << "the notes box kept the focus after Tab";
    // The focus is on the first tag toggle, which Return switches: the row's tags show it.
    const WindowRect tagsCell{list.x + 236, list.y + kListHeaderHeight, 180, kListRowHeight};
    const KXTest::RgbImage untoggled = Capture();
    Key("Return");
    EXPECT_TRUE(WaitUntil([&] { return ChangedPixels(untoggled, Capture(), tagsCell) > 30; }))
        << "Return after Tab out of the notes switched no tag";
    ASSERT_TRUE(WaitForStillScreen());
    Screenshot("keyboard-only-tag-toggled");
    Key("Return");
    EXPECT_TRUE(WaitUntil([&] { return ChangedPixels(untoggled, Capture(), tagsCell) == 0; })) << "the tag did not switch back";
}

// Keys on a found row, as on any desktop list: Space stars it, Delete asks whether to remove it
// and Return on the question's default button removes it from the library.
TEST_F(KeyboardOnlyScenarios, SpaceStarsTheFoundRowAndDeleteRemovesItAfterTheQuestion)
{
    const WindowRect editor = ControlRect(kEditorButton);
    Click(editor.CentreX(), editor.CentreY());
    LeftLibrarian();
    ShowLibrarian();
    ShowLibrarianTab(kPresetsTabX);
    SearchPresets("Zapper");
    const WindowRect list = ControlRect(kList);
    const WindowRect star{list.x, list.y + kListHeaderHeight, 24, kListRowHeight};
    Keys("Tab", 1);
    Keys("Down", 1);
    const KXTest::RgbImage unstarred = Capture();
    Keys("space", 1);
    Screenshot("keyboard-only-row-starred");
    EXPECT_GT(ChangedPixels(unstarred, Capture(), star), 10u) << "Space did not star the row";
    Key("Delete");
    const std::optional<ShownWindow> question = WaitForWindowTitled("Remove Library Entry");
    ASSERT_TRUE(question) << "Delete asked nothing";
    ASSERT_TRUE(WaitUntilFocused(*question));
    Key("Return");
    EXPECT_TRUE(WaitUntilClosed(*question));
    EXPECT_TRUE(WaitUntil([&] { return ReadLibraryDocument(Documents() / "ZirazoLibrary.xml").find("Zapper") == std::string::npos; }))
        << "the library still holds the preset Delete was to remove";
}

} // namespace
} // namespace KXAcceptance
