// Drops of the bulk kind a player makes: thousands of presets at once, whose file list a file
// manager hands over in pieces (INCR); a SysEx file of pure noise; and the scroll bar of a list
// that long. Judged by the files in HOME, the library document, the boxes the editor shows and the
// list's pictures.

#include "DroppedFiles.h"
#include "PlayerSteps.h"
#include "PlayerTest.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace KXAcceptance {
namespace {

namespace fs = std::filesystem;

const std::string kPresetsPage = "mainControl/viewDevice/libarian/tabControl/pageHolder/presets";
const std::string kList = kPresetsPage + "/presetsBrowserPanel/presetsMultiColumnListBox";
const std::string kListBar = kList + "/vBar";
const std::string kListThumb = kListBar + "/channel/thumb";
const std::string kPacksBrowserList =
    "mainControl/viewDevice/libarian/tabControl/pageHolder/libraries/presetsBrowserPanel/presetsMultiColumnListBox";
constexpr size_t kManyPresets = 5000;
constexpr int kHeaderHeight = 22;
constexpr int kRowHeight = 22;

size_t PresetFileCount()
{
    size_t count = 0;
    std::error_code ignored;
    for (const fs::directory_entry& file : fs::directory_iterator(PlayerTest::Documents() / "Zirazos", ignored))
        count += file.path().extension() == ".varnbrevandel" ? 1 : 0;
    return count;
}

// count preset files in a folder of the drops, named long enough that their list passes 256 KB.
std::vector<std::string> WriteManyPresets(const std::string& folder, size_t count, const std::string& stem = "Many ")
{
    const std::string preset = FactoryPreset();
    const fs::path where = DropFolder() / folder;
    fs::create_directories(where);
    std::vector<std::string> paths;
    for (size_t n = 1; n <= count; ++n) {
        const std::string name = stem + std::to_string(n);
        const fs::path path = where / (name + ".varnbrevandel");
        std::ofstream(path, std::ios::binary) << preset;
        paths.push_back(path.string());
    }
    return paths;
}

size_t UriListSize(const std::vector<std::string>& paths)
{
    size_t size = 0;
    for (const std::string& path : paths)
        size += FileUri(path).size() + 2;
    return size;
}

class BulkDropScenarios : public PlayerTest {
protected:
    // The rows below the first one, which the selection may light.
    static bool SameRows(const KXTest::RgbImage& a, const KXTest::RgbImage& b, const std::string& path = kList)
    {
        const WindowRect list = ControlRect(path);
        const WindowRect rows{list.x + 24, list.y + kHeaderHeight + 2 * kRowHeight, list.width - 44,
                              list.height - kHeaderHeight - 3 * kRowHeight};
        return ChangedPixels(a, b, rows) < 200;
    }
    // The list's scroll bar's thumb dragged from the top by one pixel, then to the middle of its
    // channel: a few rows down, never the end, then rows of the middle, neither the first nor the
    // last. Screenshots are named after shot.
    static void DragTheThumb(const std::string& path, const std::string& shot)
    {
        const WindowRect list = ControlRect(path);
        Click(list.x + 120, list.y + kHeaderHeight + kRowHeight / 2);
        Key("Home");
        ASSERT_TRUE(WaitForStillScreen());
        const KXTest::RgbImage top = Screenshot(shot + "-top");
        Key("End");
        ASSERT_TRUE(WaitForStillScreen());
        const KXTest::RgbImage end = Screenshot(shot + "-end");
        Key("Home");
        MoveTo(list.CentreX(), list.y - 40);
        ASSERT_TRUE(WaitForStillScreen());
        ASSERT_TRUE(SameRows(Capture(), top, path)) << "Home did not bring the top back";

        // One pixel down: the list moves by a few rows, never to its end.
        const int barX = list.x + list.width - 8;
        const int thumbY = list.y + 6;
        Drag(barX, thumbY, barX, thumbY + 1);
        MoveTo(list.CentreX(), list.y - 40);
        ASSERT_TRUE(WaitForStillScreen());
        const KXTest::RgbImage nudged = Screenshot(shot + "-one-pixel");
        EXPECT_FALSE(SameRows(nudged, end, path)) << "a drag of one pixel ran to the last row";

        // To the middle of the channel: rows from the middle, neither the first nor the last.
        Key("Home");
        ASSERT_TRUE(WaitForStillScreen());
        Drag(barX, thumbY, barX, list.y + list.height / 2);
        MoveTo(list.CentreX(), list.y - 40);
        ASSERT_TRUE(WaitForStillScreen());
        const KXTest::RgbImage middle = Screenshot(shot + "-middle");
        EXPECT_FALSE(SameRows(middle, end, path)) << "the thumb ran to the end";
        EXPECT_FALSE(SameRows(middle, top, path)) << "the thumb did not move the list";
    }
};

// Five thousand presets dropped at once: the file manager's list is over 256 KB, so it comes by
// INCR. The editor takes the drop, and every preset ends up in the library document.
TEST_F(BulkDropScenarios, AFiveThousandFileDropComesInWhole)
{
    ShowLibrarian();
    ShowLibrarianTab(kPresetsTabX);
    const std::vector<std::string> paths = WriteManyPresets("five thousand", kManyPresets);
    ASSERT_GT(UriListSize(paths), 262144u) << "the list would come whole: make the names longer";
    const size_t before = PresetFileCount();
    const WindowRect list = ControlRect(kList);
    const XdndDropResult drop = DropFiles(paths, list.x + 300, list.y + 200);
    EXPECT_TRUE(drop.dataSent) << "the editor never read the list";
    EXPECT_TRUE(drop.accepted) << "the editor refused a drop of five thousand presets";
    EXPECT_TRUE(WaitUntil([&] { return PresetFileCount() == before + kManyPresets; }, std::chrono::seconds(120)))
        << PresetFileCount() - before << " of " << kManyPresets << " came in";
    EXPECT_TRUE(WaitUntil([] { return ReadLibraryDocument(Documents() / "ZirazoLibrary.xml").find("Many 5000") != std::string::npos; },
                          std::chrono::seconds(60)))
        << "the last preset is not in the library";
    ASSERT_TRUE(WaitForStillScreen(std::chrono::seconds(60)));
    Screenshot("bulk-five-thousand-dropped");
    EXPECT_TRUE(EditorDialogs().empty()) << "a message came with the import";
}

// 50 MB of noise named ".syx" is refused as no preset within seconds, and the window answers
// throughout: no preset is kept.
TEST_F(BulkDropScenarios, AFiftyMegabyteNoiseSysexFileIsRefusedInSeconds)
{
    ShowLibrarian();
    ShowLibrarianTab(kPresetsTabX);
    std::mt19937 random(5);
    std::string noise(50u << 20, '\0');
    for (char& byte : noise)
        byte = static_cast<char>(random());
    const fs::path file = WriteDropFile("Noise.syx", noise);
    noise.clear();
    const size_t before = PresetFileCount();
    const std::string document = ReadFile(Documents() / "ZirazoLibrary.xml");
    const WindowRect list = ControlRect(kList);
    const auto start = std::chrono::steady_clock::now();
    const XdndDropResult drop = DropFiles({file.string()}, list.x + 300, list.y + 200);
    EXPECT_TRUE(drop.accepted);
    const std::optional<ShownWindow> told = WaitForWindowTitled("Import File Error", std::chrono::seconds(30));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_TRUE(told) << "the noise was not refused";
    EXPECT_LT(seconds, 15.0) << "the refusal took " << seconds << " s";
    WaitForStillWholeScreen();
    ScreenScreenshot("bulk-noise-sysex-refused");
    Key("Return");
    EXPECT_TRUE(WaitUntilClosed(*told));
    // The window answers: the librarian's other tab opens at a click.
    const KXTest::RgbImage shown = Capture();
    ShowLibrarianTab(kPacksTabX);
    EXPECT_TRUE(WaitUntil([&] { return ChangedPixels(shown, Capture(), ControlRect(kPresetsPage.substr(0, kPresetsPage.rfind('/')))) > 1000; },
                          std::chrono::seconds(5)))
        << "the window does not answer";
    ShowLibrarianTab(kPresetsTabX);
    EXPECT_EQ(PresetFileCount(), before) << "a preset was kept out of the noise";
    EXPECT_EQ(ReadFile(Documents() / "ZirazoLibrary.xml"), document) << "the library changed";
}

// Ten thousand presets, the scroll bar's thumb dragged from the top to the middle of its channel,
// in the presets tab's list and in the packs tab's: the list shows rows from the middle, neither
// the first nor the last ones, and a drag of one pixel moves it by about as many rows as one pixel
// of the channel stands for.
TEST_F(BulkDropScenarios, TheThumbDraggedToTheMiddleShowsTheMiddleOfTenThousandPresets)
{
    ShowLibrarian();
    ShowLibrarianTab(kPresetsTabX);
    const WindowRect list = ControlRect(kList);
    // In drops of two thousand, each list small enough to come whole.
    for (int part = 0; part < 5; ++part) {
        const size_t before = PresetFileCount();
        const std::vector<std::string> paths = WriteManyPresets("part " + std::to_string(part), 2000, "P" + std::to_string(part) + " ");
        ASSERT_TRUE(DropFiles(paths, list.x + 300, list.y + 200).accepted) << "part " << part;
        ASSERT_TRUE(WaitUntil([&] { return PresetFileCount() == before + 2000; }, std::chrono::seconds(120))) << "part " << part;
    }
    ASSERT_TRUE(WaitForStillScreen(std::chrono::seconds(60)));
    DragTheThumb(kList, "bulk-thumb");
    // The packs tab's list of presets, whose bar is the same kind.
    ShowLibrarianTab(kPacksTabX);
    ASSERT_TRUE(WaitForStillScreen());
    DragTheThumb(kPacksBrowserList, "bulk-packs-thumb");
}

} // namespace
} // namespace KXAcceptance
