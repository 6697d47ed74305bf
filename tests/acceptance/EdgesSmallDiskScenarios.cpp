// A first start on a nearly full disk: HOME's Documents on a disk with room for about half the
// factory presets. The player is told what was not installed, no preset file or library entry is
// cut short, and the start after room was made installs the rest. The disk filled up while the
// editor runs: a rename it cannot store is told, and no file is lost. Judged by the boxes the
// editor shows and the files in HOME.

#include "DroppedFiles.h"
#include "PlayerSteps.h"
#include "PlayerTest.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace KXAcceptance {
namespace {

namespace fs = std::filesystem;

// Room for the library document and about half of the 24 factory presets.
constexpr size_t kNearlyFullKilobytes = 320;
constexpr size_t kRoomyKilobytes = 8192;
// The factory set as the first start installs it.
const char* const kFactoryPresets[] = {
    "Init Zirazo",       "2 AM",           "Analog Sunset", "Bottom of the 2nd", "Deep Star",         "Duophonic Descent",
    "Elastic Runner",    "Ethereal Twin",  "Follow The Leader", "Fuzzy Rezz",    "Happy Accident",    "In The Reeds",
    "Low Flow",          "Midnight Oils",  "Popcan",        "Radiant Rotunda",   "Rezitate",          "Rubber band",
    "Solar Flair",       "Spring Has Sprung", "The 2nd is a 5th", "Thunder Drum", "Trigger Happy",    "Velvet Hammer",
};
constexpr char kNotInstalled[] = "Factory Zirazos Not Installed";

std::set<std::string> PresetFiles()
{
    std::set<std::string> names;
    std::error_code ignored;
    for (const fs::directory_entry& file : fs::directory_iterator(PlayerTest::Documents() / "Zirazos", ignored))
        if (file.path().extension() == ".varnbrevandel")
            names.insert(file.path().stem().string());
    return names;
}

class EdgesSmallDiskScenarios : public PlayerTest {
public:
    static void SetUpTestSuite()
    {
        UseSmallDocumentsDisk(kNearlyFullKilobytes);
        PlayerTest::SetUpTestSuite();
    }
};

TEST_F(EdgesSmallDiskScenarios, AFirstStartOnANearlyFullDiskSaysWhatItCouldNotInstall)
{
    SmallDisk* disk = Session().GetDocumentsDisk();
    if (disk == nullptr)
        GTEST_SKIP() << "this machine mounts no small disk for HOME/Documents";
    const std::optional<ShownWindow> told = WaitForWindowTitled(kNotInstalled);
    ASSERT_TRUE(told) << "the start said nothing of the presets it could not install; it holds "
                      << PresetFiles().size() << " preset files";
    EXPECT_TRUE(WaitUntilFocused(*told));
    WaitForStillWholeScreen();
    ScreenScreenshot("edges-small-disk-told");
    Key("Return");
    ASSERT_TRUE(WaitUntilClosed(*told));

    // Every preset file there is whole and listed: none cut short by the full disk.
    const std::set<std::string> installed = PresetFiles();
    EXPECT_LT(installed.size(), std::size(kFactoryPresets)) << "the disk held the whole set: make it smaller";
    const std::string library = ReadLibraryDocument(Documents() / "ZirazoLibrary.xml");
    for (const std::string& name : installed) {
        EXPECT_GT(fs::file_size(Documents() / "Zirazos" / (name + ".varnbrevandel")), 10000u) << name << " is cut short";
        EXPECT_NE(library.find(name), std::string::npos) << name << " has a file but no entry";
    }
    ASSERT_TRUE(WaitForStillScreen());
    Screenshot("edges-small-disk-started");

    // Room made, the next start installs the rest, and says nothing more.
    ASSERT_TRUE(disk->Resize(kRoomyKilobytes));
    RestartEditor();
    ASSERT_TRUE(WaitForStillScreen());
    EXPECT_FALSE(WaitForWindowTitled(kNotInstalled, std::chrono::seconds(3))) << "told again with room to spare";
    const std::set<std::string> completed = PresetFiles();
    const std::string completedLibrary = ReadLibraryDocument(Documents() / "ZirazoLibrary.xml");
    for (const char* name : kFactoryPresets) {
        EXPECT_EQ(completed.count(name), 1u) << name << " is still not installed";
        EXPECT_NE(completedLibrary.find(name), std::string::npos) << name << " is not in the library";
    }
    ASSERT_TRUE(WaitForStillScreen());
    Screenshot("edges-small-disk-completed");
}

// Every file the disk fills up with, written until the disk takes no more; gone with the object.
class DiskFiller
{
public:
    explicit DiskFiller(fs::path path) : m_path(std::move(path))
    {
        std::ofstream out(m_path, std::ios::binary);
        const std::string chunk(64 * 1024, 'x');
        while (out.write(chunk.data(), std::streamsize(chunk.size())) && out.flush()) {
        }
        // A last few bytes at a time, so that no whole block stays free.
        out.clear();
        while (out.put('x') && out.flush()) {
        }
    }
    ~DiskFiller()
    {
        std::error_code ignored;
        fs::remove(m_path, ignored);
    }
    DiskFiller(const DiskFiller&) = delete;
    DiskFiller& operator=(const DiskFiller&) = delete;

private:
    fs::path m_path;
};

// The disk full while the editor runs: a rename of a preset is told as not saved, and no preset
// file nor the library document is lost or cut short.
TEST_F(EdgesSmallDiskScenarios, ARenameAFullDiskCannotStoreIsToldAndLeavesTheFilesWhole)
{
    if (Session().GetDocumentsDisk() == nullptr)
        GTEST_SKIP() << "this machine mounts no small disk for HOME/Documents";
    const std::string presetsPage = "mainControl/viewDevice/libarian/tabControl/pageHolder/presets";
    ShowLibrarian();
    ShowLibrarianTab(kPresetsTabX);
    const WindowRect list = ControlRect(presetsPage + "/presetsBrowserPanel/presetsMultiColumnListBox");
    // The second row, clear of its star: its preset shows in the entry editor.
    Click(list.x + 120, list.y + 22 + 22 + 11);
    ASSERT_TRUE(WaitForStillScreen());
    const std::map<std::string, std::string> before = PresetFileBytes();
    const std::string document = ReadFile(Documents() / "ZirazoLibrary.xml");
    const DiskFiller full(Documents() / "filler.bin");

    const WindowRect nameBox = ControlRect(presetsPage + "/zirazoEditPanel/zirazoNameTextBox");
    Click(nameBox.CentreX(), nameBox.CentreY());
    Key("ctrl+a");
    Type("Not Stored Name");
    Key("Return");
    const std::optional<ShownWindow> told = WaitForWindowTitled("Error Saving Zirazo");
    EXPECT_TRUE(told) << "the rename the full disk did not take was not told";
    if (told) {
        WaitForStillWholeScreen();
        ScreenScreenshot("edges-full-disk-rename-told");
        Key("Return");
        EXPECT_TRUE(WaitUntilClosed(*told));
    }
    ASSERT_TRUE(WaitForStillScreen());
    Screenshot("edges-full-disk-after");
    EXPECT_EQ(PresetFileBytes(), before) << "a preset file changed, went or came cut short";
    EXPECT_EQ(ReadFile(Documents() / "ZirazoLibrary.xml"), document) << "the library holds a change no file holds";
}

// The entries of the library document: one stored string each.
size_t DocumentEntries()
{
    const std::string document = PlayerTest::ReadFile(PlayerTest::Documents() / "ZirazoLibrary.xml");
    size_t count = 0;
    for (size_t at = document.find("<string>"); at != std::string::npos; at = document.find("<string>", at + 1))
        ++count;
    return count;
}

// A drop of 500 presets onto a disk with room for part of them: once the drop is over, the list
// shows what the library document holds (the count above the list is the same after a restart),
// and no preset file lies in the folder that the document does not list.
TEST_F(EdgesSmallDiskScenarios, AFiveHundredPresetDropOnAFullDiskShowsOnlyWhatIsKept)
{
    SmallDisk* disk = Session().GetDocumentsDisk();
    if (disk == nullptr)
        GTEST_SKIP() << "this machine mounts no small disk for HOME/Documents";
    const std::string presetsPage = "mainControl/viewDevice/libarian/tabControl/pageHolder/presets";
    const WindowRect count = ControlRect(presetsPage + "/presetsBrowserPanel/zirazoCountLabel");
    ShowLibrarian();
    ShowLibrarianTab(kPresetsTabX);
    const std::string preset = FactoryPreset();
    const fs::path folder = DropFolder() / "five hundred";
    fs::create_directories(folder);
    std::vector<std::string> paths;
    for (int n = 1; n <= 500; ++n) {
        paths.push_back((folder / ("Crowd " + std::to_string(n) + ".varnbrevandel")).string());
        std::ofstream(paths.back(), std::ios::binary) << preset;
    }
    // The document holds a string or so besides the entries, and may list a file gone: what it
    // holds beyond the files stays as it is.
    const long unlisted = long(DocumentEntries()) - long(PresetFiles().size());
    const size_t before = PresetFiles().size();
    // Room for about a third of the drop.
    const fs::space_info space = fs::space(Documents());
    ASSERT_TRUE(disk->Resize((space.capacity - space.free) / 1024 + 500 * preset.size() / 3 / 1024));
    const WindowRect list = ControlRect(presetsPage + "/presetsBrowserPanel/presetsMultiColumnListBox");
    ASSERT_TRUE(DropFiles(paths, list.x + 300, list.y + 200).accepted);
    std::optional<ShownWindow> told = WaitForWindowTitled("Error Saving Zirazo", std::chrono::seconds(60));
    EXPECT_TRUE(told) << "the presets the disk did not take were not told";
    // The files the folder did not take and those the document had no room for may come in a
    // box each.
    for (int box = 0; told && box < 3; ++box) {
        WaitForStillWholeScreen();
        ScreenScreenshot("edges-full-disk-drop-told-" + std::to_string(box));
        Key("Return");
        EXPECT_TRUE(WaitUntilClosed(*told));
        told = WaitForWindowTitled("Error Saving Zirazo", std::chrono::seconds(2));
    }
    MoveTo(list.CentreX(), list.y - 60);
    ASSERT_TRUE(WaitForStillScreen());
    const KXTest::RgbImage shown = Screenshot("edges-full-disk-drop-after");
    EXPECT_EQ(long(DocumentEntries()) - long(PresetFiles().size()), unlisted) << "preset files the library does not list";
    const size_t kept = PresetFiles().size() - before;
    std::printf("presets kept of the 500 dropped: %zu\n", kept);
    EXPECT_GT(kept, 0u) << "the drop kept none of the files the disk had room for";
    EXPECT_LT(kept, 500u) << "the disk held the whole drop: make it smaller";

    // The disk stays as full: the restart finds what the document could hold.
    RestartEditor();
    ShowLibrarian();
    ShowLibrarianTab(kPresetsTabX);
    MoveTo(list.CentreX(), list.y - 60);
    ASSERT_TRUE(WaitForStillScreen());
    const KXTest::RgbImage restarted = Screenshot("edges-full-disk-drop-restarted");
    EXPECT_LT(ChangedPixels(shown, restarted, count), 10u) << "the list showed another count than the restart finds";
}

// A pack built from the instrument onto a disk with room for a few dozen of its presets: the
// build says it was not built, no pack of slots without presets is added (now or after a restart),
// its folder goes, and no preset file lies in the folder that the document does not list.
TEST_F(EdgesSmallDiskScenarios, ABuildFromTheInstrumentOnAFullDiskLeavesNoPackAndSaysSo)
{
    SmallDisk* disk = Session().GetDocumentsDisk();
    if (disk == nullptr)
        GTEST_SKIP() << "this machine mounts no small disk for HOME/Documents";
    const std::string buildPanel = "mainControl/viewDevice/createLibraryPackFromDevicePanel";
    const WindowRect addPackMenuButton{16, 118, 30, 24};
    ShowLibrarian();
    ShowLibrarianTab(kPacksTabX);
    ASSERT_TRUE(WaitForStillScreen());
    const fs::path packsDocument = Documents() / "PacksLibrary.xml";
    const std::string packs = ReadLibraryDocument(packsDocument);
    const long unlisted = long(DocumentEntries()) - long(PresetFiles().size());
    // Each preset is written twice on its way into the library, first all 256 for the build: room
    // for them and a few dozen of their copies.
    const fs::space_info space = fs::space(Documents());
    ASSERT_TRUE(disk->Resize((space.capacity - space.free) / 1024 + 300 * FactoryPreset().size() / 1024));

    Click(addPackMenuButton.CentreX(), addPackMenuButton.CentreY());
    ASSERT_TRUE(WaitForStillScreen());
    Click(addPackMenuButton.x + 60, addPackMenuButton.Bottom() + 12); // "Build From Device Zirazos"
    ASSERT_TRUE(WaitForStillScreen());
    const WindowRect prefix = ControlRect(buildPanel + "/setupPanel/presetsPrefixTextBox");
    Click(prefix.CentreX(), prefix.CentreY());
    Type("Full");
    ASSERT_TRUE(WaitForStillScreen());
    const WindowRect next = ControlRect(buildPanel + "/setupPanel/nextButton");
    Click(next.CentreX(), next.CentreY());
    const std::optional<ShownWindow> told = WaitForWindowTitled("Error Creating Pack", std::chrono::seconds(300));
    ASSERT_TRUE(told) << "the build the disk did not take was not told";
    WaitForStillWholeScreen();
    ScreenScreenshot("edges-full-disk-build-told");
    Key("Return");
    EXPECT_TRUE(WaitUntilClosed(*told));
    ASSERT_TRUE(WaitForStillScreen());
    Screenshot("edges-full-disk-build-after");
    EXPECT_EQ(ReadLibraryDocument(packsDocument), packs) << "a pack was added";
    EXPECT_EQ(long(DocumentEntries()) - long(PresetFiles().size()), unlisted) << "preset files the library does not list";
    for (const fs::directory_entry& file : fs::directory_iterator(Documents()))
        EXPECT_NE(file.path().filename().string().rfind("PackBuild-", 0), 0u) << file.path() << " stayed";

    const size_t entries = DocumentEntries();
    RestartEditor();
    ShowLibrarian();
    ShowLibrarianTab(kPacksTabX);
    ASSERT_TRUE(WaitForStillScreen());
    Screenshot("edges-full-disk-build-restarted");
    EXPECT_EQ(ReadLibraryDocument(packsDocument), packs) << "the restart found a pack";
    EXPECT_EQ(DocumentEntries(), entries) << "the restart found other presets";
}

} // namespace
} // namespace KXAcceptance
