// Files dropped where the editor does not take them: the file manager that drags them is told the
// drop was refused (its XdndStatus and XdndFinished say "not accepted"), nothing is imported and
// no box opens; a drop the editor takes is told taken. Judged by the drag source's answers, the
// files in HOME and the windows the editor shows.

#include "DroppedFiles.h"
#include "PlayerSteps.h"
#include "PlayerTest.h"

#include <set>

namespace KXAcceptance {
namespace {

namespace fs = std::filesystem;

// The control paths are built from one another. Objects of one file are initialised in the order
// they stand in, so kLibrarian must stay above kPresetsPage, and kPresetsPage above kList.
const std::string kTopBar = "mainControl/viewDevice/topPanel";
const std::string kLibrarian = "mainControl/viewDevice/libarian";
const std::string kPresetsPage = kLibrarian + "/tabControl/pageHolder/presets";
const std::string kList = kPresetsPage + "/presetsBrowserPanel/presetsMultiColumnListBox";
const std::string kLibrariesPage = kLibrarian + "/tabControl/pageHolder/libraries";
constexpr const char* kOpenQuestion = "Open Zirazo File";

// One row of a refusal table: the files go in a single drag, so a row of two files tests them as a
// batch.
struct RefusedDrop
{
    // Goes into the failure trace, to tell which row of the table failed.
    const char* what;
    std::vector<fs::path> files;
    // The drop point in the editor window's coordinates, as ControlRect gives them.
    int x, y;
};

class EdgesDropScenarios : public PlayerTest {
protected:
    // The names in the library's folder, not the contents: a file rewritten under its own name
    // compares as unchanged. The set sorts them, as a directory is listed in no fixed order. A
    // missing folder makes the iterator throw.
    static std::set<std::string> LibraryFiles()
    {
        std::set<std::string> names;
        for (const fs::directory_entry& file : fs::directory_iterator(Documents() / "Zirazos"))
            names.insert(file.path().filename().string());
        return names;
    }
    // Each drop is refused to its source, and changes neither the library nor the screen's boxes.
    static void ExpectRefused(const std::vector<RefusedDrop>& drops)
    {
        // Taken once for the whole table and compared after the last row, so a changed folder is
        // reported without naming the drop that changed it.
        const std::set<std::string> before = LibraryFiles();
        for (const RefusedDrop& drop : drops) {
            // Lasts for one turn of the loop. The expectations below do not stop the test, so the
            // remaining rows are still tried after a failure.
            SCOPED_TRACE(drop.what);
            std::vector<std::string> paths;
            for (const fs::path& file : drop.files)
                paths.push_back(file.string());
            const XdndDropResult result = DropFiles(paths, drop.x, drop.y);
            // Without this check a drag that never reached the editor would also read as not
            // accepted and not taken.
            EXPECT_TRUE(result.targetFound) << "the window did not take part in the drag";
            EXPECT_FALSE(result.accepted) << "the source was told the drop would be taken";
            EXPECT_FALSE(result.taken) << "the source was told the drop was taken";
            EXPECT_TRUE(EditorDialogs().empty()) << "a window opened: " << EditorDialogs().front().title;
        }
        EXPECT_EQ(LibraryFiles(), before) << "the library's folder changed";
    }
};

// --- the editor page

TEST_F(EdgesDropScenarios, DropsTheEditorPageDoesNotTakeAreRefusedToTheSource)
{
    ASSERT_TRUE(WaitForStillScreen());
    const std::string preset = FactoryPreset();
    const fs::path first = WriteDropFile("Page One.varnbrevandel", preset);
    const fs::path second = WriteDropFile("Page Two.varnbrevandel", preset);
    const fs::path text = WriteDropFile("Notes.txt", "a text file");
    const WindowRect top = ControlRect(kTopBar);
    // The point 640, 300 is one where a single preset is taken, as the message box test shows. So
    // the first row is refused for its number of files and the second for their kind. In the
    // third, the same preset meets another place: on a bar 1280 wide, 768 from its left edge.
    ExpectRefused({
        {"two presets on a knob", {first, second}, 640, 300},
        {"a text file on a knob", {text}, 640, 300},
        {"a preset on the top bar", {first}, top.x + top.width * 3 / 5, top.CentreY()},
    });
    Screenshot("edges-drop-editor-page-refused");
}

// A modal box holds the editor: a drop onto the window behind it is refused, and the box itself
// is no drop target.
TEST_F(EdgesDropScenarios, ADropWhileAMessageBoxIsOpenIsRefused)
{
    ASSERT_TRUE(WaitForStillScreen());
    const fs::path preset = WriteDropFile("Behind A Box.varnbrevandel", FactoryPreset());
    // This drop has to be taken, as its question is the box that the rest of the test needs open.
    const XdndDropResult opening = DropFiles({preset.string()}, 640, 300);
    ASSERT_TRUE(opening.accepted && opening.taken) << "the first drop was not taken";
    const std::optional<ShownWindow> question = WaitForWindowTitled(kOpenQuestion);
    ASSERT_TRUE(question);
    ASSERT_TRUE(WaitForStillWholeScreen());
    // Well beside the box.
    const int besideX = question->rect.x > 300 ? 150 : 1130;
    // The file is the one just taken, so the refusal cannot come from its kind.
    const XdndDropResult behind = DropFiles({preset.string()}, besideX, 300);
    EXPECT_TRUE(behind.targetFound);
    EXPECT_FALSE(behind.accepted) << "a drop behind the box was accepted";
    EXPECT_FALSE(behind.taken);
    // targetFound is not judged here: a box that takes no part in drags is as good as one that
    // refuses them.
    const XdndDropResult onTheBox = DropFiles({preset.string()}, question->rect.CentreX(), question->rect.CentreY());
    EXPECT_FALSE(onTheBox.accepted) << "the box accepted a drop";
    EXPECT_FALSE(onTheBox.taken);
    ScreenScreenshot("edges-drop-behind-a-box-refused");
    AnswerWindow(kOpenQuestion, "Escape");
    // The first question has the same title, so it must be closed before this wait, which would
    // otherwise find it. Two seconds give a drop held back behind the box time to ask.
    EXPECT_FALSE(WaitForWindowTitled(kOpenQuestion, std::chrono::seconds(2))) << "a refused drop asked later";
}

// --- the librarian

TEST_F(EdgesDropScenarios, DropsThePresetsTabDoesNotTakeAreRefusedToTheSource)
{
    ShowLibrarian();
    ShowLibrarianTab(kPresetsTabX);
    const std::string preset = FactoryPreset();
    const fs::path good = WriteDropFile("Mixed Good.varnbrevandel", preset);
    const fs::path text = WriteDropFile("Mixed Notes.txt", "a text file");
    const fs::path folder = DropFolder() / "A Folder";
    fs::create_directories(folder);
    const fs::path archive = WriteDropFile("Some Packs.zip", "PK not really");
    const WindowRect list = ControlRect(kList);
    // The list rows use the point at which a lone preset is taken in the last test. The good
    // preset beside the text file must not be imported on its own either, which the folder
    // comparison shows.
    ExpectRefused({
        {"a preset with a text file", {good, text}, list.x + 300, list.y + 200},
        {"a folder", {folder}, list.x + 300, list.y + 200},
        {"a preset of the library's own folder", {FactoryPresetPath()}, list.x + 300, list.y + 200},
        {"a pack archive on the list", {archive}, list.x + 300, list.y + 200},
        {"a preset on the tab bar", {good}, kPresetsTabX + 400, kLibrarianTabsY},
    });
    Screenshot("edges-drop-presets-tab-refused");
}

TEST_F(EdgesDropScenarios, DropsOnTheLibrariesTabAreRefusedToTheSource)
{
    ShowLibrarian();
    ShowLibrarianTab(kPacksTabX);
    const fs::path preset = WriteDropFile("On The Packs.varnbrevandel", FactoryPreset());
    const fs::path archive = WriteDropFile("Packs Archive.zip", "PK not really");
    const WindowRect page = ControlRect(kLibrariesPage);
    // The first point is near the page's left edge, the other two at its centre, so both sides of
    // the page are tried.
    ExpectRefused({
        {"a preset on the packs list", {preset}, page.x + 100, page.y + 200},
        {"a preset on the banks", {preset}, page.x + page.width / 2, page.y + page.height / 2},
        {"a pack archive on the banks", {archive}, page.x + page.width / 2, page.y + page.height / 2},
    });
    Screenshot("edges-drop-libraries-tab-refused");
    // Puts the presets tab back in front, so that the librarian is not left on the packs.
    ShowLibrarianTab(kPresetsTabX);
}

TEST_F(EdgesDropScenarios, ADropTheListTakesIsToldTakenAndImported)
{
    ShowLibrarian();
    ShowLibrarianTab(kPresetsTabX);
    const fs::path preset = WriteDropFile("Told Taken.varnbrevandel", FactoryPreset());
    const WindowRect list = ControlRect(kList);
    // The counterpart of the refusals: same list, same point, one valid preset.
    const XdndDropResult drop = DropFiles({preset.string()}, list.x + 300, list.y + 200);
    EXPECT_TRUE(drop.accepted && drop.finished && drop.taken) << "accepted " << drop.accepted << ", finished "
                                                             << drop.finished << ", taken " << drop.taken;
    // Waited for, since being told the drop was taken does not prove the file is already written.
    EXPECT_TRUE(WaitUntil([] { return fs::exists(Documents() / "Zirazos" / "Told Taken.varnbrevandel"); }));
    Screenshot("edges-drop-list-taken");
}

} // namespace
} // namespace KXAcceptance
