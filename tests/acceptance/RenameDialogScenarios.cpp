// The entry editor's rename question in a player's hands: a preset given another preset's name.
// The dialog's answer is the name the preset keeps, shown in the name box and asked about no
// more; Overwrite replaces the preset the player named and nothing else. Driven by the X server's
// mouse and keys only; judged by the preset files and the library document in HOME.

#include "PlayerSteps.h"
#include "PlayerTest.h"

#include <map>
#include <optional>
#include <string>

namespace KXAcceptance {
namespace {

namespace fs = std::filesystem;

const std::string kPresetsPage = "mainControl/viewDevice/libarian/tabControl/pageHolder/presets";
const std::string kList = kPresetsPage + "/presetsBrowserPanel/presetsMultiColumnListBox";
const std::string kNameBox = kPresetsPage + "/zirazoEditPanel/zirazoNameTextBox";
const std::string kNotesBox = kPresetsPage + "/zirazoEditPanel/notesTextBox";
constexpr int kHeaderHeight = 22;
constexpr int kRowHeight = 22;
const char* const kDialogTitle = "Zirazo Already Exists";

fs::path PresetFile(const std::string& name) { return PlayerTest::Documents() / "Zirazos" / (name + ".varnbrevandel"); }

class RenameDialogScenarios : public PlayerTest {
protected:
    static void ChoosePreset(const std::string& search)
    {
        ShowLibrarian();
        SearchPresets(search);
        const WindowRect list = ControlRect(kList);
        Click(list.x + 120, list.y + kHeaderHeight + kRowHeight / 2);
        WaitForStillScreen();
    }
    // The shown preset's name box given another preset's name, validated: the rename question.
    static std::optional<ShownWindow> TypeTakenName(const std::string& taken)
    {
        const WindowRect name = ControlRect(kNameBox);
        Click(name.CentreX(), name.CentreY());
        Key("ctrl+a");
        Type(taken);
        Key("Return");
        const std::optional<ShownWindow> dialog = WaitForWindowTitled(kDialogTitle);
        if (dialog)
            WaitForStillWholeScreen();
        return dialog;
    }
    // The dialog's buttons, as its layout places them above its foot.
    static void ClickOk(const ShownWindow& dialog) { Click(dialog.rect.x + 288, dialog.rect.Bottom() - 31); }
    static void ClickOverwrite(const ShownWindow& dialog) { Click(dialog.rect.x + 396, dialog.rect.Bottom() - 31); }
};

// Low Rider given the name Mud Slide: the question comes; the player types Low Rider Solo there
// and confirms. The preset is Low Rider Solo, the name box says so, and leaving the box asks
// nothing more.
TEST_F(RenameDialogScenarios, TheNameTypedInTheDialogIsTheNameKeptAndAskedAboutNoMore)
{
    ChoosePreset("Low Rider");
    const std::optional<ShownWindow> dialog = TypeTakenName("Mud Slide");
    ASSERT_TRUE(dialog) << "no rename question for a taken name";
    Click(dialog->rect.x + 165, dialog->rect.y + 83);
    Key("ctrl+a");
    Type("Low Rider Solo");
    ScreenScreenshot("rename-dialog-new-name");
    ClickOk(*dialog);
    ASSERT_TRUE(WaitUntilClosed(*dialog)) << "OK did not close the dialog";
    ASSERT_TRUE(WaitUntil([] { return fs::exists(PresetFile("Low Rider Solo")); })) << "the preset was not renamed";
    EXPECT_TRUE(fs::exists(PresetFile("Mud Slide"))) << "the other preset went";
    ASSERT_TRUE(WaitForStillScreen());

    // The focus leaves the name box: it holds the kept name, so nothing is asked.
    const WindowRect notes = ControlRect(kNotesBox);
    Click(notes.CentreX(), notes.CentreY());
    const std::optional<ShownWindow> again = WaitForWindowTitled(kDialogTitle, std::chrono::seconds(3));
    if (again) {
        ScreenScreenshot("rename-dialog-asked-again");
        Key("Escape");
        WaitUntilClosed(*again);
    }
    EXPECT_FALSE(again) << "the question came again for the name the player gave up";
    Screenshot("rename-dialog-kept-name");
    EXPECT_TRUE(fs::exists(PresetFile("Low Rider Solo")));
    EXPECT_TRUE(fs::exists(PresetFile("Mud Slide")));
}

// Overwrite: the preset shown takes the name the player typed and the preset that bore it goes;
// every other preset, and the shown one's author, stay.
TEST_F(RenameDialogScenarios, OverwriteReplacesOnlyThePresetThePlayerNamed)
{
    ChoosePreset("Knuckle Bass");
    const std::map<std::string, std::string> filesBefore = PresetFileBytes();
    const std::optional<ShownWindow> dialog = TypeTakenName("Oxide Bass");
    ASSERT_TRUE(dialog) << "no rename question for a taken name";
    ClickOverwrite(*dialog);
    ASSERT_TRUE(WaitUntilClosed(*dialog)) << "Overwrite did not close the dialog";
    ASSERT_TRUE(WaitUntil([] { return !fs::exists(PresetFile("Knuckle Bass")); })) << "the preset kept its name";
    ASSERT_TRUE(WaitForStillScreen());
    Screenshot("rename-dialog-overwritten");

    const std::map<std::string, std::string> filesAfter = PresetFileBytes();
    EXPECT_EQ(filesAfter.size() + 1, filesBefore.size()) << "more than the overwritten preset went";
    for (const auto& [file, bytes] : filesBefore) {
        if (file.find("Knuckle Bass") != std::string::npos || file.find("Oxide Bass") != std::string::npos)
            continue;
        const auto kept = filesAfter.find(file);
        EXPECT_TRUE(kept != filesAfter.end() && kept->second == bytes) << file << " changed or went";
    }
    ASSERT_TRUE(fs::exists(PresetFile("Oxide Bass")));
    EXPECT_NE(ReadFile(PresetFile("Oxide Bass")), filesBefore.at("Oxide Bass.varnbrevandel"))
        << "the name does not stand for the shown preset's sound";
    // Leaving the name box asks nothing more.
    const WindowRect notes = ControlRect(kNotesBox);
    Click(notes.CentreX(), notes.CentreY());
    const std::optional<ShownWindow> again = WaitForWindowTitled(kDialogTitle, std::chrono::seconds(3));
    if (again) {
        Key("Escape");
        WaitUntilClosed(*again);
    }
    EXPECT_FALSE(again) << "the question came again after Overwrite";
}

} // namespace
} // namespace KXAcceptance
