// A pack on show with edits not yet saved while the presets it names change under it: a preset
// renamed or removed from the presets tab. The edits stay on screen, the slots follow the library,
// and what a save writes names only presets the library holds. Driven by the X server's mouse and
// keys only; judged by the pack library document in HOME and by the screen.

#include "PlayerSteps.h"
#include "PlayerTest.h"

#include <optional>
#include <string>

namespace KXAcceptance {
namespace {

namespace fs = std::filesystem;

const char* const kLibrarian = "mainControl/viewDevice/libarian";
const std::string kPresetsPage = std::string(kLibrarian) + "/tabControl/pageHolder/presets";
const std::string kPresetsList = kPresetsPage + "/presetsBrowserPanel/presetsMultiColumnListBox";
const std::string kPresetNameBox = kPresetsPage + "/zirazoEditPanel/zirazoNameTextBox";
const std::string kRemoveButton = kPresetsPage + "/zirazoEditPanel/toolbarPanel/removeZirazoButton";
const std::string kPacksPage = std::string(kLibrarian) + "/tabControl/pageHolder/libraries";
const std::string kPackEditor = kPacksPage + "/libaryEditPanel";
const std::string kPacksBrowser = kPacksPage + "/presetsBrowserPanel";
const std::string kPacksBrowserList = kPacksBrowser + "/presetsMultiColumnListBox";
const std::string kPacksBrowserSearch = kPacksBrowser + "/searchTextBox";
const std::string kBanksGrid = kPackEditor + "/banksPanel";
constexpr int kHeaderHeight = 22;
constexpr int kRowHeight = 22;
const WindowRect kPacksFirstRow{12, 189, 210, 22};
// The pack editor's Save, as the window draws it (the editor's sideways scroll bar lies below it).
const WindowRect kSaveButton{246, 745, 88, 26};
const WindowRect kAddPackMenuButton{16, 118, 30, 24};
// The add menu's second item, "New From Init Zirazos".
constexpr int kNewFromInitItemY = 118 + 24 + 12 + 22;

WindowRect SlotRect(int bank, int slot)
{
    return ControlRect(kBanksGrid + "/bank" + std::to_string(bank) + "Panel/zirazo" + std::to_string(slot));
}

size_t Occurrences(const std::string& text, const std::string& word)
{
    size_t count = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size()))
        ++count;
    return count;
}

class PackEditsScenarios : public PlayerTest {
protected:
    static std::string Packs() { return ReadLibraryDocument(Documents() / "PacksLibrary.xml"); }

    // The first pack on show in the packs tab.
    static void ShowFirstPack()
    {
        ShowLibrarian();
        ShowLibrarianTab(kPacksTabX);
        Click(kPacksFirstRow.x + 100, kPacksFirstRow.CentreY());
        ASSERT_TRUE(WaitForStillScreen());
    }
    // The preset of that name dragged from the packs tab's browser into a slot of the pack on
    // show: an edit not yet saved. False when the slot did not take it.
    static bool DragPresetIntoSlot(const std::string& name, int bank, int slot)
    {
        const WindowRect search = ControlRect(kPacksBrowserSearch);
        Click(search.CentreX(), search.CentreY());
        Key("ctrl+a");
        Key("BackSpace");
        Type(name);
        WaitForStillScreen();
        const WindowRect list = ControlRect(kPacksBrowserList);
        const WindowRect target = SlotRect(bank, slot);
        const KXTest::RgbImage before = Capture();
        Drag(list.x + 60, list.y + kHeaderHeight + kRowHeight / 2, target.CentreX(), target.CentreY());
        const bool taken = WaitUntil([&] { return ChangedPixels(before, Capture(), target) > 30; }, std::chrono::seconds(5));
        Click(search.CentreX(), search.CentreY());
        Key("ctrl+a");
        Key("BackSpace");
        WaitForStillScreen();
        return taken;
    }
    // The preset found by the search chosen in the presets tab.
    static void ChoosePreset(const std::string& name)
    {
        ShowLibrarianTab(kPresetsTabX);
        SearchPresets(name);
        const WindowRect list = ControlRect(kPresetsList);
        Click(list.x + 120, list.y + kHeaderHeight + kRowHeight / 2);
        WaitForStillScreen();
    }
};

// Show a pack, drag a preset into a slot (not saved), rename a preset the pack holds from the
// presets tab, then Save the pack: its slots name the preset by its new name, the dragged slot is
// kept, and the old name is nowhere in the stored packs. (A pack's document names each preset
// once, however many slots hold it, so the counts are of packs that name it.)
TEST_F(PackEditsScenarios, SavingAnEditedPackAfterARenameWritesTheNewNameAndKeepsTheEdit)
{
    const std::string oldName = "Basement Pulse", newName = "Cellar Pulse", dragged = "Deep Star";
    ShowFirstPack();
    const size_t heldBefore = Occurrences(Packs(), oldName);
    const size_t draggedBefore = Occurrences(Packs(), dragged);
    ASSERT_GT(heldBefore, 0u) << "no pack holds " << oldName;
    ASSERT_TRUE(DragPresetIntoSlot(dragged, 1, 2)) << "the slot did not take the dragged preset";
    Screenshot("pack-edits-slot-dragged");

    ChoosePreset(oldName);
    const WindowRect nameBox = ControlRect(kPresetNameBox);
    Click(nameBox.CentreX(), nameBox.CentreY());
    Key("ctrl+a");
    Type(newName);
    Key("Return");
    ASSERT_TRUE(WaitUntil([&] { return Occurrences(Packs(), oldName) == 0; })) << "the stored packs still name " << oldName;
    SearchPresets("");

    ShowLibrarianTab(kPacksTabX);
    Screenshot("pack-edits-after-rename");
    Click(kSaveButton.CentreX(), kSaveButton.CentreY());
    EXPECT_TRUE(WaitUntil([&] { return Occurrences(Packs(), dragged) == draggedBefore + 1; }))
        << "the dragged slot was not saved";
    EXPECT_EQ(Occurrences(Packs(), oldName), 0u) << "the save wrote back the old name " << oldName;
    EXPECT_EQ(Occurrences(Packs(), newName), heldBefore) << "a pack lost the renamed preset";
    Screenshot("pack-edits-saved-after-rename");
}

// Show a pack, drag a preset into a slot (not saved), remove a preset the pack holds, then answer
// Yes to "Save Changes": the removed preset is nowhere in the stored packs, and the dragged slot
// is kept.
TEST_F(PackEditsScenarios, SavingAnEditedPackAfterARemovalWritesNoRemovedPresetAndKeepsTheEdit)
{
    const std::string removed = "Dark Matter Bass", dragged = "Elastic Runner";
    ShowFirstPack();
    ASSERT_GT(Occurrences(Packs(), removed), 0u) << "no pack holds " << removed;
    const size_t draggedBefore = Occurrences(Packs(), dragged);
    ASSERT_TRUE(DragPresetIntoSlot(dragged, 1, 5)) << "the slot did not take the dragged preset";

    ChoosePreset(removed);
    const WindowRect remove = ControlRect(kRemoveButton);
    Click(remove.CentreX(), remove.CentreY());
    ASSERT_TRUE(AnswerWindow("Remove Library Entry", "Return")) << "no removal question";
    ASSERT_TRUE(WaitUntil([&] { return Occurrences(Packs(), removed) == 0; })) << "the stored packs still name " << removed;
    SearchPresets("");

    ShowLibrarianTab(kPacksTabX);
    Screenshot("pack-edits-after-removal");
    // A new pack asks about the shown pack's edits first; Yes saves them.
    Click(kAddPackMenuButton.CentreX(), kAddPackMenuButton.CentreY());
    ASSERT_TRUE(WaitForStillScreen());
    Click(kAddPackMenuButton.x + 60, kNewFromInitItemY);
    ASSERT_TRUE(AnswerWindow("Save Changes", "Return")) << "the edit was not asked about";
    ASSERT_TRUE(WaitUntil([&] { return Packs().find("New Init Pack") != std::string::npos; })) << "no new pack";
    ASSERT_TRUE(WaitForStillScreen());
    const std::string packs = Packs();
    EXPECT_EQ(Occurrences(packs, removed), 0u) << "the save wrote back the removed " << removed;
    EXPECT_EQ(Occurrences(packs, dragged), draggedBefore + 1) << "the dragged slot was not kept";
    Screenshot("pack-edits-saved-after-removal");
}

} // namespace
} // namespace KXAcceptance
