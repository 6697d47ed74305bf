// The preset menu in a player's hands: Save As New names a new library entry in its dialog, Save
// To Current Zirazo Slot stores into the slot the instrument loaded, and a preset that arrives
// damaged from the instrument is told and asked for once more. Judged by the files in HOME and the
// instrument's console.

#include "PlayerTest.h"
#include "PresetMenuHands.h"

#include <filesystem>
#include <initializer_list>

namespace KXAcceptance {
namespace {

using Rows = std::initializer_list<int>;
constexpr int kSendRow = kPresetMenuSendRow, kReceiveRow = kPresetMenuReceiveRow, kSaveAsNewRow = kPresetMenuSaveAsNewRow;

class PresetMenuScenarios : public PlayerTest {
protected:
    static void Choose(Rows rows) { ChoosePresetMenuRows(rows); }
    static long Counter(const char* name) { return SimCounter(name).value_or(-1); }
};

TEST_F(PresetMenuScenarios, SaveAsNewStoresThePresetUnderTheNameTypedInItsDialog)
{
    const std::filesystem::path saved = Documents() / "Zirazos" / "Typed As New.varnbrevandel";
    ASSERT_FALSE(std::filesystem::exists(saved));
    Choose({kSaveAsNewRow});
    ASSERT_TRUE(WaitUntil([] { return !EditorDialogs().empty(); })) << "Save As New Zirazo opened no dialog";
    const ShownWindow dialog = EditorDialogs().front();
    ASSERT_TRUE(WaitUntilFocused(dialog));
    ASSERT_TRUE(WaitForStillScreen());
    // The name and author boxes, then the Save button (the dialog's layout: the boxes at x 120,
    // 284 wide, rows 36 apart from y 16).
    Click(dialog.rect.x + 262, dialog.rect.y + 28);
    Key("ctrl+a");
    Type("Typed As New");
    Click(dialog.rect.x + 262, dialog.rect.y + 64);
    Type("Player One");
    ScreenScreenshot("menu-save-as-new-dialog");
    Click(dialog.rect.x + 354, dialog.rect.y + 119);
    EXPECT_TRUE(WaitUntilClosed(dialog)) << "the dialog stayed open";
    EXPECT_TRUE(WaitUntil([&] { return std::filesystem::exists(saved); })) << "no library entry " << saved;
}

// Loaded from bank 2, Zirazo 3, the preset goes back there: the instrument takes a store, not an
// edit of its current preset.
TEST_F(PresetMenuScenarios, SaveToCurrentSlotStoresIntoTheSlotTheInstrumentLoaded)
{
    const long loads = Counter("loads");
    Choose({kReceiveRow, 1, 2});
    ASSERT_TRUE(WaitUntil([&] { return Counter("loads") > loads; })) << "Receive Zirazo From loaded nothing";
    ASSERT_TRUE(WaitForStillScreen());
    const long stores = Counter("stores");
    const long dumps = Counter("edit dumps");
    Choose({kSendRow, 0});
    EXPECT_TRUE(WaitUntil([&] { return Counter("stores") == stores + 1; })) << "the instrument took no store";
    Screenshot("menu-saved-to-current-slot");
    EXPECT_EQ(Counter("edit dumps"), dumps) << "an edit dump instead of a store";
    EXPECT_TRUE(EditorDialogs().empty()) << "the editor did not know the slot";
}

// The menu serves one choice after another with nothing received between them: the preset loaded
// from bank 1, Zirazo 2 goes back to its slot twice, and the instrument takes each store.
TEST_F(PresetMenuScenarios, TheMenuServesTwoChoicesInARow)
{
    const long loads = Counter("loads");
    Choose({kReceiveRow, 0, 1});
    ASSERT_TRUE(WaitUntil([&] { return Counter("loads") > loads; })) << "Receive Zirazo From loaded nothing";
    for (const char* turn : {"first", "second"}) {
        const long stores = Counter("stores");
        Choose({kSendRow, 0});
        EXPECT_TRUE(WaitUntil([&] { return Counter("stores") == stores + 1; })) << turn << " send: no store";
        EXPECT_TRUE(EditorDialogs().empty()) << turn << " send: a box";
    }
}

// A preset fetched through the menu that arrives damaged is told in a box and asked for once more.
TEST_F(PresetMenuScenarios, ADamagedFetchedPresetIsToldAndAskedForOnceMore)
{
    for (const char* fault : {"checksum", "version"}) {
        const long loads = Counter("loads");
        const long requests = Counter("requests");
        SimCommand(std::string("fault ") + fault + " 1");
        Choose({kReceiveRow, 0, 1});
        const std::optional<ShownWindow> box = WaitForWindowTitled("Receive Zirazo");
        ASSERT_TRUE(box) << fault << ": nothing told";
        ScreenScreenshot(std::string("menu-fetch-") + fault);
        EXPECT_TRUE(WaitUntilFocused(*box));
        Key("Return");
        EXPECT_TRUE(WaitUntilClosed(*box)) << fault;
        // Loaded once from the slot, then the current preset asked for once more.
        EXPECT_TRUE(WaitUntil([&] { return Counter("loads") == loads + 1 && Counter("requests") == requests + 1; }))
            << fault << ": loaded " << Counter("loads") - loads << " times, asked " << Counter("requests") - requests << " times";
        EXPECT_TRUE(EditorDialogs().empty()) << fault << ": more than one box";
    }
}

} // namespace
} // namespace KXAcceptance
