// Files a player drags from a file manager onto the editor: the editor page takes one preset or
// dump anywhere on it, the presets tab takes files anywhere on its list and entry editor, dumps
// named in capitals are dumps, damaged files are said to be so and change nothing on the
// instrument, a batch names the files it could not import, and a drag source that is gone before
// the editor answers it does not end the editor. Judged by the instrument's console, the files in
// HOME and the boxes the editor shows.

#include "DroppedFiles.h"
#include "PlayerSteps.h"
#include "PlayerTest.h"
#include "VanishingDragSource.h"
#include "tests/support/BuildPaths.h"

#include <X11/Xlib.h>

#include <fstream>

namespace KXAcceptance {
namespace {

namespace fs = std::filesystem;

const char* const kPresets = "mainControl/viewDevice/libarian/tabControl/pageHolder/presets";
const std::string kList = std::string(kPresets) + "/presetsBrowserPanel/presetsMultiColumnListBox";
const std::string kEntryEditor = std::string(kPresets) + "/zirazoEditPanel";
// Below the editor page's sections: the one place where today's page itself lies under the mouse.
constexpr int kBelowTheSectionsX = 640, kBelowTheSectionsY = 740;
constexpr const char* kOpenQuestion = "Open Zirazo File";
constexpr int kCutoff = 6;

class DropScenarios : public PlayerTest {
protected:
    // A dump as the instrument sends it (cutoff at 2048, named "Dropped Dump"), kept with the tests.
    static std::string ValidDump() { return ReadFile(fs::path(KXTest::BuildPaths::testDataFolder) / "acceptance/Dropped Dump.SYX"); }
    static std::string Cutoff() { return SimCommand("get " + std::to_string(kCutoff)); }

    // A knob of the editor page's first LFO section: a section's control, not the page around the
    // sections (as the screen shows the page at 1280 x 800).
    static WindowRect LfoSection() { return WindowRect{600, 270, 80, 60}; }

    static void ToScreen(int x, int y, int& screenX, int& screenY)
    {
        Window child = 0;
        XTranslateCoordinates(Session().GetDisplay(), Window(Session().GetWindow()),
                              DefaultRootWindow(Session().GetDisplay()), x, y, &screenX, &screenY, &child);
    }
    static fs::path Imported(const std::string& name) { return Documents() / "Zirazos" / (name + ".varnbrevandel"); }
};

// --- the editor page (shown at start)

// The page refuses a dump named in capitals, and the drag source hears so. Were the damaged dump
// in capitals taken, its question would come first, and answering it would bring its message
// instead of the valid dump's values.
TEST_F(DropScenarios, ADumpNamedInCapitalsIsRefusedWhereOneInLowerCaseReachesTheInstrument)
{
    ASSERT_TRUE(WaitForStillScreen());
    const std::string before = Cutoff();
    const WindowRect section = LfoSection();
    const fs::path capitals =
        WriteDropFile("Damaged.SYX", std::string("\xF0\x00\x20\x32\x01", 5) + std::string(40, '\x11') + "\xF7");
    const XdndDropResult refused = DropFiles({capitals.string()}, section.CentreX(), section.CentreY());
    ASSERT_TRUE(refused.targetFound);
    EXPECT_FALSE(refused.accepted) << "the page said it would take a dump named in capitals";
    EXPECT_FALSE(refused.taken);
    const fs::path lower = WriteDropFile("Dropped Dump.syx", ValidDump());
    const XdndDropResult drop = DropFiles({lower.string()}, section.CentreX(), section.CentreY());
    EXPECT_TRUE(drop.accepted) << "the knob refused the dump";
    ASSERT_TRUE(drop.finished);
    ASSERT_TRUE(AnswerWindow(kOpenQuestion, "Return")) << "no question before the dump is sent";
    EXPECT_TRUE(WaitUntil([] { return Cutoff().rfind("204", 0) == 0; }))
        << "cutoff " << Cutoff() << ", was " << before << ": the dump in capitals was taken first";
    Screenshot("drop-dump-in-lower-case-loaded");
}

TEST_F(DropScenarios, ADamagedDumpDroppedOnTheEditorPageIsSaidToBeSo)
{
    ASSERT_TRUE(WaitForStillScreen());
    const long changes = SimCounter("changes").value_or(-1);
    const fs::path dump = WriteDropFile("Damaged.syx", std::string("\xF0\x00\x20\x32\x01", 5) + std::string(40, '\x11') + "\xF7");
    const WindowRect section = LfoSection();
    ASSERT_TRUE(DropFiles({dump.string()}, section.CentreX(), section.CentreY()).accepted);
    ASSERT_TRUE(AnswerWindow(kOpenQuestion, "Return"));
    const std::optional<ShownWindow> message = WaitForWindowTitled(kOpenQuestion, std::chrono::seconds(5));
    EXPECT_TRUE(message) << "the damaged dump was not named in a message";
    ScreenScreenshot("drop-damaged-dump-message");
    if (message)
        AnswerWindow(kOpenQuestion, "Return");
    EXPECT_EQ(SimCounter("changes").value_or(-1), changes) << "the instrument was sent parameters";
}

TEST_F(DropScenarios, ACutShortPresetSendsNothingBeforeItSaysSo)
{
    ASSERT_TRUE(WaitForStillScreen());
    const std::string preset = FactoryPreset();
    const fs::path cut = WriteDropFile("Cut Short.varnbrevandel", preset.substr(0, preset.size() * 2 / 3 + 1));
    const long changes = SimCounter("changes").value_or(-1);
    const long dumps = SimCounter("edit dumps").value_or(-1);
    const std::string cutoff = Cutoff();
    const WindowRect section = LfoSection();
    ASSERT_TRUE(DropFiles({cut.string()}, section.CentreX(), section.CentreY()).accepted);
    ASSERT_TRUE(AnswerWindow(kOpenQuestion, "Return"));
    const std::optional<ShownWindow> message = WaitForWindowTitled("Zirazo File Load");
    ASSERT_TRUE(message) << "no message for the damaged file";
    ScreenScreenshot("drop-cut-short-preset-message");
    EXPECT_EQ(SimCounter("changes").value_or(-1), changes) << "parameters of the damaged file were sent";
    EXPECT_EQ(SimCounter("edit dumps").value_or(-1), dumps);
    EXPECT_EQ(Cutoff(), cutoff);
    AnswerWindow("Zirazo File Load", "Return");
}

TEST_F(DropScenarios, ADropFromASourceThatIsGoneWhileABoxIsOpenDoesNotEndTheEditor)
{
    ASSERT_TRUE(WaitForStillScreen());
    const fs::path dump = WriteDropFile("Behind The Box.syx", ValidDump());
    // The first drop opens the question and the editor waits in it.
    ASSERT_TRUE(DropFiles({dump.string()}, kBelowTheSectionsX, kBelowTheSectionsY).accepted);
    const std::optional<ShownWindow> question = WaitForWindowTitled(kOpenQuestion);
    ASSERT_TRUE(question);
    // A second drop while the box is open, from a file manager that is gone before the editor
    // can answer it.
    const WindowRect section = LfoSection();
    MoveTo(section.CentreX(), section.CentreY());
    int screenX = 0, screenY = 0;
    ToScreen(section.CentreX(), section.CentreY(), screenX, screenY);
    DropFromAVanishingSource(Session().GetDisplay(), Session().GetWindow(), screenX, screenY);
    AnswerWindow(kOpenQuestion, "Escape");
    // The editor reads the late drop now; it must live on and take the next drop.
    WaitUntil([] { return !Session().EditorRuns(); }, std::chrono::seconds(3));
    ASSERT_TRUE(Session().EditorRuns()) << "the editor ended:\n" << Session().LogTail("velmora");
    Screenshot("drop-source-gone-editor-lives");
    const XdndDropResult next = DropFiles({dump.string()}, section.CentreX(), section.CentreY());
    EXPECT_TRUE(next.accepted && next.finished);
    if (next.accepted)
        AnswerWindow(kOpenQuestion, "Escape");
}

// --- the presets tab

TEST_F(DropScenarios, APresetDroppedOnTheListIsImported)
{
    ShowLibrarian();
    const fs::path preset = WriteDropFile("On The List.varnbrevandel", FactoryPreset());
    const WindowRect list = ControlRect(kList);
    const XdndDropResult drop = DropFiles({preset.string()}, list.x + 300, list.y + 200);
    EXPECT_TRUE(drop.accepted) << "the list refused the preset";
    EXPECT_TRUE(WaitUntil([] { return fs::exists(Imported("On The List")); }, std::chrono::seconds(10)));
    Screenshot("drop-on-the-list-imported");
}

TEST_F(DropScenarios, APresetDroppedOnTheEntryEditorIsImported)
{
    ShowLibrarian();
    const fs::path preset = WriteDropFile("On The Entry Editor.varnbrevandel", FactoryPreset());
    const WindowRect editor = ControlRect(kEntryEditor);
    const XdndDropResult drop = DropFiles({preset.string()}, editor.CentreX(), editor.CentreY());
    EXPECT_TRUE(drop.accepted) << "the entry editor refused the preset";
    EXPECT_TRUE(WaitUntil([] { return fs::exists(Imported("On The Entry Editor")); }, std::chrono::seconds(10)));
    Screenshot("drop-on-the-entry-editor-imported");
}

// A preset whose name the library holds already asks for another name; the name typed there is
// the one it is imported under.
TEST_F(DropScenarios, APresetWhoseNameIsTakenIsImportedUnderTheNameTypedInTheRenameDialog)
{
    ShowLibrarian();
    const fs::path preset = WriteDropFile("Taken Name.varnbrevandel", FactoryPreset());
    const WindowRect list = ControlRect(kList);
    ASSERT_TRUE(DropFiles({preset.string()}, list.x + 300, list.y + 200).accepted);
    ASSERT_TRUE(WaitUntil([] { return fs::exists(Imported("Taken Name")); }, std::chrono::seconds(10)));
    ASSERT_TRUE(WaitForStillScreen());
    ASSERT_TRUE(DropFiles({preset.string()}, list.x + 300, list.y + 200).accepted);
    ASSERT_TRUE(AnswerWindow("Import Zirazo Files", "Return")) << "the taken name asked for nothing";
    const std::optional<ShownWindow> dialog = WaitForWindowTitled("Zirazo Already Exists");
    ASSERT_TRUE(dialog) << "no rename dialog";
    ASSERT_TRUE(WaitForStillScreen());
    // The name box under the dialog's two lines of text, then its OK button (left of Overwrite).
    Click(dialog->rect.x + 165, dialog->rect.y + 83);
    Key("ctrl+a");
    Type("Taken Name Renamed");
    ScreenScreenshot("drop-rename-dialog");
    Click(dialog->rect.x + 288, dialog->rect.Bottom() - 31);
    EXPECT_TRUE(WaitUntilClosed(*dialog)) << "OK did not close the rename dialog";
    EXPECT_TRUE(WaitUntil([] { return fs::exists(Imported("Taken Name Renamed")); }, std::chrono::seconds(10)))
        << "nothing imported under the typed name";
}

TEST_F(DropScenarios, ABatchWithInvalidFilesNamesThem)
{
    ShowLibrarian();
    const WindowRect list = ControlRect(kList);
    // One invalid file: its sentence alone.
    const fs::path broken = WriteDropFile("Broken One.syx", "not a dump at all");
    ASSERT_TRUE(DropFiles({broken.string()}, list.x + 300, list.y + 200).accepted);
    const std::optional<ShownWindow> one = AnswerWindow("Import File Error", "Return");
    ASSERT_TRUE(one) << "no message for one invalid file";
    // A batch: a good preset, a broken dump and a cut preset. The good one is imported and the
    // message lists the two others under its sentence.
    const std::string preset = FactoryPreset();
    const fs::path good = WriteDropFile("Batch Good.varnbrevandel", preset);
    const fs::path cut = WriteDropFile("Batch Cut.varnbrevandel", preset.substr(0, preset.size() / 2));
    ASSERT_TRUE(DropFiles({good.string(), broken.string(), cut.string()}, list.x + 300, list.y + 200).accepted);
    const std::optional<ShownWindow> batch = WaitForWindowTitled("Import File Error");
    ASSERT_TRUE(batch) << "no message for the invalid files";
    ScreenScreenshot("drop-batch-names-invalid-files");
    EXPECT_GT(batch->rect.height, one->rect.height + 20) << "the message holds no line per invalid file";
    AnswerWindow("Import File Error", "Return");
    EXPECT_TRUE(WaitUntil([] { return fs::exists(Imported("Batch Good")); }, std::chrono::seconds(10)));
    EXPECT_FALSE(fs::exists(Imported("Batch Cut")));
}

} // namespace
} // namespace KXAcceptance
